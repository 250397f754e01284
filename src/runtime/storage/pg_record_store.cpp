/*
 * Keeps a table's records on a PostgreSQL server. Each record is a row of the records table
 * holding its position (pos), its revision (rev), its packed image and one column k0, k1 … per
 * key, and the row may have a history table and a scan-field table beside it. Writes run through
 * the table file's inTransaction: they add the history table when the definition asks for one,
 * then write the row, and when the scan table can be used, its packed scan fields go in the same
 * statement. Reads build their SELECT with selectRecords and go through collect, which unpacks
 * images and reports damaged ones, or stream through COPY in pass. Whether the history and scan
 * tables exist is asked of the server and cached in layout_ and scanTable_.
 */
#include "runtime/storage/pg_record_store.h"

#include <QtEndian>

#include "runtime/storage/image_codec.h"
#include "runtime/storage/pg_copy_row.h"
#include "runtime/storage/pg_table_file.h"
#include "runtime/storage/storage_error.h"

namespace {

// Records read at a time by the checks that go through the whole table.
constexpr int kScanBatch = 10000;

}  // namespace

PgRecordStore::PgRecordStore(PgTableFile& file, const TableDef& def, PgNames names, bool readOnly)
    : file_(file), def_(def), names_(std::move(names)), readOnly_(readOnly), scan_(def) {}

// Each key adds ", kN" with its leading comma, so the list can follow another column name; two
// keys give ", k0, k1", and no keys give an empty list.
QByteArray PgRecordStore::keyList() const {
    QByteArray list;
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        list += ", k" + QByteArray::number(key);
    return list;
}

// The fields follow the order of the COPY column list in appendStored after pos and rev: the
// packed image, then one key column per key, taken from the image through a RecordBuffer.
void PgRecordStore::addColumns(PgCopyRow& row, const QByteArray& image) const {
    row.addBytes(ImageCodec::pack(image));
    RecordBuffer record(*def_.layout);
    record.setImage(image);
    for (const KeyDef& key : def_.keys)
        row.add(keyColumn(record, key.field));
}

// The key values are added in key order, so they take consecutive parameter numbers right after
// the image; writeRecord relies on this when it numbers k0 = $2, k1 = $3 and so on.
void PgRecordStore::addKeys(PgParams& params, const QByteArray& image) const {
    RecordBuffer record(*def_.layout);
    record.setImage(image);
    for (const KeyDef& key : def_.keys)
        params.add(keyColumn(record, key.field));
}

bool PgRecordStore::keepsScanFields() {
    if (!scan_.any()) return false;
    // A cached answer is reused. A failed query returns false without caching anything, so the
    // next call asks the server again.
    if (scanTable_ != Presence::Unknown) return scanTable_ == Presence::Present;
    // A role without its rights on the scan table reads records whole and
    // writes them as a writer that does not know it (see PgSchema).
    qint64 present = 0;
    // The statement is true only when the table exists and the role may read it. A store that is
    // not read-only ($2 = 0) also needs INSERT and UPDATE rights. to_regclass gives NULL for a
    // missing table instead of an error.
    if (single(
            "SELECT CASE WHEN to_regclass($1) IS NULL THEN false ELSE "
            "has_table_privilege($1, 'SELECT') AND ($2 = 1 OR "
            "has_table_privilege($1, 'INSERT') AND has_table_privilege($1, 'UPDATE')) END",
            PgParams().addText(QString::fromUtf8(names_.scanFields)).add(qint64{readOnly_ ? 1 : 0}),
            present) != SQLITE_OK)
        return false;
    scanTable_ = present ? Presence::Present : Presence::Absent;
    return present;
}

QByteArray PgRecordStore::selectRecords(const QByteArray& image, const QByteArray& scan,
                                        const QByteArray& from) {
    // The columns are pos, image, rev and, when given, scan; collect and pass read them by index 0
    // to 3. Without a history table, rev is the constant -1, so records read back with revision
    // -1.
    return "SELECT pos, " + image + ", " + QByteArray(hasHistory() ? "rev" : "-1::bigint") +
           (scan.isEmpty() ? QByteArray() : ", " + scan) + " FROM " +
           (from.isEmpty() ? names_.records : from);
}

