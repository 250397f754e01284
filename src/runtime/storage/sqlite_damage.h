#pragma once

#include <QString>
#include <optional>

// A table file the check found damaged is marked so by a file beside it
// ("forma3.dat.damaged"), holding what was found: until it is salvaged every
// open of it is read-only, so that nothing new is written into a damaged file.
namespace SqliteDamage {

QString markerOf(const QString& path);
// What the check found, when the file is marked.
std::optional<QString> found(const QString& path);
bool mark(const QString& path, const QString& problem);
void clear(const QString& path);

}  // namespace SqliteDamage
