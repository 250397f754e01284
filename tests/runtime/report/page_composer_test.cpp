/*
 * Tests PageComposer, which takes a ReportLayout whose controls read their values through
 * callbacks. It is fed one addDetail() per record and returns a ReportDocument from finish(), made
 * of pages of text, box and line items in millimetres. The list tests check how details flow under
 * a repeated header, when pages break and where the footer lands. The full-page tests check that
 * each detail becomes its own page, shifted by the layout's origin. The width tests check how a
 * text control's box is sized from its text, its picture or an explicit size.
 */
#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "runtime/report/page_composer.h"

namespace {

// Tolerance, one hundredth of a millimetre, for positions computed from font metrics.
constexpr double kMm = 0.01;
// Liberation Mono advances every character 0.6 em; at 10 pt that is
// 6 pt = 2.1167 mm. Liberation Sans digits advance 0.556 em.
constexpr double kMonoCharMm = 0.6 * 10 * 25.4 / 72;
// Worked: 0.556 × 10 pt × 25.4 / 72 ≈ 1.961 mm per digit, the width the nine-digit picture test
// measures against.
constexpr double kSansDigitMm = 0.556 * 10 * 25.4 / 72;

// The width tests measure against kMonoCharMm, so they hold only when this family resolves to a
// face with that fixed advance.
FontSpec mono() {
    FontSpec font;
    font.family = QStringLiteral("Courier New");
    return font;
}

// Composes a list report with one detail per record.
class ListReport : public ::testing::Test {
protected:
    // current_ is set before each addDetail because the detail's field reads it through the
    // pointer given to listLayout, so each detail captures the record text of that moment.
    ReportDocument compose(int details) {
        PageComposer composer(layout_);
        for (int i = 1; i <= details; ++i) {
            current_ = QStringLiteral("Запись %1").arg(i);
            composer.addDetail();
        }
        return composer.finish();
    }

    QString current_;
    // Built from the address of current_, so the layout's field reads whatever compose last wrote
    // there.
    ReportLayout layout_ = listLayout(&current_);
};

// Three details fit on one page, with the frame box as the page's second item. Details start at 30
// mm and step 20 mm. The right-aligned count in the footer sits 2 mm below the last detail: 30 + 3
// × 20 + 2 = 92 mm.
TEST_F(ListReport, DetailsFlowDownTheDetailAreaUnderTheHeader) {
    const ReportDocument document = compose(3);
    ASSERT_EQ(document.pageCount(), 1);
    const Page page = document.page(0);
    const TextItem* title = findText(page, QStringLiteral("Отчёт"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->rect.left(), 73, kMm);
    EXPECT_NEAR(title->rect.top(), 11, kMm);
    const auto& frame = std::get<BoxItem>(page.items[1]);
    EXPECT_EQ(frame.rect, QRectF(12, 19, 182, 10));
    for (int i = 1; i <= 3; ++i) {
        const TextItem* value = findText(page, QStringLiteral("Запись %1").arg(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_NEAR(value->rect.left(), 14, kMm);
        EXPECT_NEAR(value->rect.top(), 30 + 20 * (i - 1), kMm);
    }
    const TextItem* count = findText(page, QStringLiteral("3"));
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->rect.top(), 30 + 3 * 20 + 2, kMm);
    EXPECT_EQ(count->align, Qt::AlignRight);
}

// Worked: 13 details fill page one, the last at 30 + 12 × 20 = 270 mm, and the 14th opens page two
// at 30 mm. 27 details split 13 + 13 + 1, so the footer count appears only on page three, at 30 +
// 20 + 2 = 52 mm.
TEST_F(ListReport, FullPageBreaksRepeatHeaderAndPrintFooterOnce) {
    // 260 mm hold 13 details of 20 mm.
    const ReportDocument document = compose(27);
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.details, 27);
    const std::vector<Page> pages = pagesOf(document);
    for (const Page& page : pages) {
        EXPECT_NE(findText(page, QStringLiteral("Отчёт")), nullptr);
        EXPECT_EQ(std::get<BoxItem>(page.items[1]).rect.top(), 19);
    }
    const TextItem* first = findText(pages[1], QStringLiteral("Запись 14"));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->rect.top(), 30, kMm);
    const TextItem* last13 = findText(pages[0], QStringLiteral("Запись 13"));
    ASSERT_NE(last13, nullptr);
    EXPECT_NEAR(last13->rect.top(), 270, kMm);
    EXPECT_EQ(findText(pages[0], QStringLiteral("27")), nullptr);
    EXPECT_EQ(findText(pages[1], QStringLiteral("27")), nullptr);
    const TextItem* count = findText(pages[2], QStringLiteral("27"));
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->rect.top(), 30 + 20 + 2, kMm);
}

