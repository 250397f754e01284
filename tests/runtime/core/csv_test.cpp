/*
 * Tests the CSV helpers. One writes a row, quoting only where needed. A parser is fed text in
 * pieces and hands each row, with the line it starts on, to a sink. Other helpers mark
 * formula-like texts and take the marks off. The helper below feeds text in chunks of a chosen
 * size and collects the rows, so tests can check that chunk boundaries change nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/core/csv.h"

namespace {

// The rows of a text fed in pieces of the given length (0: whole).
std::optional<std::vector<Csv::Row>> rowsOf(QStringView text, qsizetype piece = 0,
                                            Csv::ParseError* error = nullptr) {
    std::vector<Csv::Row> rows;
    Csv::Parser parser([&rows](const Csv::Row& row) {
        rows.push_back(row);
        return true;
    });
    // 0 becomes the whole length, and at least 1, so the loop always advances.
    if (piece == 0) piece = std::max<qsizetype>(text.size(), 1);
    for (qsizetype at = 0; at < text.size(); at += piece)
        parser.feed(text.mid(at, piece));
    // On a parse error finish returns false and fills error when one is given, and the helper then
    // returns no rows.
    if (!parser.finish(error)) return std::nullopt;
    return rows;
}

}  // namespace

TEST(Csv, FormatQuotesOnlyWhatNeedsIt) {
    // Only fields with a comma, a quote or a line break are quoted, inner quotes are doubled, the
    // empty field is written as nothing, and the row ends with a line break.
    EXPECT_EQ(
        Csv::formatRow({QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("say \"hi\""),
                        QStringLiteral("two\nlines"), QString()}),
        QStringLiteral("a,\"b,c\",\"say \"\"hi\"\"\",\"two\nlines\",\n"));
}

// Pieces may end anywhere, inside a doubled quote or a line break included.
TEST(Csv, ParseGivesBackWhatFormatWroteInPiecesOfAnyLength) {
    const QStringList fields = {QStringLiteral("ООО «Ромашка», г. Тула"), QStringLiteral("\"x\""),
                                QString(), QStringLiteral("line1\nline2"), QStringLiteral(" pad ")};
    const QString text =
        Csv::formatRow({QStringLiteral("h1"), QStringLiteral("h2")}) + Csv::formatRow(fields);
    for (const qsizetype piece : {0, 1, 2, 3, 7}) {
        const auto rows = rowsOf(text, piece);
        ASSERT_TRUE(rows) << piece;
        ASSERT_EQ(rows->size(), 2u) << piece;
        EXPECT_EQ((*rows)[1].fields, fields) << piece;
        EXPECT_EQ((*rows)[1].line, 2) << piece;
    }
}

TEST(Csv, LineNumbersCountLineBreaksInsideQuotesAndSkipEmptyLines) {
    const auto rows = rowsOf(u"a,b\r\n\"1\n2\",x\n\nlast,row\n");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[2].line, 5);
    EXPECT_EQ((*rows)[2].fields, (QStringList{QStringLiteral("last"), QStringLiteral("row")}));
}

TEST(Csv, OpenQuoteIsAnErrorWithItsLine) {
    Csv::ParseError error;
    EXPECT_FALSE(rowsOf(u"a,b\n1,\"unclosed\n", 0, &error));
    EXPECT_EQ(error.line, 2);
}

// What a spreadsheet would take for a formula opens as text, and reading
// gives every text back as it was, apostrophes of its own included.
TEST(Csv, FormulaLikeTextsAreProtectedAndComeBack) {
    const struct {
        const char16_t* text;
        const char16_t* written;
    } cases[] = {
        {u"=HYPERLINK(\"http://x\")", u"'=HYPERLINK(\"http://x\")"},
        {u"+7 900 000-00-00", u"'+7 900 000-00-00"},
        {u"-5", u"'-5"},
        {u"@SUM(A1)", u"'@SUM(A1)"},
        {u"\tcmd", u"'\tcmd"},
        {u"\rcmd", u"'\rcmd"},
        {u"'=1", u"''=1"},
        {u"'Ромашка'", u"'Ромашка'"},
        {u"ООО «Ромашка» = 5", u"ООО «Ромашка» = 5"},
        {u"'", u"'"},
        {u"", u""},
    };
    // An apostrophe is added only when the text starts with =, +, -, @, a tab or a carriage
    // return, or with an apostrophe followed by one of them; any other apostrophe is left alone.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Csv::protectText(text), QString::fromUtf16(c.written));
        EXPECT_EQ(Csv::unprotectText(Csv::protectText(text)), text);
    }
}

TEST(Csv, ASinkThatStopsEndsTheParse) {
    int seen = 0;
    Csv::Parser parser([&seen](const Csv::Row&) { return ++seen < 2; });
    // The sink refuses the second row, so feed fails and c and d never reach it; finish reports
    // the failure too.
    EXPECT_FALSE(parser.feed(u"a\nb\nc\nd\n"));
    EXPECT_FALSE(parser.finish());
    EXPECT_EQ(seen, 2);
}