bool PgRecordStore::hasHistory() {
    // A definition without history never has the table, and the server is not asked.
    if (!def_.keepsHistory) return false;
    if (layout_ != Layout::Unknown) return layout_ == Layout::WithHistory;
    qint64 present = 0;
    // A failed query answers false and leaves layout_ unknown, so the question is asked again
    // later.
    if (single("SELECT to_regclass($1) IS NOT NULL",
               PgParams().addText(QString::fromUtf8(names_.history)), present) != SQLITE_OK)
        return false;
    layout_ = present ? Layout::WithHistory : Layout::Plain;
    return present;
}

int PgRecordStore::addHistory() {
    // Under the table's write lock nobody else can be adding it.
    layout_ = Layout::Unknown;
    if (!def_.keepsHistory || hasHistory()) return SQLITE_OK;
    const int rc = file_.connection().script(PgSchema::historyScript(names_));
    // The cache is cleared again after the script, so the next hasHistory sees whether the table
    // now exists.
    layout_ = Layout::Unknown;
    return rc;
}

int PgRecordStore::single(const QByteArray& sql, const PgParams& params, qint64& value) {
    PgResult result;
    const int rc = file_.connection().query(sql, params, &result);
    if (rc != SQLITE_OK) return rc;
    // A missing row or a NULL gives 0: max() over an empty column yields NULL, and so highest
    // reports 0.
    value = result.rows() > 0 && !result.isNull(0, 0) ? result.integer(0, 0) : 0;
    return SQLITE_OK;
}

int PgRecordStore::insert(const QByteArray& image, qint64& position) {
    if (readOnly_) return SQLITE_READONLY;
    // The steps run inside one inTransaction call and stop at the first code that is not
    // SQLITE_OK.
    return file_.inTransaction([&] {
        int rc = addHistory();
        if (rc == SQLITE_OK) rc = insertRecord(image, position);
        // The history entry is written after the insert, because only then is the position the
        // server gave out known.
        if (rc == SQLITE_OK && def_.keepsHistory)
            rc = writeEntry(ChangeKind::Insert, position, {}, 0, 0);
        return rc;
    });
}

int PgRecordStore::update(qint64 position, const QByteArray& image, qint64& revision) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        int rc = addHistory();
        // keepStored runs before writeRecord, while the row still holds the stored version.
        if (rc == SQLITE_OK && def_.keepsHistory)
            rc = keepStored(ChangeKind::Change, position, revision);
        if (rc == SQLITE_OK) rc = writeRecord(position, image, revision);
        return rc;
    });
}

int PgRecordStore::remove(qint64 position) {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        int rc = addHistory();
        if (rc == SQLITE_OK && def_.keepsHistory)
            rc = keepStored(ChangeKind::Delete, position, kAnyRevision);
        if (rc == SQLITE_OK) rc = deleteRecord(position);
        return rc;
    });
}

QByteArray PgRecordStore::insertValues(PgParams& params, const QByteArray& image,
                                       const QByteArray& revision, QByteArray& columns) {
    // The parameters may already hold values, so numbering starts after them. From empty with two
    // keys, first is 1 and values becomes "$1, $2, $3".
    const int first = params.size() + 1;
    params.addBytes(ImageCodec::pack(image));
    addKeys(params, image);
    columns += "image" + keyList();
    QByteArray values;
    for (int i = first; i <= params.size(); ++i)
        values += (i == first ? "$" : ", $") + QByteArray::number(i);
    if (!keepsScanFields()) return values;
    // The revision comes in as SQL text, not as a parameter, and fills scan_rev; insertRecord
    // passes "0", the rev a new row starts with.
    columns += ", scan_rev";
    return values + ", " + revision;
}

int PgRecordStore::writeRow(const QByteArray& statement, PgParams& params, const QByteArray& image,
                            PgResult* result) {
    // Without a usable scan table, the row is written alone and returns pos and rev directly.
    if (!keepsScanFields())
        return file_.connection().exec(statement + " RETURNING pos, rev", params, result);
    // The packed scan fields take the last parameter number, params.size(), after those the
    // statement already uses.
    params.addBytes(scan_.pack(image));
    // The CTE writes the record and then inserts or replaces its scan row with the same pos and
    // rev, all in one statement; ON CONFLICT covers an update, where the scan row for pos already
    // exists. The outer RETURNING keeps the result shape the same as without a scan table.
    return file_.connection().exec(
        "WITH written AS (" + statement + " RETURNING pos, rev) INSERT INTO " + names_.scanFields +
            " (pos, rev, scan) SELECT pos, rev, $" + QByteArray::number(params.size()) +
            " FROM written ON CONFLICT (pos) DO UPDATE SET rev = EXCLUDED.rev, scan = "
            "EXCLUDED.scan RETURNING pos, rev",
        params, result);
}

