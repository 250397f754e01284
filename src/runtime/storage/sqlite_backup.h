#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "runtime/storage/change_history.h"
#include "runtime/storage/table_def.h"

// What a backup holds, as it says of itself.
struct BackupSummary {
    QString source;   // the file copied
    QDateTime taken;  // UTC
    ChangeAuthor by;
    qint64 records = 0;
    qint64 historyEntries = 0;
};

// Backups of a table file taken while other stations go on working in it
// (SQLite's online backup). A backup is one SQLite file: the table file as it
// stood at one moment, page for page, its history included, and a table
// "backup" saying where it comes from, when, and what it holds. It opens as
// the table file itself. Each call answers why it failed, or nothing.
namespace SqliteBackup {

// Writes the copy aside, checks it, and only then puts it at target.
std::optional<QString> take(const TableDef& def, const QString& source, const QString& target,
                            BackupSummary& summary);
// A backup is sound, of this table, and holds what it counted when taken.
std::optional<QString> verify(const TableDef& def, const QString& backup, BackupSummary& summary);
// Checks the backup, then puts its table in place of the file at target
// (made when missing) in one transaction: all or nothing, and stations that
// have the file open read the restored table at their next read.
std::optional<QString> restore(const TableDef& def, const QString& backup, const QString& target,
                               BackupSummary& summary);

}  // namespace SqliteBackup
