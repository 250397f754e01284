#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The station's own files (CONFIG.DAT, RIDGEN.DAT, LAST.DAT and the
// settings file vetdocs.INI) live in the user's data folder of the program,
// ~/.local/share/vetdocs, unless --workdir names another folder. Earlier
// versions kept them in the folder the program was started from.
namespace StationFolder {

// The user's data folder of the program (QStandardPaths::AppDataLocation).
QString path();
// Creates the folder when missing; the reason when it cannot be made.
std::optional<QString> make(const QString& folder);

// The files an earlier version left in a folder.
struct EarlierFiles {
    QString folder;
    QStringList names;  // those of the station's files it holds
};

// The station's files that currentFolder holds while the user's data folder
// holds none of them yet: what a first start after an update offers to
// bring over. Nothing otherwise, nor when a table there is no SQLite file.
std::optional<EarlierFiles> earlierFiles(const QString& currentFolder);

// Copies the files into the work folder, made when missing, all or none;
// the reason when not.
std::optional<QString> copyInto(const EarlierFiles& files, const QString& workFolder);

}  // namespace StationFolder
