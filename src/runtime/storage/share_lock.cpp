#include "runtime/storage/share_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QList>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "runtime/storage/share_wait.h"
#include "runtime/storage/storage_hooks.h"

namespace {

// A waiter looks into another station's lock directory at most this often:
// each look is a few round trips to the server.
constexpr std::chrono::milliseconds kLookEvery{250};
constexpr std::chrono::milliseconds kBeatTick{250};

const QByteArray& stationName() {
    static const QByteArray name = QSysInfo::machineHostName().toUtf8();
    return name;
}

QByteArray randomToken() {
    std::random_device device;
    const quint64 value = (quint64(device()) << 32) ^ device() ^ quint64(::getpid());
    return QByteArray::number(value, 16);
}

// One token per process: the names it leaves on the server are its own.
const QByteArray& processToken() {
    static const QByteArray token = randomToken();
    return token;
}

QByteArray readSmallFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "?";
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return got < 0 ? QByteArray("?") : QByteArray(buffer, int(got));
}

std::vector<QByteArray> entries(const QByteArray& dir, bool& exists) {
    std::vector<QByteArray> names;
    DIR* handle = ::opendir(dir.constData());
    exists = handle != nullptr;
    if (!handle) return names;
    while (const dirent* entry = ::readdir(handle)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(handle);
    std::sort(names.begin(), names.end());
    return names;
}

void removeTree(const QByteArray& dir) {
    bool exists = false;
    for (const QByteArray& name : entries(dir, exists))
        ::unlink((dir + '/' + name).constData());
    ::rmdir(dir.constData());
}

bool makeDir(const QByteArray& path) {
    return ::mkdir(path.constData(), 0777) == 0;
}

// Every lock of the process, and the thread that keeps their heartbeats.
struct Registry {
    std::mutex mutex;
    std::map<QByteArray, std::unique_ptr<ShareLock>> locks;
    std::condition_variable wake;
    bool stop = false;
    std::thread beats;

    ~Registry() {
        {
            std::lock_guard guard(mutex);
            stop = true;
        }
        wake.notify_all();
        if (beats.joinable()) beats.join();
    }

    void startBeats() {
        if (beats.joinable()) return;
        beats = std::thread([this] {
            std::unique_lock guard(mutex);
            while (!stop) {
                for (auto& [path, lock] : locks)
                    lock->beatAll();
                wake.wait_for(guard, kBeatTick);
            }
        });
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

namespace {

// Whether the file's folder is on a file system of this computer's own
// disks, where every write, a file server's on behalf of other stations
// too, goes through the one page cache. The clients of file servers (NFS,
// SMB, FUSE) cache on their own; a kind not known here counts as one.
bool isLocalDisk(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    struct statfs info;
    if (::statfs(folder.constData(), &info) != 0) return false;
    switch (info.f_type) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

}  // namespace

ShareLock::ShareLock(const QByteArray& path)
    : path_(path),
      dir_(path + ".lock"),
      beatFile_(dir_ + "/holder-" + processToken() + '-' + QByteArray::number(quintptr(this), 16)),
      onLocalDisk_(isLocalDisk(path)) {}

ShareLock* ShareLock::acquire(const QByteArray& path) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    std::unique_ptr<ShareLock>& lock = r.locks[path];
    if (!lock) lock.reset(new ShareLock(path));
    ++lock->users_;
    r.startBeats();
    return lock.get();
}

ShareLock* ShareLock::find(const QByteArray& path) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    const auto found = r.locks.find(path);
    return found == r.locks.end() ? nullptr : found->second.get();
}

void ShareLock::release(ShareLock* lock) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    if (--lock->users_ == 0) r.locks.erase(lock->path_);
}

int ShareLock::lock(Level& level, Level to) {
    std::lock_guard guard(mutex_);
    if (level >= to) return SQLITE_OK;
    if (level == None) {
        // A writer of ours waiting for the readers to leave lets none in.
        if (writer_ && *writer_ >= Pending) return SQLITE_BUSY;
        if (readers_ == 0) {
            const int rc = takeFolderLock();
            if (rc != SQLITE_OK) return rc;
        }
        ++readers_;
        level = Shared;
        ShareWait::lockTaken();
        if (to == Shared) return SQLITE_OK;
    }
    if (writer_ && writer_ != &level) return SQLITE_BUSY;
    if (!held_ || lost_ || !leaseValid()) return SQLITE_IOERR_LOCK;
    writer_ = &level;
    if (to == Reserved) {
        level = Reserved;
        return SQLITE_OK;
    }
    level = Pending;
    if (readers_ > 1) return SQLITE_BUSY;
    level = Exclusive;
    return SQLITE_OK;
}

void ShareLock::unlock(Level& level, Level to) {
    std::lock_guard guard(mutex_);
    if (level <= to) return;
    if (writer_ == &level) writer_ = nullptr;
    if (to == Shared) {
        level = Shared;
        return;
    }
    level = None;
    if (--readers_ == 0) dropFolderLock();
}

bool ShareLock::reservedByOther(Level level) {
    std::lock_guard guard(mutex_);
    if (writer_ && writer_ != &level) return true;
    // Holding the folder lock, no other station can be writing.
    if (level > None) return false;
    return ::access(dir_.constData(), F_OK) == 0;
}

bool ShareLock::mayWrite() {
    std::lock_guard guard(mutex_);
    return held_ && !lost_ && leaseValid();
}

QString ShareLock::lastHolder() {
    std::lock_guard guard(mutex_);
    return seenHolder_;
}

bool ShareLock::leaseValid() const {
    return Clock::now() - confirmed_ < kLease;
}

int ShareLock::takeFolderLock() {
    bool made = makeDir(dir_);
    if (!made && errno == EEXIST && breakIfStale()) made = makeDir(dir_);
    if (made) {
        held_ = true;
        lost_ = false;
        beatWritten_ = false;
        confirmed_ = Clock::now();
        lastBeat_ = confirmed_ - kBeatEvery + kFirstBeat;
        seenState_.clear();
        forgetCachedPages();
        return SQLITE_OK;
    }
    const int error = errno;
    if (error == EEXIST) return SQLITE_BUSY;
    // SFTP has no word for "exists": sshfs says EPERM when another station
    // made the directory between the kernel's look and ours.
    if ((error == EACCES || error == EPERM) && !refusesEntries()) return SQLITE_BUSY;
    // A folder where this station may not create anything: it cannot write
    // the file either, and reads it as it is.
    if (error == EACCES || error == EPERM || error == EROFS) {
        unlockable_ = true;
        return SQLITE_OK;
    }
    return SQLITE_IOERR_LOCK;
}

// Whether a directory refused beside the file is refused for want of
// rights, rather than because it is there.
bool ShareLock::refusesEntries() const {
    if (::access(dir_.constData(), F_OK) == 0) return false;
    const qsizetype slash = path_.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path_.left(slash);
    return ::access(folder.constData(), W_OK) != 0;
}

void ShareLock::dropFolderLock() {
    if (!held_) return;
    held_ = false;
    // After the lease the directory may have been broken and taken by
    // another station: it is left alone.
    if (lost_ || !leaseValid()) return;
    if (beatWritten_) ::unlink(beatFile_.constData());
    ::rmdir(dir_.constData());
}

// Names and contents of the lock directory's files; empty when there is no
// directory.
QByteArray ShareLock::lockState(const QByteArray& dir) const {
    bool exists = false;
    const std::vector<QByteArray> names = entries(dir, exists);
    if (!exists) return {};
    QByteArray state = "dir;";
    for (const QByteArray& name : names)
        state += name + '=' + readSmallFile(dir + '/' + name) + ';';
    return state;
}

bool ShareLock::breakIfStale() {
    const Clock::time_point now = Clock::now();
    if (now - lastLook_ >= kLookEvery) {
        lastLook_ = now;
        const QByteArray state = lockState(dir_);
        // Gone meanwhile: free to take.
        if (state.isEmpty()) return true;
        if (state != seenState_) {
            seenState_ = state;
            seenSince_ = now;
            const qsizetype start = state.indexOf('=');
            seenHolder_ =
                start < 0 ? QString() : QString::fromUtf8(state.mid(start + 1).split('\n').first());
        }
    }
    if (seenState_.isEmpty() || now - seenSince_ < kStaleAfter) return false;

    const QByteArray breaking = dir_ + "-break";
    if (!makeDir(breaking)) {
        // A breaker that died on the way leaves its directory; it is taken
        // away once it has been there as long as a stale lock.
        if (breakSeenSince_ == Clock::time_point{}) breakSeenSince_ = now;
        if (now - breakSeenSince_ >= kStaleAfter) {
            ::rmdir(breaking.constData());
            breakSeenSince_ = {};
        }
        return false;
    }
    breakSeenSince_ = {};
    bool broken = false;
    if (lockState(dir_) == seenState_) {
        static std::atomic<int> serial{0};
        const QByteArray aside =
            dir_ + "-broken-" + processToken() + '-' + QByteArray::number(++serial);
        broken = ::rename(dir_.constData(), aside.constData()) == 0;
        if (broken) removeTree(aside);
    }
    ::rmdir(breaking.constData());
    seenState_.clear();
    if (broken)
        StorageHooks::tellShare({ShareEvent::LockBroken, QString::fromUtf8(path_), seenHolder_});
    return broken;
}

void ShareLock::beatAll() {
    std::lock_guard guard(mutex_);
    beat();
}

void ShareLock::beat() {
    if (!held_ || lost_) return;
    const Clock::time_point now = Clock::now();
    if (now - lastBeat_ < kBeatEvery) return;
    if (!leaseValid()) {
        lost_ = true;
        return;
    }
    lastBeat_ = now;
    const QByteArray text = stationName() + '\n' + QByteArray::number(::getpid()) + '\n' +
                            QByteArray::number(++beats_) + '\n';
    // Created once; afterwards only rewritten, so that a directory broken and
    // made anew by another station is never written into.
    const int flags = O_WRONLY | O_CLOEXEC | (beatWritten_ ? O_TRUNC : O_CREAT | O_EXCL);
    const int fd = ::open(beatFile_.constData(), flags, 0666);
    if (fd < 0) {
        if (errno == ENOENT || errno == EEXIST) lost_ = true;
        return;
    }
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (::close(fd) == 0 && written) {
        beatWritten_ = true;
        confirmed_ = now;
    }
}

// A server that does not pass locks does not tell the client of a file held
// open that another station changed it either: a FUSE or NFS client may
// keep old pages, and an old size, under which it cuts reads short (SQLite
// then sees zeros: a "damaged" page). A forced look at the file's attributes
// and a fresh open make the client ask the server again; the advice drops
// the pages it cached.
void ShareLock::forgetCachedPages() const {
    if (onLocalDisk_) return;
    struct statx attributes;
    ::statx(AT_FDCWD, path_.constData(), AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME,
            &attributes);
    const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

qint64 ShareLock::changeCounter(const char* path) {
    // A fresh open, as the cached pages of a held one may be old.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    unsigned char bytes[4];
    const bool read = ::pread(fd, bytes, sizeof bytes, 24) == sizeof bytes;
    ::close(fd);
    if (!read) return -1;
    return (qint64(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}
