#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QWidget>
#include <functional>

// Runs the event loop until the condition holds or limitMs pass; whether it
// came to hold.
inline bool waitFor(const std::function<bool()>& condition, qint64 limitMs = 20'000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The visible top-level windows of type T.
template <typename T>
QList<T*> openWindows() {
    QList<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            found.append(window);
    return found;
}
