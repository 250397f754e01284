/*
 * Holds one SQLite connection to a table file and everything run through it. Statements are
 * prepared once, cached by their SQL text, and finalized only in the destructor. Transactions nest
 * by counting depth: the outer level is a real transaction and inner ones a savepoint. Other
 * tables' files are attached as extra schemas, each with a record store of its own, and a rollback
 * at any depth calls forgetLayout on all the stores. appendFrom copies a batch file's records in
 * one statement and then has the history note them.
 */
#include "runtime/storage/sqlite_table_file.h"

#include "runtime/storage/share_lock.h"
#include "runtime/storage/storage_error.h"

SqliteTableFile::SqliteTableFile(sqlite3* db, const TableDef& def, const QString& path,
                                 const QString& messageName, ErrorManager& errors, bool readOnly)
    : db_(db),
      def_(def),
      path_(path),
      messageName_(messageName),
      errors_(errors),
      readOnly_(readOnly),
      records_(*this, def, "main", readOnly) {}

// Statements are finalized first because sqlite3_close refuses a connection that still has some.
// If closing fails anyway, the error is reported and sqlite3_close_v2 leaves the connection to
// close once nothing holds it.
SqliteTableFile::~SqliteTableFile() {
    for (sqlite3_stmt* statement : std::as_const(statements_))
        sqlite3_finalize(statement);
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        report(ErrorCode::CloseError, rc);
        sqlite3_close_v2(db_);
    }
}

SqlStatement SqliteTableFile::prepare(const QByteArray& sql) {
    // The cache is keyed by the exact SQL bytes, so two texts that differ only in spacing get two
    // statements. A hit hands out the same statement object again.
    if (sqlite3_stmt* cached = statements_.value(sql)) return {cached, SQLITE_OK};
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {nullptr, rc};
    }
    statements_.insert(sql, statement);
    return {statement, SQLITE_OK};
}

int SqliteTableFile::execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SqliteTableFile::begin() {
    // depth_ counts open levels. Two begins run BEGIN IMMEDIATE, which takes the write lock at
    // once, then SAVEPOINT nested. The commit at depth 2 releases the savepoint, and the one at
    // depth 1 commits.
    const int rc = execute(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
    if (rc == SQLITE_OK) ++depth_;
    return rc;
}

int SqliteTableFile::commit() {
    // A failed commit rolls back the same level, so depth_ drops either way and each begin is
    // still matched by one end.
    const int rc = execute(depth_ == 1 ? "COMMIT" : "RELEASE nested");
    if (rc != SQLITE_OK) {
        rollback();
        return rc;
    }
    --depth_;
    return SQLITE_OK;
}

void SqliteTableFile::rollback() {
    execute(depth_ == 1 ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested");
    --depth_;
    records_.forgetLayout();
    for (const auto& store : attached_)
        store->forgetLayout();
}

RecordStore* SqliteTableFile::attached(const QString& label) {
    for (const auto& store : attached_)
        if (store->def().layout->label() == label) return store.get();
    return nullptr;
}

RecordStore* SqliteTableFile::attach(const TableDef& def, const QString& path, bool readOnly,
                                     int& result) {
    // A table is attached once per label. A second call with the same label returns the existing
    // store and leaves result unchanged.
    if (RecordStore* store = attached(def.layout->label())) return store;
    // The schema name is "t_" plus the label, so label forma3 gives t_forma3, quoted in the SQL.
    const QByteArray schema = "t_" + def.layout->label().toLatin1();
    result = prepare("ATTACH DATABASE ?1 AS \"" + schema + '"').bindText(1, path).run();
    if (result == SQLITE_OK) {
        const QByteArray pragmas = "PRAGMA \"" + schema + "\".journal_mode = DELETE; PRAGMA \"" +
                                   schema + "\".synchronous = FULL;";
        result = execute(pragmas.constData());
    }
    if (result != SQLITE_OK) return nullptr;
    attached_.push_back(std::make_unique<SqliteRecordStore>(*this, def, schema, readOnly));
    return attached_.back().get();
}

qint64 SqliteTableFile::dataVersion() {
    if (def_.sharedByStations) return ShareLock::changeCounter(sqlite3_db_filename(db_, "main"));
    // data_version moves with the commits of other connections, the change
    // count with this one's own.
    SqlStatement statement = prepare("PRAGMA main.data_version");
    const qint64 others = statement.step() == SQLITE_ROW ? statement.integer(0) : 0;
    // Other connections' commits go in the high 32 bits and this connection's changes in the low
    // ones. For example, data_version 3 with 5 changes gives (3<<32)+5, so a move in either part
    // changes the result.
    return (others << 32) + sqlite3_total_changes64(db_);
}

void SqliteTableFile::report(ErrorCode code, int result) {
    reportStorageError(errors_, code, messageName_, result, def_, path_);
}

int SqliteTableFile::appendFrom(TableFile& other, qint64& added) {
    // Batches are made in files of their own, which are always SQLite's.
    auto* source = dynamic_cast<SqliteTableFile*>(&other);
    if (!source) return SQLITE_MISUSE;
    if (readOnly_) return SQLITE_READONLY;
    int rc = prepare("ATTACH DATABASE ?1 AS batch")
                 .bindText(1, QString::fromUtf8(sqlite3_db_filename(source->db_, "main")))
                 .run();
    if (rc != SQLITE_OK) return rc;
    // With two keys, columns reads "image, k0, k1".
    QByteArray columns = "image";
    for (int key = 0; key < static_cast<int>(def_.keys.size()); ++key)
        columns += ", k" + QByteArray::number(key);
    // One statement copies images and key columns as they were made: the
    // write lock is held for no more than storing them.
    const QByteArray copy = "INSERT INTO main.records (" + columns + ") SELECT " + columns +
                            " FROM batch.records ORDER BY pos";
    rc = inTransaction([&] {
        qint64 last = 0;
        // The highest position before the copy marks where the copied records begin, so
        // noteInsertedAfter covers exactly those. changes() then counts the rows of that one
        // INSERT.
        int result = records_.highestPosition(last);
        if (result == SQLITE_OK) {
            result = execute(copy.constData());
            added = changes();
        }
        // The history tells of these certificates as of any others added.
        if (result == SQLITE_OK) result = records_.noteInsertedAfter(last);
        return result;
    });
    execute("DETACH DATABASE batch");
    return rc;
}
