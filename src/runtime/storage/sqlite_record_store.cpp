/*
 * Keeps records in the table named records inside a given schema. Each row holds pos, the packed
 * image, one column per key (k0, k1, …) and, with history, rev. Every write refuses read-only
 * files. With keepsHistory, insert, update and remove run in one file_.inTransaction together with
 * addHistory and the history calls. Reads build on selectRecords, and every read that returns
 * records passes its rows through collect, which unpacks the images and passes over those that
 * fail. The scan and rewrite methods at the end serve the integrity check and key repair of
 * SqliteTableFile.
 */
#include "runtime/storage/sqlite_record_store.h"

#include <limits>

#include "runtime/storage/image_codec.h"
#include "runtime/storage/sql_statement.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"

// table_ puts the schema name in double quotes in front of records, so schema main gives
// "main".records. The schema name is spliced into the SQL text, not bound.
SqliteRecordStore::SqliteRecordStore(SqliteTableFile& file, const TableDef& def, QByteArray schema,
                                     bool readOnly)
    : file_(file),
      def_(def),
      schema_(std::move(schema)),
      table_('"' + schema_ + "\".records"),
      readOnly_(readOnly) {}

// Key 2 maps to the column k2, and to the index key2 that scanKeys looks up.
QByteArray SqliteRecordStore::keyColumnName(int key) const {
    return 'k' + QByteArray::number(key);
}

// Computes each key's value from the image and binds them to consecutive parameters from
// firstIndex, in def_.keys order. This matches the numbering of insertStatement and writeRecord.
void SqliteRecordStore::bindKeys(SqlStatement& statement, int firstIndex,
                                 const QByteArray& image) const {
    RecordBuffer record(*def_.layout);
    record.setImage(image);
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        statement.bind(firstIndex + key, keyColumn(record, def_.keys[key].field));
}

QByteArray SqliteRecordStore::selectRecords() {
    // Without history the third column is the constant -1, so collect can always read a revision
    // from column 2.
    return "SELECT pos, image, " + QByteArray(hasHistory() ? "rev" : "-1") + " FROM " + table_;
}

int SqliteRecordStore::insert(const QByteArray& image, qint64& position) {
    if (readOnly_) return SQLITE_READONLY;
    // Without history the record is written by a single statement, with no explicit transaction.
    if (!def_.keepsHistory) return insertRecord(image, position);
    return file_.inTransaction([&] {
        int rc = addHistory();
        if (rc == SQLITE_OK) rc = insertRecord(image, position);
        if (rc == SQLITE_OK) rc = writeEntry(ChangeKind::Insert, position, {}, 0, 0);
        return rc;
    });
}

int SqliteRecordStore::update(qint64 position, const QByteArray& image, qint64& revision) {
    if (readOnly_) return SQLITE_READONLY;
    if (!def_.keepsHistory) return writeRecord(position, image, revision);
    return file_.inTransaction([&] {
        int rc = addHistory();
        // keepStored runs before writeRecord, while the row still holds its old image.
        if (rc == SQLITE_OK) rc = keepStored(ChangeKind::Change, position, revision);
        if (rc == SQLITE_OK) rc = writeRecord(position, image, revision);
        return rc;
    });
}

int SqliteRecordStore::remove(qint64 position) {
    if (readOnly_) return SQLITE_READONLY;
    if (!def_.keepsHistory) return deleteRecord(position);
    return file_.inTransaction([&] {
        int rc = addHistory();
        if (rc == SQLITE_OK) rc = keepStored(ChangeKind::Delete, position, kAnyRevision);
        if (rc == SQLITE_OK) rc = deleteRecord(position);
        return rc;
    });
}

