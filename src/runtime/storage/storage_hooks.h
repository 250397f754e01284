#pragma once

#include <QString>
#include <functional>

// A seam for tests: the file system refuses nothing to root, so tests tell
// the stores which tables to treat as write-protected.
namespace StorageHooks {

// Returns true when write access to the table at this path (a file, or the
// location of a table on a server) is to be refused. Every store asks it
// when opening a table.
void setDenyWrite(std::function<bool(const QString& path)> deny);
bool denyWrite(const QString& path);

// How long a store waits for another station's lock before it answers
// busy: the 10-second lock recovery time, shortened by tests of what
// happens after it.
void setLockWaitMs(int ms);
int lockWaitMs();

}  // namespace StorageHooks
