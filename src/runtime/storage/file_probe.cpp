/*
 * Classifies what stands at a path using stat, and lstat only when stat fails, then turns that
 * class into a message for the user. kind() follows links first, so a link to a regular file
 * counts as Regular. Only a stat failure with ENOENT or ENOTDIR falls back to lstat, which tells a
 * dangling link from nothing at all. refusal() returns empty text for the two classes where a
 * table may be opened or created.
 */
#include "runtime/storage/file_probe.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace FileProbe {

Kind kind(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat target {};
    if (::stat(name.constData(), &target) == 0) {
        if (S_ISREG(target.st_mode)) return Kind::Regular;
        return S_ISDIR(target.st_mode) ? Kind::Directory : Kind::Special;
    }
    // errno still holds stat's failure here; ELOOP means the links lead round in a circle.
    if (errno == ELOOP) return Kind::LoopingLink;
    // Any other failure, such as EACCES, is reported without looking at the link itself.
    if (errno != ENOENT && errno != ENOTDIR) return Kind::Unreachable;
    struct stat link {};
    // stat found no target, but lstat finds the name: the name is a link that points to nothing.
    return ::lstat(name.constData(), &link) == 0 ? Kind::DanglingLink : Kind::Missing;
}

QString refusal(Kind kind, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (kind) {
        case Kind::Missing:
        case Kind::Regular:
            return {};
        case Kind::Directory:
            return QStringLiteral("%1 — это папка, а не файл таблицы").arg(shown);
        case Kind::Special:
            return QStringLiteral("%1 — не обычный файл (канал, сокет или устройство)").arg(shown);
        case Kind::DanglingLink:
            return QStringLiteral(
                       "%1 — ссылка на файл, которого нет (%2); файл не создаётся "
                       "через ссылку: возможно, не подключён диск")
                .arg(shown, QDir::toNativeSeparators(QFile::symLinkTarget(path)));
        case Kind::LoopingLink:
            return QStringLiteral("%1 — ссылка, которая по кругу ведёт сама на себя").arg(shown);
        case Kind::Unreachable:
            return QStringLiteral("нет доступа к %1").arg(shown);
    }
    return {};
}

}  // namespace FileProbe
