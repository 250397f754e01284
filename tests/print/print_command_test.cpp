/*
 * Runs the program's print command as a separate process in the work folder and checks what it
 * produces. run prepends "print --data" and the fixture's data folder to every call. PDF output is
 * read back with the pdf_words helpers. kPlaces holds expected positions for the standard profile
 * shifted 5 mm right and 3 mm up. The parameterised cases fix the exit code and message for each
 * bad command line and check that no PDF is written. PrintQueue sends jobs through a CupsQueue
 * with 4.2 mm margins to show that real printing places values as the PDF does.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "pdf_words.h"
#include "print_fixture.h"
#include "support/command_runner.h"
#include "support/cups_queue.h"

namespace {

class PrintCommand : public PrintFixture {
protected:
    CommandResult run(const QStringList& args) {
        return runCommand(
            work.path(),
            QStringList{QStringLiteral("print"), QStringLiteral("--data"), data.path()} + args);
    }

    QString pdf() const { return work.file(QStringLiteral("out.pdf")); }
};

// Where pdftotext finds a printed word: the profile's place plus the shift.
struct PdfCase {
    const char* side;
    const char* word;
    bool centred;  // x is then the text's centre, else its left edge
    double x;
    double top;
};

// The standard profile, moved 5 mm right and 3 mm up.
const PdfCase kPlaces[] = {
    {"certificate", "Z1", false, 24 + 5, 29 - 3},
    {"certificate", "Z4", false, 24 + 5, 48 - 3},
    {"certificate", "05", false, 131 + 5, 62 - 3},  // the day, as wide as itself
    {"certificate", "S3", false, 42 + 5, 82 - 3},
    // Marking in the box of the packaging pair, 49 wide, and the other way round.
    {"certificate", "MK", true, 143 + 5 + 49 / 2.0, 96 - 3},
    {"certificate", "UP", true, 97 + 5 + 48 / 2.0, 96 - 3},
    {"certificate", "P4", true, 111 + 5 + 89 / 2.0, 257 - 3},
    {"counterfoil", "P2", true, 26 + 5 + 66 / 2.0, 257 - 3},
    {"counterfoil", "P4", true, 111 + 5 + 88 / 2.0, 257 - 3},
    {"back", "S20", false, 28 + 5, 75 - 3},
    {"back", "S223", false, 85 + 5, 83 - 3},
    {"back", "S256", false, 134 + 5, 95 - 3},
};

TEST_F(PrintCommand, ThePdfHasEveryValueAtTheProfilePlacePlusTheShift) {
    addCertificate(7);
    for (const char* side : {"certificate", "counterfoil", "back"}) {
        const CommandResult r =
            run({QStringLiteral("--number"), QStringLiteral("7"), QStringLiteral("--side"),
                 QString::fromLatin1(side), QStringLiteral("--shift=5,-3"), QStringLiteral("--pdf"),
                 pdf()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const auto words = wordsOf(pdf());
        for (const PdfCase& c : kPlaces) {
            if (qstrcmp(c.side, side) != 0) continue;
            SCOPED_TRACE(std::string(side) + " " + c.word);
            const QRectF box = boxOf(words, QString::fromLatin1(c.word));
            // Positions must match within 0.05 mm.
            EXPECT_NEAR(c.centred ? box.center().x() : box.left(), c.x, 0.05);
            EXPECT_NEAR(box.top(), c.top, 0.05);
        }
    }
}

TEST_F(PrintCommand, OnlyTheCounterfoilCarriesTheReceiversLines) {
    addCertificate(7);
    for (const char* side : {"certificate", "counterfoil"}) {
        ASSERT_EQ(run({QStringLiteral("--number=7"), QStringLiteral("--side"),
                       QString::fromLatin1(side), QStringLiteral("--pdf"), pdf()})
                      .code,
                  0);
        QStringList words;
        for (const Word& w : wordsOf(pdf()))
            words.append(w.text);
        const bool counterfoil = qstrcmp(side, "counterfoil") == 0;
        // The counterfoil carries 42 words against the certificate's 40, the extra two being P1
        // and P2.
        EXPECT_EQ(words.size(), counterfoil ? 42 : 40) << side;
        EXPECT_EQ(words.contains(QStringLiteral("P1")), counterfoil) << side;
        EXPECT_EQ(words.contains(QStringLiteral("P2")), counterfoil) << side;
    }
}

struct ErrorCase {
    const char* label;
    QStringList args;  // --pdf out.pdf is added
    int code;
    const char* message;
};

// This makes gtest name a failing case by its label.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.label;
}

class PrintCommandErrors : public PrintCommand, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrintCommandErrors, SayWhatIsWrongAndWriteNoFile) {
    addCertificate(7);
    // --pdf is always added, so a case the command wrongly accepted would leave a file, which the
    // last check catches.
    const CommandResult r = run(GetParam().args + QStringList{QStringLiteral("--pdf"), pdf()});
    EXPECT_EQ(r.code, GetParam().code);
    // Bad arguments exit with 2, and selections that match no certificate exit with 3.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCommandErrors,
    ::testing::Values(
        ErrorCase{"NoSuchNumber", {"--number", "9"}, 3, "Свидетельства № 9 нет"},
        ErrorCase{"NumberZero", {"--number", "0"}, 2, "нужно целое число от 1"},
        ErrorCase{"NumberNotANumber", {"--number", "7a"}, 2, "нужно целое число от 1"},
        ErrorCase{"NoNumber", {}, 2, "--number"},
        ErrorCase{
            "UnknownSide", {"--number", "7", "--side", "front"}, 2, "Неизвестная сторона «front»"},
        ErrorCase{"ShiftBeyondTheLimit", {"--number", "7", "--shift=51,0"}, 2, "от -50 до 50"},
        ErrorCase{"ShiftBelowTheLimit", {"--number", "7", "--shift", "0,-51"}, 2, "от -50 до 50"},
        ErrorCase{"ShiftWithOneNumber", {"--number", "7", "--shift", "5"}, 2, "Сдвиг «5»"},
        ErrorCase{"ShiftInFractions", {"--number", "7", "--shift", "0.5,1"}, 2, "целых"},
        ErrorCase{"ExtraWord", {"--number", "7", "лишнее"}, 2, "Лишние параметры"},
        ErrorCase{"FromWithoutTo", {"--from", "3"}, 2, "--from и --to указывают вместе"},
        ErrorCase{"FromAfterTo", {"--from", "9", "--to", "3"}, 2, "больше, чем --to"},
        ErrorCase{"ToNotANumber", {"--from", "1", "--to", "x"}, 2, "Номер в --to «x»"},
        ErrorCase{"NumberAndFilter",
                  {"--number", "7", "--filter", "FR3:Nform = 7"},
                  2,
                  "Укажите, что печатать"},
        ErrorCase{"WrongFilter", {"--filter", "FR3:Nform = = 7"}, 2, "Ошибка в выражении"},
        ErrorCase{"NothingInTheRange", {"--from", "100", "--to", "200"}, 3, "от 100 до 200 нет"},
        ErrorCase{"NothingTheFilterTakes",
                  {"--filter", "FR3:Nform > 7"},
                  3,
                  "не подходит под фильтр «FR3:Nform > 7»"},
        ErrorCase{"TwoOutputs", {"--number", "7", "--default-printer"}, 2, "куда печатать"}));

// A page for each certificate, in number order, whoever was stored first.
TEST_F(PrintCommand, ARangeOrAFilterPrintsAPageForEachInNumberOrder) {
    for (const int n : {12, 3, 7, 5})
        addCertificate(n, {}, QStringLiteral("N%1").arg(n));
    const struct {
        QStringList which;
        QStringList pages;  // the Z1 of each page
    } cases[] = {
        {{QStringLiteral("--from"), QStringLiteral("4"), QStringLiteral("--to"),
          QStringLiteral("12")},
         {QStringLiteral("N5"), QStringLiteral("N7"), QStringLiteral("N12")}},
        {{QStringLiteral("--filter"), QStringLiteral("FR3:Nform <> 7")},
         {QStringLiteral("N3"), QStringLiteral("N5"), QStringLiteral("N12")}},
        {{QStringLiteral("--number"), QStringLiteral("7")}, {QStringLiteral("N7")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which.join(u' ').toStdString());
        const CommandResult r = run(c.which + QStringList{QStringLiteral("--pdf"), pdf()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QStringList pages;
        for (const auto& words : wordsByPage(pdf()))
            for (const Word& w : words)
                if (w.text.startsWith(u'N')) pages << w.text;
        EXPECT_EQ(pages, c.pages);
    }
}

TEST_F(PrintCommand, AnUnknownPrinterIsNamedAndNothingPrinted) {
    addCertificate(7);
    const CommandResult r = run({QStringLiteral("--number"), QStringLiteral("7"),
                                 QStringLiteral("--printer"), QStringLiteral("нет-такого")});
    // An unknown printer exits with 1 and names the printer.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Принтера «нет-такого» нет в системе")))
        << r.err.toStdString();
}

// Printing through a real queue of the system's printing service onto a
// printer that leaves 4.2 mm at every edge unprinted, as lasers do.
class PrintQueue : public PrintCommand {
protected:
    void SetUp() override {
        PrintCommand::SetUp();
        ASSERT_TRUE(queue.error().isEmpty()) << queue.error().toStdString();
    }

    // Prints and waits for the queue's PDF.
    QString printThrough(const QStringList& args, CommandResult* result = nullptr) {
        // Outputs are counted first so waitForOutput waits for a new PDF, not an earlier one.
        const int before = int(queue.outputs().size());
        const CommandResult r = run(args);
        if (result) *result = r;
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const QString printed = queue.waitForOutput(before);
        EXPECT_FALSE(printed.isEmpty()) << "the queue wrote no PDF within a minute";
        return printed;
    }

    // The queue's printer leaves 4.2 mm unprinted at each edge.
    CupsQueue queue{QMarginsF(4.2, 4.2, 4.2, 4.2)};
};

// The printer's margins move nothing: values stand at the profile's place
// plus the shift, measured from the paper's edge, on every page of the job.
TEST_F(PrintQueue, TenCertificatesAsOneJobWithEveryValueAtItsPlace) {
    for (int n = 1; n <= 10; ++n)
        addCertificate(n);
    const QString printed =
        printThrough({QStringLiteral("--from=1"), QStringLiteral("--to=10"),
                      QStringLiteral("--shift=5,-3"), QStringLiteral("--printer"), queue.name()});
    ASSERT_FALSE(printed.isEmpty());
    // A single output means all ten pages went as one job.
    ASSERT_EQ(queue.outputs().size(), 1) << "one job";
    const auto printedPages = wordsByPage(printed);
    ASSERT_EQ(printedPages.size(), 10u);
    // The same pages written straight to PDF tell where each word's line is.
    ASSERT_EQ(run({QStringLiteral("--number=1"), QStringLiteral("--shift=5,-3"),
                   QStringLiteral("--pdf"), pdf()})
                  .code,
              0);
    const auto written = wordsOf(pdf());
    for (size_t page = 0; page < printedPages.size(); ++page) {
        const auto& words = printedPages[page];
        // Every printed page must carry as many words as the reference page.
        EXPECT_EQ(words.size(), written.size()) << "page " << page + 1;
        for (const PdfCase& c : kPlaces) {
            if (qstrcmp(c.side, "certificate") != 0) continue;
            SCOPED_TRACE(QStringLiteral("page %1 %2").arg(page + 1).arg(c.word).toStdString());
            const QRectF box = boxOf(words, QString::fromLatin1(c.word));
            EXPECT_NEAR(c.centred ? box.center().x() : box.left(), c.x, 0.1);
            EXPECT_NEAR(box.center().y(), boxOf(written, QString::fromLatin1(c.word)).center().y(),
                        0.1);
        }
    }
}

// Moved 20 mm left, the heading lines start 4 mm from the edge, in the
// margin: they are named before printing and printed where they belong.
TEST_F(PrintQueue, AValueInTheUnprintableMarginIsNamedAndNotMoved) {
    addCertificate(7);
    CommandResult r;
    const QString printed =
        printThrough({QStringLiteral("--number=7"), QStringLiteral("--shift=-20,0"),
                      QStringLiteral("--printer"), queue.name()},
                     &r);
    // A shift of -20 puts Z1 at 24 - 20 = 4 mm, inside the 4.2 mm margin. The warning names the
    // sheet and each such value, while S3 at 42 - 20 = 22 mm is not named.
    EXPECT_TRUE(r.err.contains(QStringLiteral("не печатает у краёв листа (слева 4,2 мм")))
        << r.err.toStdString();
    for (const char* value : {"Z1", "Z2", "Z3", "Z4", "S31", "S4"})
        EXPECT_TRUE(r.err.contains(QStringLiteral("лист 1: «%1»").arg(QLatin1String(value))))
            << value << ": " << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("«S3»"))) << "22 mm from the edge";
    ASSERT_FALSE(printed.isEmpty());
    // The warned value is still printed at 4 mm and not pushed inward.
    EXPECT_NEAR(boxOf(wordsOf(printed), QStringLiteral("Z1")).left(), 4, 0.1);
}

// Without a name the station's printer is used: the one chosen in the
// printer setup and kept in its settings file.
TEST_F(PrintQueue, TheStationsPrinterIsTheOneChosenInTheSetup) {
    addCertificate(7);
    // The printer is named under Printer/Name in vetdocs.INI in the work folder. The command's
    // output must name the queue it used.
    QSettings settings(work.file(QStringLiteral("vetdocs.INI")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Printer/Name"), queue.name());
    settings.sync();
    CommandResult r;
    printThrough({QStringLiteral("--number=7"), QStringLiteral("--default-printer")}, &r);
    EXPECT_TRUE(r.out.contains(queue.name())) << r.out.toStdString();
}

TEST_F(PrintCommand, NeedsAFileToWriteAndAFolderWithCertificates) {
    addCertificate(7);
    // Without an output option the command exits with 2 and names --pdf.
    CommandResult r = run({QStringLiteral("--number"), QStringLiteral("7")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--pdf"))) << r.err.toStdString();

    // A PDF path in a folder that does not exist fails the write with code 1.
    const QString nowhere = work.file(QStringLiteral("missing/out.pdf"));
    r = run({QStringLiteral("--number"), QStringLiteral("7"), QStringLiteral("--pdf"), nowhere});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Не удалось записать файл"))) << r.err.toStdString();

    // The work folder holds no forma3.dat, so the command exits with 1, names that file and writes
    // no PDF.
    r = runCommand(work.path(), {QStringLiteral("print"), QStringLiteral("--data"), work.path(),
                                 QStringLiteral("--number"), QStringLiteral("7"),
                                 QStringLiteral("--pdf"), pdf()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("forma3.dat"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

}  // namespace
