
/*
 * Implements the export command. It reads the certificate table of a data folder and writes the
 * selected certificates as CSV to a file or standard output, or as an Excel workbook. selectionOf
 * turns --order, --fuzzy and --filter into a Selection. writeCertificates then walks the table
 * either in key order, page by page, or in the register's fuzzy order, and feeds each accepted
 * record to a CertificateWriter. The Outcome of that walk decides the exit code: an unread
 * certificate ends in unfinished with no file committed, and a failed write ends with kFailure.
 */
#include "app/commands.h"
#include "data/certificate_csv.h"
#include "data/certificate_sheet.h"
#include "data/forma3.h"
#include "data/schema.h"
#include "register/register_catalog.h"
#include "register/register_expressions.h"
#include "register/register_orders.h"
#include "runtime/core/output_file.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs export --data ПАПКА [--order stored|number|date] [--filter ВЫРАЖЕНИЕ]\n"
    "                             [--fuzzy ТЕКСТ] [ФАЙЛ | --xlsx ФАЙЛ]\n"
    "Выгружает свидетельства папки данных в CSV (UTF-8, с заголовком). Без ФАЙЛА пишет в\n"
    "стандартный вывод. --xlsx пишет вместо CSV книгу Excel: строка на свидетельство,\n"
    "заголовки по-русски, номер — числом, дата выдачи — датой. Текст, который таблица\n"
    "приняла бы за формулу (начинается с =, +, -, @), в CSV записывается после апострофа,\n"
    "а в книге Excel — текстовой ячейкой, так что открывается как текст. stored — в порядке записи "
    "(все свидетельства), number и date — по\n"
    "номеру и по дате выдачи (без свидетельств с номером 0 или без даты).\n"
    "--filter оставляет свидетельства, для которых выражение истинно, как фильтр реестра:\n"
    "  --filter \"INSTRING('РОМАШ', UPPER(FR3:s2), 1, 1) AND FR3:datav >= 81649\"\n"
    "--fuzzy выводит все свидетельства, самые похожие на ТЕКСТ первыми, как поиск реестра\n"
    "(вместо --order).\n"
    "Если хоть одно свидетельство не прочитано (запись повреждена, файл занят), выгрузка\n"
    "завершается с ошибкой и ФАЙЛ не записывается; прежний ФАЙЛ остаётся как был. Файл\n"
    "свидетельств только читается.");

// -1 is the stored order, K2 and K3 the number and date keys. Any other word, including an empty
// --order value, gives nothing and a usage error.
std::optional<int> keyForOrder(const QString& order) {
    if (order == QLatin1String("stored")) return -1;
    if (order == QLatin1String("number")) return FR3::K2;
    if (order == QLatin1String("date")) return FR3::K3;
    return std::nullopt;
}

// What to write: an order, or the fuzzy order by a search text, and a filter.
struct Selection {
    // -1 means stored order, as keyForOrder returns for stored.
    int key = -1;
    // Non-empty text here takes precedence over key in writeCertificates.
    QString fuzzy;
    std::optional<Expression> filter;
};

// How writing the certificates ended.
enum class Outcome { Written, NotRead, NotWritten };

// Every certificate the filter accepts, in the order of key (-1: stored
// order). Ends as soon as a page was not read whole or the output failed.
Outcome writeInKeyOrder(TableAccess& table, const Selection& selection, CertificateWriter& out) {
    // Reads pages of 500, each starting after the last record of the previous page.
    ReadRequest request;
    request.key = selection.key;
    request.limit = 500;
    RecordBuffer record(FR3::layout());
    for (;;) {
        const auto page = table.read(request);
        // Any result other than SQLITE_OK ends the walk as NotRead, even after earlier pages were
        // already written.
        if (table.lastResult() != SQLITE_OK) return Outcome::NotRead;
        for (const StoredRecord& stored : page) {
            record.setImage(stored.image);
            // The filter sees the record buffer, whose image was just replaced by this stored
            // record.
            if (selection.filter && !selection.filter->isTrue(&record)) continue;
            if (!out.write(record)) return Outcome::NotWritten;
        }
        // A short page means the end: 1 234 records give pages of 500, 500 and 234, and the third
        // ends the loop. With an exact multiple, one more empty page is read and ends it, so
        // back() is never taken on an empty page.
        if (static_cast<int>(page.size()) < request.limit) return Outcome::Written;
        // The last record of this page tells the next read where to continue.
        request.after = page.back();
    }
}

