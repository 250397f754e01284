/*
 * Checks which text items a printer's margins would clip and how the warning notice about them
 * reads. The first test builds a two-page document, asks PrintableArea::outside for the texts
 * whose glyphs cross a margin, and compares the page numbers and texts it returns. The second test
 * feeds a ready list of twelve entries to PrintableArea::notice and checks the header with the
 * margins, the first ten entries and the count of the rest.
 */
#include <gtest/gtest.h>

#include "runtime/report/printable_area.h"

namespace {

// Every text gets the same 10-point font, so the cases differ only in their box and alignment.
TextItem text(const char* content, QRectF box, Qt::Alignment align = Qt::AlignLeft) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    return TextItem{.rect = box, .text = QString::fromUtf8(content), .font = font, .align = align};
}

// What counts is where the glyphs stand, not the box they are aligned in.
TEST(PrintableArea, NamesTheTextsWhoseGlyphsReachIntoTheMargins) {
    // Units are millimetres on a 210 by 297 sheet, so the printable area runs from 4.2 to 205.8
    // across and from 4.2 to 292.8 down.
    const QMarginsF margins(4.2, 4.2, 4.2, 4.2);
    ReportDocument document;
    // The text at x 4 starts 0.2 inside the left margin and is named, while the one at 4.3 is not.
    // The centred text's box spans the whole width but its glyphs sit mid-sheet. The right-aligned
    // box ends at 207, past 205.8. The text at y 3 is above 4.2. The blank text and the full-sheet
    // box are expected to be left out.
    document.addPage(
        Page{{text("слева", {4, 50, 40, 4}), text("в поле", {4.3, 50, 40, 4}),
              text("по центру", {0, 60, 210, 4}, Qt::AlignHCenter),
              text("справа", {150, 70, 57, 4}, Qt::AlignRight), text("сверху", {20, 3, 40, 4}),
              text("   ", {0, 0, 10, 4}), BoxItem{QRectF(0, 0, 210, 297)}},
             {}});
    // This box ends at 290 + 4 = 294, below 292.8, and it is reported as page 2, so pages are
    // numbered from 1.
    document.addPage(Page{{text("снизу", {20, 290, 40, 4})}, {}});
    std::vector<std::pair<int, QString>> found;
    for (const PrintableArea::Outside& o : PrintableArea::outside(document, margins))
        found.emplace_back(o.page, o.text);
    const std::vector<std::pair<int, QString>> expected = {{1, QStringLiteral("слева")},
                                                           {1, QStringLiteral("справа")},
                                                           {1, QStringLiteral("сверху")},
                                                           {2, QStringLiteral("снизу")}};
    EXPECT_EQ(found, expected);
    // With zero margins the printable area is the whole sheet, so not even the texts above are
    // named.
    EXPECT_TRUE(PrintableArea::outside(document, QMarginsF()).empty())
        << "a printer without margins";
}

TEST(PrintableArea, TheNoticeNamesThePrinterItsMarginsAndTenValues) {
    std::vector<PrintableArea::Outside> outside;
    for (int i = 1; i <= 12; ++i)
        outside.push_back({i, QStringLiteral("значение %1").arg(i)});
    const QString notice =
        PrintableArea::notice(outside, QStringLiteral("Лазерный"), QMarginsF(4.2, 5, 4.2, 6.35));
    // Each margin is printed with one decimal and a decimal comma, and the bottom margin of 6.35
    // is expected as "6,3 мм".
    EXPECT_TRUE(notice.contains(QStringLiteral(
        "Принтер «Лазерный» не печатает у краёв листа (слева 4,2 мм, сверху 5,0 мм, справа 4,2 "
        "мм, снизу 6,3 мм)")))
        << notice.toStdString();
    // Only the first ten entries are listed; entries 11 and 12 are only counted, 12 - 10 = 2, in
    // the "и ещё 2" tail.
    EXPECT_TRUE(notice.contains(QStringLiteral("лист 10: «значение 10»")));
    EXPECT_FALSE(notice.contains(QStringLiteral("«значение 11»")));
    EXPECT_TRUE(notice.contains(QStringLiteral("и ещё 2")));
    // With nothing outside, the notice is empty whatever the printer's name.
    EXPECT_TRUE(PrintableArea::notice({}, QStringLiteral("Лазерный"), {}).isEmpty());
}

}  // namespace
