#pragma once

#include <sqlite3.h>

#include <QString>

// Every connection of the SQLite back end is opened here. A file that
// stations share through a file server (a data folder's tables) is locked
// by ShareLock through the share VFS, for every data folder alike: a folder
// on one station's own disk may be shared with others, and all stations
// must lock it the same way. Its connections wait as ShareWait says; a
// station's own file keeps SQLite's locking with the same busy timeout.
namespace SqliteConnection {

// sqlite3_open_v2 with flags; db is null unless SQLITE_OK.
int open(const QString& path, int flags, bool sharedByStations, sqlite3*& db);

// Whether a result leaves unknown whether a change was stored: an I/O
// error while writing, on a share whose server may have taken it all.
bool outcomeUnknown(int result);

}  // namespace SqliteConnection
