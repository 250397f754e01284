#pragma once

#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "runtime/storage/table_def.h"

// What crashes, bad disks and other stations leave behind, for the tests of
// how the program answers them.
namespace FailingFiles {

// Overwrites the stored bytes of the record at a position so that they no
// longer decode, as a bad sector or a stray write leaves one record.
void damageRecord(const QString& path, qint64 position);

// Leaves the file at path (and its journal) as a kill during the file's
// first creation leaves it: the tables and some records written, and the
// journal that says the file was empty before still there.
void crashAtCreation(const QString& path, const TableDef& def);

}  // namespace FailingFiles

// Another station's lock on a table file until the object goes, both ways a
// station may hold one: a connection of its own holding BEGIN EXCLUSIVE (the
// lock of files only this computer opens) and the lock directory of a data
// file, with a heartbeat that keeps moving, as a live station keeps it.
class LockHolder {
public:
    explicit LockHolder(const QString& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    void beat(int count) const;

    sqlite3* db_ = nullptr;
    QString lockDir_;
    std::atomic<bool> holding_{true};
    std::thread heart_;
};

// A small file system of its own (a tmpfs mounted for the test; root is
// needed, as in CI), to be filled up for the tests of a full disk. The test
// fails, saying why, when it cannot be mounted.
class TinyDisk {
public:
    explicit TinyDisk(int kilobytes = 256);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString file(const QString& name) const { return folder_.filePath(name); }
    // Takes up all the space still free.
    void fill();

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};