int PgRecordStore::insertRecord(const QByteArray& image, qint64& position) {
    PgParams params;
    QByteArray columns;
    const QByteArray values = insertValues(params, image, "0", columns);
    PgResult result;
    const int rc =
        writeRow("INSERT INTO " + names_.records + " (" + columns + ") VALUES (" + values + ")",
                 params, image, &result);
    // Row 0, column 0 is the pos the server assigned to the new row.
    if (rc == SQLITE_OK) position = result.integer(0, 0);
    return rc;
}

int PgRecordStore::writeRecord(qint64 position, const QByteArray& image, qint64& revision) {
    // The image is $1, key N is $(N+2) and the position is last; with two keys, the statement sets
    // k0 = $2 and k1 = $3 and matches WHERE pos = $4. In a SET, "rev + 1" uses the old rev, so
    // scan_rev equals the new rev.
    QByteArray assignments = "image = $1, rev = rev + 1";
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        assignments += ", k" + QByteArray::number(key) + " = $" + QByteArray::number(key + 2);
    if (keepsScanFields()) assignments += ", scan_rev = rev + 1";
    PgParams params;
    params.addBytes(ImageCodec::pack(image));
    addKeys(params, image);
    params.add(position);
    PgResult result;
    const int rc = writeRow("UPDATE " + names_.records + " SET " + assignments + " WHERE pos = $" +
                                QByteArray::number(params.size()),
                            params, image, &result);
    if (rc != SQLITE_OK) return rc;
    // An UPDATE that matched no row means that no record has that position.
    if (result.rows() == 0) return SQLITE_NOTFOUND;
    // Column 1 is the new rev; without history, the caller gets kAnyRevision instead.
    revision = hasHistory() ? result.integer(0, 1) : kAnyRevision;
    return SQLITE_OK;
}

int PgRecordStore::deleteRecord(qint64 position) {
    PgResult result;
    const int rc = file_.connection().exec("DELETE FROM " + names_.records + " WHERE pos = $1",
                                           PgParams().add(position), &result);
    // changed() is the number of rows the DELETE removed; 0 means that no record has that
    // position.
    if (rc == SQLITE_OK && result.changed() == 0) return SQLITE_NOTFOUND;
    return rc;
}

int PgRecordStore::fetch(qint64 position, StoredRecord& record) {
    std::vector<StoredRecord> found;
    const int rc = collect(selectRecords() + " WHERE pos = $1", PgParams().add(position), 1, found);
    if (rc != SQLITE_OK) return rc;
    if (found.empty()) return SQLITE_NOTFOUND;
    record = std::move(found.front());
    return SQLITE_OK;
}

// The page is asked for with a limit; when damaged records made it short,
// it is asked for again with room for more, so that the records after them
// can still be read.
int PgRecordStore::collect(const QByteArray& sql, const PgParams& params, int limit,
                           std::vector<StoredRecord>& out) {
    // The LIMIT doubles on each round. With a limit of 50, the server is asked for 50, then 100,
    // then 200 rows, until enough sound records come back or the table runs out. A negative limit
    // sends no LIMIT and makes a single pass.
    for (qint64 asked = limit;; asked *= 2) {
        PgResult result;
        const int rc = file_.connection().query(
            limit < 0 ? sql : sql + " LIMIT " + QByteArray::number(asked), params, &result);
        if (rc != SQLITE_OK) return rc;
        std::vector<StoredRecord> page;
        bool damaged = false;
        // Once the page holds limit records, the rows beyond them that the larger request fetched
        // are ignored.
        for (int row = 0; row < result.rows() && (limit < 0 || std::ssize(page) < limit); ++row) {
            StoredRecord record{result.integer(row, 0), {}, result.integer(row, 2)};
            if (!ImageCodec::unpack(result.bytes(row, 1), def_.layout->length(), record.image)) {
                damaged = true;
                continue;
            }
            page.push_back(std::move(record));
        }
        // The loop ends when there is no limit, when the page is full, or when the server returned
        // fewer rows than asked, meaning no more match. The sound records are kept even when some
        // were damaged, and the damage is reported through kRecordDamaged.
        if (limit < 0 || std::ssize(page) == limit || result.rows() < asked) {
            std::move(page.begin(), page.end(), std::back_inserter(out));
            return damaged ? kRecordDamaged : SQLITE_OK;
        }
    }
}

