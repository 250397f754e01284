/*
 * Keeps the process-wide hooks: a write-deny predicate and a share-event listener behind one
 * mutex, and the lock wait as an atomic. It also turns share events into status texts. tellShare
 * copies the listener under the lock and calls it outside, so a listener that sets a new listener,
 * or that takes long, does not hold the mutex.
 */
#include "runtime/storage/storage_hooks.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace {

constexpr int kLockRecoveryMs = 10000;

QMutex hookMutex;
std::function<bool(const QString&)> denyHook;
std::atomic<int> lockWait{kLockRecoveryMs};
std::function<void(const ShareEvent&)> shareListener;

}  // namespace

namespace StorageHooks {

void setDenyWrite(std::function<bool(const QString& path)> deny) {
    QMutexLocker lock(&hookMutex);
    denyHook = std::move(deny);
}

bool denyWrite(const QString& path) {
    QMutexLocker lock(&hookMutex);
    // The predicate runs while the mutex is held, so calling setDenyWrite or denyWrite from inside
    // it would block on that non-recursive mutex.
    return denyHook && denyHook(path);
}

void setLockWaitMs(int ms) {
    // Zero or a negative value puts back the 10-second default.
    lockWait = ms > 0 ? ms : kLockRecoveryMs;
}

int lockWaitMs() {
    return lockWait;
}

void setShareListener(std::function<void(const ShareEvent& event)> listener) {
    QMutexLocker lock(&hookMutex);
    shareListener = std::move(listener);
}

void tellShare(const ShareEvent& event) {
    std::function<void(const ShareEvent&)> listener;
    {
        QMutexLocker lock(&hookMutex);
        listener = shareListener;
    }
    if (listener) listener(event);
}

QString describe(const ShareEvent& event) {
    const QString station = event.holder.isEmpty()
                                ? QStringLiteral("другим рабочим местом")
                                : QStringLiteral("другим рабочим местом (%1)").arg(event.holder);
    switch (event.kind) {
        case ShareEvent::Waiting:
            return QStringLiteral("Файл занят %1, ожидание…").arg(station);
        case ShareEvent::WaitOver:
            return {};
        case ShareEvent::LockBroken:
            return QStringLiteral(
                       "Файл %1 был занят %2, которое перестало отвечать; файл освобождён")
                .arg(QDir::toNativeSeparators(event.file), station);
    }
    return {};
}

}  // namespace StorageHooks
