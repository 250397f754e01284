/*
 * Implements the copy command, which copies a whole data folder into another one through
 * FolderCopy. runCopy parses --from, --to and --replace and hands them to FolderCopy together with
 * a progress callback. A failed run ends with kBusy or kFailure according to the copy's result.
 * ProgressLine throttles the callback into lines on the error stream, so standard output carries
 * only the final summary.
 */
#include <QDir>
#include <QElapsedTimer>

#include "app/commands.h"
#include "data/folder_copy.h"
#include "runtime/storage/storage_error.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование: vetdocs copy --from ПАПКА --to ПАПКА [--replace]\n"
    "Копирует папку данных целиком в другую папку: свидетельства с историей изменений и\n"
    "разрешения. Каждое свидетельство сохраняет свой номер записи и версию, каждая запись\n"
    "истории — свой номер, так что история по-прежнему указывает на те же свидетельства.\n"
    "Копия записывается одной транзакцией (всё или ничего), затем читается обратно и\n"
    "сверяется с источником. Папка-источник только читается. Папку назначения, в которой\n"
    "уже есть свидетельства, заменяет только с --replace. Отсутствующая папка назначения\n"
    "создаётся.");

// The progress of a large copy on the error stream: every 10 000 records
// and at least once a second.
class ProgressLine {
public:
    // The timer starts at construction, so the first line comes one second after the copy begins,
    // or earlier if 10 000 records have been copied by then.
    explicit ProgressLine(QTextStream& err) : err_(err) { timer_.start(); }

    void tell(const QString& label, qint64 copied, qint64 total) {
        // Prints when copied enters a new block of 10 000 or a second has passed. With told_ at 9
        // 990 and copied at 10 020, 10020/10000 is 1 against 0, so the line prints at once.
        if (copied / kEvery == told_ / kEvery && timer_.elapsed() < 1000) return;
        // The count and the timer restart after each printed line, so the next line is measured
        // from this one.
        told_ = copied;
        timer_.restart();
        err_ << "Копируется " << label << ": " << copied << " из " << total << "\n";
        // Flushed per line so progress shows while the copy is still running.
        err_.flush();
    }

private:
    static constexpr qint64 kEvery = 10000;
    QTextStream& err_;
    QElapsedTimer timer_;
    qint64 told_ = 0;
};

}  // namespace

int runCopy(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("from"), QStringLiteral("Папка данных, которую копировать."),
                      QStringLiteral("ПАПКА")});
    parser.addOption({QStringLiteral("to"), QStringLiteral("Папка, в которую копировать."),
                      QStringLiteral("ПАПКА")});
    parser.addOption({QStringLiteral("replace"),
                      QStringLiteral("Заменить свидетельства в непустой папке назначения.")});
    if (const auto code = CommandSupport::parse(parser, args, kUsage, io)) return *code;
    // copy takes no positional words; any word is a usage error.
    if (!parser.positionalArguments().isEmpty()) {
        io.err << "Лишние параметры: " << parser.positionalArguments().join(u' ') << "\n"
               << kUsage << "\n";
        return CommandSupport::kUsage;
    }
    const auto from = CommandSupport::required(parser, QStringLiteral("from"), io);
    const auto to = CommandSupport::required(parser, QStringLiteral("to"), io);
    if (!from || !to) return CommandSupport::kUsage;

    // Storage errors raised inside FolderCopy go to the error stream.
    ConsoleErrorManager errors(&io.err);
    FolderCopy copy(*from, *to, errors);
    copy.setReplace(parser.isSet(QStringLiteral("replace")));
    ProgressLine progress(io.err);
    // Captures progress by reference; it is called only during copy.run, while progress is still
    // alive.
    copy.setProgress([&progress](const QString& label, qint64 copied, qint64 total) {
        progress.tell(label, copied, total);
    });
    FolderCopySummary summary;
    if (const auto why = copy.run(summary)) {
        io.err << "Ничего не скопировано: " << *why << ".\n";
        // result() holds the storage outcome of the failed run; isBusy tells a table held by
        // another station from other failures.
        return isBusy(copy.result()) ? CommandSupport::kBusy : CommandSupport::kFailure;
    }
    io.out << "Скопировано из " << QDir::toNativeSeparators(*from) << " в "
           << QDir::toNativeSeparators(*to) << " и проверено: свидетельств " << summary.certificates
           << ", записей истории " << summary.historyEntries << ", разрешений " << summary.permits
           << ".\n";
    return CommandSupport::kDone;
}
