#include "runtime/ui/spin_range_notice.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "runtime/ui/input_notice.h"

namespace SpinRangeNotice {

namespace {

// Looks at what is typed before the box puts its last value back, and tells
// again once the box is done: taking the value in clears notices. A key
// dropped since the last edit counts as typed outside: what is left ("15" of
// "150") is not what was meant, so the box goes back to the value it had
// when typing began and is marked refused, as a refused entry is.
class Watcher : public QObject {
public:
    Watcher(QAbstractSpinBox* spin, QLineEdit* line) : QObject(spin), spin_(spin), line_(line) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) before_ = spin_->text();
        if (event->type() == QEvent::FocusOut || isEnter(event))
            outside_ = outside_ || !spin_->hasAcceptableInput();
        return false;
    }

    void rejected() {
        outside_ = true;
        dropped_ = true;
        tell(true);
    }
    void edited() {
        outside_ = false;
        dropped_ = false;
    }

    void finished() {
        if (dropped_ && line_ && !before_.isEmpty()) {
            line_->setText(before_);
            spin_->interpretText();
        }
        if (outside_) tell(dropped_);
        outside_ = false;
        dropped_ = false;
    }

    void tell(bool refused) { InputNotice::show(spin_, rangeText(spin_), refused); }

private:
    static bool isEnter(QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    QAbstractSpinBox* spin_;
    QLineEdit* line_;
    QString before_;  // the box's text as typing began
    bool outside_ = false;
    bool dropped_ = false;
};

}  // namespace

QString rangeText(const QAbstractSpinBox* spin) {
    QString low;
    QString high;
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(spin)) {
        low = box->locale().toString(box->minimum(), 'f', box->decimals());
        high = box->locale().toString(box->maximum(), 'f', box->decimals());
    } else if (const auto* box = qobject_cast<const QSpinBox*>(spin)) {
        low = box->locale().toString(box->minimum());
        high = box->locale().toString(box->maximum());
    }
    return QStringLiteral("Допустимы значения от %1 до %2").arg(low, high);
}

void watch(QAbstractSpinBox* spin) {
    auto* line = spin->findChild<QLineEdit*>();
    auto* watcher = new Watcher(spin, line);
    spin->installEventFilter(watcher);
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, watcher,
                     [watcher] { watcher->finished(); });
    if (line) {
        QObject::connect(line, &QLineEdit::inputRejected, watcher,
                         [watcher] { watcher->rejected(); });
        QObject::connect(line, &QLineEdit::textEdited, watcher, [watcher] { watcher->edited(); });
    }
}

}  // namespace SpinRangeNotice
