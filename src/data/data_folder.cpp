#include "data/data_folder.h"

#include <QDir>

#include "runtime/core/plural.h"

Shared<QString> Forma3FileName;
Shared<QString> LicenziyFileName;

namespace {
Shared<QString> workFolderPath;
Shared<QString> activeFolderName;
}  // namespace

namespace DataFolder {

QString normalized(const QString& path) {
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

QString tidied(const QString& typed) {
    QString path = typed.trimmed();
    path.replace(u'\\', u'/');
    return normalized(path);
}

std::optional<QString> refusal(const QString& path) {
    const QString folder = normalized(path);
    if (folder.size() + QStringLiteral("licenziy.dat").size() <= kMaxFileName) return std::nullopt;
    return QStringLiteral(
               "Путь к БД слишком длинный (%1): с именем файла он не должен превышать %2 "
               "символов.")
        .arg(Plural::count(folder.size(), QStringLiteral("символ"), QStringLiteral("символа"),
                           QStringLiteral("символов")))
        .arg(kMaxFileName);
}

QString tableFile(const QString& folder, const QString& label) {
    return folder.isEmpty() ? QString()
                            : normalized(folder) + label.toLower() + QStringLiteral(".dat");
}

namespace {

QString certificatesIn(const QString& folder) {
    return tableFile(folder, QStringLiteral("FORMA3"));
}

}  // namespace

std::optional<QString> activate(const QString& path, const QString& name) {
    if (auto refused = refusal(path)) return refused;
    const QString folder = normalized(path);
    Forma3FileName.set(certificatesIn(folder));
    LicenziyFileName.set(tableFile(folder, QStringLiteral("LICENZIY")));
    const QString given = name.trimmed();
    activeFolderName.set(folder.isEmpty() || !given.isEmpty() ? given : QDir(folder).dirName());
    emit changes().activeChanged();
    return std::nullopt;
}

QString activePath() {
    const QString file = Forma3FileName.get();
    return file.isEmpty() ? QString() : file.chopped(QStringLiteral("forma3.dat").size());
}

QString activeName() {
    return activeFolderName.get();
}

QString activeDescription() {
    const QString path = activePath();
    if (path.isEmpty()) return QStringLiteral("БД не подключена");
    return QStringLiteral("БД: %1 (%2)").arg(activeName(), QDir::toNativeSeparators(path));
}

Changes& changes() {
    static Changes* notifier = new Changes;
    return *notifier;
}

bool isActive(const QString& path) {
    const QString file = certificatesIn(normalized(path));
    return !file.isEmpty() && file == Forma3FileName.get();
}

void setWorkFolder(const QString& path) {
    workFolderPath.set(path);
}

QString workFolder() {
    const QString p = workFolderPath.get();
    return p.isEmpty() ? QDir::currentPath() : p;
}

QString workFile(const QString& name) {
    return QDir(workFolder()).filePath(name + QStringLiteral(".DAT"));
}

}  // namespace DataFolder
