/*
 * Implements the "report" commands, which render certificate reports from the FORMA3 table of a
 * data folder into a PDF file. runReport picks runPeriod or runRegister from the first argument,
 * and each of them parses and checks its own options, then gives runOver a callback that builds
 * the CertificateReport. runOver makes the data folder current, opens FORMA3 for reading under a
 * FailureWatch, builds the report and passes it to finishReport. finishReport runs the report pass
 * to the end and writes the PDF only if the pass completed and the watch saw no failure. Exit
 * codes are CommandSupport constants.
 */
#include <QDir>
#include <QFileInfo>

#include "app/commands.h"
#include "data/schema.h"
#include "data/shared_values.h"
#include "reports/certificate_report.h"
#include "runtime/core/cp1251.h"
#include "runtime/core/day_date.h"
#include "runtime/report/page_renderer.h"
#include "runtime/report/report_pass.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование:\n"
    "  vetdocs report period --data ПАПКА --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--status ТЕКСТ] "
    "--pdf ФАЙЛ\n"
    "  vetdocs report register --data ПАПКА [--filter ВЫРАЖЕНИЕ] --pdf ФАЙЛ\n"
    "period — отчёт о документах «Форма №2» с этим комментарием (по умолчанию «Выдано»),\n"
    "выданных с первого по последний день включительно; register — произвольный отчёт по\n"
    "условию фильтра (без условия — все свидетельства). Страницы отчёта пишутся в PDF-файл.\n"
    "Если хоть одно свидетельство не прочитано (запись повреждена, файл занят), отчёт не\n"
    "составляется и PDF-файл не пишется. Файл свидетельств только читается.");

// The status is refused when it is longer than this, counted in QString units, before any table is
// opened.
constexpr int kStatusLength = 9;

// Used when --status is absent; kDefaultStatus is decoded as UTF-8.
QString defaultStatus() {
    return QString::fromUtf8(kDefaultStatus);
}

// The options both reports take.
void addCommonOptions(QCommandLineParser& parser) {
    parser.addOption(CommandSupport::dataOption());
    parser.addOption(
        {QStringLiteral("pdf"), QStringLiteral("PDF-файл отчёта."), QStringLiteral("ФАЙЛ")});
}

// CommandSupport::required already reports a missing option, so only a bad date is reported here.
// A parsed day equal to 0 gets the same error as text that does not parse.
std::optional<qint32> dayOption(const QCommandLineParser& parser, const QString& option,
                                CommandIo& io) {
    const auto text = CommandSupport::required(parser, option, io);
    if (!text) return std::nullopt;
    const auto day = DayDate::parse(*text);
    if (day && *day != 0) return day;
    io.err << "Неверная дата в --" << option << ": «" << *text
           << "». Нужна существующая дата в виде ДД.ММ.ГГГГ.\n";
    return std::nullopt;
}

// Length is checked first, then whether every character exists in code page 1251. For example, the
// default "Выдано" has 6 characters and encodes, so it passes; a 10-character text fails on length
// alone.
std::optional<QString> statusOption(const QCommandLineParser& parser, CommandIo& io) {
    const QString status = parser.isSet(QStringLiteral("status"))
                               ? parser.value(QStringLiteral("status"))
                               : defaultStatus();
    if (status.size() > kStatusLength) {
        io.err << "Комментарий «" << status << "» длиннее " << kStatusLength << " знаков.\n";
        return std::nullopt;
    }
    if (!Cp1251::encode(status)) {
        io.err << "Комментарий «" << status << "» содержит знаки, которых нет в кодировке 1251.\n";
        return std::nullopt;
    }
    return status;
}

// PageRenderer returns an empty string on success and error text otherwise; the text is printed
// and the empty check becomes the result.
bool writePdf(const ReportDocument& document, const QString& fileName, CommandIo& io) {
    const QString error = PageRenderer::writePdf(document, fileName);
    if (!error.isEmpty()) io.err << error << "\n";
    return error.isEmpty();
}

// Returns kNothingSelected for an empty selection that was read in full. It returns a failure code
// without writing the PDF for any other incomplete outcome, or for any failure the watch recorded,
// even after a completed pass.
int finishReport(CertificateReport& report, const TableAccess& forma3, const FailureWatch& watch,
                 const QString& pdf, CommandIo& io) {
    ReportPass pass(report.layout(), report.source());
    const ReportOutcome outcome = pass.runToEnd();
    // The watch is checked too, because a selection can come out empty only because records could
    // not be read; that case must fail rather than report that nothing was selected.
    if (outcome == ReportOutcome::NoRecords && !watch.incomplete()) {
        io.err << noRecordsText() << "\n";
        return CommandSupport::kNothingSelected;
    }
    if (outcome != ReportOutcome::Completed || watch.incomplete()) {
        io.err << "Отчёт не составлен: не все свидетельства прочитаны; файл " << pdf
               << " не записан.\n";
        // A failure the watch recorded gives kFailure; otherwise the status is derived from the
        // state of the FORMA3 access.
        return watch.incomplete() ? CommandSupport::kFailure
                                  : CommandSupport::failureStatus(forma3);
    }
    // The document is taken only after both checks pass, so a partial report is never rendered.
    const ReportDocument document = pass.takeDocument();
    if (!writePdf(document, pdf, io)) return CommandSupport::kFailure;
    // Prints the number of certificates, the page count and the absolute PDF path with native
    // separators.
    io.out << "Свидетельств в отчёте: " << document.details << ", страниц: " << document.pageCount()
           << ", файл: " << QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) << "\n";
    return CommandSupport::kDone;
}

