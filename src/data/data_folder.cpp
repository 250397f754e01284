/*
 * Holds which data folder is active, as shared values: the file names of the FORMA3 and LICENZIY
 * tables and the name shown for the folder. activate() checks the path through refusal(), sets
 * both file names and the name, and only then emits activeChanged. activePath() and isServer()
 * derive the folder back from Forma3FileName, so that name is the one record of the active folder.
 * Server URIs pass through PgLocation instead of being treated as disk paths. The work folder, for
 * the per-station files, is kept apart from the data folder.
 */
#include "data/data_folder.h"

#include <QDir>

#include "runtime/core/plural.h"
#include "runtime/storage/pg_location.h"

Shared<QString> Forma3FileName;
Shared<QString> LicenziyFileName;

namespace {
Shared<QString> workFolderPath;
Shared<QString> activeFolderName;
}  // namespace

namespace DataFolder {

QString normalized(const QString& path) {
    // A server's URI names no folder on a disk: nothing to mend.
    if (PgLocation::isServer(path)) return path;
    // For example, "/data/a" becomes "/data/a/", while "/data/a/" and an empty path are returned
    // as they are.
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

QString tidied(const QString& typed) {
    QString path = typed.trimmed();
    path.replace(u'\\', u'/');
    return normalized(path);
}

std::optional<QString> refusal(const QString& path) {
    if (PgLocation::isServer(path)) {
        if (const QString refused = PgLocation::refusal(path); !refused.isEmpty()) return refused;
    }
    const QString folder = normalized(path);
    // LICENZIY gives the longer file name ("licenziy.dat" has 12 characters and "forma3.dat" has
    // 10), so if it fits, both fit. For example, a 244-character folder plus 12 makes 256 > 255
    // and is refused. The message reports only the folder's own length.
    if (tableFile(folder, QStringLiteral("LICENZIY")).size() <= kMaxFileName) return std::nullopt;
    return QStringLiteral(
               "Путь к БД слишком длинный (%1): с именем файла он не должен превышать %2 "
               "символов.")
        .arg(Plural::count(folder.size(), QStringLiteral("символ"), QStringLiteral("символа"),
                           QStringLiteral("символов")))
        .arg(kMaxFileName);
}

QString tableFile(const QString& folder, const QString& label) {
    if (folder.isEmpty()) return {};
    // The label is lowered: "FORMA3" gives "<folder>/forma3.dat".
    if (PgLocation::isServer(folder)) return PgLocation::tableIn(folder, label.toLower());
    return normalized(folder) + label.toLower() + QStringLiteral(".dat");
}

namespace {

QString certificatesIn(const QString& folder) {
    return tableFile(folder, QStringLiteral("FORMA3"));
}

// What the folder is called in the list when the user gives no name: the
// folder's own name, or the database and its schema on a server.
QString ownName(const QString& folder) {
    const std::optional<PgLocation> server = PgLocation::parse(folder);
    if (!server) return QDir(folder).dirName();
    // The "public" schema is left out of the name: "db" rather than "db.public", but "db.other"
    // for any other schema.
    return server->schema == QLatin1String("public") ? server->database
                                                     : server->database + u'.' + server->schema;
}

}  // namespace

std::optional<QString> activate(const QString& path, const QString& name) {
    if (auto refused = refusal(path)) return refused;
    const QString folder = normalized(path);
    Forma3FileName.set(certificatesIn(folder));
    LicenziyFileName.set(tableFile(folder, QStringLiteral("LICENZIY")));
    const QString given = name.trimmed();
    // A name the caller gives wins. A blank folder keeps the blank name, and otherwise the name is
    // derived from the folder.
    activeFolderName.set(folder.isEmpty() || !given.isEmpty() ? given : ownName(folder));
    // Emitted after all three values are set, so a listener reads a consistent folder.
    emit changes().activeChanged();
    return std::nullopt;
}

QString activePath() {
    const QString file = Forma3FileName.get();
    if (PgLocation::isServer(file)) return PgLocation::folderOf(file);
    // The inverse of tableFile for FORMA3: "/data/a/forma3.dat" with 10 characters chopped gives
    // "/data/a/".
    return file.isEmpty() ? QString() : file.chopped(QStringLiteral("forma3.dat").size());
}

bool isServer() {
    return PgLocation::isServer(Forma3FileName.get());
}

QString activeName() {
    return activeFolderName.get();
}

QString activeDescription() {
    const QString path = activePath();
    if (path.isEmpty()) return QStringLiteral("БД не подключена");
    if (isServer()) return QStringLiteral("БД: %1 (%2)").arg(activeName(), path);
    return QStringLiteral("БД: %1 (%2)").arg(activeName(), QDir::toNativeSeparators(path));
}

Changes& changes() {
    // Made once and never deleted, so the reference stays valid for the whole process.
    static Changes* notifier = new Changes;
    return *notifier;
}

bool isActive(const QString& path) {
    const QString file = certificatesIn(normalized(path));
    // Compares certificate file names built the same way as in activate(). A blank path gives a
    // blank name, and so false, even while no folder is active.
    return !file.isEmpty() && file == Forma3FileName.get();
}

void setWorkFolder(const QString& path) {
    workFolderPath.set(path);
}

QString workFolder() {
    const QString p = workFolderPath.get();
    // Falls back to the process's current folder, read anew on each call.
    return p.isEmpty() ? QDir::currentPath() : p;
}

QString workFile(const QString& name) {
    return QDir(workFolder()).filePath(name + QStringLiteral(".DAT"));
}

}  // namespace DataFolder
