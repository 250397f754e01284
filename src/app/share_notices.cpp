/*
 * Passes storage share events (waiting for a file, the wait ending, a broken lock) either to a
 * status bar or to a text stream. Each class installs its listener through
 * StorageHooks::setShareListener when constructed and sets an empty listener when destroyed.
 */
#include "app/share_notices.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <memory>
#include <utility>

#include "runtime/storage/storage_hooks.h"

namespace ShareNotices {

namespace {

constexpr int kBrokenShownMs = 8000;

void show(QStatusBar* bar, const ShareEvent& event) {
    // The end of a wait clears the message; a broken lock stays 8 s, and other messages (timeout
    // 0) stay until replaced.
    if (event.kind == ShareEvent::WaitOver) return bar->clearMessage();
    bar->showMessage(StorageHooks::describe(event),
                     event.kind == ShareEvent::LockBroken ? kBrokenShownMs : 0);
    // The thread that draws may be the one waiting for the file.
    bar->repaint();
}

}  // namespace

InStatusBar::InStatusBar(QStatusBar* bar) {
    StorageHooks::setShareListener([bar = QPointer<QStatusBar>(bar)](const ShareEvent& event) {
        if (!bar) return;
        // The QPointer skips events after the bar is destroyed; calls from other threads are
        // queued to the bar's thread.
        if (QThread::currentThread() == bar->thread()) return show(bar, event);
        QMetaObject::invokeMethod(
            bar,
            [bar, event] {
                if (bar) show(bar, event);
            },
            Qt::QueuedConnection);
    });
}

InStatusBar::~InStatusBar() {
    StorageHooks::setShareListener({});
}

OnStream::OnStream(QTextStream& err) {
    auto state = std::make_shared<std::pair<QMutex, bool>>();
    StorageHooks::setShareListener([&err, state](const ShareEvent& event) {
        QMutexLocker lock(&state->first);
        if (event.kind == ShareEvent::WaitOver) return;
        // The mutex serialises writes; std::exchange sets the flag and returns its old value, so
        // only the first Waiting event is printed.
        if (event.kind == ShareEvent::Waiting && std::exchange(state->second, true)) return;
        err << StorageHooks::describe(event) << "\n";
        err.flush();
    });
}

OnStream::~OnStream() {
    StorageHooks::setShareListener({});
}

}  // namespace ShareNotices
