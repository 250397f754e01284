#include "data/data_folder.h"

#include <QDir>

Shared<QString> Forma3FileName;
Shared<QString> LicenziyFileName;

namespace {
Shared<QString> workFolderPath;
}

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
               "Путь к БД слишком длинный (%1 символов): с именем файла он не "
               "должен превышать %2 символов.")
        .arg(folder.size())
        .arg(kMaxFileName);
}

namespace {

QString certificatesIn(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + QStringLiteral("forma3.dat");
}

}  // namespace

std::optional<QString> activate(const QString& path) {
    if (auto refused = refusal(path)) return refused;
    const QString folder = normalized(path);
    Forma3FileName.set(certificatesIn(folder));
    LicenziyFileName.set(folder.isEmpty() ? QString() : folder + QStringLiteral("licenziy.dat"));
    return std::nullopt;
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
