/*
 * Keeps a ControlSet and an ordered list of its labels. setFocusOrder passes the order to the set
 * and takes focus away from every tab widget and its tab bar; tab clicks are wired to holdFocus
 * and page changes to pageShown. focusNextPrevChild walks the order in a circle, skipping controls
 * that cannot take focus and bringing up the page of a hidden target. firstShown and turnSheet
 * read controls_ without checking it, so they depend on setFocusOrder having run first.
 */
#include "register/form_canvas.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include "runtime/ui/control_style.h"

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent) {}

void FormCanvas::setFocusOrder(ControlSet* controls, const QStringList& order) {
    controls_ = controls;
    order_ = order;
    controls->setFocusOrder(order);
    for (const ControlDef& def : controls->defs()) {
        auto* sheet = controls->control<QTabWidget>(def.label);
        if (!sheet) continue;
        sheet->setFocusPolicy(Qt::NoFocus);
        sheet->tabBar()->setFocusPolicy(Qt::NoFocus);
        connect(sheet->tabBar(), &QTabBar::tabBarClicked, this, &FormCanvas::holdFocus);
        connect(sheet, &QTabWidget::currentChanged, this, &FormCanvas::pageShown);
    }
}

void FormCanvas::holdFocus() {
    setFocus(Qt::OtherFocusReason);
}

void FormCanvas::pageShown() {
    QWidget* focused = QApplication::focusWidget();
    // Focus already on a visible control inside the canvas is left where it is; otherwise the
    // page's first shown control gets it.
    if (focused && focused != this && isAncestorOf(focused) && focused->isVisible()) return;
    if (QWidget* first = firstShown()) first->setFocus(Qt::OtherFocusReason);
}

void FormCanvas::turnSheet() {
    for (const ControlDef& def : controls_->defs()) {
        auto* sheet = controls_->control<QTabWidget>(def.label);
        // Only the first sheet with at least two pages is turned. The index wraps around, so with
        // two pages index 1 goes back to 0.
        if (!sheet || sheet->count() < 2) continue;
        holdFocus();
        sheet->setCurrentIndex((sheet->currentIndex() + 1) % sheet->count());
        return;
    }
}

QWidget* FormCanvas::firstShown() const {
    for (const QString& label : order_) {
        QWidget* control = controls_->control(label);
        if (control && control->isVisible() && takesFocus(label)) return control;
    }
    return nullptr;
}

// Hidden by the window (an extra line) or disabled: Tab passes it by. A
// control merely on the other page is not passed by.
bool FormCanvas::takesFocus(const QString& label) const {
    const QWidget* control = controls_->control(label);
    return control && !controls_->isHidden(label) && control->isEnabled() &&
           (control->focusPolicy() & Qt::TabFocus);
}

bool FormCanvas::focusNextPrevChild(bool next) {
    QWidget* focused = ControlStyle::owningControl(QApplication::focusWidget());
    const ControlDef* def = controls_ && focused ? controls_->defOf(focused) : nullptr;
    // A control outside the order, or focus outside the set, falls back to Qt's own Tab handling.
    const qsizetype at = def ? order_.indexOf(def->label) : -1;
    // A control losing the focus because its page went away is not the
    // user's Tab: the focus stays on the page now shown.
    if (at < 0 || !focused->isVisible()) return QWidget::focusNextPrevChild(next);
    const qsizetype count = order_.size();
    for (qsizetype step = 1; step < count; ++step) {
        // The double modulo keeps a backward step in range. At index 0 with five labels, one step
        // back gives (−1 % 5 + 5) % 5 = 4.
        const QString& label = order_[((next ? at + step : at - step) % count + count) % count];
        if (!takesFocus(label)) continue;
        QWidget* target = controls_->control(label);
        // A target on the page not shown: the canvas holds the focus while that page is brought
        // up, and the target is focused after.
        if (!target->isVisible()) {
            holdFocus();
            controls_->selectTab(controls_->def(label)->tab);
        }
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // When no other control in the order takes focus, Tab is reported as not handled.
    return false;
}
