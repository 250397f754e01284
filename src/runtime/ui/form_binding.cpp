/*
 * Connects controls to record fields or getter/setter pairs and moves values both ways. The
 * constructor and bindValue both go through attach, which keeps bindings in control-table order
 * and wires each control's signals in prepareControl. Going out, load and show write through
 * showValue with the control's signals blocked; coming in, user signals call accept, which reads
 * controlText, parses in takeValue, stores into the record or the setter, shows the stored value
 * again and emits accepted. Refusals are marked at the control with InputNotice and an entry may
 * pull the focus back. pending parses into a copy, leaving record and controls untouched.
 */
#include "runtime/ui/form_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

#include "runtime/core/plural.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/cp1251_validator.h"
#include "runtime/ui/field_input.h"
#include "runtime/ui/input_notice.h"
#include "runtime/ui/spin_range_notice.h"

namespace {

// A spin box shows a stored value beyond its range at the nearest end; the
// record keeps the stored value until the user changes the box.
const char* const kBeyondRangeProperty = "vetdocsBeyondRange";

// The mark lives on the widget, so showValue can set it and controlText read it through a const
// Binding.
void markBeyondRange(QAbstractSpinBox* spin, bool beyond) {
    spin->setProperty(kBeyondRangeProperty, beyond);
}

bool isBeyondRange(const QAbstractSpinBox* spin) {
    return spin->property(kBeyondRangeProperty).toBool();
}

// Only these kinds hold a value; captions, buttons and tabs stay unbound even when use is set.
bool bindable(ControlKind kind) {
    return kind == ControlKind::Entry || kind == ControlKind::CheckBox ||
           kind == ControlKind::DropCombo || kind == ControlKind::DropList ||
           kind == ControlKind::SpinBox;
}

// The line a user types into: the entry itself or an editable combo's.
QLineEdit* typingLine(QWidget* control) {
    // A non-editable combo has no line edit, so it gets no validator, length limit or
    // editingFinished hook.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

// A refused value keeps the focus when the user moves on to another field,
// so that the correction lands where it belongs; a button (save, cancel, the
// calendar) still takes its click. While the focus goes back, the field it
// leaves does not ask for it in turn.
bool returningFocus = false;

void holdFocus(QWidget* control) {
    // Where the focus went is known as the field is left; it goes back once
    // the move is over, unless the user has gone on meanwhile.
    QWidget* next = QApplication::focusWidget();
    // Nothing is done while a return is already under way, when the focus left the application, or
    // when it stayed inside the control, such as a spin box's inner edit.
    if (returningFocus || !next || next == control || control->isAncestorOf(next)) return;
    // A move to another window or to a button is left alone, so dialogs open and buttons still
    // act.
    if (next->window() != control->window() || qobject_cast<QAbstractButton*>(next)) return;
    // Deferred so the focus change in progress completes first; the QPointer and the focus check
    // drop the return if the target was destroyed or the user has moved again, and the control as
    // context drops it if the control goes.
    QTimer::singleShot(0, control, [control, moved = QPointer<QWidget>(next)] {
        if (!moved || QApplication::focusWidget() != moved) return;
        // setFocus makes the target lose focus and fire its own editingFinished; the flag keeps a
        // refusal there from pulling the focus back in turn, which would bounce it between two
        // refused fields.
        returningFocus = true;
        control->setFocus(Qt::OtherFocusReason);
        returningFocus = false;
    });
}

// What a number or a date cannot hold is answered as it is typed, not only
// when the entry is left.
QString typingHint(const Picture& picture) {
    if (picture.kind() == Picture::Kind::Date)
        return QStringLiteral("Здесь вводится дата: цифры и точки, ДД.ММ.ГГГГ");
    // Places above 0 allow a decimal point, so the hint mentions it.
    if (picture.places() > 0)
        return picture.isSigned()
                   ? QStringLiteral("Здесь вводится число: цифры, точка и минус впереди")
                   : QStringLiteral("Здесь вводится число: цифры и точка");
    return picture.isSigned() ? QStringLiteral("Здесь вводится число: цифры и минус впереди")
                              : QStringLiteral("Здесь вводится число: только цифры");
}

void limitTyping(Cp1251Validator& validator, const std::optional<Picture>& picture) {
    // Text pictures and entries without a picture get only the encoding check.
    if (!picture || picture->kind() == Picture::Kind::Text) return;
    validator.setOnly(
        [picture = *picture](QStringView text) { return picture.takesWhileTyping(text); },
        typingHint(*picture));
}

// A key or a paste that would go past the entry's length is answered rather
// than dropped unseen. A refused character has its own message from the
// validator.
void tellFull(QWidget* control, const QLineEdit* line) {
    // inputRejected also fires for characters the validator refused, which have their own message;
    // only a full entry is answered here. With maxLength 5 and five characters in, a sixth key
    // gets a message naming 5.
    if (line->text().size() < line->maxLength()) return;
    InputNotice::show(control,
                      QStringLiteral("Здесь помещается %1, не больше — лишнее не принято")
                          .arg(Plural::count(line->maxLength(), QStringLiteral("знак"),
                                             QStringLiteral("знака"), QStringLiteral("знаков"))),
                      false);
}

}  // namespace

// Controls whose use names no field of the layout stay unbound; the binding is parented to the
// window and goes with it.
FormBinding::FormBinding(ControlSet& controls, RecordBuffer& record)
    : QObject(controls.window()), controls_(controls), record_(record) {
    for (const ControlDef& def : controls.defs()) {
        if (!bindable(def.kind) || def.use.isEmpty()) continue;
        const int field = record.layout().indexOf(def.use);
        if (field >= 0) attach({def.label, controls.control(def.label), field});
    }
}

// A label with no control in the set is ignored.
void FormBinding::bindValue(const QString& label, Getter get, Setter set) {
    if (QWidget* control = controls_.control(label))
        attach({label, control, -1, std::move(get), std::move(set)});
}

void FormBinding::attach(Binding binding) {
    const auto& defs = controls_.defs();
    const auto def = std::find_if(defs.begin(), defs.end(),
                                  [&](const ControlDef& d) { return d.label == binding.label; });
    // Picture and order come from the table row with the binding's label; order is that row's
    // index.
    binding.picture = FieldInput::pictureOf(def->picture);
    binding.order = def - defs.begin();
    // Inserting before the first later row keeps bindings_ in table order whichever of the
    // constructor and bindValue added it, which acceptAll and labels rely on.
    const auto at = std::find_if(bindings_.begin(), bindings_.end(),
                                 [&](const Binding& b) { return b.order > binding.order; });
    prepareControl(*bindings_.insert(at, std::move(binding)));
}

void FormBinding::prepareControl(const Binding& binding) {
    const QString label = binding.label;
    QWidget* control = binding.control;
    // A picture fixes length and alignment; without one, only a string field limits the entry, to
    // its size.
    if (QLineEdit* line = typingLine(control)) {
        if (binding.picture) {
            line->setMaxLength(binding.picture->maxLength());
            line->setAlignment(binding.picture->naturalAlignment());
        } else if (binding.field >= 0 &&
                   record_.layout().field(binding.field).type == FieldType::String) {
            line->setMaxLength(record_.layout().field(binding.field).size);
        }
        // The validator is parented to the line and goes with it; its refusals show with the red
        // frame.
        auto* validator = new Cp1251Validator(
            [control](const QString& message) { InputNotice::show(control, message, true); }, line);
        limitTyping(*validator, binding.picture);
        line->setValidator(validator);
        // Typing clears a notice left from an earlier refusal or hint.
        connect(line, &QLineEdit::textEdited, control, [control] { InputNotice::clear(control); });
        connect(line, &QLineEdit::inputRejected, control,
                [control, line] { tellFull(control, line); });
        // editingFinished comes on Return or when the entry loses focus; a refused value then
        // tries to keep the focus.
        connect(line, &QLineEdit::editingFinished, this, [this, label, control] {
            if (!accept(label)) holdFocus(control);
        });
    }
    // activated and clicked come only from the user, so values put in by showValue are not taken
    // back in.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::activated, this, [this, label] { accept(label); });
    if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::clicked, this, [this, label] { accept(label); });
    const auto changed = [this, label, control] {
        // Any change by the user clears the beyond-range mark, so from then on the box's own value
        // is taken; this lambda is connected only for spin boxes.
        markBeyondRange(static_cast<QAbstractSpinBox*>(control), false);
        accept(label);
    };
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) SpinRangeNotice::watch(spin);
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, changed);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
        // Decimals follow the field's places, so a field of 2 places shows 24.5 as 24.50; a
        // program value keeps the box's own setting.
        if (binding.field >= 0) spin->setDecimals(record_.layout().field(binding.field).places);
        connect(spin, &QDoubleSpinBox::valueChanged, this, changed);
    }
}

