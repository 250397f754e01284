#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "print/update_nastr_check.h"
#include "print_fixture.h"
#include "runtime/report/page_renderer.h"

namespace {

struct UnderlayCase {
    PrintSide side;
    const char* picture;  // the blank as printed paper
};

void PrintTo(const UnderlayCase& c, std::ostream* os) {
    *os << c.picture;
}

class Underlay : public PrintFixture, public ::testing::WithParamInterface<UnderlayCase> {
protected:
    // The page of the side, of a stored certificate or of the sample.
    Page pageOf(qint64 number) {
        Profile::readActive(profiles());
        const ReportDocument document =
            PrintCheck::compose(tables, GetParam().side, profiles().record(), number, {});
        paper_ = document.paper;
        return document.page(0);
    }
    QSizeF paper_;
};

// The preview stretches the underlay over the sheet: a picture of other
// proportions would move the lines away from the values on them.
TEST_P(Underlay, IsThePrintPictureOfTheSideInTheSheetsProportions) {
    addCertificate(7);
    const QImage expected(QLatin1String(GetParam().picture));
    ASSERT_FALSE(expected.isNull());
    for (const qint64 number : {7, 0}) {
        SCOPED_TRACE(number);
        const QImage underlay = pageOf(number).underlay;
        EXPECT_EQ(underlay, expected);
        const double heightInProportion = underlay.width() * paper_.height() / paper_.width();
        EXPECT_LE(std::abs(underlay.height() - heightInProportion), 1.0);
    }
}

// With the blank shown, every value is drawn over it as it prints and none
// over another: each letter of a value drawn alone is still there on the
// whole page, the additional lines 3 mm under their main lines included.
TEST_P(Underlay, NoValueHidesAnother) {
    const Page page = pageOf(0);  // the sample fills every line
    constexpr int kDpi = 100;
    const QImage whole = PageRenderer::image(page, paper_, kDpi, true);
    const auto dark = [](QRgb p) { return qGray(p) < 100; };
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (!text || text->text.isEmpty()) continue;
        const QImage alone = PageRenderer::image(Page{{item}, page.underlay}, paper_, kDpi, true);
        const double perMm = kDpi / 25.4;
        const QRect around = QRectF(text->rect.topLeft() * perMm, text->rect.bottomRight() * perMm)
                                 .toAlignedRect()
                                 .adjusted(-20, -20, 20, 20)
                                 .intersected(alone.rect());
        int hidden = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                hidden += dark(alone.pixel(x, y)) && !dark(whole.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(hidden, 0) << text->text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Underlay,
    ::testing::Values(UnderlayCase{PrintSide::Certificate, ":/pictures/Forma2F_print.jpg"},
                      UnderlayCase{PrintSide::Counterfoil, ":/pictures/Forma2K_print.jpg"},
                      UnderlayCase{PrintSide::BackSide, ":/pictures/Forma2_2F_print.jpg"}));

}  // namespace
