#include <QFile>
#include <QStringDecoder>

#include "app/commands.h"
#include "data/certificate_csv.h"
#include "data/schema.h"
#include "runtime/core/cp1251.h"
#include "runtime/core/csv.h"
#include "runtime/storage/staged_table.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs import --data ПАПКА ФАЙЛ\n"
    "Добавляет свидетельства из CSV-файла (UTF-8 или Windows-1251; первая строка — имена полей,\n"
    "любые и в любом порядке; не названные поля получают начальные значения). Всё или ничего:\n"
    "при ошибке в любой строке ни одно свидетельство не добавляется. Файл forma3.dat создаётся,\n"
    "если его нет. Свидетельства сначала готовятся во временном файле; другие пользователи\n"
    "ждут только их добавления в forma3.dat.");

// Pieces the file is read in: memory stays flat however long the file is.
constexpr qint64 kPiece = 64 * 1024;

// UTF-8 as export writes it; a file that is not valid UTF-8 throughout is
// taken as Windows-1251, as spreadsheets on Russian Windows save CSV.
bool isUtf8(QFile& file) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!file.atEnd() && !utf8.hasError())
        QString(utf8(file.read(kPiece)));
    return !utf8.hasError();
}

// Adds every data row of the file to the staged table as a certificate; the
// first problem, with its line, in error.
bool stageRows(QFile& file, TableAccess& staged, QString& error) {
    const bool utf8 = isUtf8(file);
    file.seek(0);
    QStringDecoder decoder(QStringDecoder::Utf8);
    std::optional<CertificateCsv::Reader> reader;
    Csv::Parser parser([&](const Csv::Row& row) {
        QString fault;
        if (reader) {
            staged.prime();
            if (!reader->fill(row.fields, staged.record(), &fault)) {
                error = QStringLiteral("строка %1: %2").arg(row.line).arg(fault);
                return false;
            }
            return staged.insert();
        }
        reader = CertificateCsv::Reader::fromHeader(row.fields, &fault);
        if (!reader) error = QStringLiteral("строка %1: %2").arg(row.line).arg(fault);
        return reader.has_value();
    });
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(kPiece);
        if (!parser.feed(utf8 ? QString(decoder(bytes)) : Cp1251::decode(bytes))) return false;
    }
    Csv::ParseError parseError;
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("файл не прочитан: %1").arg(file.errorString());
    } else if (!parser.finish(&parseError)) {
        if (error.isEmpty())
            error = QStringLiteral("строка %1: %2").arg(parseError.line).arg(parseError.message);
    } else if (!reader) {
        error = QStringLiteral("файл пуст: нет строки заголовка");
    }
    return error.isEmpty() && reader;
}

}  // namespace

int runImport(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                                 QStringLiteral("CSV-файл со свидетельствами."));
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    if (!dir) return CommandSupport::kUsage;
    if (parser.positionalArguments().size() != 1) {
        io.err << "Укажите один CSV-файл.\n" << kUsage << "\n";
        return CommandSupport::kUsage;
    }
    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "Не удалось открыть " << file.fileName() << ": " << file.errorString() << "\n";
        return CommandSupport::kFailure;
    }
    if (!CommandSupport::useDataFolder(*dir, false, io)) return CommandSupport::kFailure;

    ConsoleErrorManager errors(&io.err);
    TableSet tables(vetdocsSchema(), errors);
    TableRelation& certificates = tables.relate(u"FORMA3");
    TableAccess& table = certificates.access();
    // Every row is made ready before the certificate file is touched, so
    // other stations wait only for the records to be stored.
    StagedTable staged(table.def(), errors);
    QString error;
    if (!staged.open() ||
        !staged.access().transaction([&] { return stageRows(file, staged.access(), error); })) {
        if (!error.isEmpty()) io.err << file.fileName() << ", " << error << ". ";
        io.err << "Ничего не добавлено.\n";
        return CommandSupport::kFailure;
    }
    qint64 added = 0;
    if (!certificates.open() || !table.appendFrom(staged.access(), added)) {
        // An unconfirmed save has been told as such: it may be stored.
        if (!table.unconfirmed()) io.err << "Ничего не добавлено.\n";
        return CommandSupport::failureStatus(table);
    }
    io.out << "Добавлено свидетельств: " << added << "\n";
    return CommandSupport::kDone;
}