const FormBinding::Binding* FormBinding::find(const QString& label) const {
    for (const Binding& binding : bindings_)
        if (binding.label == label) return &binding;
    return nullptr;
}

QStringList FormBinding::labels() const {
    QStringList labels;
    for (const Binding& binding : bindings_)
        labels.append(binding.label);
    return labels;
}

QString FormBinding::labelOf(QWidget* widget) const {
    QWidget* control = ControlStyle::owningControl(widget);
    for (const Binding& binding : bindings_)
        if (binding.control == control) return binding.label;
    return {};
}

int FormBinding::fieldOf(const QString& label) const {
    const Binding* binding = find(label);
    return binding ? binding->field : -1;
}

void FormBinding::load() {
    for (const Binding& binding : bindings_)
        load(binding.label);
}

void FormBinding::load(const QString& label) {
    const Binding* binding = find(label);
    if (!binding) return;
    // A field's value comes from the record, a program value from its getter.
    showValue(*binding, binding->field >= 0 ? record_.value(binding->field) : binding->get());
}

void FormBinding::show(const QString& label, const QVariant& value) {
    if (const Binding* binding = find(label)) showValue(*binding, value);
}

void FormBinding::showValue(const Binding& binding, const QVariant& value) {
    QWidget* control = binding.control;
    // Blocking the control's signals keeps the displayed value from coming back in through accept,
    // which itself calls load.
    const QSignalBlocker blocker(control);
    InputNotice::clear(control);
    const QString text = FieldInput::display(value, binding.picture);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
        // The cursor goes to the start so a long value shows its beginning.
        line->setCursorPosition(0);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(value.toInt() != 0);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
        // setValue clamps to the range: a stored 150 in a box of 0 to 100 shows 100, and the mark
        // keeps 150 in the record.
        markBeyondRange(spin, spin->value() != value.toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
        // Even the value it has rewrites the box's text, which would undo
        // what is being typed ("24." becoming "24.0").
        if (spin->value() != value.toDouble()) spin->setValue(value.toDouble());
        markBeyondRange(spin, spin->value() != value.toDouble());
    }
}

