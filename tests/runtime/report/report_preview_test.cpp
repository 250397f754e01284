/*
 * Tests the report preview. PreviewState alone holds the page index and the zoom percent, with
 * clamping, step zoom and fit-to-view. ReportPreview is the widget built around a ReportDocument.
 * The tests drive its toolbar QActions, page spin box, underlay check box and sheet label, all
 * found by object name. sheetSize and the centre-pixel lambda read the rendered sheet back from
 * the label's pixmap.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>

#include "runtime/report/report_preview.h"

namespace {

// The zoom percent to start from, and the expected results of one zoomIn and of one zoomOut from
// it.
struct ZoomCase {
    int from;
    int in;
    int out;
};

class ZoomSteps : public ::testing::TestWithParam<ZoomCase> {};

// Both directions start from the same value, so each step is checked on its own.
TEST_P(ZoomSteps, MoveToTheNextStep) {
    PreviewState state(1);
    state.setZoom(GetParam().from);
    state.zoomIn();
    EXPECT_EQ(state.zoom(), GetParam().in);
    state.setZoom(GetParam().from);
    state.zoomOut();
    EXPECT_EQ(state.zoom(), GetParam().out);
}

// The step list runs 10, 25, 50, 75, 100, 125, ..., 300, 400 as far as these cases show. 110 and
// 53 are between steps and move to the next step in each direction. 10 and 400 are the ends and
// stay put in the blocked direction.
INSTANTIATE_TEST_SUITE_P(Steps, ZoomSteps,
                         ::testing::Values(ZoomCase{100, 125, 75}, ZoomCase{110, 125, 100},
                                           ZoomCase{10, 25, 10}, ZoomCase{400, 400, 300},
                                           ZoomCase{53, 75, 50}));

TEST(PreviewState, StartsOnTheFirstPageAtRealSize) {
    // The argument is the page count.
    const PreviewState state(3);
    EXPECT_EQ(state.page(), 0);
    EXPECT_EQ(state.zoom(), 100);
    EXPECT_FALSE(state.hasPrevious());
    EXPECT_TRUE(state.hasNext());
}

TEST(PreviewState, PagesAndZoomStayInRange) {
    PreviewState state(3);
    // Out-of-range pages and zooms are clamped: page 7 of 3 becomes index 2 and -1 becomes 0; zoom
    // 1000 and 0 go to the limits.
    state.setPage(7);
    EXPECT_EQ(state.page(), 2);
    EXPECT_FALSE(state.hasNext());
    state.setPage(-1);
    EXPECT_EQ(state.page(), 0);
    state.setZoom(1000);
    EXPECT_EQ(state.zoom(), PreviewState::kMaxZoom);
    state.setZoom(0);
    EXPECT_EQ(state.zoom(), PreviewState::kMinZoom);
}

TEST(PreviewState, FitShowsTheWholeSheet) {
    PreviewState state(1);
    // The smaller ratio limits the fit: 600 / 1123 = 0.534 against 1000 / 794 = 1.26 gives 53.
    // Below, 400 / 794 = 0.504 gives 50.
    state.fit(QSizeF(1000, 600), QSizeF(794, 1123));
    EXPECT_EQ(state.zoom(), 53);
    state.fit(QSizeF(400, 5000), QSizeF(794, 1123));
    EXPECT_EQ(state.zoom(), 50);
}

// Each page holds one box moved 1 mm lower than on the previous page. The underlay, when asked
// for, is plain blue, so the centre-pixel test can tell it from the white sheet.
ReportDocument threePages(bool withBlank) {
    ReportDocument document;
    document.title = QStringLiteral("forma3 Report");
    QImage blank;
    if (withBlank) {
        blank = QImage(21, 30, QImage::Format_RGB32);
        blank.fill(Qt::blue);
    }
    for (int i = 0; i < 3; ++i) {
        Page page;
        page.underlay = blank;
        page.items.emplace_back(BoxItem{QRectF(10, 10 + i, 50, 20)});
        document.addPage(page);
    }
    document.details = 3;
    return document;
}

QAction* action(QWidget& preview, const char* name) {
    return preview.findChild<QAction*>(QString::fromLatin1(name));
}

QSize sheetSize(QWidget& preview) {
    // The device-independent size is used so that the result does not depend on the screen's pixel
    // ratio.
    const QPixmap sheet = preview.findChild<QLabel*>(QStringLiteral("sheet"))->pixmap();
    return sheet.deviceIndependentSize().toSize();
}

TEST(ReportPreview, OpensMaximisedOnTheFirstPageAtRealSize) {
    // Created on the heap because the preview deletes itself on close. The test deletes it by hand
    // because it is never closed.
    auto* preview = new ReportPreview(threePages(false));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(preview->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(preview->state().zoom(), 100);
    const double pixelsPerMm = preview->logicalDpiX() / 25.4;
    // At 100 % the sheet is 210 mm wide, converted at the logical DPI, within a pixel.
    EXPECT_NEAR(sheetSize(*preview).width(), 210 * pixelsPerMm, 1);
    EXPECT_EQ(preview->findChild<QSpinBox*>(QStringLiteral("page"))->text(),
              QStringLiteral("Страница 1 из 3"));
    delete preview;
}

TEST(ReportPreview, ToolbarPagesAndZooms) {
    ReportPreview preview(threePages(false));
    // This preview lives on the stack, so delete-on-close is turned off; otherwise a close would
    // delete a stack object.
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    const QSize real = sheetSize(preview);
    action(preview, "nextPage")->trigger();
    EXPECT_EQ(preview.state().page(), 1);
    // At the last page, nextPage leaves the index at 2.
    action(preview, "lastPage")->trigger();
    action(preview, "nextPage")->trigger();
    EXPECT_EQ(preview.state().page(), 2);
    // The spin box counts from 1, so value 1 is page index 0.
    preview.findChild<QSpinBox*>(QStringLiteral("page"))->setValue(1);
    EXPECT_EQ(preview.state().page(), 0);
    action(preview, "zoomIn")->trigger();
    EXPECT_EQ(preview.state().zoom(), 125);
    // The width is checked against 1.25 times the real size, within 2 pixels for rounding.
    EXPECT_NEAR(sheetSize(preview).width(), real.width() * 1.25, 2);
    EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("zoom"))->text(), QStringLiteral("125 %"));
    action(preview, "realSize")->trigger();
    // realSize goes back to exactly the size first rendered.
    EXPECT_EQ(sheetSize(preview), real);
}

TEST(ReportPreview, BlankIsOfferedOnlyWithAnUnderlayAndShownOnRequest) {
    ReportPreview plain(threePages(false));
    EXPECT_FALSE(action(plain, "showBlank")->isVisible());

    ReportPreview preview(threePages(true));
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(action(preview, "showBlank")->isVisible());
    auto* box = preview.findChild<QCheckBox*>(QStringLiteral("underlay"));
    // The underlay starts hidden, so the sheet first shows only the printed values.
    EXPECT_FALSE(box->isChecked()) << "values alone, as they print";
    const auto centre = [&] {
        const QImage sheet =
            preview.findChild<QLabel*>(QStringLiteral("sheet"))->pixmap().toImage();
        // The centre of the sheet lies outside the 50 by 20 box near the top left, so it shows the
        // paper or the underlay.
        return QColor(sheet.pixel(sheet.width() / 2, sheet.height() / 2));
    };
    EXPECT_EQ(centre(), QColor(Qt::white));
    box->setChecked(true);
    EXPECT_EQ(centre(), QColor(Qt::blue));
}

TEST(ReportPreview, InAnMdiAreaOpensMaximisedAndCloseClosesTheFrame) {
    QMdiArea area;
    area.show();
    auto* preview = new ReportPreview(threePages(false));
    QMdiSubWindow* frame = area.addSubWindow(preview);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->show();
    EXPECT_TRUE(frame->isMaximized());
    int closings = 0;
    QObject::connect(preview, &ReportPreview::closing, [&closings] { ++closings; });
    // One trigger of close is expected to emit closing once and to hide the MDI frame that holds
    // the preview, not just the preview inside it.
    action(*preview, "close")->trigger();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(frame->isVisible());
    delete frame;
}

}  // namespace
