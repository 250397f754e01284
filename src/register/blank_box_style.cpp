/*
 * Draws entries and the status combo box so that only the box part of a taller control is filled,
 * paints the covered caption words onto that fill, and adds a red underline when asked. For combo
 * boxes, the base style is run again with the option rect narrowed to ControlStyle::boxRect, and
 * subControlRect gives the edit field back the full control height. Captions are kept per widget
 * in captions_, and each entry is removed when its widget is destroyed. The unfit flag lives as a
 * dynamic property on the widget itself, so setUnfit and isUnfit need no style instance.
 */
#include "register/blank_box_style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "runtime/ui/control_style.h"

namespace {

// Name of the dynamic property that carries the unfit flag; setUnfit and isUnfit read and write
// the flag only through it.
const char* const kUnfit = "vetdocsUnfit";
constexpr int kCaptionGap = 3;  // between what is typed and a word of the blank
// Thickness in pixels of the red underline laid along the bottom edge of the box.
constexpr int kMarkHeight = 2;

// Where the typed text stands across the entry, with a little room around.
QRect typedArea(const QLineEdit* line, const QRect& box) {
    // displayText, not text, is measured, so the region kept free of captions matches what the
    // entry actually shows.
    const QString shown = line->displayText();
    // An empty entry subtracts nothing, so captions may show across the whole box.
    if (shown.isEmpty()) return {};
    // The width is the text's advance plus a gap of 3 on each side and 4 more; text 50 pixels wide
    // gives 50 + 6 + 4 = 60.
    const int width = line->fontMetrics().horizontalAdvance(shown) + 2 * kCaptionGap + 4;
    // For right alignment the area is measured back from the box's right edge, and the extra pixel
    // makes it reach box.right() itself.
    if (line->alignment() & Qt::AlignRight)
        return QRect(box.right() - width, box.top(), width + 1, box.height());
    return QRect(box.left(), box.top(), width, box.height());
}

}  // namespace

void BlankBoxStyle::setCaptions(const QWidget* box, Captions captions) {
    // The destroyed handler is connected only on the first call for a widget, so repeated calls do
    // not stack handlers, and the hash never keeps a deleted widget.
    if (!captions_.contains(box))
        QObject::connect(box, &QObject::destroyed, this, [this, box] { captions_.remove(box); });
    captions_.insert(box, std::move(captions));
}

const BlankBoxStyle::Captions& BlankBoxStyle::captions(const QWidget* box) const {
    // A shared empty list lets a widget without captions still get a reference back.
    static const Captions none;
    const auto found = captions_.constFind(box);
    return found == captions_.cend() ? none : *found;
}

void BlankBoxStyle::setUnfit(QWidget* box, bool unfit) {
    // When the flag already matches, the property write and the repaint are skipped.
    if (isUnfit(box) == unfit) return;
    box->setProperty(kUnfit, unfit);
    box->update();
}

bool BlankBoxStyle::isUnfit(const QWidget* box) {
    return box->property(kUnfit).toBool();
}

// The fill goes in the box alone; the rest of the control stays clear for
// the glyphs that reach past the box and the blank under them.
void BlankBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    // Only line-edit panels drawn for a known widget are handled here; every other element goes to
    // the base style.
    if (element != PE_PanelLineEdit || !widget)
        return CompactStyle::drawPrimitive(element, option, painter, widget);
    const QRect box = ControlStyle::boxRect(widget);
    // Only the box rect is filled, so the part of the control above and below it stays unpainted.
    painter->fillRect(box, option->palette.brush(QPalette::Base));
    drawCaptions(painter, box, widget);
    // An editable combo box's line edit paints this panel, but the flag is set on the combo box,
    // so the parent is checked instead.
    const QWidget* owner =
        qobject_cast<const QComboBox*>(widget->parentWidget()) ? widget->parentWidget() : widget;
    // With a box bottom at 20, the mark covers rows 19 and 20.
    if (isUnfit(owner))
        painter->fillRect(
            QRect(box.left(), box.bottom() - kMarkHeight + 1, box.width(), kMarkHeight),
            kUnfitMark);
}

void BlankBoxStyle::drawCaptions(QPainter* painter, const QRect& box, const QWidget* widget) const {
    const Captions& covered = captions(widget);
    if (covered.isEmpty()) return;
    // The clip region is the box minus the typed area, so caption words never show under typed
    // text.
    QRegion empty(box);
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) empty -= typedArea(line, box);
    painter->save();
    painter->setClipRegion(empty);
    for (const QPointer<const QLabel>& caption : covered) {
        // QPointer entries become null when a label is deleted; such entries, and hidden labels,
        // are skipped.
        if (!caption || caption->isHidden()) continue;
        painter->setFont(caption->font());
        painter->setPen(caption->palette().color(QPalette::WindowText));
        // The label's geometry is in its parent's coordinates; shifting it by minus the widget's
        // position places it in the widget's own coordinates when both share a parent.
        painter->drawText(caption->geometry().translated(-widget->pos()),
                          int(caption->alignment()) | Qt::TextSingleLine, caption->text());
    }
    painter->restore();
}

// A combo box is drawn in its box; its typing line takes the whole height.
void BlankBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || !widget)
        return CompactStyle::drawComplexControl(control, option, painter, widget);
    // The option is copied so that the caller's rect stays as it is while the base style draws
    // into the box alone.
    QStyleOptionComboBox boxed = *combo;
    boxed.rect = ControlStyle::boxRect(widget);
    CompactStyle::drawComplexControl(control, &boxed, painter, widget);
}

QRect BlankBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl sub, const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || !widget)
        return CompactStyle::subControlRect(control, option, sub, widget);
    QStyleOptionComboBox boxed = *combo;
    boxed.rect = ControlStyle::boxRect(widget);
    QRect rect = CompactStyle::subControlRect(control, &boxed, sub, widget);
    // Only the edit field regains the control's full height, taken from the original option rect;
    // the arrow and the frame stay in the box.
    if (sub == SC_ComboBoxEditField) {
        rect.setTop(option->rect.top());
        rect.setBottom(option->rect.bottom());
    }
    return rect;
}
