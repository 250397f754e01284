#include "runtime/storage/sqlite_connection.h"

#include "runtime/storage/share_vfs.h"
#include "runtime/storage/share_wait.h"
#include "runtime/storage/storage_hooks.h"

namespace {

// A station that saves one certificate after another holds the file's lock
// for most of each save and lets go only for a moment between two; a reader
// waiting by SQLite's own timeout looks only every 100 ms after a while and
// may never hit that moment. Looking every millisecond gets it in; about a
// millisecond apart, the attempts count the time waited.
int waitForLock(void*, int attempt) {
    if (attempt >= StorageHooks::lockWaitMs()) return 0;
    sqlite3_sleep(1);
    return 1;
}

}  // namespace

namespace SqliteConnection {

int open(const QString& path, int flags, bool sharedByStations, sqlite3*& db) {
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags,
                                   sharedByStations ? ShareVfs::name() : nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        return rc;
    }
    if (sharedByStations)
        sqlite3_busy_handler(db, ShareWait::busyHandler, db);
    else
        sqlite3_busy_handler(db, waitForLock, nullptr);
    return SQLITE_OK;
}

int open(const QString& path, int flags, bool sharedByStations, Handle& db) {
    sqlite3* raw = nullptr;
    const int rc = open(path, flags, sharedByStations, raw);
    db.reset(raw);
    return rc;
}

bool outcomeUnknown(int result) {
    return (result & 0xFF) == SQLITE_IOERR;
}

}  // namespace SqliteConnection
