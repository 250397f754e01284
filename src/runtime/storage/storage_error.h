#pragma once

// The table layer speaks in SQLite's result codes whichever store holds a
// table; sqlite3.h gives their constants.
#include <sqlite3.h>

#include <QString>

// Records left out of a read because their stored bytes do not decode: the
// read went on past them, so its page holds only intact records. An extended
// code of SQLITE_CORRUPT, so that it still reads as damage where only the
// primary code is looked at.
constexpr int kRecordDamaged = SQLITE_CORRUPT | (0x40 << 8);

// The text of an SQLite result code for %ErrorText. Besides SQLite's own
// codes the table layer answers SQLITE_NOTFOUND for a record that is gone,
// SQLITE_READONLY for a change of a table opened read-only, SQLITE_CORRUPT
// for a stored record that does not decode, kRecordDamaged for a read that
// left such records out, SQLITE_MISUSE for a table that is not open and
// SQLITE_RANGE for a number its field cannot hold.
QString storageErrorText(int result);

// Whether the result says that another station holds the file's lock: the
// work may succeed when tried again later.
bool isBusy(int result);