// The register's fuzzy order over the certificates the filter accepts.
// Certificates deleted meanwhile are left out, as the register leaves them.
Outcome writeInFuzzyOrder(TableAccess& table, ErrorManager& errors, const Selection& selection,
                          CertificateWriter& out) {
    RegisterCatalog catalog(table, errors);
    // The catalog is built with the filter, so it holds only accepted certificates; an incomplete
    // catalog counts as NotRead.
    if (!catalog.update(true, selection.filter ? &*selection.filter : nullptr) ||
        catalog.incomplete())
        return Outcome::NotRead;
    const auto rows =
        RegisterOrders::byLikeness(catalog, FuzzyMatcher::PreparedQuery(selection.fuzzy));
    for (const RegisterRow& row : rows) {
        // Each row names a stored position; fetching it loads the full record into table.record().
        if (!table.fetch(row.position)) {
            if (table.lastResult() == SQLITE_NOTFOUND) continue;
            // Any failed fetch other than a missing record stops the export as NotRead.
            return Outcome::NotRead;
        }
        if (!out.write(table.record())) return Outcome::NotWritten;
    }
    return Outcome::Written;
}

Outcome writeCertificates(TableAccess& table, ErrorManager& errors, const Selection& selection,
                          CertificateWriter& out) {
    // selectionOf refuses --order together with --fuzzy, so fuzzy text here always means fuzzy
    // order.
    if (!selection.fuzzy.isEmpty()) return writeInFuzzyOrder(table, errors, selection, out);
    return writeInKeyOrder(table, selection, out);
}

// Ends an export that did not write every certificate it selected.
int unfinished(const TableAccess& table, const QString& fileName, CommandIo& io) {
    // The file is named as not written only when there is one; on standard output part of the CSV
    // may already be out.
    io.err << "Выгрузка не закончена: не все свидетельства прочитаны";
    if (!fileName.isEmpty()) io.err << "; файл " << fileName << " не записан";
    io.err << ".\n";
    // kBusy when another station held the table, kFailure otherwise.
    return CommandSupport::failureStatus(table);
}

// The expression with a mark under the place of the fault.
void reportBadFilter(const QString& text, const ExpressionError& error, QTextStream& err) {
    // error.position counts from 1, so the caret lands under its character after the same
    // two-space indent. Position 5 gives 4 spaces then ^; 0 is clamped to the first column.
    err << error.message << "\n  " << text << "\n  "
        << QString(std::max(error.position - 1, 0), u' ') << "^\n";
}

std::optional<Selection> selectionOf(const QCommandLineParser& parser, CommandIo& io) {
    Selection selection;
    // --order defaults to stored, so without it key is -1.
    const auto key = keyForOrder(parser.value(QStringLiteral("order")));
    if (!key) {
        io.err << "Неизвестный порядок «" << parser.value(QStringLiteral("order"))
               << "»: нужно stored, number или date\n";
        return std::nullopt;
    }
    selection.key = *key;
    if (parser.isSet(QStringLiteral("fuzzy"))) {
        selection.fuzzy = parser.value(QStringLiteral("fuzzy"));
        // Text of only spaces is refused like empty text.
        if (selection.fuzzy.trimmed().isEmpty()) {
            io.err << "Пустой текст поиска --fuzzy\n";
            return std::nullopt;
        }
        if (parser.isSet(QStringLiteral("order"))) {
            io.err << "--fuzzy задаёт свой порядок: --order с ним не указывают\n";
            return std::nullopt;
        }
    }
    if (parser.isSet(QStringLiteral("filter"))) {
        const QString text = parser.value(QStringLiteral("filter"));
        // Compiled in the register's expression context, so it accepts the same names as the
        // register's filter, such as FR3:s2.
        auto compiled = Expression::compile(text, RegisterExpressions::context());
        if (const auto* error = std::get_if<ExpressionError>(&compiled)) {
            reportBadFilter(text, *error, io.err);
            return std::nullopt;
        }
        // Moves the compiled expression out of the variant into the selection.
        selection.filter = std::move(std::get<Expression>(compiled));
    }
    return selection;
}