int PgRecordStore::withKey(int key, const KeyColumn& value, int limit,
                           std::vector<StoredRecord>& out) {
    // An absent key value is sent as NULL, and "= NULL" never matches, so the result is empty
    // without asking the server.
    if (value.isAbsent()) return SQLITE_OK;
    const QByteArray column = 'k' + QByteArray::number(key);
    return collect(selectRecords() + " WHERE " + column + " = $1 ORDER BY " + column + ", pos",
                   PgParams().add(value), limit, out);
}

// The count the table's triggers keep, as this transaction sees it.
int PgRecordStore::count(qint64& records) {
    return single("SELECT records FROM " + names_.tables + " WHERE name = $1",
                  PgParams().addText(names_.table), records);
}

// Key order is key value, then stored position: before a record stand the
// records of lower values and those of its value stored earlier.
int PgRecordStore::countBefore(int key, const StoredRecord* row, qint64& records) {
    const QByteArray count = "SELECT count(*) FROM " + names_.records + " WHERE ";
    // A key below 0 means stored order: before a record stand those of lower pos, and without a
    // record the whole count is the answer.
    if (key < 0)
        return row ? single(count + "pos < $1", PgParams().add(row->position), records)
                   : this->count(records);
    const QByteArray column = 'k' + QByteArray::number(key);
    // Every record but the few the key leaves out: counting those the key
    // holds would walk through all of them.
    if (!row) {
        qint64 absent = 0;
        int rc = this->count(records);
        // NULL key columns mark the records the key leaves out. If the total is 1000 and 30 are
        // NULL, records becomes 970.
        if (rc == SQLITE_OK) rc = single(count + column + " IS NULL", {}, absent);
        records -= absent;
        return rc;
    }
    RecordBuffer record(*def_.layout);
    record.setImage(row->image);
    const KeyColumn value = keyColumn(record, def_.keys[key].field);
    records = 0;
    // A record the key leaves out has no records before it in the key's order, so 0 is returned.
    if (value.isAbsent()) return SQLITE_OK;
    // For value 5 at pos 10, the row comparison counts records with k < 5, plus those with k = 5
    // and pos < 10.
    return single(count + "(" + column + ", pos) < ($1, $2) AND " + column + " IS NOT NULL",
                  PgParams().add(value).add(row->position), records);
}

int PgRecordStore::highest(int key, qint64& value) {
    const QByteArray column = 'k' + QByteArray::number(key);
    // A key with no values gives a NULL max, which single turns into 0.
    return single(
        "SELECT max(" + column + ") FROM " + names_.records + " WHERE " + column + " IS NOT NULL",
        {}, value);
}

// The records passed over are counted on the index alone (an index-only
// scan), and the page starts at the first one after them: an OFFSET on the
// page itself would read every record it passes over. parameter holds the
// number.
QByteArray PgRecordStore::skipping(qint64 skip, const char* parameter, const QByteArray& columns,
                                   bool backward, const QByteArray& ordered) {
    // With nothing to skip, the added condition is "$n = 0", which is always true here and still
    // uses the parameter that holds the count.
    if (skip == 0) return QByteArray(" AND ") + parameter + " = 0";
    // The subquery finds the key of the record skip places along in the order. With skip 3 going
    // forward, OFFSET 3 LIMIT 1 yields the fourth one, and the page starts at it (>=, or <= going
    // backward).
    return " AND " + columns + (backward ? " <= " : " >= ") + "(" + ordered + " OFFSET " +
           parameter + " LIMIT 1)";
}

int PgRecordStore::readStored(const ReadRequest& request, std::vector<StoredRecord>& out) {
    // Without an anchor record, a forward read starts from pos > 0 and a backward one from pos
    // below the largest qint64, so both begin at the table's end.
    const qint64 after = request.after      ? request.after->position
                         : request.backward ? std::numeric_limits<qint64>::max()
                                            : 0;
    const QByteArray condition = request.backward ? " WHERE pos < $1" : " WHERE pos > $1";
    const QByteArray order = request.backward ? " ORDER BY pos DESC" : " ORDER BY pos";
    return collect(selectRecords() + condition +
                       skipping(request.skip, "$2", "pos", request.backward,
                                "SELECT pos FROM " + names_.records + condition + order) +
                       order,
                   PgParams().add(after).add(request.skip), request.limit, out);
}

