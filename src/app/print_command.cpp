/*
 * Implements the print command. parseRequest turns the options into a PrintRequest: which
 * certificates, side, shift and destination. makePrint builds a CertificatePrint over one number
 * or over positions chosen by range or filter, with FORMA3 and LAST open, and runPrint runs a
 * ReportPass over it to get a ReportDocument, which then goes to a PDF file or to one printer job.
 * Tables are opened for reading only, and FailureWatch wraps the console error manager so that
 * errors reported during the pass still end as a failure.
 */
#include <QPointF>
#include <QPrinter>
#include <cstdlib>
#include <memory>
#include <variant>

#include "app/commands.h"
#include "data/schema.h"
#include "data/shared_values.h"
#include "print/certificate_print.h"
#include "register/register_expressions.h"
#include "register/register_selection.h"
#include "reports/failure_watch.h"
#include "runtime/report/page_renderer.h"
#include "runtime/report/printable_area.h"
#include "runtime/report/report_pass.h"
#include "runtime/report/station_printer.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs print --data ПАПКА (--number N | --from N --to M | --filter "
    "ВЫРАЖЕНИЕ)\n"
    "                     [--side certificate|counterfoil|back] [--shift X,Y]\n"
    "                     (--pdf ФАЙЛ | --printer ИМЯ | --default-printer)\n"
    "Печатает страницы, которые печать свидетельств дала бы на бланки, по странице на\n"
    "свидетельство: --number — свидетельство № N, --from и --to — все с номерами от N до M,\n"
    "--filter — все, для которых выражение истинно (как фильтр реестра), по возрастанию\n"
    "номеров. certificate — свидетельство (по умолчанию), counterfoil — корешок, back —\n"
    "обратную сторону. Места и шрифт значений берутся из активной настройки печати (LAST.DAT\n"
    "рабочей папки); --shift сдвигает всю форму на X мм вправо и Y мм вниз, каждое от -50 до\n"
    "50, например --shift=5,-3. Бланк не печатается.\n"
    "--pdf записывает страницы в PDF-файл; --printer печатает одним заданием на принтер\n"
    "системы печати с этим именем, --default-printer — на принтер станции, выбранный в\n"
    "«Настройках принтера», или, если он не выбран, на принтер системы по умолчанию.\n"
    "Значения, которые попадают в поля, где принтер не печатает, перечисляются перед печатью.\n"
    "Таблицы только читаются: ни один файл, кроме PDF, не создаётся.");

constexpr qint64 kLargestNumber = 999'999'999;  // FR3:NFORM holds nine digits

// Maps the --side text to a PrintSide; spelling must match exactly, so "Back" gives nothing.
std::optional<PrintSide> sideNamed(const QString& name) {
    if (name == QLatin1String("certificate")) return PrintSide::Certificate;
    if (name == QLatin1String("counterfoil")) return PrintSide::Counterfoil;
    if (name == QLatin1String("back")) return PrintSide::BackSide;
    return std::nullopt;
}

std::optional<qint64> certificateNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Non-numbers, zero, negatives and anything above nine digits are refused: "1000000000" gives
    // nothing, "42" gives 42.
    if (!ok || number < 1 || number > kLargestNumber) return std::nullopt;
    return number;
}

std::optional<QPointF> shiftOf(const QString& text) {
    // Exactly one comma is needed: "5,-3" gives (5,-3) mm, while "5" or "1,2,3" give nothing.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2) return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    // Spaces around each part are allowed, but toInt takes whole numbers only, so "2.5,0" is
    // refused.
    const int x = parts[0].trimmed().toInt(&xOk);
    const int y = parts[1].trimmed().toInt(&yOk);
    // Each coordinate may reach kShiftLimit in either direction but not pass it.
    if (!xOk || !yOk || std::abs(x) > kShiftLimit || std::abs(y) > kShiftLimit) return std::nullopt;
    return QPointF(x, y);
}

// Which certificates: those with one number, with numbers in a range, or
// those a filter accepts.
struct Numbers {
    // Inclusive bounds; once whichOf accepts them, first is never above last.
    qint64 first;
    qint64 last;
};
using Which = std::variant<qint64, Numbers, QString>;

// Where the pages go: a PDF file, or a printer (empty: the station's).
struct Output {
    QString pdf;
    // nullopt means PDF output; an empty string means the station's printer; any other text is a
    // system printer name.
    std::optional<QString> printer;
};