// Numbers the parameters as ?1 for the image, ?2 to ?(keys + 1) for the keys, then pos and rev.
// For example, two keys, placed, with history give (image, k0, k1, pos, rev) VALUES (?1, ?2, ?3,
// ?4, ?5).
QByteArray SqliteRecordStore::insertStatement(bool placed) {
    QByteArray columns = "image";
    QByteArray values = "?1";
    const int keys = static_cast<int>(def_.keys.size());
    for (int key = 0; key < keys; ++key) {
        columns += ", " + keyColumnName(key);
        values += ", ?" + QByteArray::number(key + 2);
    }
    if (placed) {
        columns += ", pos";
        values += ", ?" + QByteArray::number(keys + 2);
    }
    if (placed && hasHistory()) {
        columns += ", rev";
        values += ", ?" + QByteArray::number(keys + 3);
    }
    return "INSERT INTO " + table_ + " (" + columns + ") VALUES (" + values + ")";
}

// pos is left out, so SQLite assigns it and lastInsertPosition reads it back.
int SqliteRecordStore::insertRecord(const QByteArray& image, qint64& position) {
    SqlStatement statement = file_.prepare(insertStatement(false));
    statement.bindBlob(1, ImageCodec::pack(image));
    bindKeys(statement, 2, image);
    const int rc = statement.run();
    if (rc == SQLITE_OK) position = file_.lastInsertPosition();
    return rc;
}

int SqliteRecordStore::insertPlaced(const StoredRecord& record) {
    SqlStatement statement = file_.prepare(insertStatement(true));
    const int keys = static_cast<int>(def_.keys.size());
    statement.bindBlob(1, ImageCodec::pack(record.image)).bind(keys + 2, record.position);
    // A record with kAnyRevision is stored with revision 0.
    statement.bind(keys + 3, record.revision == kAnyRevision ? 0 : record.revision);
    bindKeys(statement, 2, record.image);
    return statement.run();
}

// The pos parameter comes last, at keys + 2. With one key and history, for example: SET image =
// ?1, k0 = ?2, rev = rev + 1 WHERE pos = ?3 RETURNING rev.
int SqliteRecordStore::writeRecord(qint64 position, const QByteArray& image, qint64& revision) {
    const bool counted = hasHistory();
    QByteArray assignments = "image = ?1";
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        assignments += ", " + keyColumnName(key) + " = ?" + QByteArray::number(key + 2);
    if (counted) assignments += ", rev = rev + 1";
    const int last = static_cast<int>(def_.keys.size()) + 2;
    SqlStatement statement =
        file_.prepare("UPDATE " + table_ + " SET " + assignments + " WHERE pos = ?" +
                      QByteArray::number(last) + (counted ? " RETURNING rev" : ""));
    statement.bindBlob(1, ImageCodec::pack(image)).bind(last, position);
    bindKeys(statement, 2, image);
    int rc = statement.step();
    // RETURNING yields the new revision as a row; run then finishes the statement. A missing row
    // ends in SQLITE_DONE with no changes, and so gives SQLITE_NOTFOUND with revision
    // kAnyRevision.
    if (rc == SQLITE_ROW) {
        revision = statement.integer(0);
        rc = statement.run();
    } else if (rc == SQLITE_DONE) {
        revision = kAnyRevision;
        rc = file_.changes() == 0 ? SQLITE_NOTFOUND : SQLITE_OK;
    }
    return rc;
}

int SqliteRecordStore::deleteRecord(qint64 position) {
    SqlStatement statement = file_.prepare("DELETE FROM " + table_ + " WHERE pos = ?1");
    const int rc = statement.bind(1, position).run();
    // Deleting a position that holds no record reports SQLITE_NOTFOUND, not success.
    if (rc == SQLITE_OK && file_.changes() == 0) return SQLITE_NOTFOUND;
    return rc;
}

int SqliteRecordStore::fetch(qint64 position, StoredRecord& record) {
    SqlStatement statement = file_.prepare(selectRecords() + " WHERE pos = ?1");
    std::vector<StoredRecord> found;
    // pos matches at most one row. If that row fails to unpack, collect returns kRecordDamaged,
    // and that is returned instead of SQLITE_NOTFOUND.
    const int rc = collect(statement.bind(1, position), 1, found);
    if (rc != SQLITE_OK) return rc;
    if (found.empty()) return SQLITE_NOTFOUND;
    record = std::move(found.front());
    return SQLITE_OK;
}

