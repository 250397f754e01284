#include "runtime/ui/window_question.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "runtime/ui/window_host.h"

namespace {

// Where a box of the size goes: over the middle of what shows of the window
// (a form larger than the frame shows only in part), whole on its screen.
QPoint placeOver(QWidget* window, QSize size) {
    const QRect shown = window->visibleRegion().boundingRect();
    QRect place({}, size);
    place.moveCenter(
        window->mapToGlobal(shown.isEmpty() ? window->rect().center() : shown.center()));
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        place.moveLeft(std::clamp(place.left(), area.left(),
                                  std::max(area.left(), area.right() + 1 - place.width())));
        place.moveTop(std::clamp(place.top(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - place.height())));
    }
    return place.topLeft();
}

// Shows the box over the window, which waits for the answer disabled.
void showOver(QWidget* window, QMessageBox* box, std::function<void()> answered) {
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPointer<QWidget> asking(window);
    const auto answer = QObject::connect(box, &QMessageBox::finished, box,
                                         [asking, answered = std::move(answered)](int) {
                                             if (!asking) return;
                                             asking->setEnabled(true);
                                             WindowHost::instance().activate(asking);
                                             answered();
                                         });
    // A window that goes while asking gets no answer: its callback would
    // run on what is left of it.
    QObject::connect(window, &QObject::destroyed, box, [box, answer] {
        QObject::disconnect(answer);
        box->close();
    });
    window->setEnabled(false);
    box->adjustSize();
    box->move(placeOver(window, box->size()));
    box->show();
}

// Inside the frame the box belongs to the frame, which keeps it in front;
// parented to the window it would be disabled along with it.
QWidget* ownerFor(QWidget* window) {
    QWidget* top = window->window();
    return top != window ? top : nullptr;
}

}  // namespace

QMessageBox* askQuestion(QWidget* window, const QString& title, const QString& text,
                         std::function<void(bool yes)> answered) {
    auto* box = new QMessageBox(QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No, ownerFor(window));
    box->setDefaultButton(QMessageBox::Yes);
    showOver(window, box, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    return box;
}

QMessageBox* askChoice(QWidget* window, const QString& title, const QString& text,
                       const QStringList& buttons, std::function<void(int chosen)> chosen) {
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton,
                                ownerFor(window));
    QList<QAbstractButton*> added;
    for (const QString& label : buttons)
        added << box->addButton(
            label, label == buttons.last() ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    box->setDefaultButton(static_cast<QPushButton*>(added.first()));
    box->setEscapeButton(added.last());
    showOver(window, box, [box, added, chosen = std::move(chosen)] {
        const qsizetype index = added.indexOf(box->clickedButton());
        chosen(index >= 0 ? static_cast<int>(index) : static_cast<int>(added.size()) - 1);
    });
    return box;
}
