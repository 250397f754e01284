/*
 * Rebuilds a damaged SQLite table file from whatever rows its pages still yield. run takes an
 * exclusive lock when it can and loads the raw pages. readPages sorts every leaf row into records,
 * history entries or sequence counters, preferring copies reachable from the table's tree.
 * writeSaved then creates a fresh table file beside the old one and fills it in one transaction;
 * soundnessOf checks it with SQLite's integrity check, and swap moves the damaged file aside under
 * a dated name and puts the new one in its place. isDamaged decides whether salvage is needed,
 * from a recorded damage mark or from the integrity check.
 */
#include "runtime/storage/sqlite_salvage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "runtime/core/error_manager.h"
#include "runtime/storage/file_schema.h"
#include "runtime/storage/image_codec.h"
#include "runtime/storage/key_column.h"
#include "runtime/storage/sql_statement.h"
#include "runtime/storage/sqlite_connection.h"
#include "runtime/storage/sqlite_damage.h"
#include "runtime/storage/sqlite_file_pages.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"

namespace {

using SqliteConnection::Handle;

// A record found on any table leaf page; packed is written back as read, and image is needed only
// to compute the key columns again.
struct FoundRecord {
    QByteArray packed;  // as stored, checked to give an image
    QByteArray image;
    qint64 revision = 0;
    bool inTree = false;  // reached from the table's root
};

// values holds all nine columns of the history row as read, so writeHistory can copy them
// unchanged.
struct FoundEntry {
    std::vector<FileValue> values;
    bool inTree = false;
};

// What could be read of the file.
struct Reading {
    std::map<qint64, FoundRecord> records;  // by position
    std::map<qint64, FoundEntry> history;   // by id
    // Name to the highest value seen in rows shaped like sqlite_sequence rows (text, integer),
    // across every copy found.
    std::map<QByteArray, qint64> sequences;
    // Pages the file should have but that could not be read; see the end of readPages.
    qint64 pagesLost = 0;
};

bool is(const FileValue& value, FileValue::Type type) {
    return value.type == type;
}

// A row of "records": (pos, image, k0 ... [, rev]), pos kept as the row id.
bool readRecord(const TableDef& def, const FileRow& row, FoundRecord& found) {
    const auto keys = static_cast<qsizetype>(def.keys.size());
    const auto& v = row.values;
    const auto n = static_cast<qsizetype>(v.size());
    // With two keys a record row has four values, or five when the file counts revisions. pos
    // reads as NULL because it is kept as the row id.
    if ((n != 2 + keys && n != 3 + keys) || !is(v[0], FileValue::Null) ||
        !is(v[1], FileValue::Blob))
        return false;
    if (n == 3 + keys && !is(v[n - 1], FileValue::Integer)) return false;
    found.packed = v[1].bytes;
    found.revision = n == 3 + keys ? v[n - 1].integer : 0;
    // The image must unpack to exactly the layout's length, or the row is not taken for a record.
    return ImageCodec::unpack(found.packed, def.layout->length(), found.image);
}

// A row of "history": (id, pos, kind, at, station, os_user, image, rev,
// origin), id kept as the row id.
bool isEntry(const TableDef& def, const FileRow& row) {
    const auto& v = row.values;
    // A row counts as an entry only when its kind lies in 1..5 and every column has the type the
    // history table gives it.
    if (v.size() != 9 || !is(v[0], FileValue::Null) || !is(v[1], FileValue::Integer) ||
        !is(v[2], FileValue::Integer) || v[2].integer < 1 || v[2].integer > 5)
        return false;
    for (int text : {3, 4, 5})
        if (!is(v[text], FileValue::Text)) return false;
    for (int number : {7, 8})
        if (!is(v[number], FileValue::Integer) && !is(v[number], FileValue::Null)) return false;
    // The unpacked image is thrown away; unpacking only checks it. A NULL image is accepted.
    QByteArray image;
    return is(v[6], FileValue::Null) ||
           (is(v[6], FileValue::Blob) &&
            ImageCodec::unpack(v[6].bytes, def.layout->length(), image));
}

// The root pages of the tables, as far as the schema can be read.
std::map<QByteArray, qint64> rootsOf(const SqliteFilePages& file) {
    std::map<QByteArray, qint64> roots;
    // Page 1 is the root of sqlite_schema, whose rows are (type, name, tbl_name, rootpage, sql).
    // Rows that do not fit are skipped, so a damaged schema yields fewer roots.
    for (const qint64 page : file.leavesOf(1))
        for (const FileRow& row : file.rows(page))
            if (row.values.size() == 5 && is(row.values[1], FileValue::Text) &&
                is(row.values[3], FileValue::Integer))
                roots[row.values[1].bytes] = row.values[3].integer;
    return roots;
}

// Keeps the better of two copies of a record: the one in the table's tree,
// else the later revision.
void keep(std::map<qint64, FoundRecord>& records, qint64 position, FoundRecord found) {
    // A copy in the tree wins over one outside it whatever the revisions. Between two copies both
    // in or both out, revision 7 beats revision 5, and a tie keeps the first copy found.
    auto [at, added] = records.try_emplace(position, found);
    if (added) return;
    FoundRecord& kept = at->second;
    if ((found.inTree && !kept.inTree) ||
        (found.inTree == kept.inTree && found.revision > kept.revision))
        kept = std::move(found);
}

// A copy found outside the table's tree whose newest history entry is a
// deletion is a stale copy of a deleted record.
void dropDeleted(Reading& reading) {
    std::map<qint64, qint64> newestKind;  // position -> kind of its newest entry
    // The history map is ordered by id, so for each position the kind left here is that of its
    // entry with the highest id.
    for (const auto& [id, entry] : reading.history)
        newestKind[entry.values[1].integer] = entry.values[2].integer;
    for (auto it = reading.records.begin(); it != reading.records.end();) {
        const auto newest = newestKind.find(it->first);
        const bool deleted =
            newest != newestKind.end() && newest->second == static_cast<qint64>(ChangeKind::Delete);
        // A copy in the tree is kept even when its newest entry is a deletion.
        it = !it->second.inTree && deleted ? reading.records.erase(it) : std::next(it);
    }
}

Reading readPages(const TableDef& def, const SqliteFilePages& file) {
    Reading reading;
    const auto roots = rootsOf(file);
    // With no root known for a table, the set is empty and no page counts as in that tree.
    const auto tree = [&](const char* table) {
        const auto root = roots.find(table);
        return root == roots.end() ? std::set<qint64>{} : file.leavesOf(root->second);
    };
    const std::set<qint64> recordLeaves = tree("records");
    const std::set<qint64> historyLeaves = tree("history");
    const std::set<qint64> free = file.freePages();
    // Every page is scanned, not only the tree's leaves, so rows on pages cut off from the tree
    // are found too. Free pages are skipped.
    for (qint64 page = 1; page <= file.pageCount(); ++page) {
        if (free.count(page) || file.kind(page) != SqliteFilePages::Kind::TableLeaf) continue;
        for (const FileRow& row : file.rows(page)) {
            FoundRecord record;
            // A row is tried as a record first, then as a history entry, then as a sequence row.
            if (readRecord(def, row, record)) {
                record.inTree = recordLeaves.count(page) > 0;
                keep(reading.records, row.rowid, std::move(record));
            } else if (isEntry(def, row)) {
                const bool inTree = historyLeaves.count(page) > 0;
                auto [at, added] =
                    reading.history.try_emplace(row.rowid, FoundEntry{row.values, inTree});
                // Of two copies of one id, the first found stays unless only the later one is in
                // the history tree.
                if (!added && inTree && !at->second.inTree) at->second = {row.values, true};
            } else if (row.values.size() == 2 && is(row.values[0], FileValue::Text) &&
                       is(row.values[1], FileValue::Integer)) {
                qint64& sequence = reading.sequences[row.values[0].bytes];
                sequence = std::max(sequence, row.values[1].integer);
            }
        }
    }
    // Runs only after all pages are read, since a record's deletion entry may lie on a later page.
    dropDeleted(reading);
    // With 10 expected pages, a file of 8 pages and page 5 unreadable, neither free nor overflow,
    // this counts 2 + 1 = 3.
    for (qint64 page = 1; page <= file.expectedPages(); ++page)
        reading.pagesLost +=
            page > file.pageCount() || (file.kind(page) == SqliteFilePages::Kind::Unreadable &&
                                        !free.count(page) && !file.overflowPages().count(page));
    return reading;
}

void bindValue(SqlStatement& statement, int index, const FileValue& value) {
    switch (value.type) {
        case FileValue::Integer:
            statement.bind(index, value.integer);
            break;
        case FileValue::Text:
            statement.bindText(index, QString::fromUtf8(value.bytes));
            break;
        case FileValue::Blob:
            statement.bindBlob(index, value.bytes);
            break;
        // An unbound parameter is NULL to SQLite, which is what the column held.
        default:
            break;  // NULL: left unbound
    }
}

int writeRecords(SqliteTableFile& file, const TableDef& def, const Reading& reading) {
    const int keys = static_cast<int>(def.keys.size());
    QByteArray columns = "pos, image";
    QByteArray values = "?1, ?2";
    // With two keys: "pos, image, k0, k1" and "?1, ?2, ?3, ?4", then ", rev" and ", ?5" when
    // history is kept.
    for (int key = 0; key < keys; ++key) {
        columns += ", k" + QByteArray::number(key);
        values += ", ?" + QByteArray::number(key + 3);
    }
    if (def.keepsHistory) {
        columns += ", rev";
        values += ", ?" + QByteArray::number(keys + 3);
    }
    const QByteArray sql = "INSERT INTO main.records (" + columns + ") VALUES (" + values + ")";
    // Key columns are computed again from each image, not taken from the damaged row.
    RecordBuffer record(*def.layout);
    for (const auto& [position, found] : reading.records) {
        record.setImage(found.image);
        SqlStatement insert = file.prepare(sql);
        // The position is bound explicitly, so every record keeps the position it had.
        insert.bind(1, position).bindBlob(2, found.packed);
        for (int key = 0; key < keys; ++key)
            insert.bind(key + 3, keyColumn(record, def.keys[key].field));
        if (def.keepsHistory) insert.bind(keys + 3, found.revision);
        // The first failure stops here; writeSaved then rolls everything back.
        if (const int rc = insert.run(); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int writeHistory(SqliteTableFile& file, const Reading& reading) {
    for (const auto& [id, entry] : reading.history) {
        SqlStatement insert = file.prepare(
            "INSERT INTO main.history (id, pos, kind, at, station, os_user, image, rev, origin) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        // The id is kept as it was; value columns 1..8 go to parameters 2..9.
        insert.bind(1, id);
        for (int column = 1; column < 9; ++column)
            bindValue(insert, column + 1, entry.values[column]);
        if (const int rc = insert.run(); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Positions and history ids are never given out again, not even those of
// records deleted before the damage.
int writeSequences(SqliteTableFile& file, const Reading& reading) {
    // Starts from the counters read, then raises them to the highest position and id seen,
    // including positions named only in history entries.
    std::map<QByteArray, qint64> highest = reading.sequences;
    for (const auto& [position, found] : reading.records)
        highest["records"] = std::max(highest["records"], position);
    for (const auto& [id, entry] : reading.history) {
        highest["history"] = std::max(highest["history"], id);
        highest["records"] = std::max(highest["records"], entry.values[1].integer);
    }
    for (const auto& [name, sequence] : highest) {
        // Only the two tables of the table file get a counter; other names read from the pages are
        // dropped.
        if (name != "records" && name != "history") continue;
        // The old row is deleted before the insert, so each name keeps a single row.
        int rc = file.prepare("DELETE FROM main.sqlite_sequence WHERE name = ?1")
                     .bindText(1, QString::fromLatin1(name))
                     .run();
        if (rc == SQLITE_OK)
            rc = file.prepare("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?1, ?2)")
                     .bindText(1, QString::fromLatin1(name))
                     .bind(2, sequence)
                     .run();
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// The new file, made as a new table file is and filled with what was read.
std::optional<QString> writeSaved(const TableDef& def, const QString& path,
                                  const Reading& reading) {
    // Only what was read: no records a new file would start with.
    TableDef bare = def;
    // Leaves the fields of def untouched for the caller.
    bare.initialRecords = nullptr;
    bare.sharedByStations = false;  // nobody opens it before it takes the file's place
    // Errors are gathered rather than shown; the last one is returned as the reason.
    RecordingErrorManager quiet;
    int result = SQLITE_OK;
    std::unique_ptr<TableFile> opened =
        SqliteTableFile::open(bare, path, path, TableUse::Change, quiet, result);
    if (!opened)
        return quiet.messages.empty() ? storageErrorText(SQLITE_CANTOPEN)
                                      : quiet.messages.back().text;
    auto& file = static_cast<SqliteTableFile&>(*opened);
    int rc = file.begin();
    // The history tables are added within the same transaction as the data.
    if (rc == SQLITE_OK && def.keepsHistory)
        rc = file.execute(FileSchema::historyScript("main").constData());
    if (rc == SQLITE_OK) rc = writeRecords(file, bare, reading);
    if (rc == SQLITE_OK && def.keepsHistory) rc = writeHistory(file, reading);
    if (rc == SQLITE_OK) rc = writeSequences(file, reading);
    if (rc == SQLITE_OK) rc = file.commit();
    if (rc == SQLITE_OK) return std::nullopt;
    // Any failure rolls back; run removes the half-made file afterwards.
    file.rollback();
    return storageErrorText(rc);
}

QString datedName(const QString& path) {
    const QFileInfo file(path);
    // For "t.db" this gives "t.damaged-" plus the local time as yyyyMMdd-HHmmss, then ".db", in
    // the same directory.
    return file.dir().filePath(
        QStringLiteral("%1.damaged-%2.%3")
            .arg(file.completeBaseName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                 file.suffix()));
}

// The damaged file (and a journal left with it) moved aside, the new one put
// in its place.
std::optional<QString> swap(const QString& path, const QString& saved, QString& keptAs) {
    keptAs = datedName(path);
    if (!QFile::rename(path, keptAs))
        return QStringLiteral("не удалось переименовать %1 в %2").arg(path, keptAs);
    const QString journal = path + QStringLiteral("-journal");
    // A journal left beside the file must move with it, or SQLite could apply it to the new file.
    if (QFile::exists(journal)) QFile::rename(journal, keptAs + QStringLiteral("-journal"));
    if (QFile::rename(saved, path)) return std::nullopt;
    // The new file could not take the place, so the damaged one is moved back.
    QFile::rename(keptAs, path);
    return QStringLiteral("не удалось записать %1").arg(path);
}

// SQLite's integrity check of the file: SQLITE_OK with its verdict ("ok"
// when sound), or why it could not run.
int integrityOf(const QString& path, bool sharedByStations, QString& verdict) {
    Handle db;
    int rc = SqliteConnection::open(path, SQLITE_OPEN_READONLY, sharedByStations, db);
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* check = nullptr;
    // integrity_check(1) stops at the first problem and returns a single row. A failed prepare
    // leaves check null, so the connection's error code is used.
    sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check(1)", -1, &check, nullptr);
    rc = check ? sqlite3_step(check) : sqlite3_errcode(db.get());
    if (rc == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::optional<QString> soundnessOf(const QString& path) {
    QString verdict;
    // The new file is opened as not shared by stations.
    const int rc = integrityOf(path, false, verdict);  // nobody else opens it yet
    if (rc != SQLITE_OK) return storageErrorText(rc);
    if (verdict == QLatin1String("ok")) return std::nullopt;
    return verdict;
}

}  // namespace

namespace SqliteSalvage {

std::optional<QString> isDamaged(const TableDef& def, const QString& path, bool& damaged) {
    // A damage mark already recorded for the file settles the question without running the check.
    damaged = SqliteDamage::found(path).has_value();
    if (damaged) return std::nullopt;
    QString verdict;
    const int rc = integrityOf(path, def.sharedByStations, verdict);
    // A failure to open or check counts as damage when isDamage says so; any other failure is
    // returned as text.
    damaged = rc == SQLITE_OK ? verdict != QLatin1String("ok") : isDamage(rc);
    if (rc != SQLITE_OK && !damaged) return storageErrorText(rc);
    return std::nullopt;
}

std::optional<QString> run(const TableDef& def, const QString& path, SalvageSummary& summary) {
    // Other stations are kept from writing while the file is read; a journal
    // left by one that stopped is rolled back first, when SQLite still can.
    Handle lock;
    // When opening fails, salvage goes on without the lock.
    if (SqliteConnection::open(path, SQLITE_OPEN_READWRITE, def.sharedByStations, lock) ==
        SQLITE_OK) {
        const int rc = sqlite3_exec(lock.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        // The mask keeps the primary result code, so extended BUSY or LOCKED codes are caught too.
        // Other failures of BEGIN are ignored.
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            return QStringLiteral(
                "файл занят другим рабочим местом; закройте программу на других "
                "рабочих местах и повторите");
    }
    SqliteFilePages file;
    if (!file.load(path)) return QStringLiteral("не удаётся прочитать %1").arg(path);
    const Reading reading = readPages(def, file);
    const QString saved = path + QStringLiteral(".salvaged");
    // A .salvaged file left by an earlier run is removed before writing.
    QFile::remove(saved);
    std::optional<QString> error = writeSaved(def, saved, reading);
    if (!error) error = soundnessOf(saved);
    if (!error) error = swap(path, saved, summary.keptAs);
    // Removed on every path; after a successful swap the name no longer exists.
    QFile::remove(saved);
    if (error) return error;
    // The damage mark is cleared only after the new file is in place.
    SqliteDamage::clear(path);
    summary.records = static_cast<qint64>(reading.records.size());
    summary.historyEntries = static_cast<qint64>(reading.history.size());
    // Counts the pages the damaged file was expected to have, not the pages actually read.
    summary.pages = file.expectedPages();
    summary.pagesLost = reading.pagesLost;
    return std::nullopt;
}

}  // namespace SqliteSalvage