// Up to limit records (-1: all) the statement gives. A record that does not
// decode is passed over, so that the records after it can still be read;
// the answer then says that some were left out.
int SqliteRecordStore::collect(SqlStatement& statement, int limit,
                               std::vector<StoredRecord>& out) const {
    bool damaged = false;
    int rc = SQLITE_DONE;
    // Only records that unpack count toward limit, so damaged ones never shorten a page. A limit
    // of -1 is never reached, so the loop reads until the statement ends.
    for (int kept = 0; kept != limit && (rc = statement.step()) == SQLITE_ROW;) {
        StoredRecord record{statement.integer(0), {}, statement.integer(2)};
        if (!ImageCodec::unpack(statement.blob(1), def_.layout->length(), record.image)) {
            damaged = true;
            continue;
        }
        out.push_back(std::move(record));
        ++kept;
    }
    // A statement error wins over damage. The loop may also stop at the limit with rc still
    // SQLITE_ROW, which counts as success.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    return damaged ? kRecordDamaged : SQLITE_OK;
}

int SqliteRecordStore::withKey(int key, const KeyColumn& value, int limit,
                               std::vector<StoredRecord>& out) {
    // A record without a value for the key matches nothing, so nothing is added.
    if (value.isAbsent()) return SQLITE_OK;
    const QByteArray column = keyColumnName(key);
    SqlStatement statement =
        file_.prepare(selectRecords() + " WHERE " + column + " = ?1 ORDER BY " + column + ", pos");
    statement.bind(1, value);
    return collect(statement, limit, out);
}

int SqliteRecordStore::count(qint64& records) {
    SqlStatement statement = file_.prepare("SELECT count(*) FROM " + table_);
    const int rc = statement.step();
    if (rc != SQLITE_ROW) return rc;
    records = statement.integer(0);
    return SQLITE_OK;
}

// The records meeting condition, whose ?1 stands for value and ?2 for
// position; a parameter the condition leaves out takes no binding.
int SqliteRecordStore::countWhere(const QByteArray& condition, const KeyColumn& value,
                                  qint64 position, qint64& records) {
    SqlStatement statement =
        file_.prepare("SELECT count(*) FROM " + table_ + " WHERE " + condition);
    statement.bind(1, value).bind(2, position);
    const int rc = statement.step();
    if (rc != SQLITE_ROW) return rc;
    records = statement.integer(0);
    return SQLITE_OK;
}

// Key order is key value, then stored position: before a record stand the
// records of lower values and those of its value stored earlier.
int SqliteRecordStore::countBefore(int key, const StoredRecord* row, qint64& records) {
    // A negative key means stored order: with a row, the records at lower positions; without a
    // row, all records. With a key but no row, every record that has the key is counted.
    if (key < 0) return row ? countWhere("pos < ?2", {}, row->position, records) : count(records);
    const QByteArray column = keyColumnName(key);
    if (!row) return countWhere(column + " IS NOT NULL", {}, 0, records);
    RecordBuffer record(*def_.layout);
    record.setImage(row->image);
    const KeyColumn value = keyColumn(record, def_.keys[key].field);
    records = 0;
    // A record without the key value sorts before all others, so none stand before it.
    if (value.isAbsent()) return SQLITE_OK;
    qint64 lower = 0;
    qint64 same = 0;
    int rc = countWhere(column + " < ?1", value, 0, lower);
    if (rc == SQLITE_OK) rc = countWhere(column + " = ?1 AND pos < ?2", value, row->position, same);
    // For example, with values 5, 7, 7, 9 at positions 1 to 4, the record of value 7 at position 3
    // has 1 lower and 1 same, so 2 stand before it.
    records = lower + same;
    return rc;
}

int SqliteRecordStore::highest(int key, qint64& value) {
    const QByteArray column = keyColumnName(key);
    SqlStatement statement = file_.prepare("SELECT max(" + column + ") FROM " + table_ + " WHERE " +
                                           column + " IS NOT NULL");
    const int rc = statement.step();
    if (rc != SQLITE_ROW) return rc;
    value = statement.integer(0);
    return SQLITE_OK;
}

