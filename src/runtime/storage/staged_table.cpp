/*
 * Builds a private copy of a table's definition that points at a file in a new temporary folder,
 * then opens it. The folder must exist before def_ and access_ are built from it, which the order
 * of the members gives.
 */
#include "runtime/storage/staged_table.h"

#include <QDir>

StagedTable::StagedTable(const TableDef& def, ErrorManager& errors)
    : errors_(errors),
      folder_(QDir::tempPath() + QStringLiteral("/vetdocs-staged-XXXXXX")),
      def_(stagedDef(def, folder_)),
      access_(def_, errors, TableUse::Scratch) {}

TableDef StagedTable::stagedDef(const TableDef& def, const QTemporaryDir& folder) {
    TableDef staged = def;
    const QString path = folder.filePath(QStringLiteral("staged.dat"));
    staged.path = [path] { return path; };
    staged.messageName = [path] {
        return QStringLiteral("временный файл %1").arg(QDir::toNativeSeparators(path));
    };
    // Without initial records or sharing, the staged file starts empty and is opened as a plain
    // scratch file.
    staged.initialRecords = {};
    staged.sharedByStations = false;  // nobody else opens it
    return staged;
}

bool StagedTable::open() {
    if (folder_.isValid()) return access_.open();
    errors_.show(
        {Severity::Fatal, QStringLiteral("File Creation Error"),
         QStringLiteral("Не удалось создать временную папку: %1.").arg(folder_.errorString())});
    return false;
}
