/*
 * Reaches the table's change history through its store and turns its results into the answers and
 * messages TableAccess gives. changeHistory() is the shared first step, reporting when no file is
 * open or the table keeps no history. restore() looks the entry up before locking, then inside one
 * transaction decides from what is stored whether to add the record back or write the old version
 * over it.
 */
#include "runtime/storage/storage_error.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/table_file.h"

ChangeHistory* TableAccess::changeHistory() {
    if (!file_) {
        fail(ErrorCode::OpenError, SQLITE_MISUSE);
        return nullptr;
    }
    ChangeHistory* history = file_->records().history();
    // Reported as a write error through failWith, with lastResult_ unchanged.
    if (!history) failWith(QStringLiteral("таблица не хранит истории изменений"));
    return history;
}

std::vector<HistoryEntry> TableAccess::history(qint64 position, int limit) {
    std::vector<HistoryEntry> entries;
    if (ChangeHistory* history = changeHistory()) {
        if (const int rc = history->entries(position, limit, entries); rc != SQLITE_OK) {
            // A failed history read is reported as an open error and gives an empty list rather
            // than a partial one.
            fail(ErrorCode::OpenError, rc);
            entries.clear();
        }
    }
    return entries;
}

std::vector<HistoryEntry> TableAccess::deletedRecords() {
    std::vector<HistoryEntry> entries;
    if (ChangeHistory* history = changeHistory()) {
        if (const int rc = history->deleted(entries); rc != SQLITE_OK) {
            fail(ErrorCode::OpenError, rc);
            entries.clear();
        }
    }
    return entries;
}

bool TableAccess::restore(qint64 id) {
    ChangeHistory* history = changeHistory();
    if (!history) return false;
    HistoryEntry entry;
    // The entry is looked up before the transaction; only the record it names is read again under
    // the lock.
    const int found = history->entry(id, entry);
    if (found == SQLITE_NOTFOUND)
        return failWith(QStringLiteral("в истории нет записи %1").arg(id));
    if (found != SQLITE_OK) return fail(ErrorCode::WriteError, found);
    // An empty image marks an insertion, which has no earlier version to bring back.
    if (entry.image.isEmpty())
        return failWith(
            QStringLiteral("запись истории %1 отмечает добавление и не хранит версии").arg(id));
    // What is stored once the file is locked decides.
    return transaction([&] {
        StoredRecord stored;
        int rc = file_->records().fetch(entry.position, stored);
        if (rc == SQLITE_NOTFOUND) {
            // The record is gone, so bringBack adds the kept image at its old position and fills
            // stored with what was written.
            rc = history->bringBack(entry.position, entry.image, entry.id, stored);
        } else if (rc == SQLITE_OK && entry.kind == ChangeKind::Delete) {
            // A delete entry whose record is present again; the false answer rolls the transaction
            // back.
            return failWith(QStringLiteral("удалённая запись уже восстановлена"));
        } else if (rc == SQLITE_OK) {
            stored = {entry.position, entry.image, kAnyRevision};
            // kAnyRevision writes over whatever is stored; stored.revision is passed by reference,
            // so it carries the new revision into load().
            rc = file_->records().update(entry.position, entry.image, stored.revision);
        }
        if (rc != SQLITE_OK) return fail(ErrorCode::WriteError, rc);
        load(stored);
        return true;
    });
}

bool TableAccess::setAside(qint64& id) {
    ChangeHistory* history = changeHistory();
    if (!history) return false;
    // The revision the buffer was read at goes with the values.
    const int rc = history->setAside(position_, record_.image(), revision_, id);
    return rc == SQLITE_OK || fail(ErrorCode::WriteError, rc);
}
