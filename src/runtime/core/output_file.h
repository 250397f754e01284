#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A file written whole or not at all, for every file a command or window
// writes: what is written goes to a temporary file beside it, which takes
// the file's name only when every write, the flush to disk and the close
// succeeded. Otherwise an earlier file of the name stays as it was, and
// error() says why in words for the user ("нет места на диске").
class OutputFile : public QIODevice {
public:
    explicit OutputFile(const QString& fileName);
    ~OutputFile() override;

    const QString& fileName() const { return fileName_; }
    // Makes the temporary file; false with error().
    bool open();
    // Puts the file in place; false with error() when anything failed. A
    // file never committed is left out.
    bool commit();
    // Why the file was not written; empty while nothing failed.
    const QString& error() const { return error_; }

    // The reason of a system error code in words for the user.
    static QString reason(int error);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeOut();
    bool failed(int error);

    QString fileName_;
    QSaveFile file_;
    QByteArray pending_;
    QString error_;
};
