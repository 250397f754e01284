/*
 * Reads the leading --workdir and --settings pairs off the argument list, then applies them: the
 * working folder goes to DataFolder and the settings path to SettingsFile. applyGlobalOptions
 * takes what readGlobalOptions returned, and the caller uses next to find where the command's own
 * arguments begin.
 */
#include "app/global_options.h"

#include <QDir>
#include <QFileInfo>

#include "app/commands.h"
#include "app/station_folder.h"
#include "data/data_folder.h"
#include "runtime/ui/settings_file.h"

std::variant<GlobalOptions, OptionError> readGlobalOptions(const QStringList& args) {
    GlobalOptions options;
    // i is a reference to options.next, so when the loop stops at the first other argument, next
    // already points there: for --workdir D list it ends at 2.
    qsizetype& i = options.next;
    for (; i < args.size(); i += 2) {
        const QString& option = args[i];
        const bool workdir = option == QLatin1String("--workdir");
        if (!workdir && option != QLatin1String("--settings")) break;
        if (i + 1 >= args.size())
            return OptionError{CommandSupport::kUsage,
                               QStringLiteral("Не указано значение параметра ") + option};
        (workdir ? options.workdir : options.settings) = args[i + 1];
    }
    return options;
}

std::optional<OptionError> applyGlobalOptions(const GlobalOptions& options) {
    QString work = options.workdir;
    if (work.isEmpty()) {
        work = StationFolder::path();
        if (const auto refused = StationFolder::make(work))
            return OptionError{CommandSupport::kFailure, *refused};
    } else if (!QFileInfo(work).isDir()) {
        return OptionError{CommandSupport::kFailure,
                           QStringLiteral("Рабочая папка не найдена: ") + work};
    }
    DataFolder::setWorkFolder(work);
    SettingsFile::instance().setPath(
        options.settings.isEmpty() ? QDir(work).filePath(QLatin1String(SettingsFile::kDefaultName))
                                   : options.settings);
    return std::nullopt;
}
