/*
 * Styles controls through their palette and font, and keeps the window conventions (status text,
 * required mark, box inset) as dynamic Qt properties on the widget itself, so any code holding the
 * widget can read them back without a side table. The fill colour goes to whichever palette role
 * the widget's kind paints its background with, chosen in one place so setFill and fill agree. A
 * control's font starts from the window's font and overrides only what the definition sets. The
 * inset stored by setBoxInset is read back by boxRect, which gives the part of the control that
 * shows its box.
 */
#include "runtime/ui/control_style.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ControlStyle {

namespace {

// Property names under which the values live on the widget; values set under a name are lost if
// the name changes.
const char* const kStatusText = "vetdocsStatusText";
const char* const kRequired = "vetdocsRequired";
const char* const kBoxInset = "vetdocsBoxInset";

// The palette role a control paints its background with.
QPalette::ColorRole fillRole(const QWidget* control) {
    // An editable combo paints its entry with Base like a line edit, while a non-editable one is
    // drawn as a button.
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable() ? QPalette::Base : QPalette::Button;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
        qobject_cast<const QAbstractScrollArea*>(control))
        return QPalette::Base;
    if (qobject_cast<const QPushButton*>(control)) return QPalette::Button;
    return QPalette::Window;
}

}  // namespace

QString familyName(const QString& family) {
    QString name = family.trimmed();
    // Trimming first lets "Arial CYR " match too; chop(4) removes exactly the four characters of "
    // CYR".
    if (name.endsWith(QLatin1String(" CYR"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

QFont font(const ControlFont& def, const QFont& windowFont) {
    QFont f = windowFont;
    if (!def.family.isEmpty()) f.setFamily(familyName(def.family));
    if (def.size > 0) f.setPointSize(def.size);
    // Bold, italic and underline are always set from the definition, so a bold window font becomes
    // plain unless the definition asks for bold.
    f.setBold(def.bold);
    f.setItalic(def.italic);
    f.setUnderline(def.underline);
    return f;
}

void setTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    control->setPalette(palette);
}

void setFill(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    const QPalette::ColorRole role = fillRole(control);
    palette.setColor(role, colour);
    control->setPalette(palette);
    // Only the Window role needs auto-fill, since without it a widget painting with that role
    // leaves its background unfilled.
    if (role == QPalette::Window) control->setAutoFillBackground(true);
}

QColor fill(const QWidget* control) {
    return control->palette().color(fillRole(control));
}

QWidget* owningControl(QWidget* focused) {
    QWidget* parent = focused ? focused->parentWidget() : nullptr;
    // Spin boxes and combo boxes take focus through an inner line edit, so the parent is returned;
    // a null widget gives null.
    if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)) return parent;
    return focused;
}

QString statusText(const QWidget* control) {
    // A null control gives empty text, so callers may pass whatever has the focus.
    return control ? control->property(kStatusText).toString() : QString();
}

void setStatusText(QWidget* control, const QString& text) {
    control->setProperty(kStatusText, text);
}

bool isRequired(const QWidget* control) {
    return control->property(kRequired).toBool();
}

void setRequired(QWidget* control, bool required) {
    control->setProperty(kRequired, required);
}

void setBoxInset(QWidget* control, int inset) {
    control->setProperty(kBoxInset, inset);
}

int boxInset(const QWidget* control) {
    return control->property(kBoxInset).toInt();
}

QRect boxRect(const QWidget* control) {
    const int inset = boxInset(control);
    // The inset comes off the top and bottom only: inset 4 on a control 30 pixels tall gives a box
    // from y 4 to 25, height 22; an unset inset reads as 0, the whole rect.
    return control->rect().adjusted(0, inset, 0, -inset);
}

}  // namespace ControlStyle
