#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <mutex>

// The lock of one data file that several stations open through a file
// server, which may not pass byte-range locks between them. The server
// arbitrates one thing reliably: creating a directory. So a station holds
// the file while the directory "<file>.lock" it created exists; the
// connections of one process share that hold with SQLite's lock levels
// between them.
//
// A holder keeps a heartbeat in the directory: a file "holder-<token>" with
// its computer name, process id and a counter, written from a thread of its
// own once it has held the lock for kFirstBeat (most holds are shorter and
// write nothing) and rewritten every second. A waiter that
// sees neither the directory's files nor their contents change for
// kStaleAfter breaks the lock: under the directory "<file>.lock-break"
// (created the same way, so one breaker at a time) it looks again and renames
// the lock directory away only if it is still what it saw. After breaking,
// the crashed writer's journal is found hot and rolled back.
//
// A holder trusts its lock only for kLease after the last heartbeat that
// reached the server: a station cut off from the server for longer may have
// lost it, so its writes then fail (SQLITE_IOERR) instead of landing in a
// file another station has taken over.
class ShareLock {
public:
    // SQLite's lock levels, as the VFS is asked for them.
    enum Level { None = 0, Shared = 1, Reserved = 2, Pending = 3, Exclusive = 4 };

    static constexpr std::chrono::milliseconds kFirstBeat{300};
    static constexpr std::chrono::milliseconds kBeatEvery{1000};
    static constexpr std::chrono::milliseconds kLease{4000};
    static constexpr std::chrono::milliseconds kStaleAfter{7000};

    // The lock of the file at path, one per process; released with release().
    static ShareLock* acquire(const QByteArray& path);
    // The lock of path when some connection of this process has it; no
    // reference is taken.
    static ShareLock* find(const QByteArray& path);
    static void release(ShareLock* lock);

    // One connection's move from level `from` to `to`, as xLock and xUnlock
    // ask it: SQLITE_OK, SQLITE_BUSY (level then as far as it got) or an I/O
    // error.
    int lock(Level& level, Level to);
    void unlock(Level& level, Level to);
    // Whether a connection other than the one at `level` may be writing.
    bool reservedByOther(Level level);
    // Whether this process may write the file now.
    bool mayWrite();

    // The computer named in the heartbeat of the station seen holding the
    // file last; empty when it has not said.
    QString lastHolder();

    // The change counter in the header of the database file at path, read
    // without a lock: lists poll it to learn of changes without taking the
    // lock from stations that write. -1 when it cannot be read.
    static qint64 changeCounter(const char* path);

    // Rewrites the heartbeat when it is due; the registry's thread calls it.
    void beatAll();

private:
    explicit ShareLock(const QByteArray& path);

    int takeFolderLock();
    void dropFolderLock();
    bool refusesEntries() const;
    // True when the other station's lock was stale and is broken now, or
    // is gone.
    bool breakIfStale();
    QByteArray lockState(const QByteArray& dir) const;
    void beat();
    bool leaseValid() const;
    void forgetCachedPages() const;

    using Clock = std::chrono::steady_clock;

    const QByteArray path_;
    const QByteArray dir_;
    const QByteArray beatFile_;
    // The file sits on this computer's own disk: its page cache is the file,
    // and nothing of it needs to be forgotten.
    const bool onLocalDisk_;
    std::mutex mutex_;
    int users_ = 0;  // references from acquire()
    // Connections at Shared or above, and the one at Reserved or above.
    int readers_ = 0;
    const Level* writer_ = nullptr;
    bool held_ = false;        // our directory exists on the server
    bool unlockable_ = false;  // the folder refuses new entries: read unlocked
    bool lost_ = false;
    bool beatWritten_ = false;
    quint64 beats_ = 0;
    Clock::time_point confirmed_;
    Clock::time_point lastBeat_;
    // What a waiter saw of another station's lock, and since when.
    QByteArray seenState_;
    Clock::time_point seenSince_;
    Clock::time_point lastLook_;
    Clock::time_point breakSeenSince_;
    QString seenHolder_;
};
