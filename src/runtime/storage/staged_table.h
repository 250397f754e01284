#pragma once

#include <QTemporaryDir>

#include "runtime/core/error_manager.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/table_def.h"

// A file of a table's own, in a temporary folder, for many new records made
// ready before they are added to the table at once (TableAccess::appendFrom):
// making them takes no lock on the table, however long it takes, and memory
// stays flat however many there are. Removed with the object.
class StagedTable {
public:
    StagedTable(const TableDef& def, ErrorManager& errors);

    // Opens the file; false after a message.
    bool open();
    TableAccess& access() { return access_; }

private:
    static TableDef stagedDef(const TableDef& def, const QTemporaryDir& folder);

    ErrorManager& errors_;
    QTemporaryDir folder_;
    TableDef def_;
    TableAccess access_;
};
