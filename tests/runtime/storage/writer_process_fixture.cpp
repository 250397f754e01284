/*
 * Runs a writer in a forked child that saves to a table and sends one report line per save through
 * a pipe; the parent splits what it reads into lines. The child ends with _exit, using 2, 3 or 4
 * for a failed open, an empty report or a short write.
 */
#include "writer_process_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/core/error_manager.h"

WriterProcess::WriterProcess(const TableDef& def, int saves, Save save) {
    int ends[2];
    if (pipe(ends) != 0) qFatal("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        write(ends[1], def, saves, save);
    }
    // With the parent's write end closed, read sees the end of the pipe once the child exits.
    close(ends[1]);
    pipe_ = ends[0];
}

WriterProcess::~WriterProcess() {
    if (pid_ > 0) kill();
    close(pipe_);
}

void WriterProcess::write(int out, const TableDef& def, int saves, const Save& save) {
    RecordingErrorManager errors;
    TableAccess table(def, errors);
    if (!table.open()) _exit(2);
    for (int i = 0; i < saves; ++i) {
        QByteArray report = save(table, i);
        if (report.isEmpty()) _exit(3);
        report += '\n';
        if (::write(out, report.constData(), report.size()) != report.size()) _exit(4);
    }
    _exit(0);
}

bool WriterProcess::readSome() {
    char buffer[4096];
    const ssize_t got = read(pipe_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, got);
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0; pending_.remove(0, end + 1))
        reports_ << QString::fromLatin1(pending_.left(end));
    return true;
}

const QStringList& WriterProcess::waitFor(int count) {
    while (!ended_ && reports_.size() < count)
        ended_ = !readSome();
    return reports_;
}

const QStringList& WriterProcess::kill(bool* stillWriting) {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Drains to the end so every report written before the kill is kept.
        while (!ended_)
            ended_ = !readSome();
        int status = 0;
        waitpid(pid_, &status, 0);
        // True only if SIGKILL ended the child before it exited on its own.
        if (stillWriting) *stillWriting = WIFSIGNALED(status);
        pid_ = 0;
    }
    return reports_;
}
