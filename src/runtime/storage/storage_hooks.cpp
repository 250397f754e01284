#include "runtime/storage/storage_hooks.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace {

constexpr int kLockRecoveryMs = 10000;

QMutex hookMutex;
std::function<bool(const QString&)> denyHook;
std::atomic<int> lockWait{kLockRecoveryMs};

}  // namespace

namespace StorageHooks {

void setDenyWrite(std::function<bool(const QString& path)> deny) {
    QMutexLocker lock(&hookMutex);
    denyHook = std::move(deny);
}

bool denyWrite(const QString& path) {
    QMutexLocker lock(&hookMutex);
    return denyHook && denyHook(path);
}

void setLockWaitMs(int ms) {
    lockWait = ms > 0 ? ms : kLockRecoveryMs;
}

int lockWaitMs() {
    return lockWait;
}

}  // namespace StorageHooks
