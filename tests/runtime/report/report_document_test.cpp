/*
 * Checks that a ReportDocument returns its pages item for item as they were added, and that it
 * fills in page numbering when a page is read back. Pages go in through addPage and come out
 * through page(i). expectSame compares each variant alternative of PageItem field by field. The
 * document also keeps a set of the fonts used and a flag for whether any page has an underlay
 * image, and both are checked after two pages that share items.
 */
#include <gtest/gtest.h>

#include "runtime/report/page.h"

namespace {

// The size is given in whole points but set through setPointSizeF, and bold is optional, so fonts
// differ by family, size and weight.
QFont font(const char* family, int points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void expectSame(const PageItem& expected, const PageItem& actual) {
    // The alternative is checked first. ASSERT returns from this helper on a mismatch, so the
    // std::get calls below never meet the wrong alternative and throw bad_variant_access.
    ASSERT_EQ(expected.index(), actual.index());
    if (const auto* text = std::get_if<TextItem>(&expected)) {
        const auto& back = std::get<TextItem>(actual);
        EXPECT_EQ(back.rect, text->rect);
        EXPECT_EQ(back.text, text->text);
        EXPECT_EQ(back.font, text->font);
        EXPECT_EQ(back.align, text->align);
        EXPECT_EQ(back.color, text->color);
        EXPECT_EQ(back.opaque, text->opaque);
    } else if (const auto* box = std::get_if<BoxItem>(&expected)) {
        const auto& back = std::get<BoxItem>(actual);
        EXPECT_EQ(back.rect, box->rect);
        EXPECT_EQ(back.rounded, box->rounded);
        EXPECT_EQ(back.color, box->color);
    } else {
        // This branch relies on the index check above: anything that is neither a text nor a box
        // must be a line in both items.
        const auto& line = std::get<LineItem>(expected);
        const auto& back = std::get<LineItem>(actual);
        EXPECT_EQ(back.line, line.line);
        EXPECT_EQ(back.color, line.color);
    }
}

TEST(ReportDocument, PagesComeBackAsTheyWerePacked) {
    QImage blank(20, 30, QImage::Format_RGB32);
    blank.fill(Qt::yellow);
    // The texts cover Cyrillic with typographic quotes, characters outside one code page, a width
    // of 1e-3, and an empty text with only a font and alignment set.
    const std::vector<PageItem> items = {
        TextItem{.rect = QRectF(24.1, 29.3, 89, 4),
                 .text = QStringLiteral("ООО «Ромашка», ул. Ёлочная, № 5"),
                 .font = font("Arial", 10)},
        // Beyond the code page, and empty.
        TextItem{.rect = QRectF(0.05, 0.15, 1e-3, 297),
                 .text = QStringLiteral("€ ✓ 中 \U0001F600"),
                 .font = font("Arial", 7, true),
                 .align = Qt::AlignRight,
                 .color = QColor(128, 128, 128),
                 .opaque = true},
        TextItem{.rect = QRectF(1, 2, 3, 4),
                 .font = font("Times New Roman", 12),
                 .align = Qt::AlignHCenter},
        BoxItem{QRectF(12, 19, 182, 10), true, QColor(10, 20, 30)},
        LineItem{QLineF(12, 49, 194, 49.5), Qt::red},
    };
    ReportDocument document;
    document.addPage(Page{items, blank});
    // The second page reuses items 4 and 0 in reverse order and has a null underlay image, so
    // order and a missing underlay are both checked.
    document.addPage(Page{{items[4], items[0]}, {}});
    ASSERT_EQ(document.pageCount(), 2);
    // The fonts are Arial 10, Arial 7 bold and Times New Roman 12. Item 0 is on both pages but
    // counted once, and the box and the line add no font.
    EXPECT_EQ(document.fonts().size(), 3u) << "each font once";
    const Page first = document.page(0);
    ASSERT_EQ(first.items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        expectSame(items[i], first.items[i]);
    }
    EXPECT_EQ(first.underlay, blank);
    const Page second = document.page(1);
    ASSERT_EQ(second.items.size(), 2u);
    expectSame(items[4], second.items[0]);
    expectSame(items[0], second.items[1]);
    EXPECT_TRUE(second.underlay.isNull());
    // One page with an underlay is enough for the document to report one.
    EXPECT_TRUE(document.hasUnderlay());
}

TEST(ReportDocument, NumberingIsFilledInWithTheSheetAndTheCount) {
    ReportDocument document;
    // All three pages are added before any is read back.
    for (int i = 0; i < 3; ++i)
        document.addPage(Page{{TextItem{.text = QStringLiteral("Лист %1 из %2"), .numbering = true},
                               TextItem{.text = QStringLiteral("Скидка %1")}},
                              {}});
    for (int i = 0; i < 3; ++i) {
        const Page page = document.page(i);
        // %2 is 3 even on the page added while the document held one page, so the total is filled
        // in at read time; %1 is the 1-based sheet, i + 1.
        EXPECT_EQ(std::get<TextItem>(page.items[0]).text,
                  QStringLiteral("Лист %1 из 3").arg(i + 1));
        EXPECT_EQ(std::get<TextItem>(page.items[1]).text, QStringLiteral("Скидка %1"))
            << "only the numbering is a pattern";
    }
}

}  // namespace
