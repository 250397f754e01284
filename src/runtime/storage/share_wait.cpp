#include "runtime/storage/share_wait.h"

#include <sqlite3.h>

#include <QString>
#include <chrono>
#include <thread>
#include <utility>

#include "runtime/storage/share_lock.h"
#include "runtime/storage/storage_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A wait shorter than this is the usual turn-taking and goes unmentioned;
// a longer one is told once the holder's name is known, or without it.
constexpr milliseconds kSayWaitingAfter{500};
constexpr milliseconds kSayWaitingAnyway{1500};

// The wait of the thread's current operation.
struct Wait {
    Clock::time_point since;
    bool told = false;
    QString file;
};
thread_local Wait current;

// Every attempt is one directory creation on the server, and a lock is
// usually held for a few milliseconds.
milliseconds pause(milliseconds waited) {
    if (waited < milliseconds(100)) return milliseconds(2);
    if (waited < milliseconds(1000)) return milliseconds(5);
    return milliseconds(20);
}

void tellOver() {
    if (std::exchange(current.told, false))
        StorageHooks::tellShare({ShareEvent::WaitOver, current.file, {}});
}

}  // namespace

namespace ShareWait {

int busyHandler(void* connection, int attempt) {
    const Clock::time_point now = Clock::now();
    if (attempt == 0) {
        tellOver();
        current.since = now;
        current.file =
            QString::fromUtf8(sqlite3_db_filename(static_cast<sqlite3*>(connection), "main"));
    }
    const auto waited = std::chrono::duration_cast<milliseconds>(now - current.since);
    if (waited >= milliseconds(StorageHooks::lockWaitMs())) {
        tellOver();
        return 0;
    }
    if (waited >= kSayWaitingAfter && !current.told) {
        ShareLock* lock = ShareLock::find(current.file.toUtf8());
        const QString holder = lock ? lock->lastHolder() : QString();
        if (!holder.isEmpty() || waited >= kSayWaitingAnyway) {
            current.told = true;
            StorageHooks::tellShare({ShareEvent::Waiting, current.file, holder});
        }
    }
    std::this_thread::sleep_for(pause(waited));
    return 1;
}

void lockTaken() {
    if (current.told) tellOver();
}

}  // namespace ShareWait