struct PrintRequest {
    QString dataFolder;
    Which which;
    PrintSide side;
    QPointF shift;
    Output output;
};

// The nothing-found message, worded for whichever alternative the request holds.
QString describe(const Which& which) {
    if (const auto* number = std::get_if<qint64>(&which))
        return QStringLiteral("Свидетельства № %1 нет").arg(*number);
    if (const auto* numbers = std::get_if<Numbers>(&which))
        return QStringLiteral("Свидетельств с номерами от %1 до %2 нет")
            .arg(numbers->first)
            .arg(numbers->last);
    return QStringLiteral("Ни одно свидетельство не подходит под фильтр «%1»")
        .arg(std::get<QString>(which));
}

std::optional<qint64> numberOption(const QCommandLineParser& parser, const QString& option,
                                   CommandIo& io) {
    const QString text = parser.value(option);
    const auto number = certificateNumber(text);
    // Prints the reason itself, so callers only need to check for nothing.
    if (!number)
        io.err << "Номер в --" << option << " «" << text
               << "» не подходит: нужно целое число от 1 до " << kLargestNumber << "\n";
    return number;
}

// The certificates the options name, or nothing after a message.
std::optional<Which> whichOf(const QCommandLineParser& parser, CommandIo& io) {
    const bool number = parser.isSet(QStringLiteral("number"));
    const bool from = parser.isSet(QStringLiteral("from"));
    const bool to = parser.isSet(QStringLiteral("to"));
    const bool filter = parser.isSet(QStringLiteral("filter"));
    // Exactly one way must be given, with --from and --to counted together as one: --number with
    // --from is refused here, while a lone --from passes to be caught below.
    if (int(number) + int(from || to) + int(filter) != 1) {
        io.err << "Укажите, что печатать: --number, или --from с --to, или --filter\n";
        return std::nullopt;
    }
    if (number) {
        const auto n = numberOption(parser, QStringLiteral("number"), io);
        // A bad number has already been reported by numberOption.
        return n ? std::optional<Which>(*n) : std::nullopt;
    }
    if (from || to) {
        if (!from || !to) {
            io.err << "--from и --to указывают вместе\n";
            return std::nullopt;
        }
        const auto first = numberOption(parser, QStringLiteral("from"), io);
        const auto last = numberOption(parser, QStringLiteral("to"), io);
        // Both numbers are checked before returning, so a bad --from and a bad --to are both
        // reported.
        if (!first || !last) return std::nullopt;
        if (*first > *last) {
            io.err << "--from " << *first << " больше, чем --to " << *last << "\n";
            return std::nullopt;
        }
        return Numbers{*first, *last};
    }
    // The filter text stays uncompiled; makePrint compiles it once FORMA3 is open.
    return parser.value(QStringLiteral("filter"));
}

std::optional<Output> outputOf(const QCommandLineParser& parser, CommandIo& io) {
    const bool pdf = parser.isSet(QStringLiteral("pdf"));
    const bool printer = parser.isSet(QStringLiteral("printer"));
    const bool station = parser.isSet(QStringLiteral("default-printer"));
    // The same rule for the destination: exactly one of the three must be set.
    if (int(pdf) + int(printer) + int(station) != 1) {
        io.err << "Укажите, куда печатать: --pdf, --printer или --default-printer\n";
        return std::nullopt;
    }
    if (pdf) {
        const auto file = CommandSupport::required(parser, QStringLiteral("pdf"), io);
        return file ? std::optional<Output>(Output{*file, std::nullopt}) : std::nullopt;
    }
    // An empty name is passed on to StationPrinter::select, which handles the station's printer.
    if (station) return Output{{}, QString()};
    const auto name = CommandSupport::required(parser, QStringLiteral("printer"), io);
    return name ? std::optional<Output>(Output{{}, *name}) : std::nullopt;
}