// Visits every record with after < pos <= last that unpacks. fields decides whether the scan table
// can supply them instead of whole images.
int PgRecordStore::pass(qint64 after, qint64 last, const std::vector<int>& fields,
                        const Visit& visit) {
    // COPY takes no parameters: the bounds are numbers written out.
    const QByteArray range =
        " WHERE pos > " + QByteArray::number(after) + " AND pos <= " + QByteArray::number(last);
    // The current scan fields from their table, the rest whole: two
    // branches of one statement, so that both see the table at one moment.
    const QByteArray query = scan_.cover(fields) && keepsScanFields()
                                 ? selectRecords("NULL::bytea", "scan", names_.scanFields) + range +
                                       " UNION ALL " + selectRecords("image", "NULL::bytea") +
                                       range + " AND scan_rev IS DISTINCT FROM rev"
                                 : selectRecords() + range;
    const QByteArray sql = "COPY (" + query + ") TO STDOUT (FORMAT binary)";
    bool damaged = false;
    StoredRecord record;
    bool blankElsewhere = false;  // record.image holds scan fields alone
    const int rc = file_.connection().copyOut(sql, [&](const PgConnection::CopiedRow& row) {
        // pos and rev must each arrive as 8-byte bigints; the constant -1 rev is a bigint too. A
        // row that is shorter or has other sizes counts as damaged and is skipped.
        if (row.size() < 3 || row[0].size() != 8 || row[2].size() != 8) {
            damaged = true;
            return;
        }
        record.position = qFromBigEndian<qint64>(row[0].data());
        record.revision = qFromBigEndian<qint64>(row[2].data());
        // A fourth field exists only in the union form, and it is null in its image branch, where
        // the row is unpacked whole.
        const QByteArrayView scan = row.size() > 3 ? row[3] : QByteArrayView();
        const bool unpacked = scan.isNull()
                                  ? ImageCodec::unpack(row[1], def_.layout->length(), record.image)
                                  : scan_.unpack(scan, record.image, blankElsewhere);
        // blankElsewhere carries into the next row whether record.image was last filled from scan
        // fields alone, and scan_.unpack is handed it; a whole image resets it to false.
        blankElsewhere = unpacked && !scan.isNull();
        damaged = damaged || !unpacked;
        if (unpacked) visit(record);
    });
    // Damage is reported only when the COPY itself succeeded; otherwise its own code is returned.
    return rc == SQLITE_OK && damaged ? kRecordDamaged : rc;
}

// Keyset paging on the (key, pos) index: the row comparison continues
// right after the given record, however many share its value.
int PgRecordStore::readAfter(const ReadRequest& request, std::vector<StoredRecord>& out) {
    // request.after must be set; the key value is computed from its image, not read from the
    // server.
    RecordBuffer record(*def_.layout);
    record.setImage(request.after->image);
    const KeyColumn value = keyColumn(record, def_.keys[request.key].field);
    if (value.isAbsent()) {
        // Records out of the key sort before all others.
        if (request.backward) return SQLITE_OK;
        // Going forward from a record outside the key, the read goes on with every record in the
        // key, from the first.
        return readRange(request.key, false, nullptr, value, request.limit, 0, out);
    }
    const QByteArray column = 'k' + QByteArray::number(request.key);
    // The strict row comparison starts right after (value, pos), so records sharing the value are
    // neither repeated nor skipped.
    return collect(selectRecords() + " WHERE (" + column + ", pos) " +
                       (request.backward ? "< ($1, $2) AND " + column + " IS NOT NULL ORDER BY " +
                                               column + " DESC, pos DESC"
                                         : "> ($1, $2) AND " + column + " IS NOT NULL ORDER BY " +
                                               column + ", pos"),
                   PgParams().add(value).add(request.after->position), request.limit, out);
}

