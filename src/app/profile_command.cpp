/*
 * Implements the "profile" command, which moves the active print profile kept in table LAST
 * between the data folder and a text file. runProfile checks the action and file arguments, opens
 * LAST for reading when exporting or for change when importing, hands over to exportProfile or
 * importProfile, and closes the table afterwards. Export reads the active record and writes it as
 * text through ProfileText::write; import decodes a UTF-8 file and applies it with
 * ProfileText::read onto the active record, or onto the standard profile when none exists, then
 * updates or inserts. Every path ends in a CommandSupport status code.
 */
#include <QFile>
#include <QStringDecoder>

#include "app/commands.h"
#include "data/last.h"
#include "data/schema.h"
#include "data/standard_profile.h"
#include "print/profile.h"
#include "print/profile_text.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs profile export [ФАЙЛ]\n"
    "               vetdocs profile import ФАЙЛ\n"
    "export пишет активную настройку печати (LAST.DAT рабочей папки) текстом, по строке\n"
    "«ИМЯ = значение» на каждое поле: места в миллиметрах с одним знаком после точки, шрифт\n"
    "и наименование как есть. Без ФАЙЛА пишет в стандартный вывод.\n"
    "import задаёт в активной настройке поля, названные в ФАЙЛЕ (остальные не меняются); в\n"
    "пустой таблице создаёт настройку 1 из стандартной. При ошибке в любой строке не меняет\n"
    "ничего. Строки, начинающиеся с #, и пустые строки пропускаются.\n"
    "export только читает: без LAST.DAT он пишет стандартную настройку и ничего не создаёт.");

// Reports to io.err and returns nullopt both when the file cannot be opened and when its bytes are
// not valid UTF-8, so import never applies text that only partly decoded.
std::optional<QString> readText(const QString& fileName, CommandIo& io) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "Не удалось открыть файл " << fileName << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    // The decoder does not stop at a bad byte; it only sets a flag, which is checked once the
    // whole file has been decoded.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        io.err << "Файл " << fileName << " не в кодировке UTF-8\n";
        return std::nullopt;
    }
    return text;
}

// A false result from readActive means either a read failure or an empty table, and lastResult
// tells them apart: a non-OK SQLite result gives the failure status, while OK means no profile
// exists (kNothingSelected). files.value(0) is empty when no file was named, and writeText is
// given that as is.
int exportProfile(TableAccess& last, const QStringList& files, CommandIo& io) {
    if (!Profile::readActive(last)) {
        if (last.lastResult() != SQLITE_OK) return CommandSupport::failureStatus(last);
        io.err << "В таблице настроек печати LAST нет ни одной настройки\n";
        return CommandSupport::kNothingSelected;
    }
    const QString text = ProfileText::write(last.record());
    return CommandSupport::writeText(text, files.value(0), io) ? CommandSupport::kDone
                                                               : CommandSupport::kFailure;
}

// The file is read and decoded before the table is touched, so a missing or badly encoded file
// leaves LAST alone.
int importProfile(TableRelation& last, const QString& file, CommandIo& io) {
    const auto text = readText(file, io);
    if (!text) return CommandSupport::kFailure;
    TableAccess& access = last.access();
    RecordBuffer& profile = access.record();
    const bool exists = Profile::readActive(access);
    // Checked right after readActive, because a false result alone does not show whether the table
    // is empty or the read failed.
    if (access.lastResult() != SQLITE_OK) return CommandSupport::failureStatus(access);
    // With no active profile, the buffer starts from the standard profile, so fields the file does
    // not name keep standard values, and the write below becomes an insert.
    if (!exists) profile.setImage(standardProfile());
    // A non-empty result is the fault text; returning here means the buffer, even if the file
    // changed part of it, is never written back.
    if (const QString fault = ProfileText::read(*text, profile); !fault.isEmpty()) {
        io.err << file << ": " << fault << "\nНастройка не изменена.\n";
        return CommandSupport::kFailure;
    }
    // The row is updated if it already existed and inserted otherwise.
    if (exists ? last.update() : last.insert()) return CommandSupport::kDone;
    return CommandSupport::failureStatus(access);
}

}  // namespace

int runProfile(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("ДЕЙСТВИЕ"), QStringLiteral("export или import."));
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"), QStringLiteral("Файл настройки."));
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const QStringList words = parser.positionalArguments();
    const QString action = words.value(0);
    if (action != QLatin1String("export") && action != QLatin1String("import")) {
        io.err << (action.isEmpty() ? QStringLiteral("Не указано действие")
                                    : QStringLiteral("Неизвестное действие «%1»").arg(action))
               << ": нужно export или import\n"
               << kUsage << "\n";
        return CommandSupport::kUsage;
    }

    const bool exporting = action == QLatin1String("export");
    const QStringList files = words.mid(1);
    // Export takes zero or one file and import exactly one; for example "import" alone reports a
    // missing file, and "export a b" reports extra parameters.
    if (files.size() > 1 || (!exporting && files.isEmpty())) {
        io.err << (files.isEmpty() ? "Не указан файл настройки\n" : "Лишние параметры\n") << kUsage
               << "\n";
        return CommandSupport::kUsage;
    }

    ConsoleErrorManager errors(&io.err);
    TableSet tables(vetdocsSchema(), errors, exporting ? TableUse::Read : TableUse::Change);
    TableRelation& last = tables.relate(u"LAST");
    if (!last.open()) return CommandSupport::failureStatus(last.access());
    // files.first() has an element here because an import with no file already returned above.
    const int code = exporting ? exportProfile(last.access(), files, io)
                               : importProfile(last, files.first(), io);
    // The table is closed on both branches before their code is returned.
    last.close();
    return code;
}