// The request the options make, or the exit code after a message.
std::variant<PrintRequest, int> parseRequest(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addOption(
        {QStringLiteral("number"), QStringLiteral("Номер свидетельства."), QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("from"), QStringLiteral("Первый номер."), QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("to"), QStringLiteral("Последний номер."), QStringLiteral("M")});
    parser.addOption({QStringLiteral("filter"), QStringLiteral("Условие, как фильтр реестра."),
                      QStringLiteral("ВЫРАЖЕНИЕ")});
    parser.addOption({QStringLiteral("side"), QStringLiteral("certificate, counterfoil или back."),
                      QStringLiteral("СТОРОНА"), QStringLiteral("certificate")});
    parser.addOption({QStringLiteral("shift"), QStringLiteral("Сдвиг всей формы, мм: X,Y."),
                      QStringLiteral("X,Y"), QStringLiteral("0,0")});
    parser.addOption(
        {QStringLiteral("pdf"), QStringLiteral("Куда записать PDF."), QStringLiteral("ФАЙЛ")});
    parser.addOption({QStringLiteral("printer"), QStringLiteral("Принтер системы печати."),
                      QStringLiteral("ИМЯ")});
    parser.addOption({QStringLiteral("default-printer"),
                      QStringLiteral("Принтер станции или системы по умолчанию.")});
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    if (!dir) return CommandSupport::kUsage;
    if (!parser.positionalArguments().isEmpty()) {
        io.err << "Лишние параметры: " << parser.positionalArguments().join(u' ') << "\n";
        return CommandSupport::kUsage;
    }
    // Both groups are evaluated before either result is checked, so mistakes in both are reported
    // in one run.
    const auto which = whichOf(parser, io);
    const auto output = outputOf(parser, io);
    if (!which || !output) return CommandSupport::kUsage;
    // --side defaults to certificate and --shift to 0,0, so these checks always get a value even
    // when the option is absent.
    const auto side = sideNamed(parser.value(QStringLiteral("side")));
    if (!side) {
        io.err << "Неизвестная сторона «" << parser.value(QStringLiteral("side"))
               << "»: нужно certificate, counterfoil или back\n";
        return CommandSupport::kUsage;
    }
    const auto shift = shiftOf(parser.value(QStringLiteral("shift")));
    if (!shift) {
        io.err << "Сдвиг «" << parser.value(QStringLiteral("shift"))
               << "» не подходит: нужно два целых числа миллиметров от -" << kShiftLimit << " до "
               << kShiftLimit << " через запятую, например --shift=5,-3\n";
        return CommandSupport::kUsage;
    }
    // All parts are checked by now; the data folder has not been used yet.
    return PrintRequest{*dir, *which, *side, *shift, *output};
}

// The exit status of a print whose tables failed: the one that failed says why.
int tablesFailure(TableSet& tables) {
    // FORMA3's last result decides which table is blamed: if it is SQLITE_OK, the failure is laid
    // to LAST.
    const TableAccess& certificates = tables.access(u"FORMA3");
    return CommandSupport::failureStatus(
        certificates.lastResult() != SQLITE_OK ? certificates : tables.access(u"LAST"));
}

// The print of the certificates asked for, with FORMA3 and LAST open; the
// exit code after a message when they cannot be chosen.
std::variant<std::unique_ptr<CertificatePrint>, int> makePrint(TableSet& tables,
                                                               ErrorManager& errors,
                                                               const PrintRequest& request,
                                                               CommandIo& io) {
    // A single number goes straight into a CertificatePrint, whose open() does the opening; no
    // FORMA3 relation is opened here.
    if (const auto* number = std::get_if<qint64>(&request.which)) {
        auto print =
            std::make_unique<CertificatePrint>(tables, request.side, *number, request.shift);
        if (!print->open()) return tablesFailure(tables);
        return print;
    }
    // For a range or a filter, FORMA3 is opened here first, because the positions must be chosen
    // from it before the print can be built.
    TableRelation& certificates = tables.relate(u"FORMA3");
    if (!certificates.open()) return tablesFailure(tables);
    std::optional<std::vector<qint64>> positions;
    if (const auto* numbers = std::get_if<Numbers>(&request.which)) {
        positions =
            RegisterSelection::numbered(certificates.access(), numbers->first, numbers->last);
    } else {
        const QString& text = std::get<QString>(request.which);
        auto compiled = Expression::compile(text, RegisterExpressions::context());
        if (const auto* error = std::get_if<ExpressionError>(&compiled)) {
            // Prints the message, the expression and a caret under the faulty character; position
            // counts from 1, so position 3 puts two spaces before the caret, and 0 or less puts
            // none.
            io.err << error->message << "\n  " << text << "\n  "
                   << QString(std::max(error->position - 1, 0), u' ') << "^\n";
            // FORMA3 is closed on each return after its opening, here and below.
            certificates.close();
            return CommandSupport::kUsage;
        }
        RegisterCatalog catalog(certificates.access(), errors);
        positions = RegisterSelection::filtered(catalog, &std::get<Expression>(compiled));
    }
    // When the selection yields nullopt, no print is built and the result is reported as a tables
    // failure.
    auto print = positions ? std::make_unique<CertificatePrint>(
                                 tables, request.side, std::move(*positions), request.shift)
                           : nullptr;
    const bool opened = print && print->open();
    // The failure status is read before FORMA3 is closed, so it reflects what the selection and
    // open left.
    const int failure = opened ? CommandSupport::kDone : tablesFailure(tables);
    certificates.close();  // the print holds it open now
    if (!opened) return failure;
    return print;
}