// Opens the certificate table of the data folder, makes the report over it
// and writes it.
int runOver(const QString& dir, const QString& pdf, const CertificateReport::Make& make,
            CommandIo& io) {
    if (!CommandSupport::useDataFolder(dir, true, io)) return CommandSupport::kFailure;
    // The watch wraps a console error manager, so errors are still printed while the watch keeps
    // track of them. The same watch goes to the table set and to the report builder, so
    // finishReport can ask it afterwards whether anything went unread.
    FailureWatch watch(std::make_unique<ConsoleErrorManager>(&io.err));
    TableSet tables(vetdocsSchema(), watch, TableUse::Read);
    TableRelation& certificates = tables.relate(u"FORMA3");
    if (!certificates.open()) return CommandSupport::failureStatus(certificates.access());
    // make returns either refusal text or a built report; a refusal counts as a usage error.
    auto made = make(certificates.access(), watch);
    if (const auto* refusal = std::get_if<QString>(&made)) {
        io.err << *refusal << "\n";
        return CommandSupport::kUsage;
    }
    return finishReport(*std::get<std::unique_ptr<CertificateReport>>(made), certificates.access(),
                        watch, pdf, io);
}

int runPeriod(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    addCommonOptions(parser);
    parser.addOption(
        {QStringLiteral("from"), QStringLiteral("Первый день."), QStringLiteral("ДАТА")});
    parser.addOption(
        {QStringLiteral("to"), QStringLiteral("Последний день."), QStringLiteral("ДАТА")});
    parser.addOption({QStringLiteral("status"),
                      QStringLiteral("Комментарий свидетельств (по умолчанию «Выдано»)."),
                      QStringLiteral("ТЕКСТ")});
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    const auto pdf = CommandSupport::required(parser, QStringLiteral("pdf"), io);
    // Both required options are looked up before returning, so when both are missing, both
    // messages are printed.
    if (!dir || !pdf) return CommandSupport::kUsage;
    const auto from = dayOption(parser, QStringLiteral("from"), io);
    const auto to = dayOption(parser, QStringLiteral("to"), io);
    const auto status = statusOption(parser, io);
    // from, to and status are all checked before this single exit, so every bad option is reported
    // in one run.
    if (!from || !to || !status) return CommandSupport::kUsage;
    const CertificateReport::Period period{*from, *to, *status};
    return runOver(
        *dir, *pdf,
        [&](TableAccess& forma3, const FailureWatch& watch) {
            return CertificateReport::Made(CertificateReport::period(forma3, watch, period));
        },
        io);
}

int runRegister(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    addCommonOptions(parser);
    parser.addOption({QStringLiteral("filter"),
                      QStringLiteral("Условие фильтра, как в окне «Форма №2»."),
                      QStringLiteral("ВЫРАЖЕНИЕ")});
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    const auto pdf = CommandSupport::required(parser, QStringLiteral("pdf"), io);
    if (!dir || !pdf) return CommandSupport::kUsage;
    // Empty when --filter is absent; the usage text says that selects all certificates.
    const QString filter = parser.value(QStringLiteral("filter"));
    return runOver(
        *dir, *pdf,
        [&](TableAccess& forma3, const FailureWatch& watch) {
            return CertificateReport::byQuery(forma3, watch, filter, D1.get(), D2.get());
        },
        io);
}

}  // namespace

int runReport(const QStringList& args, CommandIo& io) {
    const QString kind = args.value(0);
    if (kind == QLatin1String("period")) return runPeriod(args.mid(1), io);
    if (kind == QLatin1String("register")) return runRegister(args.mid(1), io);
    // Help is handled here because the report kind comes before any options; it prints the usage
    // and the exit status list.
    if (kind == QLatin1String("--help") || kind == QLatin1String("-h")) {
        io.out << kUsage << "\n\n" << CommandSupport::exitStatusText();
        return CommandSupport::kDone;
    }
    io.err << (kind.isEmpty()
                   ? QStringLiteral("Не указан вид отчёта: period или register.")
                   : QStringLiteral("Неизвестный вид отчёта «%1»: нужен period или register.")
                         .arg(kind))
           << "\n"
           << kUsage << "\n";
    return CommandSupport::kUsage;
}
