#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QStringList>
#include <functional>

#include "runtime/storage/table_access.h"

// A station writing to a table from a process of its own, so that it can be
// killed at any moment or write while this process works on the same file.
// Each save it saw succeed it reports on a pipe before it starts the next.
class WriterProcess {
public:
    // save makes the save numbered `save` and answers its report line, or
    // an empty one when it failed (the writer then stops).
    using Save = std::function<QByteArray(TableAccess& table, int save)>;

    WriterProcess(const TableDef& def, int saves, Save save);
    ~WriterProcess();
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // Waits until the writer has reported at least count saves (or ended);
    // every report so far.
    const QStringList& waitFor(int count);
    // Kills it with SIGKILL and answers every report it made; whether it
    // was still writing when killed.
    const QStringList& kill(bool* stillWriting = nullptr);

private:
    [[noreturn]] static void write(int out, const TableDef& def, int saves, const Save& save);
    // Reads what is there; false at the end of the pipe.
    bool readSome();

    pid_t pid_ = 0;
    int pipe_ = -1;
    QByteArray pending_;
    QStringList reports_;
    bool ended_ = false;
};