// One job on the printer, after naming the values it cannot print.
int sendToPrinter(const ReportDocument& document, const QString& name, CommandIo& io) {
    // HighResolution makes the printer report its full device resolution to the renderer.
    QPrinter printer(QPrinter::HighResolution);
    // select fills in the printer from the name; a non-empty return is the error text and nothing
    // is printed.
    if (const QString error = StationPrinter::select(printer, name); !error.isEmpty()) {
        io.err << error << "\n";
        return CommandSupport::kFailure;
    }
    // Values that fall in the printer's unprintable margins are named as a warning, and printing
    // still goes ahead.
    const QMarginsF margins = StationPrinter::unprintableMargins(printer);
    const QString notice = PrintableArea::notice(PrintableArea::outside(document, margins),
                                                 printer.printerName(), margins);
    if (!notice.isEmpty()) io.err << "Внимание: " << notice << "\n";
    if (const QString error = PageRenderer::print(document, printer); !error.isEmpty()) {
        io.err << error << "\n";
        return CommandSupport::kFailure;
    }
    io.out << "Отправлено на принтер «" << printer.printerName() << "»: страниц "
           << document.pageCount() << "\n";
    return 0;
}

}  // namespace

int runPrint(const QStringList& args, CommandIo& io) {
    const auto parsed = parseRequest(args, io);
    // A usage or parse problem has already been reported; its exit code is passed straight back.
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const auto& request = std::get<PrintRequest>(parsed);
    if (!CommandSupport::useDataFolder(request.dataFolder, true, io))
        return CommandSupport::kFailure;

    FailureWatch watch(std::make_unique<ConsoleErrorManager>(&io.err));
    // TableUse::Read opens the tables for reading only, so printing never changes them.
    TableSet tables(vetdocsSchema(), watch, TableUse::Read);
    auto made = makePrint(tables, watch, request, io);
    if (const int* code = std::get_if<int>(&made)) return *code;
    // The unique_ptr stays in made, which keeps the print alive until runPrint returns.
    CertificatePrint& print = *std::get<std::unique_ptr<CertificatePrint>>(made);
    ReportPass pass(print.layout(), print.source());
    const ReportOutcome outcome = pass.runToEnd();
    // Any error the watch saw during the pass fails the whole print, even when the pass completed;
    // nothing has been output yet at this point.
    if (watch.failed() ||
        (outcome != ReportOutcome::Completed && outcome != ReportOutcome::NoRecords)) {
        io.err << "Свидетельства не прочитаны; ничего не напечатано.\n";
        return tablesFailure(tables);
    }
    // No matching certificate gets its own exit code, kNothingSelected, distinct from a failure.
    if (outcome == ReportOutcome::NoRecords) {
        io.err << describe(request.which) << " в папке " << request.dataFolder
               << "; ничего не напечатано.\n";
        return CommandSupport::kNothingSelected;
    }
    const ReportDocument document = pass.takeDocument();
    // A set printer optional, even an empty one, means printing; otherwise output.pdf holds the
    // file name.
    if (request.output.printer) return sendToPrinter(document, *request.output.printer, io);
    // A non-empty return is the error text; the file is the only thing this command writes.
    const QString error = PageRenderer::writePdf(document, request.output.pdf);
    if (!error.isEmpty()) {
        io.err << error << "\n";
        return CommandSupport::kFailure;
    }
    return CommandSupport::kDone;
}
