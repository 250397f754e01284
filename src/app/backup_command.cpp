/*
 * Implements the backup command in two modes. With no positional word it copies the active data
 * folder's certificate file into one backup file through SqliteBackup::take. With the word restore
 * it writes a backup back into a folder through SqliteBackup::restore. runBackup parses the
 * options once and picks takeBackup or restoreBackup by the positional arguments; both print a
 * count of records and history entries from the BackupSummary that the storage call fills in.
 * Restore first checks the target with refusal and creates the folder when it is missing; if the
 * restore then fails, it removes that folder again, so nothing is left behind.
 */
#include <QDir>
#include <QFileInfo>

#include "app/commands.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "runtime/storage/sqlite_backup.h"
#include "runtime/storage/sqlite_damage.h"

namespace {

// Printed by CommandSupport::parse for --help and after a bad option, and by runBackup after
// unexpected positional words.
const QString kUsage = QStringLiteral(
    "Использование: vetdocs backup --data ПАПКА --to ФАЙЛ\n"
    "               vetdocs backup restore --from ФАЙЛ --to ПАПКА [--replace]\n"
    "backup записывает резервную копию свидетельств папки данных в один файл: копию\n"
    "forma3.dat (с историей изменений) на одну минуту времени, пока на других рабочих местах\n"
    "продолжают работать, и проверяет её. Файл копии можно открыть и как forma3.dat.\n"
    "restore возвращает свидетельства из копии в папку: всё или ничего. Непустую папку\n"
    "заменяет только с --replace (свидетельства в ней заменяются свидетельствами копии).\n"
    "Запуск по расписанию описан в справке, раздел «Резервная копия».");

// Joins the folder and forma3.dat with QDir::filePath, so C:/data gives C:/data/forma3.dat.
// Restore writes here because it activates no data folder and so has no active file name to use.
QString certificatesFileIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("forma3.dat"));
}

// The FORMA3 table definition of the schema; the take and the restore calls both receive it.
const TableDef& certificates() {
    return vetdocsSchema().table(u"FORMA3");
}

// Both counts come from the summary filled by the storage call; 120 records and 45 history entries
// read as "свидетельств 120, записей истории 45".
QString summaryText(const BackupSummary& summary) {
    return QStringLiteral("свидетельств %1, записей истории %2")
        .arg(summary.records)
        .arg(summary.historyEntries);
}

int takeBackup(const QCommandLineParser& parser, CommandIo& io) {
    // Both options are looked up before either is tested, so a command line missing both reports
    // both in one run.
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    const auto to = CommandSupport::required(parser, QStringLiteral("to"), io);
    if (!dir || !to) return CommandSupport::kUsage;
    // mustExist is true: a folder without a certificate file is refused here with its own message,
    // before any backup file is touched.
    if (!CommandSupport::useDataFolder(*dir, true, io)) return CommandSupport::kFailure;
    // A copy of one file would not be the whole of a server's database.
    if (DataFolder::isServer()) {
        io.err << "Резервную копию БД на сервере PostgreSQL делает сам сервер: например, "
                  "pg_dump -Fc -n СХЕМА БАЗА > копия.dump (восстановление — pg_restore).\n";
        return CommandSupport::kFailure;
    }
    BackupSummary summary;
    // The source is the certificate file named by Forma3FileName after useDataFolder. An error
    // comes back as the optional's message; summary is read only when none came back.
    if (const auto error = SqliteBackup::take(certificates(), Forma3FileName.get(), *to, summary)) {
        io.err << "Резервная копия не записана: " << *error << "\n";
        return CommandSupport::kFailure;
    }
    // Native separators, so C:/backups/a.dat prints as C:\backups\a.dat on Windows.
    io.out << "Резервная копия записана в " << QDir::toNativeSeparators(*to)
           << " и проверена: " << summaryText(summary) << ".\n";
    return 0;
}

