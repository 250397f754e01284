#pragma once

// How a connection to a file shared by stations waits for its lock: it tries
// again every few milliseconds for up to the lock-recovery time
// (StorageHooks::lockWaitMs), and after
// half a second tells the program (StorageHooks::tellShare) who holds the
// file, and again when the wait is over.
namespace ShareWait {

// The busy handler of such a connection; its argument is the sqlite3*.
int busyHandler(void* connection, int attempt);
// The calling thread has its lock: a wait it told of is over.
void lockTaken();

}  // namespace ShareWait
