/*
 * Takes, checks and restores copies of a table file with SQLite's online backup API. take copies
 * the file aside inside one read transaction while counting its records and history entries, adds
 * a one-row "backup" table holding those counts, runs verify on the aside file and only then
 * renames it over the target. verify opens a copy read-only and checks its integrity, that it
 * belongs to this table, and that its counts still match its summary row. restore verifies first,
 * builds a checked copy without the summary table next to the target, then copies its pages into
 * the target through a connection that takes the stations' lock when the table is shared.
 */
#include "runtime/storage/sqlite_backup.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "runtime/storage/sql_statement.h"
#include "runtime/storage/sqlite_connection.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/storage_hooks.h"

namespace {

using SqliteConnection::Handle;

// Summaries keep their time as this text, in whole seconds and with no zone; readSummary marks the
// parsed time as UTC because take writes a UTC time.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// One statement used once, finalized when it goes.
class Query {
public:
    Query(sqlite3* db, const char* sql) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        use_.emplace(statement_, rc);
    }
    // The SqlStatement's reset has to run while the statement still exists, so the use is dropped
    // before finalize. When preparing failed, statement_ stays null and step answers the
    // preparation's error.
    ~Query() {
        use_.reset();
        sqlite3_finalize(statement_);
    }
    SqlStatement& operator*() { return *use_; }
    SqlStatement* operator->() { return &*use_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    std::optional<SqlStatement> use_;
};

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first problem the integrity check finds, or why it could not run.
std::optional<QString> integrityProblem(sqlite3* db) {
    // With a limit of 1 the check stops at its first finding; a sound file yields the single row
    // "ok".
    Query check(db, "PRAGMA main.integrity_check(1)");
    const int rc = check->step();
    if (rc != SQLITE_ROW) return storageErrorText(rc);
    const QString verdict = check->text(0);
    if (verdict == QLatin1String("ok")) return std::nullopt;
    return verdict;
}

struct Counts {
    qint64 records = 0;
    qint64 history = 0;
};

// Answers the first column of the first row; a query with no row returns SQLITE_DONE and leaves
// value as it was.
int scalar(sqlite3* db, const char* sql, qint64& value) {
    Query query(db, sql);
    const int rc = query->step();
    if (rc != SQLITE_ROW) return rc;
    value = query->integer(0);
    return SQLITE_OK;
}

// A file without the history table would fail the last query, so it is asked for only when
// present; resetting counts.history keeps a reused Counts from carrying an old number.
int count(sqlite3* db, Counts& counts) {
    int rc = scalar(db, "SELECT count(*) FROM main.records", counts.records);
    qint64 keepsHistory = 0;
    if (rc == SQLITE_OK)
        rc = scalar(db,
                    "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND "
                    "name = 'history'",
                    keepsHistory);
    // A file this program version has not yet changed keeps no history.
    counts.history = 0;
    if (rc == SQLITE_OK && keepsHistory)
        rc = scalar(db, "SELECT count(*) FROM main.history", counts.history);
    return rc;
}

// Every page of from into to, in one step; a destination another station
// holds is waited for as long as the lock-recovery time.
int copyPages(sqlite3* from, sqlite3* to) {
    // On failure backup_init returns null and leaves the error on the destination connection,
    // hence errcode(to).
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_errcode(to);
    const QDeadlineTimer deadline(StorageHooks::lockWaitMs());
    int rc;
    // A step of -1 copies all remaining pages at once. BUSY or LOCKED is retried every 50 ms until
    // lockWaitMs runs out, and that BUSY or LOCKED is then returned; with 3000 ms that is about 60
    // tries.
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (deadline.hasExpired()) break;
        sqlite3_sleep(50);
    }
    const int finished = sqlite3_backup_finish(backup);
    // When the step reached the end, finish's result tells whether the copy held; otherwise the
    // step's own error is kept over finish's.
    return rc == SQLITE_DONE ? finished : rc;
}

