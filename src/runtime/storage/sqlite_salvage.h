#pragma once

#include <QString>
#include <optional>

#include "runtime/storage/table_def.h"

struct SalvageSummary {
    qint64 records = 0;         // saved into the new file
    qint64 historyEntries = 0;  // saved with them
    qint64 pages = 0;           // the damaged file should have held
    qint64 pagesLost = 0;       // could not be read
    QString keptAs;             // where the damaged file is now
};

// Saving what can be read from a damaged table file. The file is read page
// by page (SqliteFilePages), not through SQLite, so that a file cut short or
// with damaged pages, even damaged interior pages, gives up every record on
// its intact leaf pages; the records' stored images are checked, their keys
// built anew. Stale copies on free pages are left out, and so is a record
// whose newest history entry says it was deleted.
namespace SqliteSalvage {

// Whether the file needs saving: the check marked it damaged, or SQLite
// finds it so now. Why that cannot be told (another station holds it).
std::optional<QString> isDamaged(const TableDef& def, const QString& path, bool& damaged);
// Writes the records and history that can be read into a new file aside,
// checks it, and puts it in place of the damaged one, which stays beside it
// under a dated name ("forma3.damaged-20240715-103000.dat"). Why it failed,
// with nothing changed, otherwise.
std::optional<QString> run(const TableDef& def, const QString& path, SalvageSummary& summary);

}  // namespace SqliteSalvage
