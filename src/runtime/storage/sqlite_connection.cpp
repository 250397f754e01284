#include "runtime/storage/sqlite_connection.h"

#include "runtime/storage/share_vfs.h"
#include "runtime/storage/share_wait.h"
#include "runtime/storage/storage_hooks.h"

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
        sqlite3_busy_timeout(db, StorageHooks::lockWaitMs());
    return SQLITE_OK;
}

bool outcomeUnknown(int result) {
    return (result & 0xFF) == SQLITE_IOERR;
}

}  // namespace SqliteConnection