int writeSummary(sqlite3* db, const BackupSummary& summary) {
    int rc = execute(db,
                     "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
                     "CREATE TABLE backup (source TEXT, taken TEXT, station TEXT, os_user TEXT, "
                     "records INTEGER, history INTEGER)");
    if (rc != SQLITE_OK) return rc;
    Query insert(db, "INSERT INTO backup VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert->bindText(1, summary.source).bindText(2, summary.taken.toString(kTimeFormat));
    insert->bindText(3, summary.by.station).bindText(4, summary.by.user);
    return insert->bind(5, summary.records).bind(6, summary.historyEntries).run();
}

int readSummary(sqlite3* db, BackupSummary& summary) {
    Query row(db, "SELECT source, taken, station, os_user, records, history FROM backup");
    const int rc = row->step();
    // An empty backup table answers SQLITE_NOTFOUND; a file without the table fails at preparation
    // and step answers that error. verify treats either as "not a backup".
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
    summary.source = row->text(0);
    summary.taken = QDateTime::fromString(row->text(1), kTimeFormat);
    // fromString reads the text as local time; the stored text is UTC, so only the spec is changed
    // and the clock reading stays.
    summary.taken.setTimeSpec(Qt::UTC);
    summary.by = {row->text(2), row->text(3)};
    summary.records = row->integer(4);
    summary.historyEntries = row->integer(5);
    return SQLITE_OK;
}

std::filesystem::path fsPath(const QString& path) {
    // Built from UTF-16 so names outside the local code page keep their characters.
    return std::filesystem::path(path.toStdU16String());
}

// Puts the file written aside in place of target, replacing it at once.
std::optional<QString> putInPlace(const QString& written, const QString& target) {
    std::error_code error;
    // rename replaces an existing target in one step. On failure the aside file is removed and the
    // target stays as it was.
    std::filesystem::rename(fsPath(written), fsPath(target), error);
    if (!error) return std::nullopt;
    QFile::remove(written);
    return QStringLiteral("не удалось записать %1: %2")
        .arg(target, QString::fromLocal8Bit(error.message().c_str()));
}

QString cannotOpen(const QString& path, int rc) {
    return QStringLiteral("не удаётся открыть %1: %2").arg(path, storageErrorText(rc));
}

// The table file at one moment, counted and copied in one read transaction.
std::optional<QString> copyAside(const TableDef& def, const QString& source, const QString& part,
                                 Counts& counts) {
    Handle from;
    // Read-write only so that a journal left by a station that stopped is
    // rolled back; the copy writes nothing into the file.
    int rc = SqliteConnection::open(source, SQLITE_OPEN_READWRITE, def.sharedByStations, from);
    // A file that cannot be opened for writing is still copied through a read-only connection.
    if (rc != SQLITE_OK)
        rc = SqliteConnection::open(source, SQLITE_OPEN_READONLY, def.sharedByStations, from);
    if (rc != SQLITE_OK) return cannotOpen(source, rc);
    if (const QString reason = SqliteTableFile::foreignReason(from.get(), def); !reason.isEmpty())
        return reason;
    Handle to;
    // The aside file is a plain local file, so it is opened without the stations' lock.
    rc = SqliteConnection::open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, to);
    if (rc != SQLITE_OK) return cannotOpen(part, rc);
    // BEGIN and the counting queries start one read transaction that lasts through copyPages, so
    // the counts and the copied pages come from the same state of the file. COMMIT ends it also
    // when a step failed.
    rc = execute(from.get(), "BEGIN");
    if (rc == SQLITE_OK) rc = count(from.get(), counts);
    if (rc == SQLITE_OK) rc = copyPages(from.get(), to.get());
    execute(from.get(), "COMMIT");
    if (rc != SQLITE_OK) return storageErrorText(rc);
    return std::nullopt;
}

}  // namespace

