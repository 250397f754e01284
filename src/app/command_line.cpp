/*
 * Dispatches the headless command line. It reads the global options, answers --version and --help,
 * applies the options, and refuses to run while working files of an earlier version sit in the
 * current folder. It then looks the command word up in kCommands and runs it on the remaining
 * arguments. isCommandLine decides beforehand whether the program runs headless at all, and both
 * functions parse the same arguments with readGlobalOptions. The command's exit code passes
 * through checkedOutput, which turns a failed write to standard output into a failure.
 */
#include "app/command_line.h"

#include <QDir>
#include <QFileDevice>
#include <span>

#include "app/commands.h"
#include "app/global_options.h"
#include "app/share_notices.h"
#include "app/station_folder.h"
#include "app/version.h"

namespace {

// Both dispatch and the usage list use this table, in this order; a command is reachable only
// through a row here.
const Command kCommands[] = {
    {"import", "добавить свидетельства из CSV-файла", runImport},
    {"export", "выгрузить свидетельства в CSV", runExport},
    {"check", "проверить таблицы и перестроить повреждённые ключи", runCheck},
    {"print", "записать в PDF печать свидетельства на бланк", runPrint},
    {"profile", "выгрузить или загрузить настройку печати", runProfile},
    {"report", "записать в PDF отчёт о выданных документах", runReport},
    {"history", "история свидетельств; вернуть удалённое или прежнюю версию", runHistory},
    {"backup", "резервная копия свидетельств и возврат из неё", runBackup},
    {"copy", "скопировать папку данных целиком в другую папку", runCopy},
};

// Linear search by exact, case-sensitive name; returns null for an unknown word.
const Command* findCommand(const QString& name) {
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

void printUsage(QTextStream& s) {
    s << "Использование: vetdocs [--workdir ПАПКА] [--settings ФАЙЛ] КОМАНДА [параметры]\n"
         "Без команды открывается окно программы.\n\n"
         "  --workdir ПАПКА   рабочая папка (LAST.DAT, CONFIG.DAT, RIDGEN.DAT),\n"
         "                    по умолчанию "
      << QDir::toNativeSeparators(StationFolder::path())
      << "\n"
         "  --settings ФАЙЛ   файл настроек окон вместо vetdocs.INI\n"
         "  --version         номер версии программы\n\n"
         "Команды (vetdocs КОМАНДА --help — подробнее):\n";
    // Names are Latin-1 and padded to 10 columns; summaries are decoded as UTF-8 because they hold
    // Cyrillic text.
    for (const Command& c : kCommands)
        s << "  " << QString::fromLatin1(c.name).leftJustified(10) << QString::fromUtf8(c.summary)
          << "\n";
    s << "\n" << CommandSupport::exitStatusText();
}

// What a command wrote to its output must have got there: a full disk or a
// closed pipe behind it fails the command.
int checkedOutput(int code, CommandIo& io) {
    // QTextStream buffers, so a write failure shows in status only after the buffer has been
    // flushed to the device.
    io.out.flush();
    if (io.out.status() == QTextStream::Ok) return code;
    // The cause can be told only when out writes to a QFileDevice; there a full disk shows as
    // ResourceError.
    const auto* device = qobject_cast<QFileDevice*>(io.out.device());
    io.err << "Не удалось записать в стандартный вывод: "
           << (device && device->error() == QFileDevice::ResourceError
                   ? QStringLiteral("нет места на диске")
                   : QStringLiteral("ошибка записи"))
           << ".\n";
    // A command that already failed keeps its own code, so kBusy stays 4; only a success of 0
    // becomes kFailure 1.
    return code == CommandSupport::kDone ? CommandSupport::kFailure : code;
}

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

bool isVersion(const QString& arg) {
    return arg == QLatin1String("--version");
}

// Files of an earlier version in the current folder while the user's data
// folder is still empty: a command would start afresh and print with the
// standard profile instead of the calibrated one, so it asks to choose.
std::optional<QString> earlierFilesLeftBehind(const GlobalOptions& options) {
    // An explicit --workdir means the folder was chosen, so the check is skipped.
    if (!options.workdir.isEmpty()) return std::nullopt;
    const auto earlier = StationFolder::earlierFiles(QDir::currentPath());
    if (!earlier) return std::nullopt;
    const QString from = QDir::toNativeSeparators(earlier->folder);
    const QString to = QDir::toNativeSeparators(StationFolder::path());
    return QStringLiteral(
               "В текущей папке «%1» лежат рабочие файлы прежней версии программы (%2), а "
               "теперь они хранятся в папке «%3», пока пустой. Укажите папку явно: --workdir "
               "«%1», чтобы работать с прежними файлами, или --workdir «%3», чтобы начать с "
               "новыми. Запущенная без команды, программа предложит скопировать их.")
        .arg(from, earlier->names.join(QStringLiteral(", ")), to);
}

}  // namespace

bool isCommandLine(const QStringList& args) {
    const auto read = readGlobalOptions(args);
    const auto* options = std::get_if<GlobalOptions>(&read);
    if (!options || options->next >= args.size()) return false;  // the windows show the mistake
    const QString& first = args[options->next];
    // Any word is a command, a mistyped one too: it is answered, never taken
    // for a start of the windows. Other options are Qt's own.
    return !first.startsWith(u'-') || isHelp(first) || isVersion(first);
}

int runCommandLine(const QStringList& args, CommandIo& io) {
    const auto read = readGlobalOptions(args);
    // A malformed global option ends the run with the code the option reader chose, before
    // --version or --help are looked at.
    if (const auto* error = std::get_if<OptionError>(&read)) {
        io.err << error->message << "\n";
        return error->exitCode;
    }
    const GlobalOptions& options = std::get<GlobalOptions>(read);
    const qsizetype i = options.next;
    // --version and --help are answered before applyGlobalOptions, so they work even when the
    // workdir or settings file cannot be used.
    if (i < args.size() && isVersion(args[i])) {
        io.out << "vetdocs " << Version::kFull << "\n";
        return 0;
    }
    if (i >= args.size() || isHelp(args[i])) {
        // A missing command word is a usage error: the list goes to err and the exit code is 2.
        // Help that was asked for goes to out with 0.
        printUsage(i >= args.size() ? io.err : io.out);
        return i >= args.size() ? CommandSupport::kUsage : 0;
    }
    if (const auto error = applyGlobalOptions(options)) {
        io.err << error->message << "\n";
        return error->exitCode;
    }
    // Checked after the options were applied and before any command runs, so no command starts on
    // an empty station folder while the earlier files wait.
    if (const auto leftBehind = earlierFilesLeftBehind(options)) {
        io.err << *leftBehind << "\n";
        return CommandSupport::kFailure;
    }
    // args[i] is the command word, and args.mid(i + 1) gives the command only its own arguments:
    // "vetdocs --workdir W export --data D" hands export "--data D".
    const Command* command = findCommand(args[i]);
    if (!command) {
        io.err << "Неизвестная команда «" << args[i] << "».\n";
        printUsage(io.err);
        return CommandSupport::kUsage;
    }
    // Built on err and kept alive until the command has returned.
    const ShareNotices::OnStream notices(io.err);
    return checkedOutput(command->run(args.mid(i + 1), io), io);
}
