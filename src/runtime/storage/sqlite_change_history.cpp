/*
 * Keeps a record table's history in its own SQLite file: a history table of entries (position,
 * kind, time, station, user, packed image, revision, origin) beside the records. hasHistory probes
 * once whether the file has both the records' rev column and the history table and caches the
 * answer; addHistory runs the history script inside a write transaction when they are missing.
 * Entries come either from the stored row (keepStored, noteInsertedAfter) or from given values
 * (writeEntry, appendEntries), and every reader goes through entryColumns and collectEntries,
 * whose column indices must stay in step. appendEntries, bringBack and setAside refuse a read-only
 * store and each run in one transaction.
 */
#include <algorithm>

#include "runtime/storage/file_schema.h"
#include "runtime/storage/image_codec.h"
#include "runtime/storage/sql_statement.h"
#include "runtime/storage/sqlite_record_store.h"
#include "runtime/storage/sqlite_table_file.h"

bool SqliteRecordStore::hasHistory() {
    if (!def_.keepsHistory) return false;
    // The answer is cached in layout_ until forgetLayout; a failed probe answers false without
    // caching, so the next call probes again.
    if (layout_ != Layout::Unknown) return layout_ == Layout::WithHistory;
    SqlStatement probe = file_.prepare(
        "SELECT (SELECT count(*) FROM pragma_table_info('records', ?1) WHERE name = 'rev') + "
        "(SELECT count(*) FROM \"" +
        schema_ + "\".sqlite_master WHERE type = 'table' AND name = 'history')");
    if (probe.bindText(1, QString::fromLatin1(schema_)).step() != SQLITE_ROW) return false;
    // The sum is 2 only when records has a rev column in this schema and the history table exists;
    // a rev column without history sums to 1 and counts as Plain.
    layout_ = probe.integer(0) == 2 ? Layout::WithHistory : Layout::Plain;
    return layout_ == Layout::WithHistory;
}

int SqliteRecordStore::addHistory() {
    // Inside the write transaction nobody else can be adding them.
    forgetLayout();
    if (hasHistory()) return SQLITE_OK;
    const int rc = file_.execute(FileSchema::historyScript(schema_).constData());
    // Dropping the cache again makes the next hasHistory probe the file as the script left it,
    // whether the script succeeded or failed.
    forgetLayout();
    return rc;
}

int SqliteRecordStore::keepStored(ChangeKind kind, qint64 position, qint64 revision) {
    const ChangeAuthor& author = file_.author();
    // One statement copies the stored row, so the entry carries exactly the image and revision on
    // file; a revision below 0 accepts any stored revision.
    SqlStatement copy = file_.prepare(
        "INSERT INTO \"" + schema_ + "\".history (pos, kind, at, station, os_user, image, rev) " +
        "SELECT pos, ?2, " + FileSchema::kNow + ", ?3, ?4, image, rev FROM " + table_ +
        " WHERE pos = ?1 AND (?5 < 0 OR rev = ?5)");
    copy.bind(1, position).bind(2, static_cast<qint64>(kind)).bindText(3, author.station);
    int rc = copy.bindText(4, author.user).bind(5, revision).run();
    // Nothing copied means the revision did not match or the record is absent, and the second
    // query tells which. Example: revision 4 asked while the file holds rev 5 copies nothing,
    // finds the row and answers kRecordChanged.
    if (rc != SQLITE_OK || file_.changes() > 0) return rc;
    SqlStatement present = file_.prepare("SELECT 1 FROM " + table_ + " WHERE pos = ?1");
    rc = present.bind(1, position).step();
    if (rc == SQLITE_ROW) return kRecordChanged;
    return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
}

// A null image and an origin of 0 leave ?5 and ?7 unbound, so a fresh statement stores them as
// NULL.
void SqliteRecordStore::bindEntry(SqlStatement& statement, const HistoryEntry& entry) {
    statement.bind(1, entry.position).bind(2, static_cast<qint64>(entry.kind));
    statement.bindText(3, entry.author.station).bindText(4, entry.author.user);
    if (!entry.image.isNull()) statement.bindBlob(5, ImageCodec::pack(entry.image));
    statement.bind(6, entry.revision);
    if (entry.origin != 0) statement.bind(7, entry.origin);
}

