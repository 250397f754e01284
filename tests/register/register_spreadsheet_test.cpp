/*
 * Checks the register's export command end to end through the command-line fixture. Each test
 * imports four certificates from a CSV text, then runs "export" on that data folder with order,
 * filter and output options. The xlsx test reads the written workbook back as JSON through
 * readWorkbook and workbookColumn, then checks the frozen header, the autofilter, the cell types,
 * the date format and a column width. The CSV test checks that formula-like texts get a leading
 * apostrophe and come back unchanged when the file is imported into a second folder. The last test
 * checks that failing exports leave a file that was already there as it was.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/command_folder.h"
#include "support/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace {

// The register's certificates, some of whose texts look like formulas.
class SpreadsheetExport : public CommandFolderTest {
protected:
    // Runs before every test and stops it if the import fails. The rows arrive out of order (3, 1,
    // 5, 2), so the --order option has something to sort. Certificate 2 has no date and
    // certificate 5 is the one the later filter drops. The texts start with =, +, -, @ and an
    // apostrophe so that each formula guard of the export is reached. Quotes inside a quoted CSV
    // field are doubled.
    void SetUp() override {
        ASSERT_EQ(
            import(
                u"NFORM,DATAV,S2,S14,S201,P4\n"
                "3,15.07.2024,\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",г. Тула,-5,Иванов И.И.\n"
                "1,01.02.2023,ИП Ёлкин,+7 900,@SUM(A1),''=1\n"
                "5,16.07.2024,АО «Рассвет»,г. Краснодар,,\n"
                "2,,ООО «Ромашка» без даты,г. Сочи,,\n"_s)
                .code,
            0);
    }
    // Prefixes the fixture's data folder to the given options and returns the command's exit code
    // and its captured output and error text.
    CommandResult exportWith(const QStringList& options) {
        return run(QStringList{u"export"_s, u"--data"_s, data.path()} + options);
    }
};

TEST_F(SpreadsheetExport, AFilteredRegisterOpensWithTypedCellsAndNoFormula) {
    const QString file = work.file(u"реестр.xlsx"_s);
    // The filter keeps every certificate but number 5, and --order number sorts the three that are
    // left by their number.
    const CommandResult r = exportWith(
        {u"--order"_s, u"number"_s, u"--filter"_s, u"FR3:Nform <> 5"_s, u"--xlsx"_s, file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject book = readWorkbook(file);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["freeze"].toString(), u"A2"_s) << "the header stays in view";
    EXPECT_TRUE(book["filter"].toString().startsWith(u"A1:"_s)) << "the header has filters";
    const QJsonArray rows = book["cells"].toArray();
    // One header row plus certificates 1, 2 and 3.
    ASSERT_EQ(rows.size(), 4) << "the header and the three certificates the filter keeps";

    // Columns are looked up by their header title. Each number must be a numeric cell ("n"), and
    // the values must be in ascending number order, not in import order.
    const QJsonArray numbers = workbookColumn(book, u"№ свидетельства"_s);
    QStringList order;
    for (const QJsonValue cell : numbers) {
        EXPECT_EQ(cell["type"].toString(), u"n"_s);
        order << cell["value"].toString();
    }
    EXPECT_EQ(order, (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "in the order asked for";

    // Index 0 is certificate 1, which has a date, so it is a typed date cell with a day.month.year
    // display format. Index 1 is certificate 2, whose date was left empty, so no cell is written
    // for it.
    const QJsonArray dates = workbookColumn(book, u"Дата выдачи"_s);
    EXPECT_EQ(dates[0]["type"].toString(), u"d"_s);
    EXPECT_EQ(dates[0]["format"].toString(), u"dd.mm.yyyy"_s);
    EXPECT_EQ(dates[0]["value"].toString(), u"2023-02-01 00:00:00"_s);
    EXPECT_EQ(dates[1]["value"].toString(), QString()) << "no date, no cell";

    // Texts as they were typed, text cells all.
    const struct {
        const char16_t* title;
        int row;
        const char16_t* text;
    } texts[] = {
        {u"Кому выдано", 2, u"=HYPERLINK(\"http://x\",\"y\")"},
        {u"Кому выдано", 0, u"ИП Ёлкин"},
        {u"Куда (получатель)", 0, u"+7 900"},
        {u"Осмотр 1: осмотрено, мест", 2, u"-5"},
        {u"Осмотр 1: осмотрено, мест", 0, u"@SUM(A1)"},
        {u"Выдал: фамилия, инициалы", 0, u"'=1"},
    };
    // Each text must come out exactly as it was stored and must be a string cell ("s"), so a
    // spreadsheet program does not evaluate it.
    for (const auto& t : texts) {
        const QJsonValue cell = workbookColumn(book, QString::fromUtf16(t.title))[t.row];
        EXPECT_EQ(cell["value"].toString(), QString::fromUtf16(t.text));
        EXPECT_EQ(cell["type"].toString(), u"s"_s) << QString::fromUtf16(t.text).toStdString();
    }
    // Scans every cell of every row, header included, for the formula type "f".
    for (const QJsonValue row : rows)
        for (const QJsonValue cell : row.toArray())
            EXPECT_NE(cell["type"].toString(), u"f"_s) << cell["value"].toString().toStdString();

    // The recipient's column is wide enough for the longest recipient.
    const QJsonObject widths = book["widths"].toObject();
    EXPECT_GT(widths["K"].toDouble(), 25) << "Кому выдано";
}

// Given only a file path and no --xlsx, the export writes CSV.
TEST_F(SpreadsheetExport, CsvOpensFormulaLikeTextsAsTextAndImportsThemBackUnchanged) {
    const QString file = work.file(u"out.csv"_s);
    ASSERT_EQ(exportWith({u"--order"_s, u"number"_s, file}).code, 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The hyperlink text stays in one quoted field with its inner quotes doubled, and the guarding
    // apostrophe sits inside the quotes.
    EXPECT_TRUE(text.contains(u"\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u",'@SUM(A1),"_s));
    // The stored text "'=1" already begins with an apostrophe, and it gets one more on export.
    // Import removes that one again, which the round trip below depends on.
    EXPECT_TRUE(text.contains(u",''=1"_s));

    // A second, empty data folder. The CSV is imported there, and then both folders are exported
    // to standard output in the same order. Equal outputs show that the guarding apostrophes were
    // removed again on import.
    TempFolder again;
    ASSERT_EQ(run({u"import"_s, u"--data"_s, again.path(), file}).code, 0);
    const CommandResult first = exportWith({u"--order"_s, u"number"_s});
    const CommandResult second =
        run({u"export"_s, u"--data"_s, again.path(), u"--order"_s, u"number"_s});
    EXPECT_EQ(second.out, first.out);
}

// The file is created with the bytes "old" before any export runs.
TEST_F(SpreadsheetExport, AWorkbookThatCannotBeWrittenLeavesTheOldFile) {
    const QString file = work.file(u"old.xlsx"_s);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The filter expression cannot be parsed, so the export has to fail before it touches the
    // existing file.
    const CommandResult wrong =
        exportWith({u"--filter"_s, u"FR3:Nform = = 1"_s, u"--xlsx"_s, file});
    EXPECT_NE(wrong.code, 0);
    // A target inside a folder that does not exist must fail with exit code 1, and the error text
    // must name the path.
    const CommandResult nowhere =
        exportWith({u"--xlsx"_s, work.file(u"no/such/folder/book.xlsx"_s)});
    EXPECT_EQ(nowhere.code, 1);
    EXPECT_TRUE(nowhere.err.contains(u"no/such/folder/book.xlsx"_s)) << nowhere.err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

}  // namespace
