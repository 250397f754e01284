/*
 * Opens a table in the store its path names, a PostgreSQL server table or an SQLite file, and runs
 * a unit of work as one transaction through the store's own begin, commit and rollback.
 */
#include "runtime/storage/table_file.h"

#include "runtime/storage/file_probe.h"
#include "runtime/storage/pg_location.h"
#include "runtime/storage/pg_table_file.h"
#include "runtime/storage/sqlite_table_file.h"

// A failed begin leaves nothing to undo and returns its own code. A failed work rolls back and
// returns the work's code, not rollback's. Otherwise the result of commit is the answer.
int TableFile::inTransaction(const std::function<int()>& work) {
    int rc = begin();
    if (rc != SQLITE_OK) return rc;
    rc = work();
    if (rc != SQLITE_OK) {
        rollback();
        return rc;
    }
    return commit();
}

std::unique_ptr<TableFile> TableFile::open(const TableDef& def, const QString& path,
                                           const QString& messageName, TableUse use,
                                           ErrorManager& errors, int& result) {
    // Any path PgLocation does not take for a server is handled as an SQLite file.
    if (PgLocation::isServer(path))
        return PgTableFile::open(def, path, messageName, use, errors, result);
    return SqliteTableFile::open(def, path, messageName, use, errors, result);
}

bool TableFile::isMissing(const QString& path) {
    if (PgLocation::isServer(path)) return PgTableFile::isMissing(path);
    return FileProbe::kind(path) == FileProbe::Kind::Missing;
}
