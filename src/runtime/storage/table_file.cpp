#include "runtime/storage/table_file.h"

#include "runtime/storage/sqlite_table_file.h"

std::unique_ptr<TableFile> TableFile::open(const TableDef& def, const QString& path,
                                           const QString& messageName, TableUse use,
                                           ErrorManager& errors, int& result) {
    return SqliteTableFile::open(def, path, messageName, use, errors, result);
}