int SqliteRecordStore::writeEntry(ChangeKind kind, qint64 position, const QByteArray& image,
                                  qint64 revision, qint64 origin, qint64* id) {
    SqlStatement statement =
        file_.prepare("INSERT INTO \"" + schema_ +
                      "\".history (pos, kind, at, station, os_user, image, rev, origin) VALUES "
                      "(?1, ?2, " +
                      FileSchema::kNow + ", ?3, ?4, ?5, ?6, ?7)");
    HistoryEntry entry;
    entry.position = position;
    entry.kind = kind;
    entry.author = file_.author();
    entry.image = image;
    entry.revision = revision;
    entry.origin = origin;
    bindEntry(statement, entry);
    const int rc = statement.run();
    if (rc == SQLITE_OK && id) *id = file_.lastInsertPosition();
    return rc;
}

int SqliteRecordStore::appendEntries(const std::vector<HistoryEntry>& entries) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        int rc = addHistory();
        // Unlike writeEntry, entries keep their own id, time and author (?8, ?9 and the entry's
        // author).
        const QByteArray insert =
            "INSERT INTO \"" + schema_ +
            "\".history (id, pos, kind, at, station, os_user, image, rev, origin) VALUES "
            "(?8, ?1, ?2, ?9, ?3, ?4, ?5, ?6, ?7)";
        qint64 named = 0;
        // The loop stops at the first failure, and a failed addHistory stops it before any insert;
        // the transaction's outcome follows rc.
        for (auto entry = entries.begin(); rc == SQLITE_OK && entry != entries.end(); ++entry) {
            // A statement of its own for each: no binding left from the last.
            SqlStatement statement = file_.prepare(insert);
            bindEntry(statement, *entry);
            statement.bind(8, entry->id).bindText(9, FileSchema::formatTime(entry->at));
            rc = statement.run();
            // Example: entries at positions 3, 9 and 5 end with reservePositions(9).
            named = std::max(named, entry->position);
        }
        // A record deleted last is named by the history alone: its position
        // must not be given to another record.
        if (rc == SQLITE_OK && named > 0) rc = reservePositions(named);
        return rc;
    });
}

int SqliteRecordStore::highestPosition(qint64& position) {
    // coalesce answers 0 for an empty table instead of NULL.
    SqlStatement statement = file_.prepare("SELECT coalesce(max(pos), 0) FROM " + table_);
    const int rc = statement.step();
    if (rc != SQLITE_ROW) return rc;
    position = statement.integer(0);
    return SQLITE_OK;
}

int SqliteRecordStore::noteInsertedAfter(qint64 position) {
    if (!def_.keepsHistory) return SQLITE_OK;
    int rc = addHistory();
    if (rc != SQLITE_OK) return rc;
    const ChangeAuthor& author = file_.author();
    // One Insert entry at revision 0 with no image for each record above position, in position
    // order; position 10 with records 11 and 12 gives two entries.
    SqlStatement note = file_.prepare("INSERT INTO \"" + schema_ +
                                      "\".history (pos, kind, at, station, os_user, rev) " +
                                      "SELECT pos, ?2, " + FileSchema::kNow + ", ?3, ?4, 0 FROM " +
                                      table_ + " WHERE pos > ?1 ORDER BY pos");
    note.bind(1, position).bind(2, static_cast<qint64>(ChangeKind::Insert));
    return note.bindText(3, author.station).bindText(4, author.user).run();
}

// The column order is the one collectEntries reads by index; change both together.
QByteArray SqliteRecordStore::entryColumns() const {
    return "SELECT id, pos, kind, at, station, os_user, image, rev, origin FROM \"" + schema_ +
           "\".history";
}