// Where the restore may write: a folder that is missing or empty, or any
// with --replace. Why not, otherwise.
std::optional<QString> refusal(const QString& folder, bool replace) {
    const QFileInfo info(folder);
    // A path that exists as a plain file is refused even with --replace, since the restore must
    // write a folder there.
    if (info.exists() && !info.isDir()) return QStringLiteral("%1 — не папка").arg(folder);
    // Only . and .. are left out of the listing, so any other entry makes the folder non-empty and
    // requires --replace; a missing folder passes because it will be created.
    if (!replace && info.exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
        return QStringLiteral(
                   "папка %1 не пуста. Чтобы заменить свидетельства в ней свидетельствами "
                   "копии, добавьте --replace")
            .arg(folder);
    return std::nullopt;
}

int restoreBackup(const QCommandLineParser& parser, CommandIo& io) {
    const auto from = CommandSupport::required(parser, QStringLiteral("from"), io);
    const auto to = CommandSupport::required(parser, QStringLiteral("to"), io);
    if (!from || !to) return CommandSupport::kUsage;
    // Made absolute first, so the refusal, the created folder and the success line all name the
    // same full path even for a relative --to.
    const QString folder = QFileInfo(*to).absoluteFilePath();
    if (const auto refused = refusal(folder, parser.isSet(QStringLiteral("replace")))) {
        io.err << "Ничего не восстановлено: " << *refused << ".\n";
        return CommandSupport::kFailure;
    }
    // Remembers whether this command created the folder. Only such a folder is removed after a
    // failed restore; a folder that already existed, with or without --replace, is never removed
    // here.
    const bool made = !QFileInfo::exists(folder);
    // mkpath also creates missing parents; for example D:/a/b/c is created when only D:/ exists.
    if (made && !QDir().mkpath(folder)) {
        io.err << "Ничего не восстановлено: не удалось создать папку " << folder << ".\n";
        return CommandSupport::kFailure;
    }
    BackupSummary summary;
    const QString target = certificatesFileIn(folder);
    if (const auto error = SqliteBackup::restore(certificates(), *from, target, summary)) {
        if (made) QDir(folder).removeRecursively();
        io.err << "Ничего не восстановлено: " << *error << "\n";
        return CommandSupport::kFailure;
    }
    // The restored file is sound, whatever was said of the one it replaced.
    SqliteDamage::clear(target);
    // summary.taken is shown in local time as dd.MM.yyyy HH:mm, whatever time spec it carries;
    // summary.source names the file the backup was taken from.
    io.out << "Восстановлено в " << QDir::toNativeSeparators(folder) << " из копии от "
           << summary.taken.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) << " ("
           << QDir::toNativeSeparators(summary.source) << "): " << summaryText(summary) << ".\n";
    return 0;
}

}  // namespace

// Options of both modes are declared on one parser, so a plain backup accepts --from or --replace
// and takes no notice of them.
int runBackup(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addOption({QStringLiteral("to"), QStringLiteral("Файл копии; для restore — папка."),
                      QStringLiteral("ПУТЬ")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("Файл копии для restore."),
                      QStringLiteral("ФАЙЛ")});
    parser.addOption(
        {QStringLiteral("replace"), QStringLiteral("Заменить свидетельства в непустой папке.")});
    parser.addPositionalArgument(QStringLiteral("restore"),
                                 QStringLiteral("Вернуть свидетельства из копии."));
    // parse returns a code after --help or a bad option, and nothing when the command should go
    // on.
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const QStringList positional = parser.positionalArguments();
    // No positional word selects backup and exactly the single word restore selects restore;
    // anything else, such as "restore now", is a usage error.
    if (positional.isEmpty()) return takeBackup(parser, io);
    if (positional == QStringList{QStringLiteral("restore")}) return restoreBackup(parser, io);
    io.err << "Лишние параметры: " << positional.join(u' ') << "\n" << kUsage << "\n";
    return CommandSupport::kUsage;
}
