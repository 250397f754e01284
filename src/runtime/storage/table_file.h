#pragma once

#include <QString>
#include <memory>

#include "runtime/core/error_manager.h"
#include "runtime/storage/record_store.h"
#include "runtime/storage/table_def.h"

// One open table of a store, and the tables attached to it for cascades.
// Failures of opening, repairing and closing are reported through the error
// manager; the rest answer result codes as RecordStore does.
class TableFile {
public:
    // Opens the table at path in the store the path names (an SQLite file),
    // creating it when missing: read-only after "Access Denied" when write
    // access is refused, keys rebuilt after "Invalid Key" when an index is
    // damaged. Null after a fatal message; a table that is not this one is
    // never written to.
    static std::unique_ptr<TableFile> open(const TableDef& def, const QString& path,
                                           const QString& messageName, ErrorManager& errors);
    virtual ~TableFile() = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    virtual bool isReadOnly() const = 0;
    virtual RecordStore& records() = 0;

    // Transactions nest; the outermost takes the write lock at once and
    // commits. A failed commit rolls back.
    virtual int begin() = 0;
    virtual int commit() = 0;
    virtual void rollback() = 0;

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
    // The full check of the check command; reports as opening does.
    virtual bool checkIntegrity() = 0;
    // Changes whenever any connection has changed the table.
    virtual qint64 dataVersion() = 0;

protected:
    TableFile() = default;
};
