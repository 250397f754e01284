/*
 * Helpers that every command shares: the exit-status text, the busy-or-failure status after a
 * table operation, the --data option, option parsing with --help, required options, activation of
 * the data folder, and writing text to a file or to standard output. A command's usual order is
 * parse, then required for each mandatory option, then useDataFolder before any table is opened.
 */
#include <QFileInfo>

#include "app/commands.h"
#include "data/data_folder.h"
#include "runtime/core/output_file.h"
#include "runtime/storage/pg_location.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/table_file.h"

namespace CommandSupport {

QString exitStatusText() {
    return QStringLiteral(
        "Коды завершения:\n"
        "  0  сделано\n"
        "  1  данные или файл не удалось прочитать или записать (причина — в потоке ошибок)\n"
        "  2  неверная командная строка\n"
        "  3  печатать нечего: ни одно свидетельство не подошло, файл не записан\n"
        "  4  таблицу дольше 10 секунд занимал другой пользователь: повторите позже\n");
}

// Asks the table itself whether another station held it, so a caller passes only the table whose
// operation failed.
int failureStatus(const TableAccess& table) {
    return table.isBusy() ? kBusy : kFailure;
}

QCommandLineOption dataOption() {
    return {QStringLiteral("data"), QStringLiteral("Папка данных."), QStringLiteral("ПАПКА")};
}

std::optional<int> parse(QCommandLineParser& parser, const QStringList& args, const QString& usage,
                         CommandIo& io) {
    // Added here rather than by each command, so every command answers -h and --help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку."));
    parser.addOption(help);
    // A program name is put in front because QCommandLineParser::parse treats the first element as
    // the executable and skips it.
    if (!parser.parse(QStringList{QStringLiteral("vetdocs")} + args)) {
        io.err << parser.errorText() << "\n" << usage << "\n";
        return kUsage;
    }
    if (parser.isSet(help)) {
        io.out << usage << "\n\n"
               << parser.helpText().section(u'\n', 1) << "\n"
               << exitStatusText();
        return kDone;
    }
    return std::nullopt;
}

std::optional<QString> required(const QCommandLineParser& parser, const QString& option,
                                CommandIo& io) {
    // An option given with an empty value, such as --data "", counts as missing.
    if (!parser.isSet(option) || parser.value(option).isEmpty()) {
        io.err << "Не указан обязательный параметр --" << option << "\n";
        return std::nullopt;
    }
    return parser.value(option);
}

bool useDataFolder(const QString& dir, bool mustExist, CommandIo& io) {
    // A server location is not a filesystem path, so the folder test applies only to local data. A
    // local path is made absolute before activation; a server location is passed on unchanged.
    const bool server = PgLocation::isServer(dir);
    const QFileInfo folder(dir);
    if (!server && !folder.isDir()) {
        io.err << "Папка данных не найдена: «" << dir << "»\n";
        return false;
    }
    if (const auto refusal = DataFolder::activate(server ? dir : folder.absoluteFilePath())) {
        io.err << *refusal << "\n";
        return false;
    }
    // A link to nowhere is not "no file": opening the table names it.
    if (mustExist && TableFile::isMissing(Forma3FileName.get())) {
        if (server)
            io.err << "В БД на сервере (" << storeDisplayName(DataFolder::activePath())
                   << ") нет таблицы свидетельств forma3\n";
        else
            io.err << "В папке «" << dir << "» нет файла свидетельств forma3.dat\n";
        return false;
    }
    return true;
}

bool writeText(const QString& text, const QString& fileName, CommandIo& io) {
    // Text for standard output is not checked here; checkedOutput reports a failed write when the
    // command ends.
    if (fileName.isEmpty()) {
        io.out << text;
        return true;
    }
    OutputFile file(fileName);
    // Each step runs only if the one before succeeded; the first failure leaves its message in
    // file.error().
    if (file.open() && file.write(text.toUtf8()) >= 0 && file.commit()) return true;
    io.err << file.error() << "\n";
    return false;
}

}  // namespace CommandSupport
