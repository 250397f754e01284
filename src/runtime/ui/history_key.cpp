/*
 * Installs Ctrl+H on a form and, when it fires, puts back the focused control's field from the
 * FieldHistory record kept for this form kind; remember stores the form's record under the same
 * kind, so a later form of that kind can recall it.
 */
#include "runtime/ui/history_key.h"

#include <QApplication>
#include <QShortcut>

#include "runtime/ui/control_style.h"
#include "runtime/ui/input_notice.h"

HistoryKey::HistoryKey(QWidget* form, FormBinding& binding, FieldHistory& history,
                       const QString& formKind)
    : QObject(form), form_(form), binding_(binding), history_(history), formKind_(formKind) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), form);
    // The key works only while the focus is inside the form, so several open forms do not compete
    // for it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &HistoryKey::recallFocused);
}

bool HistoryKey::recallFocused() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !form_->isAncestorOf(focused)) return false;
    const QString label = binding_.labelOf(focused);
    // The message is shown only when one was set, nothing was saved and the control has a field;
    // the key counts as handled. Other controls fall through to recall, which returns false for
    // them.
    if (!nothingSaved_.isEmpty() && !history_.has(formKind_) && binding_.fieldOf(label) >= 0) {
        InputNotice::show(ControlStyle::owningControl(focused), nothingSaved_, false);
        return true;
    }
    const RecordBuffer& last = history_.last(formKind_, binding_.record().layout());
    return binding_.recall(label, last);
}

void HistoryKey::remember() {
    history_.remember(formKind_, binding_.record());
}
