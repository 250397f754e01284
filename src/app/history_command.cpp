/*
 * Implements the history command: it lists the certificate table's history entries, optionally
 * narrowed to one certificate number, as an aligned table or as CSV, or with restore puts back the
 * version kept in one entry. runHistory parses and checks the options, opens FORMA3 through a
 * TableSet, and hands its TableAccess to list or to restore. list pairs the history entries with
 * the current record images through CertificateHistory.
 */
#include "app/commands.h"
#include "data/certificate_history.h"
#include "data/forma3.h"
#include "data/schema.h"
#include "runtime/core/csv.h"
#include "runtime/storage/table_set.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs history --data ПАПКА [--number НОМЕР] [--csv]\n"
    "               vetdocs history restore --data ПАПКА --entry ЗАПИСЬ\n"
    "Показывает историю свидетельств: каждое добавление, изменение и удаление, последние\n"
    "первыми, с датой и временем, рабочим местом и пользователем. У изменения показана\n"
    "прежняя версия, у удаления — удалённое свидетельство: их и возвращает restore.\n"
    "--number — только свидетельства с этим номером (и бывшие с ним); --csv — в CSV.\n"
    "restore возвращает версию из записи истории: удалённое свидетельство добавляется\n"
    "снова, изменённое получает прежние значения (это записывается как новое изменение).");

constexpr int kRecipientWidth = 40;

// Rows as a table with columns as wide as their longest text.
void writeTable(const std::vector<QStringList>& rows, QTextStream& out) {
    // rows always holds at least the header row, so front() exists and gives the column count.
    std::vector<qsizetype> widths(rows.front().size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += row[i].leftJustified(widths[i]) + QStringLiteral("  ");
        // trimmed drops the two spaces after the last column and that column's padding.
        out << line.trimmed() << "\n";
    }
}

// Reads along FR3::K2 starting at the value number and stops at the first record whose NFORM
// differs, collecting the positions of those that match.
std::vector<qint64> positionsNumbered(TableAccess& table, qint64 number) {
    std::vector<qint64> positions;
    ReadRequest request{FR3::K2, false, {}, QVariant(number), 100};
    for (const StoredRecord& stored : table.read(request)) {
        table.load(stored);
        if (table.record().integer(FR3::NFORM) != number) break;
        positions.push_back(stored.position);
    }
    return positions;
}

int list(TableAccess& table, std::optional<qint64> number, bool csv, CommandIo& io) {
    std::vector<HistoryEntry> entries = table.history();
    // The entries are narrowed with both the positions that hold the number now and the number
    // itself.
    if (number)
        entries = CertificateHistory::ofNumber(entries, positionsNumbered(table, *number), *number);
    // Yields the stored image of the record at a position, or nothing when fetch fails.
    const auto current = [&table](qint64 position) -> std::optional<QByteArray> {
        if (!table.fetch(position)) return std::nullopt;
        return table.record().image();
    };
    std::vector<QStringList> rows{CertificateHistory::header()};
    for (const CertificateHistory::Row& row : CertificateHistory::rows(entries, current)) {
        QStringList fields = CertificateHistory::fields(row);
        // Column 5 is cut only for the table view: a 60-character text becomes its first 39
        // characters plus an ellipsis, 40 in all; CSV keeps the whole text.
        if (!csv && fields[5].size() > kRecipientWidth)
            fields[5] = fields[5].left(kRecipientWidth - 1) + u'…';
        rows.push_back(fields);
    }
    if (csv) {
        for (const QStringList& row : rows)
            io.out << Csv::formatRow(row);
    } else if (rows.size() == 1) {
        io.out << (number ? QStringLiteral("В истории нет свидетельства № %1.\n").arg(*number)
                          : QStringLiteral("История пуста.\n"));
    } else {
        writeTable(rows, io.out);
    }
    io.out.flush();
    // A failed write to the output stream gives kFailure even when the listing itself worked.
    return io.out.status() == QTextStream::Ok ? 0 : CommandSupport::kFailure;
}

int restore(TableAccess& table, const QString& entryText, CommandIo& io) {
    bool ok = false;
    const qint64 entry = entryText.toLongLong(&ok);
    // Entry numbers start at 1: text such as "abc" or "0" is a usage error, not a failure.
    if (!ok || entry <= 0) {
        io.err << "Неверный номер записи истории «" << entryText << "»\n";
        return CommandSupport::kUsage;
    }
    if (!table.restore(entry)) return CommandSupport::kFailure;
    // After a successful restore the table's current record is read for its NFORM to name the
    // certificate.
    io.out << "Свидетельство № " << table.record().integer(FR3::NFORM)
           << " восстановлено из записи истории " << entry << ".\n";
    return 0;
}

}  // namespace

int runHistory(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption(CommandSupport::dataOption());
    parser.addOption({QStringLiteral("number"), QStringLiteral("Номер свидетельства."),
                      QStringLiteral("НОМЕР")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Вывести в CSV.")});
    parser.addOption({QStringLiteral("entry"), QStringLiteral("Запись истории для restore."),
                      QStringLiteral("ЗАПИСЬ")});
    parser.addPositionalArgument(QStringLiteral("restore"),
                                 QStringLiteral("Вернуть версию из записи истории."));
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    const QStringList positional = parser.positionalArguments();
    // Exactly the one positional word restore switches to restore mode; any other positional
    // arguments are refused below.
    const bool restoring = positional == QStringList{QStringLiteral("restore")};
    if (!positional.isEmpty() && !restoring) {
        io.err << "Лишние параметры: " << positional.join(u' ') << "\n" << kUsage << "\n";
        return CommandSupport::kUsage;
    }
    const auto dir = CommandSupport::required(parser, QStringLiteral("data"), io);
    if (!dir) return CommandSupport::kUsage;
    std::optional<QString> entry;
    // --entry is demanded only in restore mode; when listing it is ignored.
    if (restoring && !(entry = CommandSupport::required(parser, QStringLiteral("entry"), io)))
        return CommandSupport::kUsage;
    std::optional<qint64> number;
    if (parser.isSet(QStringLiteral("number"))) {
        bool ok = false;
        number = parser.value(QStringLiteral("number")).toLongLong(&ok);
        if (!ok || *number <= 0) {
            io.err << "Неверный номер свидетельства «" << parser.value(QStringLiteral("number"))
                   << "»\n";
            return CommandSupport::kUsage;
        }
    }
    // The data folder is used only after every option has been checked, so a usage error never
    // reaches the folder.
    if (!CommandSupport::useDataFolder(*dir, true, io)) return CommandSupport::kFailure;

    ConsoleErrorManager errors(&io.err);
    TableSet tables(vetdocsSchema(), errors);
    TableRelation& certificates = tables.relate(u"FORMA3");
    if (!certificates.open()) return CommandSupport::kFailure;
    TableAccess& table = certificates.access();
    if (restoring) return restore(table, *entry, io);
    return list(table, number, parser.isSet(QStringLiteral("csv")), io);
}