int SqliteRecordStore::collectEntries(SqlStatement& statement,
                                      std::vector<HistoryEntry>& out) const {
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        HistoryEntry entry;
        entry.id = statement.integer(0);
        entry.position = statement.integer(1);
        entry.kind = static_cast<ChangeKind>(statement.integer(2));
        entry.at = FileSchema::parseTime(statement.blob(3));
        entry.author = {statement.text(4), statement.text(5)};
        // An image that fails to unpack for the layout's length stops the read as SQLITE_CORRUPT;
        // entries already pushed stay in out.
        if (!statement.isNull(6) &&
            !ImageCodec::unpack(statement.blob(6), def_.layout->length(), entry.image))
            return SQLITE_CORRUPT;
        // A NULL rev reads as kAnyRevision; a NULL origin reads as 0 through sqlite3_column_int64.
        entry.revision = statement.isNull(7) ? kAnyRevision : statement.integer(7);
        entry.origin = statement.integer(8);
        out.push_back(std::move(entry));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteRecordStore::entries(qint64 position, int limit, std::vector<HistoryEntry>& out) {
    if (!hasHistory()) return SQLITE_OK;
    SqlStatement statement =
        file_.prepare(entryColumns() + (position != 0 ? " WHERE pos = ?1" : " WHERE ?1 = 0") +
                      " ORDER BY id DESC LIMIT ?2");
    return collectEntries(statement.bind(1, position).bind(2, limit), out);
}

int SqliteRecordStore::entry(qint64 id, HistoryEntry& out) {
    // Without history every id is SQLITE_NOTFOUND rather than an error.
    if (!hasHistory()) return SQLITE_NOTFOUND;
    SqlStatement statement = file_.prepare(entryColumns() + " WHERE id = ?1");
    std::vector<HistoryEntry> found;
    const int rc = collectEntries(statement.bind(1, id), found);
    if (rc != SQLITE_OK) return rc;
    if (found.empty()) return SQLITE_NOTFOUND;
    out = std::move(found.front());
    return SQLITE_OK;
}

int SqliteRecordStore::deleted(std::vector<HistoryEntry>& out) {
    if (!hasHistory()) return SQLITE_OK;
    const QByteArray history = '"' + schema_ + "\".history";
    // For each position only its latest entry is taken, and only when that entry has kind 3 and no
    // record holds the position now.
    SqlStatement statement =
        file_.prepare(entryColumns() + " AS h WHERE kind = 3" + " AND id = (SELECT max(id) FROM " +
                      history + " WHERE pos = h.pos)" + " AND NOT EXISTS (SELECT 1 FROM " + table_ +
                      " WHERE pos = h.pos) ORDER BY id DESC");
    return collectEntries(statement, out);
}

int SqliteRecordStore::bringBack(qint64 position, const QByteArray& image, qint64 origin,
                                 StoredRecord& added) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        int rc = addHistory();
        // Past every revision a reader of the record before its deletion may
        // still hold: each of its changes has its entry.
        SqlStatement entries =
            file_.prepare("SELECT count(*) FROM \"" + schema_ + "\".history WHERE pos = ?1");
        if (rc == SQLITE_OK) rc = entries.bind(1, position).step();
        if (rc != SQLITE_ROW) return rc;
        // Example: a position with three entries comes back at revision 3.
        const qint64 revision = entries.integer(0);
        rc = insertPlaced({position, image, revision});
        // The Restore entry holds no image; the record's image is in the records table again.
        if (rc == SQLITE_OK) rc = writeEntry(ChangeKind::Restore, position, {}, revision, origin);
        if (rc == SQLITE_OK) added = {position, image, revision};
        return rc;
    });
}

int SqliteRecordStore::setAside(qint64 position, const QByteArray& image, qint64 revision,
                                qint64& id) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        const int rc = addHistory();
        // The entry keeps the image and revision given, with no origin, and its id goes back
        // through id.
        return rc == SQLITE_OK ? writeEntry(ChangeKind::SetAside, position, image, revision, 0, &id)
                               : rc;
    });
}
