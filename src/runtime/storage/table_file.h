#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "runtime/core/error_manager.h"
#include "runtime/storage/record_store.h"
#include "runtime/storage/table_def.h"
#include "runtime/storage/table_use.h"

// One open table of a store, and the tables attached to it for cascades.
// Failures of opening, repairing and closing are reported through the error
// manager; the rest answer result codes as RecordStore does.
class TableFile {
public:
    // Opens the table at path in the store the path names (an SQLite file,
    // or a table on a PostgreSQL server: see PgLocation),
    // read-only after "Access Denied" when write access is refused. A missing
    // table is created for the uses that create one (createsTable); for the
    // others it reads as a new table would, and nothing is created. The keys are not looked at
    // (TableAccess does that). Null after a fatal message, with its result
    // code in result; a table that is not this one is never written to.
    static std::unique_ptr<TableFile> open(const TableDef& def, const QString& path,
                                           const QString& messageName, TableUse use,
                                           ErrorManager& errors, int& result);
    // Whether nothing stands at path yet: no file, or no such table on its
    // server. A server that cannot be reached counts as there: opening
    // tells why it cannot be used.
    static bool isMissing(const QString& path);
    virtual ~TableFile() = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    virtual bool isReadOnly() const = 0;
    virtual RecordStore& records() = 0;
    // Who the history entries of this table's changes, and of the tables
    // attached to it, name; this process's station and user until set.
    virtual void setAuthor(const ChangeAuthor& author) = 0;

    // Transactions nest; the outermost takes the write lock at once and
    // commits. A failed commit rolls back.
    virtual int begin() = 0;
    virtual int commit() = 0;
    virtual void rollback() = 0;
    // Runs work in a transaction of its own, or a savepoint of the one
    // running: all of it is kept, or nothing when it answers a failure.
    int inTransaction(const std::function<int()>& work);

    // Makes another table of the same store part of this connection, so that
    // its records change in this table's transactions. Outside a transaction;
    // attaching a table already attached answers its records again.
    virtual RecordStore* attach(const TableDef& def, const QString& path, bool readOnly,
                                int& result) = 0;
    // The records of an attached table by its label; null when not attached.
    virtual RecordStore* attached(const QString& label) = 0;

    // Reports "Invalid Key" and rebuilds the keys; "Key was not built" and
    // false when that fails.
    virtual bool repairKeys() = 0;
    // The full check of the check command, damaged keys rebuilt; reports as
    // opening does. SQLITE_OK for a sound file, SQLITE_CORRUPT for one
    // damaged beyond its keys, or the result that kept the check from being
    // made (SQLITE_BUSY when another station held the file throughout).
    virtual int checkIntegrity() = 0;
    // Changes whenever any connection has changed the table.
    virtual qint64 dataVersion() = 0;

    // Adds every record of another file of this table (made aside, so that
    // making it held no lock here), in its stored order, in one transaction:
    // all of them or none. The other file is only read.
    virtual int appendFrom(TableFile& other, qint64& added) = 0;

protected:
    TableFile() = default;
};