int writeWorkbook(TableAccess& table, ErrorManager& errors, const Selection& selection,
                  const QString& fileName, CommandIo& io) {
    // save is reached only when every selected certificate was written to the sheet, so an unread
    // or unwritten certificate saves no workbook.
    CertificateSheet sheet;
    const Outcome outcome = writeCertificates(table, errors, selection, sheet);
    if (outcome == Outcome::NotRead) return unfinished(table, fileName, io);
    // A NotWritten outcome gets a fixed message instead of a save attempt. An empty string from
    // save means success.
    const QString error = outcome == Outcome::Written ? sheet.save(fileName)
                                                      : QStringLiteral("Книга Excel не записана.");
    if (!error.isEmpty()) {
        io.err << error << "\n";
        return CommandSupport::kFailure;
    }
    return CommandSupport::kDone;
}

}  // namespace

int runExport(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addOption({QStringLiteral("order"), QStringLiteral("stored, number или date."),
                      QStringLiteral("ПОРЯДОК"), QStringLiteral("stored")});
    parser.addOption({QStringLiteral("filter"),
                      QStringLiteral("Только свидетельства, для которых выражение истинно."),
                      QStringLiteral("ВЫРАЖЕНИЕ")});
    parser.addOption({QStringLiteral("fuzzy"),
                      QStringLiteral("Все свидетельства, самые похожие на текст первыми."),
                      QStringLiteral("ТЕКСТ")});
    parser.addOption({QStringLiteral("xlsx"), QStringLiteral("Книга Excel вместо CSV."),
                      QStringLiteral("ФАЙЛ")});
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"), QStringLiteral("Куда писать CSV."));
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    if (!dir) return CommandSupport::kUsage;
    const std::optional<Selection> selection = selectionOf(parser, io);
    if (!selection) return CommandSupport::kUsage;
    const bool workbook = parser.isSet(QStringLiteral("xlsx"));
    // With --xlsx no positional file is allowed; without it at most one, the CSV file.
    if (parser.positionalArguments().size() > (workbook ? 0 : 1)) {
        io.err << "Лишние параметры: "
               << parser.positionalArguments().mid(workbook ? 0 : 1).join(u' ') << "\n";
        return CommandSupport::kUsage;
    }
    // Activation comes after every option check, so a usage error never touches the data folder.
    if (!CommandSupport::useDataFolder(*dir, true, io)) return CommandSupport::kFailure;

    ConsoleErrorManager errors(&io.err);
    TableSet tables(vetdocsSchema(), errors, TableUse::Read);
    TableRelation& certificates = tables.relate(u"FORMA3");
    TableAccess& table = certificates.access();
    // A failed open ends as busy or failure according to the table's state.
    if (!certificates.open()) return CommandSupport::failureStatus(table);

    if (workbook)
        return writeWorkbook(table, errors, *selection, parser.value(QStringLiteral("xlsx")), io);
    // Standard output tells its own failure when the command ends.
    const QString fileName = parser.positionalArguments().value(0);
    // value(0) is empty when no file argument was given, which selects standard output.
    if (fileName.isEmpty()) {
        CertificateCsv::Writer csv(io.out);
        const Outcome outcome = writeCertificates(table, errors, *selection, csv);
        if (outcome == Outcome::NotRead) return unfinished(table, {}, io);
        // NotWritten gives kFailure without a message of its own.
        return outcome == Outcome::Written ? CommandSupport::kDone : CommandSupport::kFailure;
    }
    OutputFile file(fileName);
    // The file is opened before any certificate is read, so a path that cannot be written fails
    // before the table is walked.
    if (!file.open()) {
        io.err << file.error() << "\n";
        return CommandSupport::kFailure;
    }
    QTextStream out(&file);
    CertificateCsv::Writer csv(out);
    const Outcome outcome = writeCertificates(table, errors, *selection, csv);
    // Flushed into the file before the outcome is judged, so commit gets all the text written so
    // far.
    out.flush();
    if (outcome == Outcome::NotRead) return unfinished(table, fileName, io);
    // commit is attempted only after a Written outcome; otherwise, and when commit fails, the
    // file's error message is printed.
    if (outcome != Outcome::Written || !file.commit()) {
        io.err << file.error() << "\n";
        return CommandSupport::kFailure;
    }
    return CommandSupport::kDone;
}