// Records in key order whose key column compares by op with bound; every
// record in the key when op is null.
int PgRecordStore::readRange(int key, bool backward, const char* op, const KeyColumn& bound,
                             int limit, qint64 skip, std::vector<StoredRecord>& out) {
    const QByteArray column = 'k' + QByteArray::number(key);
    // $1 is always the skip count and $2 is the bound. With op ">=" on key 1, the condition reads
    // "k1 IS NOT NULL AND k1 >= $2".
    const QByteArray condition =
        column + " IS NOT NULL" + (op ? " AND " + column + ' ' + op + " $2" : QByteArray());
    const QByteArray order = backward ? column + " DESC, pos DESC" : column + ", pos";
    PgParams params;
    params.add(skip);
    if (op) params.add(bound);
    const QByteArray columns = "(" + column + ", pos)";
    return collect(selectRecords() + " WHERE " + condition +
                       skipping(skip, "$1", columns, backward,
                                "SELECT " + column + ", pos FROM " + names_.records + " WHERE " +
                                    condition + " ORDER BY " + order) +
                       " ORDER BY " + order,
                   params, limit, out);
}

// A server keeps its indexes sound itself; what can be missing is an index
// someone dropped, or one a failed build left invalid.
int PgRecordStore::scanKeys() {
    // Each key's index must exist under the name table + "_key" + N, such as forma3_key0, and be
    // marked valid in pg_index.
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key) {
        qint64 valid = 0;
        const int rc = single(
            "SELECT count(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = $1 AND c.relname = $2 AND i.indisvalid",
            PgParams()
                .addText(names_.schema)
                .addText(names_.table + QStringLiteral("_key") + QString::number(key)),
            valid);
        if (rc != SQLITE_OK) return rc;
        // A missing index or one not marked valid is reported as SQLITE_CORRUPT.
        if (valid == 0) return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int PgRecordStore::scanAll(const std::function<int(const PgResult&, int row)>& visit) {
    // The table is read in batches of kScanBatch by ascending pos, each starting after the last
    // pos of the batch before; the columns are pos, image, then the keys from index 2.
    for (qint64 after = 0;;) {
        PgResult result;
        const int rc = file_.connection().query(
            "SELECT pos, image" + keyList() + " FROM " + names_.records +
                " WHERE pos > $1 ORDER BY pos LIMIT " + QByteArray::number(kScanBatch),
            PgParams().add(after), &result);
        if (rc != SQLITE_OK) return rc;
        // The first code from visit that is not SQLITE_OK ends the scan and is returned.
        for (int row = 0; row < result.rows(); ++row)
            if (const int visited = visit(result, row); visited != SQLITE_OK) return visited;
        // A short batch means that the last records have been read.
        if (result.rows() < kScanBatch) return SQLITE_OK;
        after = result.integer(result.rows() - 1, 0);
    }
}

int PgRecordStore::scanRecords() {
    QByteArray image;
    return scanAll([&](const PgResult& result, int row) {
        // Only whether each image unpacks is checked; the first one that does not ends the scan
        // with SQLITE_CORRUPT.
        return ImageCodec::unpack(result.bytes(row, 1), def_.layout->length(), image)
                   ? SQLITE_OK
                   : SQLITE_CORRUPT;
    });
}

int PgRecordStore::findWrongKeyValues(std::vector<qint64>& positions) {
    RecordBuffer record(*def_.layout);
    QByteArray image;
    return scanAll([&](const PgResult& result, int row) {
        if (!ImageCodec::unpack(result.bytes(row, 1), def_.layout->length(), image))
            return SQLITE_CORRUPT;
        record.setImage(image);
        for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key) {
            // The key column stored at index key + 2 is compared with the value computed from the
            // image; a record goes into positions once, at its first mismatch.
            if (result.keyColumn(row, key + 2) != keyColumn(record, def_.keys[key].field)) {
                positions.push_back(result.integer(row, 0));
                break;
            }
        }
        return SQLITE_OK;
    });
}

