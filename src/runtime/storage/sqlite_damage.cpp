/*
 * Keeps a marker file beside a table file. mark writes one line, the current local time and then
 * the problem, and found reads that line back trimmed. clear deletes the marker.
 */
#include "runtime/storage/sqlite_damage.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace SqliteDamage {

QString markerOf(const QString& path) {
    return path + QStringLiteral(".damaged");
}

std::optional<QString> found(const QString& path) {
    QFile marker(markerOf(path));
    if (!marker.exists()) return std::nullopt;
    // A marker that cannot be read still marks.
    if (!marker.open(QIODevice::ReadOnly)) return QString();
    // Only a missing marker gives nullopt; an unreadable or empty marker still yields a string,
    // possibly empty, so callers test has_value and not the text.
    return QString::fromUtf8(marker.readAll()).trimmed();
}

bool mark(const QString& path, const QString& problem) {
    // QSaveFile writes to a temporary file and replaces the marker only on commit, so a failed
    // write leaves no half-written marker.
    QSaveFile marker(markerOf(path));
    if (!marker.open(QIODevice::WriteOnly)) return false;
    marker.write(
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm: ")).toUtf8() +
        problem.toUtf8() + '\n');
    return marker.commit();
}

void clear(const QString& path) {
    QFile::remove(markerOf(path));
}

}  // namespace SqliteDamage
