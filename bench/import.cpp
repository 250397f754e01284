#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

#include "bench_support.h"
#include "data/certificate_csv.h"
#include "data/forma3.h"
#include "runtime/core/csv.h"
#include "runtime/core/error_manager.h"
#include "runtime/storage/sqlite_connection.h"
#include "runtime/storage/staged_table.h"
#include "runtime/storage/table_access.h"

extern char** environ;

// A long import as the program runs it (`vetdocs import`, a process of its
// own): how long it keeps other stations from saving — the longest stretch
// in which another connection could not take the write lock — and its peak
// memory, on an office's realistic certificates.
namespace {

// A CSV file of lines certificates as export writes them, built once under
// /tmp/vetdocs-bench/ and kept for later runs.
QString csvOf(int lines) {
    const QString path = QStringLiteral("/tmp/vetdocs-bench/import-v1-%1.csv").arg(lines);
    if (QFile::exists(path)) return path;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path + QStringLiteral(".building"));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(Csv::formatRow(CertificateCsv::header()).toUtf8());
    RecordBuffer record(FR3::layout());
    for (int i = 0; i < lines; ++i) {
        record.clear();
        BenchSupport::fillCertificate(record, i);
        file.write(Csv::formatRow(CertificateCsv::fields(record)).toUtf8());
    }
    file.close();
    QFile::rename(file.fileName(), path);
    return path;
}

// A data folder whose register already holds a certificate: other stations
// have it open.
void seedRegister(const QString& folder) {
    ConsoleErrorManager errors;
    const TableDef def = BenchSupport::forma3At(folder + QStringLiteral("/forma3.dat"));
    TableAccess forma3(def, errors);
    forma3.open();
    forma3.prime();
    BenchSupport::fillCertificate(forma3.record(), 0);
    forma3.insert();
}

struct Watched {
    double seconds = 0;
    double longestWaitMs = 0;  // the write lock out of reach of others
    double peakMb = 0;
    int status = -1;
};

// Runs the program on the arguments while another station keeps trying to
// begin a change, as a save does.
Watched runWatched(const QStringList& arguments, const QString& table) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../vetdocs");
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : arguments)
        words.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);

    // The other station locks the data folder's file as every station does.
    SqliteConnection::Handle handle;
    SqliteConnection::open(table, SQLITE_OPEN_READWRITE, true, handle);
    sqlite3* station = handle.get();
    Watched watched;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", qPrintable(program));
    qint64 waitingSince = -1;
    for (;;) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            watched.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            watched.peakMb = double(usage.ru_maxrss) / 1024;
            break;
        }
        // A begin may wait inside for the lock, or give up and be tried again.
        const qint64 before = clock.nsecsElapsed();
        const bool taken =
            sqlite3_exec(station, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (waitingSince < 0) waitingSince = before;
        watched.longestWaitMs =
            std::max(watched.longestWaitMs, (clock.nsecsElapsed() - waitingSince) / 1e6);
        if (taken) {
            sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
            waitingSince = -1;
        }
        QThread::usleep(500);
    }
    watched.seconds = clock.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&quiet);
    return watched;
}

void BM_ImportWhileOthersSave(benchmark::State& state) {
    const QString csv = csvOf(int(state.range(0)));
    for (auto _ : state) {
        QTemporaryDir folder(QStringLiteral("/tmp/vetdocs-bench/import-XXXXXX"));
        seedRegister(folder.path());
        const Watched run =
            runWatched({QStringLiteral("--workdir"), folder.path(), QStringLiteral("import"),
                        QStringLiteral("--data"), folder.path(), csv},
                       folder.filePath(QStringLiteral("forma3.dat")));
        if (run.status != 0) state.SkipWithError("the import failed");
        state.SetIterationTime(run.seconds);
        state.counters["lock_held_ms"] = run.longestWaitMs;
        state.counters["peak_MB"] = run.peakMb;
    }
}
BENCHMARK(BM_ImportWhileOthersSave)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The part of an import that holds the write lock, in this process: the
// staged records added to a register of one certificate. CPU time tells
// the work apart from the waits for the disk.
void BM_AppendStaged(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder(QStringLiteral("/tmp/vetdocs-bench/import-XXXXXX"));
        seedRegister(folder.path());
        ConsoleErrorManager errors;
        const TableDef def = BenchSupport::forma3At(folder.filePath(QStringLiteral("forma3.dat")));
        TableAccess forma3(def, errors);
        forma3.open();
        StagedTable staged(def, errors);
        staged.open();
        staged.access().transaction([&] {
            for (int i = 0; i < count; ++i) {
                staged.access().prime();
                BenchSupport::fillCertificate(staged.access().record(), i);
                if (!staged.access().insert()) return false;
            }
            return true;
        });
        state.ResumeTiming();
        qint64 added = 0;
        if (!forma3.appendFrom(staged.access(), added) || added != count)
            state.SkipWithError("the records were not added");
    }
}
BENCHMARK(BM_AppendStaged)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runBenchmarks(argc, argv, BenchSupport::QtNeed::Gui);
}
