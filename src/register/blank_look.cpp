#include "register/blank_look.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "register/blank_box_style.h"
#include "runtime/ui/control_style.h"

namespace BlankLook {

namespace {

constexpr int kInkRoom = 1;  // past the font's line, for antialiased edges

bool isCaption(ControlKind kind) {
    return kind == ControlKind::Text || kind == ControlKind::Prompt;
}

bool isBox(ControlKind kind) {
    return kind == ControlKind::Entry || kind == ControlKind::DropCombo;
}

// How far a control stands out above and below its box so that a line of
// its font, bold (the focus highlight) or not, is whole.
int insetFor(const QFont& font, int boxHeight) {
    QFont bold = font;
    bold.setBold(true);
    const int line = std::max(QFontMetrics(font).height(), QFontMetrics(bold).height());
    return std::max(0, (line - boxHeight + 1) / 2) + kInkRoom;
}

// Keeps a box's control as tall as its font needs, the box where the
// form places it, whenever the font changes (the focus highlight, the
// print profile's face).
class BoxFit : public QObject {
public:
    BoxFit(QWidget* control, const QRect& box) : QObject(control), control_(control), box_(box) {
        control->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange) fit();
        return false;
    }

private:
    void fit() {
        const int inset = insetFor(control_->font(), box_.height());
        ControlStyle::setBoxInset(control_, inset);
        if (auto* combo = qobject_cast<QComboBox*>(control_); combo && combo->lineEdit())
            ControlStyle::setBoxInset(combo->lineEdit(), inset);
        control_->setGeometry(box_.adjusted(0, -inset, 0, inset));
    }

    QWidget* control_;
    QRect box_;
};

void fitBox(QWidget* control, const QRect& box, BlankBoxStyle* style) {
    if (auto* entry = qobject_cast<QLineEdit*>(control)) entry->setFrame(false);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setFrame(false);
        if (combo->lineEdit()) combo->lineEdit()->setStyle(style);
    }
    control->setStyle(style);
    new BoxFit(control, box);
    control->raise();
}

// The captions a box covers, for the box to draw on its fill.
void giveCaptions(const ControlSet& controls, const ControlDef& boxDef, BlankBoxStyle* style) {
    QWidget* box = controls.control(boxDef.label);
    const QRect area = controls.units().rect(boxDef.at);
    BlankBoxStyle::Captions covered;
    for (const ControlDef& def : controls.defs()) {
        if (!isCaption(def.kind) || def.tab != boxDef.tab) continue;
        const auto* caption = controls.control<QLabel>(def.label);
        if (caption->geometry().intersects(area)) covered.append(caption);
    }
    if (!covered.isEmpty()) style->setCaptions(box, std::move(covered));
}

}  // namespace

void apply(ControlSet& controls) {
    auto* style = new BlankBoxStyle;
    style->setParent(controls.window());
    for (const ControlDef& def : controls.defs())
        if (isBox(def.kind))
            fitBox(controls.control(def.label), controls.units().rect(def.at), style);
    for (const ControlDef& def : controls.defs())
        if (def.kind == ControlKind::Entry) giveCaptions(controls, def, style);
}

void markUnfit(QWidget* box, bool unfit) {
    BlankBoxStyle::setUnfit(box, unfit);
}

bool isMarkedUnfit(const QWidget* box) {
    return BlankBoxStyle::isUnfit(box);
}

}  // namespace BlankLook
