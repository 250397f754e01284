/*
 * Gives a file's writer all-or-nothing saving: bytes written through the QIODevice interface
 * collect in a buffer, which goes straight to the temporary file of a QSaveFile each time it
 * reaches 64 KiB and once more at commit. Any failure is kept as the first user-facing message in
 * error_, after which further writes are refused. Callers must call open() before writing and
 * commit() at the end; the target name is replaced only when commit() returns true.
 */
#include "runtime/core/output_file.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// Writes reach the disk in pieces of this size.
constexpr qsizetype kPiece = 64 * 1024;

}  // namespace

OutputFile::OutputFile(const QString& fileName) : fileName_(fileName), file_(fileName) {}

// The temporary file of a file never committed goes with its QSaveFile.
OutputFile::~OutputFile() = default;

// Maps the common write failures to short phrases; any other code falls back to the system's own
// text in the local encoding.
QString OutputFile::reason(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("нет места на диске");
        case EDQUOT:
            return QStringLiteral("исчерпана дисковая квота");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет права на запись");
        case EFBIG:
            return QStringLiteral("файл слишком велик");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        case ENOENT:
            return QStringLiteral("папка не найдена");
        case EISDIR:
            return QStringLiteral("это папка");
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only the first failure is kept, since later ones are usually its consequences. A code of 0 takes
// QSaveFile's own error text instead. Always returns false, so callers can write `return
// failed(...)`.
bool OutputFile::failed(int error) {
    if (error_.isEmpty())
        error_ = QStringLiteral("Не удалось записать файл %1: %2.")
                     .arg(QDir::toNativeSeparators(fileName_),
                          error ? reason(error) : file_.errorString());
    return false;
}

bool OutputFile::open() {
    // Both checks come first so that these two cases get a plain reason instead of whatever
    // QSaveFile reports.
    if (QFileInfo(fileName_).isDir()) return failed(EISDIR);
    if (!QFileInfo(QFileInfo(fileName_).absolutePath()).isDir()) return failed(ENOENT);
    // Cleared so that a failed open that sets no errno does not report a stale code.
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(errno);
    // Opens this device too, so that write() reaches writeData.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 OutputFile::writeData(const char* data, qint64 size) {
    // After a failure every later write fails as well, so a partial file can never look complete.
    if (!error_.isEmpty()) return -1;
    pending_.append(data, size);
    if (pending_.size() >= kPiece && !writeOut()) return -1;
    return size;
}

// The pending bytes straight to the temporary file, so that each failure
// keeps its system reason.
bool OutputFile::writeOut() {
    const char* p = pending_.constData();
    qsizetype left = pending_.size();
    while (left > 0) {
        const ssize_t written = ::write(file_.handle(), p, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failed(written < 0 ? errno : ENOSPC);
        p += written;
        left -= written;
    }
    pending_.clear();
    return true;
}

bool OutputFile::commit() {
    if (!isOpen()) return false;
    // Closed first so that no write can come in while the remainder is flushed.
    QIODevice::close();
    // fsync runs only when the flush succeeded. Both must succeed before the file takes the real
    // name.
    if (error_.isEmpty() && writeOut() && ::fsync(file_.handle()) != 0) failed(errno);
    if (!error_.isEmpty()) {
        // After cancelWriting, commit discards the temporary file and leaves any earlier file of
        // the name untouched.
        file_.cancelWriting();
        file_.commit();
        return false;
    }
    // A failed rename or replace is reported through QSaveFile's error text.
    return file_.commit() || failed(0);
}
