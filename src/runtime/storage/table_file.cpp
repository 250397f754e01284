#include "runtime/storage/table_file.h"

#include "runtime/storage/sqlite_table_file.h"

std::unique_ptr<TableFile> TableFile::open(const TableDef& def, const QString& path,
                                           const QString& messageName, ErrorManager& errors) {
    return SqliteTableFile::open(def, path, messageName, errors);
}
