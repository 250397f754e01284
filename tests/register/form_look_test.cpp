#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include "certificate_fixture.h"
#include "register/update_forma2_layout.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/ui_test_support.h"

// What the clerk sees of the certificate form: whole letters in every box,
// every word of the blank readable, and the boxes in the form's colours.
namespace {

const QString kSample = QStringLiteral("ЙЁЩДУуры");

// The rows and columns holding a pixel that passes ink, within area.
QRect inkIn(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink) {
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1);
             ++x) {
            if (!ink(image.pixel(x, y))) continue;
            if (top < 0) top = y;
            bottom = y;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Typed text is drawn in a colour the blank has nowhere, so that only its
// own ink counts.
const QColor kMarker(0, 0, 255);
bool typedInk(QRgb pixel) {
    return qBlue(pixel) - std::max(qRed(pixel), qGreen(pixel)) > 120;
}

// The text drawn alone on white, far from any edge: what whole glyphs take.
QImage alone(const QString& text, const QFont& font, const QColor& colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, text);
    return image;
}

class FormLookTest : public CertificateFixture {
protected:
    void SetUp() override {
        CertificateFixture::SetUp();
        form = run(Request::Insert);
        ASSERT_NE(form, nullptr);
        showActive(*form);
    }

    QWidget* canvas() { return form->scrollArea().widget(); }
    QWidget* control(const QString& label) { return form->controls().control(label); }
    QImage picture() { return canvas()->grab().toImage(); }

    UpdateForma2Window* form = nullptr;
};

// The blank's entries are as high as the window font and hold 10-point
// text: the top of Й and Ё and the tails of у, р, Щ, Д reach past the box,
// and must still be drawn whole, plain or bold with the focus.
TEST_F(FormLookTest, EveryGlyphOfAnEntryIsWholeFocusedOrNot) {
    for (const char* label : {"?FR3:S2", "?FR3:Z1", "?FR3:S1", "?FR3:P3", "?FR3:DATAVUR"}) {
        auto* line = form->controls().control<QLineEdit>(QString::fromLatin1(label));
        line->setText(kSample);
        ControlStyle::setTextColour(line, kMarker);
        for (const bool focused : {false, true}) {
            focusOn(focused ? static_cast<QWidget*>(line) : control(QStringLiteral("?FR3:OPIS")));
            if (focused) {
                EXPECT_TRUE(line->font().bold()) << label;
            }
            // A control draws nothing outside itself: what its edges cut is lost.
            const QRect widget = line->geometry();
            const QRect shown = inkIn(picture(), widget, typedInk);
            const QRect whole = inkIn(alone(kSample, line->font(), kMarker, QSize(400, 100)),
                                      QRect(0, 0, 400, 100), typedInk);
            ASSERT_FALSE(shown.isNull()) << label;
            EXPECT_NEAR(shown.height(), whole.height(), 1) << label << " focused " << focused;
            EXPECT_GE(shown.width(), whole.width() - 4) << label << " focused " << focused;
            // Clear of the control's edges: no glyph reaches where it is cut.
            EXPECT_GT(shown.top(), widget.top()) << label << " focused " << focused;
            EXPECT_LT(shown.bottom(), widget.bottom()) << label << " focused " << focused;
        }
    }
}

// Each box keeps its place: the control stands taller only to hold the
// glyphs, its box where the form puts it, and its fill is the form's colour
// exactly, nothing of the blank showing through.
TEST_F(FormLookTest, BoxesStayInPlaceInTheirOwnColours) {
    const QImage image = picture();
    for (const ControlDef& def : UpdateForma2Layout::controls()) {
        if (def.kind != ControlKind::Entry || def.tab != u"?TAB1" || !def.fill) continue;
        QWidget* box = control(def.label);
        if (!box->isVisible() || box->hasFocus()) continue;
        const QRect placed = form->controls().units().rect(def.at);
        EXPECT_EQ(ControlStyle::boxRect(box).translated(box->pos()), placed)
            << def.label.toStdString();
        EXPECT_EQ(QColor(image.pixel(placed.topLeft() + QPoint(1, 1))), *def.fill)
            << def.label.toStdString();
    }
}

// What a caption adds to the picture where it lies: the pixels that change
// when its text goes (a box draws a caption under it from the caption's own
// text).
int captionInk(QWidget* canvas, QLabel* caption) {
    const QRect area = caption->geometry();
    const QString text = caption->text();
    const QImage with = canvas->grab(area).toImage();
    caption->setText(QString());
    const QImage without = canvas->grab(area).toImage();
    caption->setText(text);
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            changed += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                   std::abs(qBlue(a) - qBlue(b)) >
                               60
                           ? 1
                           : 0;
        }
    return changed;
}

// The small words the blank prints where a box lies stay readable: drawn
// on the box's fill where nothing is typed, as much of each as shows with
// no box at all; with the continuation lines hidden or shown, on both sides
// of the blank.
TEST_F(FormLookTest, EveryCaptionOfTheBlankStaysReadable) {
    std::vector<QLabel*> captions;
    std::vector<QWidget*> boxes;
    for (const ControlDef& def : UpdateForma2Layout::controls()) {
        if (def.kind == ControlKind::Text || def.kind == ControlKind::Prompt)
            captions.push_back(form->controls().control<QLabel>(def.label));
        if (def.kind == ControlKind::Entry || def.kind == ControlKind::DropCombo)
            boxes.push_back(control(def.label));
    }
    auto* extraLines = form->controls().control<QCheckBox>(QStringLiteral("?FR3:CHEK"));
    auto* sheet = form->controls().control<QTabWidget>(QStringLiteral("?SHEET1"));
    focusOn(extraLines);
    for (const bool extra : {false, true}) {
        if (extraLines->isChecked() != extra) extraLines->click();
        for (const int side : {0, 1}) {
            sheet->setCurrentIndex(side);
            QApplication::processEvents();
            std::vector<std::pair<QLabel*, int>> shown;
            for (QLabel* caption : captions)
                if (caption->isVisible())
                    shown.emplace_back(caption, captionInk(canvas(), caption));
            std::vector<QWidget*> hidden;
            for (QWidget* box : boxes)
                if (box->isVisible()) {
                    box->hide();
                    hidden.push_back(box);
                }
            for (const auto& [caption, ink] : shown)
                EXPECT_GE(ink, captionInk(canvas(), caption) * 9 / 10)
                    << caption->text().toStdString() << " extra lines " << extra;
            for (QWidget* box : hidden)
                box->show();
        }
    }
}

}  // namespace
