#pragma once

// The SQLite VFS of data files that stations share through a file server:
// the file I/O of SQLite's "unix-none" (no byte-range locks, which many
// servers do not pass between stations), with the locks of ShareLock.
namespace ShareVfs {

// Registers the VFS on first use (not as the default) and answers its name
// for sqlite3_open_v2.
const char* name();

}  // namespace ShareVfs