// Thirteen details leave no room for the footer on page one. It opens a second page that repeats
// the header, and the count stands at the first detail position plus 2 mm, 32 mm.
TEST_F(ListReport, FooterThatNoLongerFitsOpensAPageWithTheHeader) {
    const ReportDocument document = compose(13);
    ASSERT_EQ(document.pageCount(), 2);
    const Page last = document.page(1);
    EXPECT_NE(findText(last, QStringLiteral("Отчёт")), nullptr);
    const TextItem* count = findText(last, QStringLiteral("13"));
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->rect.top(), 32, kMm);
}

// The sheet number stands where the layout puts it, on every sheet, and
// every other item stays where it was without it.
TEST_F(ListReport, EverySheetCarriesItsNumberAndTheCountAndNothingMoves) {
    // The same 27 details are composed first without and then with a numbering label. The total
    // reads 3 on every sheet, the first included. With the numbering items filtered out, every
    // other text keeps its text and rectangle.
    const std::vector<Page> without = pagesOf(compose(27));
    layout_.numbering =
        TextControl::label(QStringLiteral("?PAGE"), {145, 5}, QStringLiteral("Лист %1 из %2"))
            .withSize(50, 4)
            .aligned(TextAlign::Right);
    const std::vector<Page> with = pagesOf(compose(27));
    ASSERT_EQ(with.size(), 3u);
    for (size_t p = 0; p < with.size(); ++p) {
        SCOPED_TRACE(p);
        const TextItem* number = findText(with[p], QStringLiteral("Лист %1 из 3").arg(p + 1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->rect, QRectF(145, 5, 50, 4));
        EXPECT_EQ(number->align, Qt::AlignRight);
        std::vector<TextItem> others;
        for (const TextItem& text : textsOf(with[p]))
            if (!text.numbering) others.push_back(text);
        const std::vector<TextItem> before = textsOf(without[p]);
        ASSERT_EQ(others.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(others[i].text, before[i].text);
            EXPECT_EQ(others[i].rect, before[i].rect);
        }
    }
}

// No details gives no pages at all, so neither header nor footer is printed.
TEST_F(ListReport, NoDetailsNoPagesNoFooter) {
    const ReportDocument document = compose(0);
    EXPECT_TRUE(document.pageCount() == 0);
    EXPECT_EQ(document.details, 0);
}

// The count texts are picked out by their left edge at 190 mm and must read 1 then 2, in detail
// order.
TEST_F(ListReport, CountInADetailRunsWithTheDetails) {
    layout_.detail.add(TextControl::count(QStringLiteral("?N"), {180, 0}, QString()));
    const ReportDocument document = compose(2);
    QStringList running;
    for (const TextItem& text : textsOf(document.page(0))) {
        if (text.rect.left() == 190) running << text.text;
    }
    EXPECT_EQ(running, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_NE(findText(document.page(0), QStringLiteral("2")), nullptr);
}

// In a full-page layout every detail is a page and every position is shifted by the origin.
// Worked: the field at (24, 29) moves by (5, −3) to (29, 26), and the 50 mm line from (10, 100)
// becomes (15, 97)–(65, 97). The third page holds only the third detail's text.
TEST(FullPageReport, EachDetailIsAPageShiftedByTheOrigin) {
    QString current;
    ReportLayout layout = ReportLayout::fullPage(QStringLiteral("forma3 Report"));
    layout.detail.add(
        TextControl::field(QStringLiteral("?FR3:Z1"), {24, 29}, QStringLiteral("s48"), [&current] {
            return current;
        }).withSize(89, 4));
    layout.detail.add(LineControl::horizontal(QStringLiteral("?L"), {10, 100}, 50));
    layout.origin = QPointF(5, -3);
    PageComposer composer(layout);
    for (const char* value : {"первый", "второй", "третий"}) {
        current = QString::fromUtf8(value);
        composer.addDetail();
    }
    const ReportDocument document = composer.finish();
    EXPECT_EQ(document.title, QStringLiteral("forma3 Report"));
    ASSERT_EQ(document.pageCount(), 3);
    const auto texts = textsOf(document.page(2));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("третий"));
    EXPECT_EQ(texts[0].rect, QRectF(29, 26, 89, 4));
    EXPECT_EQ(std::get<LineItem>(document.page(2).items[1]).line, QLineF(15, 97, 65, 97));
}

// The layout is read again at each addDetail. Moving the control, enlarging its font and shifting
// the origin after the first detail change only page two, where (40, 50) plus the origin (1, 2)
// gives (41, 52). Page one keeps 10 pt.
TEST(FullPageReport, ChangesBetweenDetailsReachOnlyLaterPages) {
    ReportLayout layout = ReportLayout::fullPage(QStringLiteral("r"));
    layout.detail.add(TextControl::label(QStringLiteral("?A"), {24, 29}, QStringLiteral("A")));
    PageComposer composer(layout);
    composer.addDetail();
    TextControl* control = layout.text(QStringLiteral("?A"));
    ASSERT_NE(control, nullptr);
    control->pos = QPointF(40, 50);
    FontSpec big;
    big.pointSize = 12;
    control->font = big;
    layout.origin = QPointF(1, 2);
    composer.addDetail();
    const ReportDocument document = composer.finish();
    const auto before = textsOf(document.page(0));
    const auto after = textsOf(document.page(1));
    EXPECT_EQ(before[0].rect.topLeft(), QPointF(24, 29));
    EXPECT_DOUBLE_EQ(before[0].font.pointSizeF(), 10);
    EXPECT_EQ(after[0].rect.topLeft(), QPointF(41, 52));
    EXPECT_DOUBLE_EQ(after[0].font.pointSizeF(), 12);
}

// The underlay image is carried onto every page the composer makes.
TEST(FullPageReport, UnderlayTravelsWithEveryPage) {
    ReportLayout layout = ReportLayout::fullPage(QStringLiteral("r"));
    layout.underlay = QImage(10, 10, QImage::Format_RGB32);
    PageComposer composer(layout);
    composer.addDetail();
    composer.addDetail();
    const ReportDocument document = composer.finish();
    for (const Page& page : pagesOf(document))
        EXPECT_FALSE(page.underlay.isNull());
}

// One text control in a band, composed once.
TextItem composeOne(const TextControl& control, const FontSpec& reportFont = FontSpec()) {
    // A full-page layout puts the single control alone on page one, and reportFont becomes the
    // font the control is measured with.
    ReportLayout layout = ReportLayout::fullPage(QStringLiteral("r"));
    layout.font = reportFont;
    layout.detail.add(control);
    PageComposer composer(layout);
    composer.addDetail();
    return textsOf(composer.finish().page(0))[0];
}

// A label without a size is exactly as wide as its text: four fixed-width characters make 4 ×
// kMonoCharMm ≈ 8.47 mm.
TEST(TextWidths, LabelIsAsWideAsItsText) {
    const TextItem item = composeOne(
        TextControl::label(QStringLiteral("?L"), {10, 10}, QStringLiteral("ABCD")), mono());
    EXPECT_NEAR(item.rect.width(), 4 * kMonoCharMm, kMm);
}

// With fitValue the width follows the formatted value, not the picture. 05 is two characters wide;
// after the same control switches to n5 with 12345, it is five. The explicit 4 mm height stays.
TEST(TextWidths, FitValueFollowsTheValue) {
    qint64 value = 5;
    auto control = TextControl::field(QStringLiteral("?DAY"), {131, 62}, QStringLiteral("P##P"),
                                      [&value] { return value; })
                       .fitValue()
                       .withHeight(4)
                       .aligned(TextAlign::Decimal);
    const TextItem day = composeOne(control, mono());
    control.picture = QStringLiteral("n5");
    value = 12345;
    const TextItem five = composeOne(control, mono());
    EXPECT_EQ(day.text, QStringLiteral("05"));
    EXPECT_NEAR(day.rect.width(), 2 * kMonoCharMm, kMm);
    EXPECT_NEAR(five.rect.width(), 5 * kMonoCharMm, kMm);
    EXPECT_DOUBLE_EQ(day.rect.height(), 4);
}

TEST(TextWidths, PictureWidthKeepsRightAlignedNumbersInAColumn) {
    qint64 number = 5;
    const auto control =
        TextControl::field(QStringLiteral("?FR3:NFORM"), {4, 0}, QStringLiteral("n_9b"), [&number] {
            return number;
        }).aligned(TextAlign::Right);
    const TextItem small = composeOne(control);
    number = 123456789;
    const TextItem large = composeOne(control);
    EXPECT_NEAR(small.rect.width(), 9 * kSansDigitMm, 0.02);
    EXPECT_EQ(small.rect, large.rect);
    EXPECT_EQ(large.text, QStringLiteral("123456789"));
}

// At the 10 pt default, 1.117 em is 1.117 × 10 × 25.4 / 72 ≈ 3.94 mm, the height a label gets when
// none is given.
TEST(TextWidths, DefaultHeightIsTheFontsLineHeight) {
    // Liberation Sans: ascent 0.905 em plus descent 0.212 em.
    const TextItem item =
        composeOne(TextControl::label(QStringLiteral("?L"), {0, 0}, QStringLiteral("Ж")));
    EXPECT_NEAR(item.rect.height(), 1.117 * 10 * 25.4 / 72, 0.05);
}

// A 21 mm box holds 21 / 2.1167 ≈ 9.9 characters, so the text is cut to the nine that fit whole,
// and the width stays 21 mm.
TEST(TextWidths, TextLongerThanItsBoxIsCutAtTheLastWholeCharacter) {
    const TextItem item =
        composeOne(TextControl::label(QStringLiteral("?L"), {0, 0}, QStringLiteral("0123456789AB"))
                       .withSize(21, 4),
                   mono());
    EXPECT_EQ(item.text, QStringLiteral("012345678"));
    EXPECT_EQ(item.rect.width(), 21);
}

// Decimal alignment puts the point at the box's right edge. The point and fraction of 12.5, two
// characters, therefore pass 30 mm by 2 × kMonoCharMm, and the item itself is right-aligned.
TEST(TextWidths, DecimalAlignmentLetsTheFractionPassTheRightEdge) {
    const TextItem item = composeOne(TextControl::field(QStringLiteral("?N"), {10, 0}, QString(),
                                                        [] { return QStringLiteral("12.5"); })
                                         .withSize(20, 4)
                                         .aligned(TextAlign::Decimal),
                                     mono());
    EXPECT_EQ(item.align, Qt::AlignRight);
    EXPECT_NEAR(item.rect.right(), 30 + 2 * kMonoCharMm, kMm);
    EXPECT_EQ(item.text, QStringLiteral("12.5"));
}

// Trailing spaces are removed before centring; left in, they would push the visible word left of
// the box centre.
TEST(TextItems, PaddingIsDroppedSoCentredTextStaysCentred) {
    const TextItem item =
        composeOne(TextControl::field(QStringLiteral("?FR3:S2"), {23, 76}, QStringLiteral("s91"),
                                      [] { return QStringLiteral("Кому   "); })
                       .withSize(168, 4)
                       .aligned(TextAlign::Centre));
    EXPECT_EQ(item.text, QStringLiteral("Кому"));
    EXPECT_EQ(item.align, Qt::AlignHCenter);
}

// Size, weight and colour from the control's FontSpec reach the item, and so does the opaque flag.
// The family falls back to the report default because this FontSpec names none.
TEST(TextItems, ControlFontColourAndOpacityReachTheItem) {
    FontSpec grey;
    grey.pointSize = 7;
    grey.color = QColor(128, 128, 128);
    grey.bold = true;
    const TextItem item = composeOne(TextControl::label(QStringLiteral("?Z"), {97, 5}, "[x]")
                                         .withSize(82, 4)
                                         .withFont(grey)
                                         .opaqueBackground());
    EXPECT_EQ(item.color, QColor(128, 128, 128));
    EXPECT_TRUE(item.opaque);
    EXPECT_TRUE(item.font.bold());
    EXPECT_DOUBLE_EQ(item.font.pointSizeF(), 7);
    EXPECT_EQ(item.font.family(), QStringLiteral("Liberation Sans"));
}

// text() searches every band of the list layout. It returns null both for an unknown name and for
// a control that is not text, such as the box.
TEST(ReportLayoutLookup, FindsTextControlsInEveryBand) {
    QString current;
    ReportLayout layout = listLayout(&current);
    EXPECT_NE(layout.text(QStringLiteral("?STRING1")), nullptr);
    EXPECT_NE(layout.text(QStringLiteral("?VALUE")), nullptr);
    EXPECT_NE(layout.text(QStringLiteral("?KLIST")), nullptr);
    EXPECT_EQ(layout.text(QStringLiteral("?BOX1")), nullptr);
    EXPECT_EQ(layout.text(QStringLiteral("?NONE")), nullptr);
}

}  // namespace