int SqliteRecordStore::readStored(const ReadRequest& request, std::vector<StoredRecord>& out) {
    // Without a starting record, forward reading starts after position 0 and backward reading
    // starts below the largest qint64, so the first page begins at either end.
    const qint64 after = request.after      ? request.after->position
                         : request.backward ? std::numeric_limits<qint64>::max()
                                            : 0;
    SqlStatement statement = file_.prepare(
        selectRecords() +
        (request.backward ? " WHERE pos < ?1 ORDER BY pos DESC" : " WHERE pos > ?1 ORDER BY pos") +
        " LIMIT -1 OFFSET ?2");
    // The skip is bound to OFFSET, and LIMIT -1 means no limit in SQLite; the limit is counted in
    // collect instead.
    statement.bind(1, after).bind(2, request.skip);
    return collect(statement, request.limit, out);
}

// Keyset paging: first the rest of the records that share the key value of
// the given one (they follow each other in stored order), then the records
// beyond that value. Both run on the key's index alone, however many
// duplicates there are.
int SqliteRecordStore::readAfter(const ReadRequest& request, std::vector<StoredRecord>& out) {
    RecordBuffer record(*def_.layout);
    record.setImage(request.after->image);
    const KeyColumn value = keyColumn(record, def_.keys[request.key].field);
    // A forward read from a record without the key value continues with every keyed record, since
    // those all sort after it.
    if (value.isAbsent()) {
        // Records out of the key sort before all others.
        if (request.backward) return SQLITE_OK;
        return readRange(request.key, false, nullptr, value, request.limit, 0, out);
    }
    const QByteArray column = keyColumnName(request.key);
    SqlStatement same = file_.prepare(
        selectRecords() + " WHERE " + column + " = ?1" +
        (request.backward ? " AND pos < ?2 ORDER BY pos DESC" : " AND pos > ?2 ORDER BY pos"));
    // For example, reading forward after value 7 at position 2 first takes value 7 at positions
    // above 2, then values above 7.
    same.bind(1, value).bind(2, request.after->position);
    const size_t before = out.size();
    const int rc = collect(same, request.limit, out);
    const int left = request.limit - static_cast<int>(out.size() - before);
    // Damage in the first part does not stop the read; the second part fills whatever the limit
    // has left.
    if ((rc != SQLITE_OK && rc != kRecordDamaged) || left <= 0) return rc;
    const int rest =
        readRange(request.key, request.backward, request.backward ? "<" : ">", value, left, 0, out);
    // An error or damage from the second part replaces the first part's result; otherwise the
    // first part's damage is kept.
    return rest == SQLITE_OK ? rc : rest;
}

// Records in key order whose key column compares by op with bound; every
// record in the key when op is null. The records skipped are passed over
// on the index: their images are not read.
int SqliteRecordStore::readRange(int key, bool backward, const char* op, const KeyColumn& bound,
                                 int limit, qint64 skip, std::vector<StoredRecord>& out) {
    const QByteArray column = keyColumnName(key);
    // For example, op ">" on key 0 gives k0 > ?1 ORDER BY k0, pos. Without op, ?1 is left unbound
    // and only records with the key are taken.
    const QByteArray condition = op ? column + ' ' + op + " ?1" : column + " IS NOT NULL";
    const QByteArray order = backward ? column + " DESC, pos DESC" : column + ", pos";
    // Damaged records are passed over in collect(), so the limit is counted
    // there; the records skipped are passed over on the index.
    SqlStatement statement = file_.prepare(selectRecords() + " WHERE " + condition + " ORDER BY " +
                                           order + " LIMIT -1 OFFSET ?2");
    if (op) statement.bind(1, bound);
    statement.bind(2, skip);
    return collect(statement, limit, out);
}

