/*
 * Implements the check command. It activates the data folder without requiring the certificate
 * file and, with --salvage, first salvages damaged table files. It then opens each table of the
 * schema in check mode and prints its record count and soundness. Salvage runs before the TableSet
 * is built, so the tables checked afterwards are the salvaged files. The Verdict values are
 * ordered Sound < Busy < Damaged and combined with std::max into the exit status, and a failed
 * salvage counts as Damaged.
 */
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/commands.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "runtime/storage/pg_location.h"
#include "runtime/storage/sqlite_salvage.h"
#include "runtime/storage/table_file.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs check --data ПАПКА [--salvage]\n"
    "Открывает таблицы папки данных и рабочей папки, проверяет их целостность, перестраивает\n"
    "повреждённые ключи и печатает число записей каждой таблицы. Отсутствующие файлы не\n"
    "создаются. Если таблицу занимает другое рабочее место, она не проверяется (код 4).\n"
    "Файл, в котором проверка нашла повреждение, открывается потом только для\n"
    "чтения, пока его не спасут.\n"
    "--salvage спасает повреждённые файлы: переносит каждую запись, которую ещё можно\n"
    "прочесть, в новый файл и оставляет повреждённый рядом под именем с датой. Перед этим\n"
    "закройте программу на других рабочих местах.");

// What the check found in one table, worst last.
enum class Verdict { Sound, Busy, Damaged };

// Opens the table, runs its integrity check, counts its records and closes it again. A failed
// integrity check while another station holds the file is taken as Busy, not Damaged, and the
// count is skipped then.
Verdict checkTable(TableRelation& table, CommandIo& io) {
    TableAccess& access = table.access();
    // When open fails, isBusy tells a table held by another station from one that cannot be opened
    // at all.
    if (!table.open()) {
        io.out << (access.isBusy() ? "не проверен: файл занят другим рабочим местом\n"
                                   : "не открывается\n");
        return access.isBusy() ? Verdict::Busy : Verdict::Damaged;
    }
    const bool sound = access.checkIntegrity();
    const bool busy = !sound && access.isBusy();
    // A damaged file that no one holds is still counted. A negative count, including the -1 set
    // here, prints as "?".
    const qint64 records = busy ? -1 : access.count();
    table.close();
    if (busy) {
        io.out << "не проверен: файл занят другим рабочим местом\n";
        return Verdict::Busy;
    }
    io.out << "записей " << (records >= 0 ? QString::number(records) : QStringLiteral("?"))
           << (sound ? "" : ", файл повреждён") << "\n";
    return sound ? Verdict::Sound : Verdict::Damaged;
}

QString label(const TableDef& def) {
    // Pads the label to 9 characters so the paths after it line up; leftJustified does not cut
    // longer labels.
    return def.layout->label().leftJustified(9);
}

// Saves what can be read of each damaged table file; false when a file
// could not be judged or saved.
bool salvageDamaged(CommandIo& io) {
    // Stays true only if every existing table file was either judged sound or salvaged.
    bool done = true;
    for (const TableDef& def : vetdocsSchema().tables) {
        const QString path = def.path();
        // Missing files are skipped, so salvage never creates a table.
        if (!QFileInfo::exists(path)) continue;
        bool damaged = false;
        std::optional<QString> error = SqliteSalvage::isDamaged(def, path, damaged);
        // An error from isDamaged also falls through; run is then skipped and the file is reported
        // as not saved with that error.
        if (!error && !damaged) continue;
        SalvageSummary saved;
        if (!error) error = SqliteSalvage::run(def, path, saved);
        io.out << label(def) << path << ": ";
        if (error) {
            io.out << "не спасён: " << *error << "\n";
            done = false;
            continue;
        }
        // pagesLost out of pages tells how much of the file could not be read; keptAs is where the
        // damaged original now lies.
        io.out << "повреждён; спасено записей " << saved.records << ", записей истории "
               << saved.historyEntries << "; не прочитано страниц " << saved.pagesLost << " из "
               << saved.pages << ". Повреждённый файл сохранён как "
               << QDir::toNativeSeparators(saved.keptAs) << "\n";
    }
    return done;
}

}  // namespace

int runCheck(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addOption({QStringLiteral("salvage"),
                      QStringLiteral("Спасти записи повреждённых файлов в новые файлы.")});
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    if (!dir) return CommandSupport::kUsage;
    // mustExist is false: check reports missing files table by table instead of refusing the
    // folder.
    if (!CommandSupport::useDataFolder(*dir, false, io)) return CommandSupport::kFailure;
    // Without --salvage the short-circuit || makes this true without calling salvageDamaged.
    const bool salvaged = !parser.isSet(QStringLiteral("salvage")) || salvageDamaged(io);

    // Table errors raised while checking go to the error stream; results go to out.
    ConsoleErrorManager errors(&io.err);
    TableSet tables(vetdocsSchema(), errors, TableUse::Check);
    Verdict worst = Verdict::Sound;
    for (const TableDef& def : vetdocsSchema().tables) {
        const QString path = def.path();
        // Each line names the table, then the location as storeDisplayName shows it.
        io.out << label(def) << storeDisplayName(path) << ": ";
        // A link to nowhere is there, and is named when it cannot be opened.
        if (TableFile::isMissing(path)) {
            // A server location lacks a table rather than a file.
            io.out << (PgLocation::isServer(path) ? "нет таблицы\n" : "нет файла\n");
            continue;
        }
        // Flushed so the label is visible before a slow check or a wait on a busy table.
        io.out.flush();
        // relate looks the table up by the same layout label that label() prints.
        worst = std::max(worst, checkTable(tables.relate(def.layout->label()), io));
    }
    // A failed salvage makes the run end as a failure even when every check afterwards found the
    // tables sound.
    if (!salvaged) worst = std::max(worst, Verdict::Damaged);
    switch (worst) {
        case Verdict::Sound:
            return CommandSupport::kDone;
        case Verdict::Busy:
            return CommandSupport::kBusy;
        case Verdict::Damaged:
            break;
    }
    // Damaged ends here with kFailure (1); Sound ends with kDone (0) and Busy with kBusy (4).
    return CommandSupport::kFailure;
}
