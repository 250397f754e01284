#include "app/station_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "runtime/ui/settings_file.h"

namespace StationFolder {

namespace {

const QStringList& stationFiles() {
    static const QStringList names{QStringLiteral("CONFIG.DAT"), QStringLiteral("RIDGEN.DAT"),
                                   QStringLiteral("LAST.DAT"),
                                   QLatin1String(SettingsFile::kDefaultName)};
    return names;
}

bool isTable(const QString& name) {
    return name.endsWith(QLatin1String(".DAT"));
}

// Our tables are SQLite files: a CONFIG.DAT of another program is no
// earlier file of ours.
bool isOurTable(const QString& path) {
    static const QByteArray kHeader("SQLite format 3", 16);  // with its closing zero
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

bool holdsAny(const QDir& folder) {
    for (const QString& name : stationFiles())
        if (folder.exists(name)) return true;
    return false;
}

// A table left in the middle of a change has its journal beside it; the
// change is rolled back from it at the next opening, so it travels along.
QStringList withJournals(const QStringList& names, const QDir& folder) {
    QStringList all;
    for (const QString& name : names) {
        all << name;
        const QString journal = name + QStringLiteral("-journal");
        if (isTable(name) && folder.exists(journal)) all << journal;
    }
    return all;
}

}  // namespace

QString path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> make(const QString& folder) {
    if (!folder.isEmpty() && QDir().mkpath(folder)) return std::nullopt;
    return QStringLiteral("Не удалось создать папку рабочих файлов программы «%1».").arg(folder);
}

std::optional<EarlierFiles> earlierFiles(const QString& currentFolder) {
    const QDir work(path());
    const QDir current(currentFolder);
    if (work == current || holdsAny(work)) return std::nullopt;
    EarlierFiles found{current.absolutePath(), {}};
    bool tables = false;
    for (const QString& name : stationFiles()) {
        if (!current.exists(name)) continue;
        if (isTable(name)) {
            if (!isOurTable(current.filePath(name))) continue;
            tables = true;
        }
        found.names << name;
    }
    if (!tables) return std::nullopt;  // a settings file alone is not worth asking about
    return found;
}

std::optional<QString> copyInto(const EarlierFiles& files, const QString& workFolder) {
    if (auto refused = make(workFolder)) return refused;
    const QDir from(files.folder);
    const QDir to(workFolder);
    QStringList copied;
    for (const QString& name : withJournals(files.names, from)) {
        QFile source(from.filePath(name));
        if (source.copy(to.filePath(name))) {
            copied << name;
            continue;
        }
        for (const QString& done : copied)
            QFile::remove(to.filePath(done));
        return QStringLiteral("Не удалось скопировать %1 в «%2»: %3")
            .arg(name, to.absolutePath(), source.errorString());
    }
    return std::nullopt;
}

}  // namespace StationFolder
