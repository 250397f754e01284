#pragma once

#include <sqlite3.h>

#include <QString>
#include <memory>

// Every connection of the SQLite back end is opened here: the tables', the
// backup's and the salvage's alike. A file that stations share through a
// file server (a data folder's tables) is locked by ShareLock through the
// share VFS, for every data folder alike: a folder on one station's own disk
// may be shared with others, and all stations must lock it the same way.
// Its connections wait as ShareWait says; a station's own file keeps
// SQLite's locking. Either waits up to the lock recovery time
// (StorageHooks::lockWaitMs).
namespace SqliteConnection {

// sqlite3_open_v2 with flags; db is null unless SQLITE_OK.
int open(const QString& path, int flags, bool sharedByStations, sqlite3*& db);

// A connection closed when it goes.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;
int open(const QString& path, int flags, bool sharedByStations, Handle& db);

// Whether a result leaves unknown whether a change was stored: an I/O
// error while writing, on a share whose server may have taken it all.
bool outcomeUnknown(int result);

}  // namespace SqliteConnection