// A mend of the keys, not a change of the record: no history entry.
int PgRecordStore::rewriteKeyValues(const std::vector<qint64>& positions) {
    if (readOnly_) return SQLITE_READONLY;
    StoredRecord record;
    for (const qint64 position : positions) {
        int rc = fetch(position, record);
        // writeRecord recomputes every key column from the stored image, and it raises rev by one
        // as any update does.
        if (rc == SQLITE_OK) rc = writeRecord(position, record.image, record.revision);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int PgRecordStore::movePast(const QByteArray& table, const char* column, qint64 value) {
    // The sequence never goes back: what it gave out before stays used.
    if (value <= 0) return SQLITE_OK;
    return file_.connection().exec(
        "SELECT setval(s::regclass, greatest($1, coalesce(pg_sequence_last_value(s::regclass), "
        "0))) FROM pg_get_serial_sequence($2, $3) AS s",
        PgParams()
            .add(value)
            .addText(QString::fromUtf8(table))
            .addText(QString::fromLatin1(column)));
}

int PgRecordStore::appendStored(const std::vector<StoredRecord>& records) {
    if (readOnly_) return SQLITE_READONLY;
    if (records.empty()) return SQLITE_OK;
    const bool scanned = keepsScanFields();
    // The fields are pos, rev and image, one per key, and scan_rev when the scan table is used.
    const int fields = 3 + static_cast<int>(def_.keys.size()) + (scanned ? 1 : 0);
    std::vector<QByteArray> rows, scans;
    rows.reserve(records.size());
    qint64 last = 0;
    for (const StoredRecord& record : records) {
        // Negative revisions, such as the -1 read back without history, are stored as 0.
        const qint64 revision = std::max<qint64>(record.revision, 0);
        PgCopyRow row(fields);
        row.add(record.position).add(revision);
        addColumns(row, record.image);
        if (scanned) {
            // scan_rev is written equal to rev, so pass takes the record's scan row as current.
            row.add(revision);
            scans.push_back(PgCopyRow(3)
                                .add(record.position)
                                .add(revision)
                                .addBytes(scan_.pack(record.image))
                                .take());
        }
        rows.push_back(row.take());
        // last is the highest position copied in; movePast sets the sequence past it, so later
        // INSERTs do not give those positions out again.
        last = std::max(last, record.position);
    }
    return file_.inTransaction([&] {
        int rc = addHistory();
        // The records go in before their scan rows, all inside the same inTransaction call as the
        // history table.
        if (rc == SQLITE_OK)
            rc = file_.connection().copyIn("COPY " + names_.records + " (pos, rev, image" +
                                               keyList() + (scanned ? ", scan_rev" : "") +
                                               ") FROM STDIN (FORMAT binary)",
                                           rows);
        if (rc == SQLITE_OK && scanned)
            rc = file_.connection().copyIn(
                "COPY " + names_.scanFields + " (pos, rev, scan) FROM STDIN (FORMAT binary)",
                scans);
        if (rc == SQLITE_OK) rc = movePast(names_.records, "pos", last);
        return rc;
    });
}

// The sequences keep their values: positions and ids are never given out
// twice.
int PgRecordStore::removeAll() {
    if (readOnly_) return SQLITE_READONLY;
    return file_.inTransaction([&] {
        int rc = file_.connection().exec("DELETE FROM " + names_.records);
        // The history is cleared only when its table exists.
        if (rc == SQLITE_OK && hasHistory())
            rc = file_.connection().exec("DELETE FROM " + names_.history);
        return rc;
    });
}

int PgRecordStore::appendImages(const std::vector<QByteArray>& images) {
    if (images.empty()) return SQLITE_OK;
    // Positions taken from the table's own sequence, as an INSERT takes them.
    PgResult taken;
    // One statement draws as many positions from the sequence as there are images.
    int rc = file_.connection().exec(
        "SELECT nextval(pg_get_serial_sequence($1, 'pos')) FROM generate_series(1, $2)",
        PgParams()
            .addText(QString::fromUtf8(names_.records))
            .add(static_cast<qint64>(images.size())),
        &taken);
    if (rc != SQLITE_OK) return rc;
    std::vector<StoredRecord> records;
    records.reserve(images.size());
    QByteArray positions = "{";
    for (int row = 0; row < taken.rows(); ++row) {
        // The image at each row index gets the position drawn at that index, with revision 0.
        records.push_back({taken.integer(row, 0), images[row], 0});
        // The positions form an array literal such as "{101,102,103}", sent as text and cast to
        // bigint[] in the history insert.
        positions += (row ? "," : "") + QByteArray::number(records.back().position);
    }
    rc = appendStored(records);
    if (rc != SQLITE_OK || !def_.keepsHistory) return rc;
    // The history tells of these records as of any others added.
    const ChangeAuthor& author = file_.author();
    // One history row is added per new position, in ascending order, with the statement's time and
    // the station and user from the file's author.
    return file_.connection().exec(
        "INSERT INTO " + names_.history +
            " (pos, kind, at, station, os_user, rev) SELECT pos, 1, statement_timestamp(), $2, "
            "$3, 0 FROM unnest($1::bigint[]) AS pos ORDER BY pos",
        PgParams()
            .addText(QString::fromLatin1(positions + '}'))
            .addText(author.station)
            .addText(author.user));
}