// A drop list with nothing chosen leaves the value alone, so a stored value
// that is not among its choices survives.
std::optional<QString> FormBinding::controlText(const Binding& binding) const {
    QWidget* control = binding.control;
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (!combo->isEditable() && combo->currentIndex() < 0) return std::nullopt;
        return combo->currentText();
    }
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A box marked beyond range gives nothing, so the stored value outside its range survives.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control); spin && isBeyondRange(spin))
        return std::nullopt;
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return QString::number(spin->value());
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control))
        return QString::number(spin->value(), 'f', spin->decimals());
    return std::nullopt;
}

bool FormBinding::takeValue(const Binding& binding) {
    const std::optional<QString> text = controlText(binding);
    // Nothing to take counts as taken, so accept and acceptAll go on.
    if (!text) return true;
    InputAnswer answer;
    if (binding.field >= 0) {
        // A field is parsed and stored through FieldInput::take; a program value is parsed here
        // and reaches the setter only when parsing succeeds.
        answer = FieldInput::take(record_, binding.field, *text, binding.picture);
    } else {
        const Picture::ParseResult parsed = FieldInput::read(*text, binding.picture);
        answer = {parsed.ok(), parsed.error};
        if (parsed.ok()) binding.set(parsed.value);
    }
    if (!answer.taken) {
        InputNotice::show(binding.control, answer.message, true);
        return false;
    }
    // The control is shown again from the record or getter, so it shows what was stored rather
    // than the typed text; a message coming with a taken value shows without the red frame.
    load(binding.label);
    if (!answer.message.isEmpty()) InputNotice::show(binding.control, answer.message, false);
    return true;
}

bool FormBinding::accept(const QString& label) {
    const Binding* binding = find(label);
    // An unknown label and a refused value both give false, and neither emits accepted.
    if (!binding || !takeValue(*binding)) return false;
    emit accepted(label);
    return true;
}

QString FormBinding::acceptAll() {
    for (const Binding& binding : bindings_) {
        // Controls before the refused one have already been taken in, so a refusal leaves earlier
        // fields updated in the record.
        if (!accept(binding.label)) {
            binding.control->setFocus();
            return binding.label;
        }
    }
    return {};
}

std::optional<RecordBuffer> FormBinding::pending() const {
    // Works on a copy; program values are skipped, and any field refusal gives nothing.
    RecordBuffer copy = record_;
    for (const Binding& binding : bindings_) {
        if (binding.field < 0) continue;
        const std::optional<QString> text = controlText(binding);
        if (text && !FieldInput::take(copy, binding.field, *text, binding.picture).taken)
            return std::nullopt;
    }
    return copy;
}

bool FormBinding::recall(const QString& label, const RecordBuffer& from) {
    const Binding* binding = find(label);
    // The layouts are compared by address, so only a record built on the very same layout object
    // is accepted.
    if (!binding || binding->field < 0 || &from.layout() != &record_.layout()) return false;
    // The value goes in as stored, without parsing, and load shows it.
    record_.setValue(binding->field, from.value(binding->field));
    load(label);
    emit recalled(label);
    return true;
}
