#include "runtime/storage/share_vfs.h"

#include <sqlite3.h>

#include <QByteArray>
#include <cstddef>
#include <mutex>

#include "runtime/storage/share_lock.h"

namespace {

constexpr const char* kName = "vetdocs-share";

sqlite3_vfs* base() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find("unix-none");
    return vfs;
}

// A database file or its journal; the real file follows in the same memory.
struct ShareFile {
    sqlite3_file file;
    ShareLock* lock;  // of the database, for the journal too
    bool ownsLock;
    ShareLock::Level level;

    sqlite3_file* real() {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + realOffset());
    }
    static constexpr size_t realOffset() {
        return (sizeof(ShareFile) + alignof(std::max_align_t) - 1) &
               ~(alignof(std::max_align_t) - 1);
    }
};

ShareFile* share(sqlite3_file* file) {
    return reinterpret_cast<ShareFile*>(file);
}

sqlite3_file* real(sqlite3_file* file) {
    return share(file)->real();
}

// A station whose lease on the lock has run out must not write: another may
// have taken the file over.
int refused(sqlite3_file* file) {
    ShareLock* lock = share(file)->lock;
    return lock && !lock->mayWrite() ? SQLITE_IOERR_WRITE : SQLITE_OK;
}

int xClose(sqlite3_file* file) {
    ShareFile* f = share(file);
    if (f->ownsLock) {
        f->lock->unlock(f->level, ShareLock::None);
        ShareLock::release(f->lock);
    }
    return f->real()->pMethods->xClose(f->real());
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = refused(file)) return rc;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = refused(file)) return rc;
    return real(file)->pMethods->xTruncate(real(file), size);
}

int xSync(sqlite3_file* file, int flags) {
    if (const int rc = refused(file)) return rc;
    return real(file)->pMethods->xSync(real(file), flags);
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}

int xLock(sqlite3_file* file, int level) {
    ShareFile* f = share(file);
    return f->ownsLock ? f->lock->lock(f->level, ShareLock::Level(level)) : SQLITE_OK;
}

int xUnlock(sqlite3_file* file, int level) {
    ShareFile* f = share(file);
    if (f->ownsLock) f->lock->unlock(f->level, ShareLock::Level(level));
    return SQLITE_OK;
}

int xCheckReservedLock(sqlite3_file* file, int* reserved) {
    ShareFile* f = share(file);
    *reserved = f->ownsLock && f->lock->reservedByOther(f->level) ? 1 : 0;
    return SQLITE_OK;
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}

int xSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}

int xDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// Version 1: no shared memory (no WAL on a share) and no memory mapping.
const sqlite3_io_methods kMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
};

QByteArray withoutSuffix(const char* name, const char* suffix) {
    const QByteArray path(name);
    return path.endsWith(suffix) ? path.chopped(int(qstrlen(suffix))) : QByteArray();
}

// Database files and their journals are ours; every other file (temporary
// ones) is the base VFS's own, opened into the same memory.
int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const bool database = flags & SQLITE_OPEN_MAIN_DB;
    if (!name || !(database || (flags & SQLITE_OPEN_MAIN_JOURNAL)))
        return base()->xOpen(base(), name, file, flags, outFlags);
    ShareFile* f = share(file);
    f->lock = nullptr;
    f->ownsLock = false;
    f->level = ShareLock::None;
    file->pMethods = nullptr;
    const int rc = base()->xOpen(base(), name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (database) {
        f->lock = ShareLock::acquire(name);
        f->ownsLock = true;
    } else {
        // The database's connection keeps its lock while the journal is open.
        f->lock = ShareLock::find(withoutSuffix(name, "-journal"));
    }
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

}  // namespace

namespace ShareVfs {

const char* name() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The base's own functions serve the rest; none of them looks at the
        // VFS it is called through.
        static sqlite3_vfs vfs = *base();
        vfs.szOsFile = int(ShareFile::realOffset()) + base()->szOsFile;
        vfs.zName = kName;
        vfs.pNext = nullptr;
        vfs.pAppData = nullptr;
        vfs.xOpen = xOpen;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

}  // namespace ShareVfs
