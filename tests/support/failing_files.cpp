/*
 * Produces the broken and contested files that crashes, bad disks and other stations leave behind.
 * Raw sqlite3 connections either overwrite one record or copy a half-created file together with
 * its live journal. LockHolder holds an exclusive transaction and a lock directory that a
 * background thread refreshes. TinyDisk mounts a tmpfs and fills it. Any SQLite or copy failure
 * ends the whole test program through qFatal instead of returning.
 */
#include "support/failing_files.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "runtime/storage/file_schema.h"

namespace {

// sql may hold several statements, which sqlite3_exec runs in turn. Any failure ends the program
// with the SQL and SQLite's message.
void execute(sqlite3* db, const QByteArray& sql) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot run %s: %s", sql.constData(), sqlite3_errmsg(db));
}

// This opens without SQLITE_OPEN_CREATE, so the file must already exist. That is why
// crashAtCreation creates its scratch file before connecting.
sqlite3* connect(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    return db;
}

// The target is removed first because QFile::copy does not overwrite an existing file.
void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) qFatal("cannot copy %s", qPrintable(from));
}

}  // namespace

namespace FailingFiles {

// position is matched against the pos column. A position with no row changes nothing and raises no
// error.
void damageRecord(const QString& path, qint64 position) {
    sqlite3* db = connect(path);
    // A run marker with no length after it: no image decodes from that.
    execute(db,
            "UPDATE records SET image = x'41989898' WHERE pos = " + QByteArray::number(position));
    sqlite3_close(db);
}

void crashAtCreation(const QString& path, const TableDef& def) {
    const QString scratch = path + QStringLiteral(".scratch");
    QFile(scratch).open(QIODevice::WriteOnly);
    sqlite3* db = connect(scratch);
    // A cache of one page spills the changes into the file while the
    // transaction is still open, as a long first import does.
    execute(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN IMMEDIATE;" +
                    FileSchema::creationScript(def) +
                    "INSERT INTO records (image) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM n WHERE i < 40) SELECT randomblob(900) FROM n;");
    // Both copies are taken while the transaction is still open. The order matters: after ROLLBACK
    // the journal is gone and the scratch file is back to empty.
    copyFile(scratch, path);
    copyFile(scratch + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    // Only the scratch file is rolled back. The copies at path keep the state from the middle of
    // the crash.
    execute(db, "ROLLBACK");
    sqlite3_close(db);
    QFile::remove(scratch);
}

}  // namespace FailingFiles

LockHolder::LockHolder(const QString& path)
    : db_(connect(path)), lockDir_(path + QStringLiteral(".lock")) {
    // This connection keeps the file's exclusive lock until the destructor rolls it back.
    execute(db_, "BEGIN EXCLUSIVE");
    // If the directory already exists, mkdir fails. That is recorded as a test failure, but the
    // holder still goes on beating.
    EXPECT_TRUE(QDir().mkdir(lockDir_)) << "the lock directory of " << path.toStdString();
    beat(0);
    // Every half second the thread rewrites the holder file with the next count, until the
    // destructor clears holding_.
    heart_ = std::thread([this] {
        for (int count = 1; holding_; ++count) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            beat(count);
        }
    });
}

// WriteOnly truncates the file, so each beat replaces the previous contents and only the count
// line differs from one beat to the next.
void LockHolder::beat(int count) const {
    QFile file(lockDir_ + QStringLiteral("/holder-test"));
    if (file.open(QIODevice::WriteOnly))
        file.write("OTHER-PC\n1\n" + QByteArray::number(count) + '\n');
}

LockHolder::~LockHolder() {
    holding_ = false;
    // Joining before the removal means no beat runs while the directory is deleted. The join can
    // take up to one 500 ms sleep.
    heart_.join();
    QDir(lockDir_).removeRecursively();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

TinyDisk::TinyDisk(int kilobytes) {
    // For example, 256 gives "size=256k". The mount covers folder_, which is a fresh
    // QTemporaryDir.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    const QByteArray where = QFile::encodeName(folder_.path());
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted_)
        ADD_FAILURE() << "a small tmpfs cannot be mounted on " << where.constData() << " ("
                      << std::strerror(errno) << "): the full-disk tests need root, as CI has";
}

TinyDisk::~TinyDisk() {
    // MNT_DETACH unmounts even while files on it are still open. folder_ is destroyed after this
    // body, so the empty folder is removed last.
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

// Writes 4096-byte blocks until one falls short, then single bytes until none fits, so no free
// byte is left. Flushing after each write makes the out-of-space error appear at once. If the file
// cannot be opened, fill returns without doing anything.
void TinyDisk::fill() {
    QFile filler(file(QStringLiteral("filler")));
    if (!filler.open(QIODevice::Append)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last, partial block too.
    for (const QByteArray byte(1, 'x'); filler.write(byte) == 1 && filler.flush();) {
    }
}