namespace SqliteBackup {

std::optional<QString> verify(const TableDef& def, const QString& backup, BackupSummary& summary) {
    if (!QFileInfo(backup).isFile()) return QStringLiteral("файла %1 нет").arg(backup);
    Handle db;
    const int rc = SqliteConnection::open(backup, SQLITE_OPEN_READONLY, false, db);
    if (rc != SQLITE_OK) return cannotOpen(backup, rc);
    if (const auto problem = integrityProblem(db.get()))
        return QStringLiteral("копия повреждена: %1").arg(*problem);
    if (const QString reason = SqliteTableFile::foreignReason(db.get(), def); !reason.isEmpty())
        return reason;
    if (readSummary(db.get(), summary) != SQLITE_OK)
        return QStringLiteral("файл %1 не является резервной копией").arg(backup);
    Counts counts;
    if (const int counted = count(db.get(), counts); counted != SQLITE_OK)
        return storageErrorText(counted);
    // Example: a summary of 120 records and 40 history entries against a copy counting 119 and 40
    // is refused with both pairs in the message.
    if (counts.records != summary.records || counts.history != summary.historyEntries)
        return QStringLiteral("в копии %1 записей и %2 записей истории, а при записи было %3 и %4")
            .arg(counts.records)
            .arg(counts.history)
            .arg(summary.records)
            .arg(summary.historyEntries);
    return std::nullopt;
}

std::optional<QString> take(const TableDef& def, const QString& source, const QString& target,
                            BackupSummary& summary) {
    // Absolute paths are compared, so a relative and an absolute name of the same file are both
    // caught.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return QStringLiteral("копию нельзя записать поверх самой таблицы");
    const QString part = target + QStringLiteral(".part");
    // A leftover aside file from an earlier run is removed before the copy creates it anew.
    QFile::remove(part);
    Counts counts;
    std::optional<QString> error = copyAside(def, source, part, counts);
    if (!error) {
        summary = {QFileInfo(source).absoluteFilePath(), QDateTime::currentDateTimeUtc(),
                   ChangeAuthor::ofThisProcess(), counts.records, counts.history};
        Handle written;
        // This connection opens only after copyAside has returned and closed both of its
        // connections.
        int rc = SqliteConnection::open(part, SQLITE_OPEN_READWRITE, false, written);
        if (rc == SQLITE_OK) rc = writeSummary(written.get(), summary);
        if (rc != SQLITE_OK) error = storageErrorText(rc);
    }
    BackupSummary check;
    // The aside file goes through the same verify a later user runs; its summary lands in check so
    // the caller's summary keeps what was written.
    if (!error) error = verify(def, part, check);
    if (error) {
        QFile::remove(part);
        return error;
    }
    return putInPlace(part, target);
}

std::optional<QString> restore(const TableDef& def, const QString& backup, const QString& target,
                               BackupSummary& summary) {
    if (auto error = verify(def, backup, summary))
        return QStringLiteral("копия %1 не прошла проверку: %2").arg(backup, *error);
    // The table alone, without what the backup says of itself, made aside
    // and checked before the target is touched.
    const QString part = target + QStringLiteral(".restoring");
    QFile::remove(part);
    int rc = SQLITE_OK;
    {
        // The block closes both connections before the aside file is opened again below.
        Handle from, aside;
        rc = SqliteConnection::open(backup, SQLITE_OPEN_READONLY, false, from);
        if (rc == SQLITE_OK)
            rc = SqliteConnection::open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false,
                                        aside);
        if (rc == SQLITE_OK) rc = copyPages(from.get(), aside.get());
        // Dropping the summary leaves only what the table file itself holds, so the target gains
        // no "backup" table.
        if (rc == SQLITE_OK) rc = execute(aside.get(), "DROP TABLE backup");
        // Any finding of the integrity check, including its failure to run, stops the restore as
        // SQLITE_CORRUPT before the target is opened.
        if (rc == SQLITE_OK && integrityProblem(aside.get())) rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK) {
        Handle from, into;
        rc = SqliteConnection::open(part, SQLITE_OPEN_READONLY, false, from);
        if (rc == SQLITE_OK)
            rc = SqliteConnection::open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                        def.sharedByStations, into);
        // The target opens with the stations' lock when the table is shared, so the page copy
        // waits for it up to lockWaitMs.
        if (rc == SQLITE_OK)
            rc = execute(into.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
        if (rc == SQLITE_OK) rc = copyPages(from.get(), into.get());
    }
    // The aside file is removed whether the restore succeeded or not.
    QFile::remove(part);
    if (rc != SQLITE_OK) return storageErrorText(rc);
    return std::nullopt;
}

}  // namespace SqliteBackup
