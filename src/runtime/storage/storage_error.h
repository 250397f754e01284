#pragma once

// The table layer speaks in SQLite's result codes whichever store holds a
// table; sqlite3.h gives their constants.
#include <sqlite3.h>

#include <QString>

#include "runtime/core/error_manager.h"
#include "runtime/storage/table_def.h"

// Records left out of a read because their stored bytes do not decode: the
// read went on past them, so its page holds only intact records. An extended
// code of SQLITE_CORRUPT, so that it still reads as damage where only the
// primary code is looked at.
constexpr int kRecordDamaged = SQLITE_CORRUPT | (0x40 << 8);

// The text of an SQLite result code for %ErrorText. Besides SQLite's own
// codes the table layer answers SQLITE_NOTFOUND for a record that is gone,
// SQLITE_READONLY for a change of a table opened read-only, SQLITE_CORRUPT
// for a stored record that does not decode, kRecordDamaged for a read that
// left such records out, SQLITE_MISUSE for a table that is not open,
// SQLITE_RANGE for a number its field cannot hold and kRecordChanged for a
// record another station changed after it was read.
QString storageErrorText(int result);

inline constexpr int kRecordChanged = SQLITE_NOTFOUND | (1 << 8);
// The server holding a table could not be reached, or the connection to it
// was lost before the work was done: nothing of it was kept.
inline constexpr int kServerGone = SQLITE_CANTOPEN | (0x40 << 8);

// Whether the result says that another station holds the file's lock: the
// work may succeed when tried again later.
bool isBusy(int result);
// Whether the result says the file is damaged.
bool isDamage(int result);
// The table's advice on saving what can still be read from its damaged file
// at path, with "|" between lines; blank when it gives none.
QString salvageAdvice(const TableDef& def, const QString& path);
// Reports the failure with the text of the result (or text), followed, when
// the file is damaged, by the advice.
bool reportStorageError(ErrorManager& errors, ErrorCode code, const QString& name, int result,
                        const TableDef& def, const QString& path, const QString& text = {});
