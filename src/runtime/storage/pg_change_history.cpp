/*
 * Handles the history side of PgRecordStore for a PostgreSQL table file. It copies stored versions
 * into the history table, writes and reads entries, restores deleted records and bulk-loads
 * entries with binary COPY. Every read goes through entryColumns() and collectEntries(), which
 * unpack images against the layout's length. Every write that adds history runs addHistory()
 * inside file_.inTransaction, so the history tables exist before an entry lands. The server
 * supplies each entry's time, and kAtText reads it back in FileSchema's text layout.
 */
#include "runtime/storage/file_schema.h"
#include "runtime/storage/image_codec.h"
#include "runtime/storage/pg_copy_row.h"
#include "runtime/storage/pg_record_store.h"
#include "runtime/storage/pg_table_file.h"
#include "runtime/storage/storage_error.h"

namespace {

// The time as FileSchema writes it, so that entries read back alike.
constexpr const char* kAtText = "to_char(at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')";

}  // namespace

// Copies the stored row inside the server, so the entry holds the image exactly as stored. A
// negative revision copies whatever version is present.
int PgRecordStore::keepStored(ChangeKind kind, qint64 position, qint64 revision) {
    const ChangeAuthor& author = file_.author();
    PgResult copied;
    int rc = file_.connection().exec(
        "INSERT INTO " + names_.history +
            " (pos, kind, at, station, os_user, image, rev) SELECT pos, $2, statement_timestamp(), "
            "$3, $4, image, rev FROM " +
            names_.records + " WHERE pos = $1 AND ($5 < 0 OR rev = $5)",
        PgParams()
            .add(position)
            .add(static_cast<qint64>(kind))
            .addText(author.station)
            .addText(author.user)
            .add(revision),
        &copied);
    // Nothing was copied: either the record is gone or its rev no longer matches.
    if (rc != SQLITE_OK || copied.changed() > 0) return rc;
    qint64 present = 0;
    rc = single("SELECT count(*) FROM " + names_.records + " WHERE pos = $1",
                PgParams().add(position), present);
    if (rc != SQLITE_OK) return rc;
    // Returns kRecordChanged when the row exists at another revision, and SQLITE_NOTFOUND when the
    // position holds no record.
    return present > 0 ? kRecordChanged : SQLITE_NOTFOUND;
}

int PgRecordStore::writeEntry(ChangeKind kind, qint64 position, const QByteArray& image,
                              qint64 revision, qint64 origin, qint64* id) {
    const ChangeAuthor& author = file_.author();
    PgParams params;
    params.add(position).add(static_cast<qint64>(kind)).addText(author.station);
    params.addText(author.user);
    // A null image is stored as NULL; bringBack writes its Restore entry this way.
    if (image.isNull())
        params.addNull();
    else
        params.addBytes(ImageCodec::pack(image));
    params.add(revision);
    // An origin of 0 means none and is stored as NULL; collectEntries reads NULL back as 0.
    if (origin != 0)
        params.add(origin);
    else
        params.addNull();
    PgResult result;
    const int rc = file_.connection().exec(
        "INSERT INTO " + names_.history +
            " (pos, kind, at, station, os_user, image, rev, origin) VALUES ($1, $2, "
            "statement_timestamp(), $3, $4, $5, $6, $7) RETURNING id",
        params, &result);
    // id is optional; when given, it receives the new entry's id from RETURNING.
    if (rc == SQLITE_OK && id) *id = result.integer(0, 0);
    return rc;
}

QByteArray PgRecordStore::entryColumns() const {
    // This column order fixes the indexes that collectEntries reads: 0 id, 1 pos, 2 kind, 3 at, 4
    // station, 5 os_user, 6 image, 7 rev, 8 origin.
    return QByteArray("SELECT id, pos, kind, ") + kAtText +
           ", station, os_user, image, rev, origin FROM " + names_.history;
}

int PgRecordStore::collectEntries(const QByteArray& sql, const PgParams& params,
                                  std::vector<HistoryEntry>& out) {
    PgResult result;
    const int rc = file_.connection().query(sql, params, &result);
    if (rc != SQLITE_OK) return rc;
    for (int row = 0; row < result.rows(); ++row) {
        HistoryEntry entry;
        entry.id = result.integer(row, 0);
        entry.position = result.integer(row, 1);
        entry.kind = static_cast<ChangeKind>(result.integer(row, 2));
        entry.at = FileSchema::parseTime(result.bytes(row, 3));
        entry.author = {result.text(row, 4), result.text(row, 5)};
        // A NULL image leaves entry.image empty. An image that does not unpack fails the whole
        // read as corrupt, while entries already pushed stay in out.
        if (!result.isNull(row, 6) &&
            !ImageCodec::unpack(result.bytes(row, 6), def_.layout->length(), entry.image))
            return SQLITE_CORRUPT;
        // A NULL rev becomes kAnyRevision, the same marker that appendEntries writes back as NULL.
        entry.revision = result.isNull(row, 7) ? kAnyRevision : result.integer(row, 7);
        entry.origin = result.isNull(row, 8) ? 0 : result.integer(row, 8);
        out.push_back(std::move(entry));
    }
    return SQLITE_OK;
}