int SqliteRecordStore::scanKeys() {
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key) {
        // A key gone from the file is damaged like any other: built again.
        SqlStatement present =
            file_.prepare("SELECT 1 FROM main.sqlite_master WHERE type = 'index' AND name = 'key" +
                          QByteArray::number(key) + "'");
        const int found = present.step();
        if (found == SQLITE_DONE) return SQLITE_CORRUPT;
        if (found != SQLITE_ROW) return found;
        const QByteArray column = keyColumnName(key);
        // INDEXED BY makes the count walk only that index, so damaged index pages surface as the
        // step's error.
        SqlStatement statement =
            file_.prepare("SELECT count(*) FROM " + table_ + " INDEXED BY key" +
                          QByteArray::number(key) + " WHERE " + column + " IS NOT NULL");
        const int rc = statement.step();
        if (rc != SQLITE_ROW) return rc;
    }
    return SQLITE_OK;
}

int SqliteRecordStore::scanRecords() {
    // NOT INDEXED reads the table itself. The first image that fails to unpack gives
    // SQLITE_CORRUPT.
    SqlStatement statement = file_.prepare("SELECT pos, image FROM " + table_ + " NOT INDEXED");
    QByteArray image;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        if (!ImageCodec::unpack(statement.blob(1), def_.layout->length(), image))
            return SQLITE_CORRUPT;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteRecordStore::findWrongKeyValues(std::vector<qint64>& positions) {
    QByteArray columns;
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        columns += ", " + keyColumnName(key);
    SqlStatement statement =
        file_.prepare("SELECT pos, image" + columns + " FROM " + table_ + " NOT INDEXED");
    RecordBuffer record(*def_.layout);
    QByteArray image;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        if (!ImageCodec::unpack(statement.blob(1), def_.layout->length(), image))
            return SQLITE_CORRUPT;
        record.setImage(image);
        for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key) {
            // The stored key columns start at result column 2 and are compared with the values
            // computed from the image. A record is listed once, at its first mismatch. Positions
            // are appended to the list, which is never cleared here.
            if (statement.keyColumn(key + 2) != keyColumn(record, def_.keys[key].field)) {
                positions.push_back(statement.integer(0));
                break;
            }
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A mend of the keys, not a change of the record: no history entry.
int SqliteRecordStore::rewriteKeyValues(const std::vector<qint64>& positions) {
    if (readOnly_) return SQLITE_READONLY;
    StoredRecord record;
    for (const qint64 position : positions) {
        int rc = fetch(position, record);
        // writeRecord recomputes every key column from the image, and with history its rev = rev +
        // 1 still applies. The loop stops at the first failure, and no transaction wraps it here.
        if (rc == SQLITE_OK) rc = writeRecord(position, record.image, record.revision);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int SqliteRecordStore::appendStored(const std::vector<StoredRecord>& records) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        // The revisions come along: the file must count them first.
        int rc = def_.keepsHistory ? addHistory() : SQLITE_OK;
        for (auto record = records.begin(); rc == SQLITE_OK && record != records.end(); ++record)
            rc = insertPlaced(*record);
        return rc;
    });
}

int SqliteRecordStore::removeAll() {
    if (readOnly_) return SQLITE_READONLY;
    // sqlite_sequence keeps its values: positions and ids are never given
    // out twice.
    return file_.inTransaction([&] {
        int rc = file_.prepare("DELETE FROM " + table_).run();
        if (rc == SQLITE_OK && hasHistory())
            rc = file_.prepare("DELETE FROM \"" + schema_ + "\".history").run();
        return rc;
    });
}

int SqliteRecordStore::reservePositions(qint64 position) {
    const QByteArray sequence = '"' + schema_ + "\".sqlite_sequence";
    // Raises the sequence to at least position and never lowers it: a sequence of 40 and a
    // position of 100 give 100, so positions SQLite assigns afterwards start above 100.
    int rc = file_.prepare("UPDATE " + sequence + " SET seq = max(seq, ?1) WHERE name = 'records'")
                 .bind(1, position)
                 .run();
    if (rc == SQLITE_OK && file_.changes() == 0)
        rc = file_.prepare("INSERT INTO " + sequence + " (name, seq) VALUES ('records', ?1)")
                 .bind(1, position)
                 .run();
    return rc;
}