int PgRecordStore::entries(qint64 position, int limit, std::vector<HistoryEntry>& out) {
    if (!hasHistory()) return SQLITE_OK;
    // A negative limit reads every entry.
    const QByteArray bound = limit < 0 ? QByteArray() : " LIMIT " + QByteArray::number(limit);
    // Position 0 lists the entries of all records, newest first.
    if (position == 0) return collectEntries(entryColumns() + " ORDER BY id DESC" + bound, {}, out);
    return collectEntries(entryColumns() + " WHERE pos = $1 ORDER BY id DESC" + bound,
                          PgParams().add(position), out);
}

int PgRecordStore::entry(qint64 id, HistoryEntry& out) {
    // Without a history there is no entry to find, so this returns NOT_FOUND where entries()
    // returns OK.
    if (!hasHistory()) return SQLITE_NOTFOUND;
    std::vector<HistoryEntry> found;
    const int rc = collectEntries(entryColumns() + " WHERE id = $1", PgParams().add(id), found);
    if (rc != SQLITE_OK) return rc;
    if (found.empty()) return SQLITE_NOTFOUND;
    out = std::move(found.front());
    return SQLITE_OK;
}

int PgRecordStore::deleted(std::vector<HistoryEntry>& out) {
    if (!hasHistory()) return SQLITE_OK;
    // Kind 3 is the condition of the history_deletions index. An entry qualifies only if it is its
    // position's latest and that position holds no record now, so a record restored after its
    // deletion drops out.
    return collectEntries(entryColumns() + " AS h WHERE kind = 3 AND id = (SELECT max(id) FROM " +
                              names_.history +
                              " WHERE pos = h.pos) AND NOT EXISTS (SELECT 1 FROM " +
                              names_.records + " WHERE pos = h.pos) ORDER BY id DESC",
                          {}, out);
}

int PgRecordStore::bringBack(qint64 position, const QByteArray& image, qint64 origin,
                             StoredRecord& added) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        // Past every revision a reader of the record before its deletion may
        // still hold: each of its changes has its entry.
        qint64 revision = 0;
        // addHistory() runs first, so the history table exists before it is counted.
        int rc = addHistory();
        if (rc == SQLITE_OK)
            rc = single("SELECT count(*) FROM " + names_.history + " WHERE pos = $1",
                        PgParams().add(position), revision);
        if (rc != SQLITE_OK) return rc;
        PgParams params;
        params.add(position).add(revision);
        QByteArray columns = "pos, rev, ";
        // columns already names pos and rev, matching $1 and $2; insertValues adds the image's
        // columns, parameters and placeholders.
        const QByteArray values = insertValues(params, image, "$2", columns);
        rc = writeRow(
            "INSERT INTO " + names_.records + " (" + columns + ") VALUES ($1, $2, " + values + ")",
            params, image, nullptr);
        // The Restore entry carries no image, only the revision and the entry it was restored
        // from.
        if (rc == SQLITE_OK) rc = writeEntry(ChangeKind::Restore, position, {}, revision, origin);
        if (rc == SQLITE_OK) added = {position, image, revision};
        return rc;
    });
}

// Keeps an image in the history without touching records; id receives the new entry's id.
int PgRecordStore::setAside(qint64 position, const QByteArray& image, qint64 revision, qint64& id) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        const int rc = addHistory();
        return rc == SQLITE_OK ? writeEntry(ChangeKind::SetAside, position, image, revision, 0, &id)
                               : rc;
    });
}

// Each entry becomes one binary COPY row with 9 fields in the history table's column order. An
// empty image, kAnyRevision and an origin of 0 are each written as NULL.
int PgRecordStore::appendEntries(const std::vector<HistoryEntry>& entries) {
    if (readOnly_) return SQLITE_READONLY;
    if (entries.empty()) return SQLITE_OK;
    std::vector<QByteArray> rows;
    rows.reserve(entries.size());
    qint64 last = 0;
    qint64 named = 0;
    for (const HistoryEntry& entry : entries) {
        PgCopyRow row(9);
        row.add(entry.id).add(entry.position).addSmall(static_cast<qint16>(entry.kind));
        row.addTime(entry.at).addBytes(entry.author.station.toUtf8());
        row.addBytes(entry.author.user.toUtf8());
        if (entry.image.isEmpty())
            row.addNull();
        else
            row.addBytes(ImageCodec::pack(entry.image));
        if (entry.revision == kAnyRevision)
            row.addNull();
        else
            row.add(entry.revision);
        if (entry.origin == 0)
            row.addNull();
        else
            row.add(entry.origin);
        rows.push_back(row.take());
        // last and named track the highest id and the highest position, so the counters can be
        // moved past them afterwards.
        last = std::max(last, entry.id);
        named = std::max(named, entry.position);
    }
    return file_.inTransaction([&] {
        int rc = addHistory();
        if (rc == SQLITE_OK)
            rc = file_.connection().copyIn(
                "COPY " + names_.history +
                    " (id, pos, kind, at, station, os_user, image, rev, origin) FROM STDIN (FORMAT "
                    "binary)",
                rows);
        // Moving the id counter past the highest copied id keeps later generated ids from clashing
        // with copied ones.
        if (rc == SQLITE_OK) rc = movePast(names_.history, "id", last);
        // A record deleted last is named by the history alone: its position
        // must not be given to another record.
        if (rc == SQLITE_OK) rc = movePast(names_.records, "pos", named);
        return rc;
    });
}
