/*
 * Times the certificate table stored on a private PostgreSQL cluster against the same table in an
 * SQLite file. cluster() starts the server and its database once per process; copyCertificates
 * moves records batch by batch and also builds the million-record server table that
 * millionOnTheServer keeps between runs. The saving benchmark forks four station processes that
 * insert into one server table and report their per-save times through pipes, then checks row
 * counts for lost and duplicated saves. The opening and paging benchmarks run identical reads
 * against the server table and the file.
 */
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "bench_support.h"
#include "data/forma3.h"
#include "runtime/core/error_manager.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/table_file.h"
#include "support/pg_cluster.h"

// The certificate table on a PostgreSQL server on this computer (a cluster
// of the benchmark's own on a Unix socket, started as the tests start
// theirs), beside the same table in an SQLite file: saves of four stations
// at once, opening on the first page and a page from the middle of a
// million certificates, and copying certificates to the server.
namespace {

constexpr int kMillion = 1000000;
constexpr int kCopied = 100000;
constexpr int kStations = 4;
// Each of the four stations saves 2,500 certificates, so 10,000 rows are expected in all.
constexpr int kSavesEach = 2500;
constexpr int kPage = 30;
const QString kDatabase = QStringLiteral("bench");

PgCluster& cluster() {
    // Function-local statics start the cluster on first use and only once; the database is ensured
    // only when the start succeeded, and a failed start aborts the process.
    static PgCluster server(QStringLiteral("/tmp/vetdocs-bench/pg"));
    static const bool started = [] {
        const QString failure = server.start();
        if (failure.isEmpty()) server.ensureDatabase(kDatabase);
        if (!failure.isEmpty()) qFatal("PostgreSQL: %s", qPrintable(failure));
        return true;
    }();
    Q_UNUSED(started);
    return server;
}

QString serverTable(const QString& schema) {
    // The schema name picks where the table lives in the database; the benchmarks drop their own
    // schema (copy, stations, million) to start from an empty table.
    return cluster().folder(kDatabase, schema) + QStringLiteral("#forma3");
}

qint64 countOf(const QString& path) {
    ConsoleErrorManager errors;
    const TableDef def = BenchSupport::forma3At(path);
    TableAccess table(def, errors, TableUse::Read);
    // A table that does not open counts as 0, which millionOnTheServer treats as needing a fresh
    // copy.
    return table.open() ? table.count() : 0;
}

// Copies every certificate of the SQLite file to the table at target, as
// the copy of a data folder does: positions and revisions kept, batch by
// batch. The time it took, in seconds.
double copyCertificates(const QString& source, const QString& target, int limit) {
    const TableDef from = BenchSupport::forma3At(source);
    const TableDef to = BenchSupport::forma3At(target);
    ConsoleErrorManager errors;
    TableAccess reader(from, errors, TableUse::Read);
    int rc = SQLITE_OK;
    auto file = TableFile::open(to, target, QStringLiteral("forma3"), TableUse::Change, errors, rc);
    if (!reader.open() || !file) qFatal("cannot open the tables to copy");
    QElapsedTimer timer;
    timer.start();
    // The last field is the batch size; request.after, set at the end of each batch, makes the
    // next read start past the last record copied.
    ReadRequest request{-1, false, {}, {}, 10000};
    for (int copied = 0; copied < limit;) {
        // Caps the last batch at what remains: a limit of 25,000 reads 10,000, 10,000, then 5,000.
        request.limit = std::min(10000, limit - copied);
        const std::vector<StoredRecord> batch = reader.read(request);
        // An empty batch means the source ran out before the limit was reached.
        if (batch.empty()) break;
        // Each batch is written in its own transaction, and any failing step aborts the process.
        if (file->begin() != SQLITE_OK || file->records().appendStored(batch) != SQLITE_OK ||
            file->commit() != SQLITE_OK)
            qFatal("the copy failed");
        copied += static_cast<int>(batch.size());
        request.after = batch.back();
    }
    // The time covers reading as well as writing, but not opening the tables.
    return timer.nsecsElapsed() / 1e9;
}

// The server table of a million certificates, copied once from the SQLite
// folder and kept for later runs.
QString millionOnTheServer() {
    static const QString path = [] {
        const QString target = serverTable(QStringLiteral("million"));
        const QString source =
            BenchSupport::certificateFolder(kMillion) + QStringLiteral("forma3.dat");
        // Copies only when the server table lacks exactly a million rows; the schema is dropped
        // first so that a partial earlier copy is not added to, and VACUUM ANALYZE refreshes the
        // server's statistics before the timed reads.
        if (countOf(target) != kMillion) {
            cluster().run(QStringLiteral("DROP SCHEMA IF EXISTS million CASCADE"), kDatabase);
            copyCertificates(source, target, kMillion);
            cluster().run(
                QStringLiteral("VACUUM ANALYZE million.forma3, million.forma3_scan_fields"),
                kDatabase);
        }
        return target;
    }();
    return path;
}

QString millionInAFile() {
    return BenchSupport::certificateFolder(kMillion) + QStringLiteral("forma3.dat");
}

void BM_CopyCertificatesToTheServer(benchmark::State& state) {
    const QString source = BenchSupport::certificateFolder(kCopied) + QStringLiteral("forma3.dat");
    for (auto _ : state) {
        // The drop makes each iteration copy into an empty table; with manual timing only the
        // seconds copyCertificates returns are counted, not the drop.
        cluster().run(QStringLiteral("DROP SCHEMA IF EXISTS copy CASCADE"), kDatabase);
        state.SetIterationTime(
            copyCertificates(source, serverTable(QStringLiteral("copy")), kCopied));
    }
    // Counted after the loop, so it reflects the last iteration's copy.
    state.counters["certificates"] =
        static_cast<double>(countOf(serverTable(QStringLiteral("copy"))));
}
BENCHMARK(BM_CopyCertificatesToTheServer)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

// A station saving new certificates, one transaction each; writes each
// save's time in microseconds to out, a line each.
[[noreturn]] void station(int index, const QString& path, int out) {
    ConsoleErrorManager errors;
    const TableDef def = BenchSupport::forma3At(path);
    TableAccess forma3(def, errors);
    if (!forma3.open()) _exit(2);
    QByteArray times;
    for (int save = 0; save < kSavesEach; ++save) {
        forma3.prime();
        // Station i takes numbers from i × 2,500 upward, so the four ranges never overlap: station
        // 1 uses 2,500 to 4,999, and NFORM is the same number plus 1,000,000.
        BenchSupport::fillCertificate(forma3.record(), index * kSavesEach + save);
        forma3.record().setInteger(FR3::NFORM, 1000000 + index * kSavesEach + save);
        QElapsedTimer timer;
        // Only the insert is timed; the times are collected in memory and sent in a single write
        // at the end.
        timer.start();
        if (!forma3.insert()) _exit(3);
        times += QByteArray::number(timer.nsecsElapsed() / 1000) + '\n';
    }
    const bool written = write(out, times.constData(), times.size()) == times.size();
    _exit(written ? 0 : 4);
}

void BM_FourStationsSaving(benchmark::State& state) {
    const QString path = serverTable(QStringLiteral("stations"));
    std::vector<qint64> times;
    qint64 stored = 0;
    qint64 distinct = 0;
    for (auto _ : state) {
        cluster().run(QStringLiteral("DROP SCHEMA IF EXISTS stations CASCADE"), kDatabase);
        countOf(path);
        {
            // Made before the stations start, as a folder in use is.
            ConsoleErrorManager errors;
            const TableDef def = BenchSupport::forma3At(path);
            TableAccess made(def, errors);
            // The access closes at the end of this block, before any station is forked.
            if (!made.open()) qFatal("cannot make the table");
        }
        QElapsedTimer timer;
        timer.start();
        std::vector<std::pair<pid_t, int>> children;
        for (int i = 0; i < kStations; ++i) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) qFatal("pipe");
            // The child never returns from station, so the code after this branch runs only in the
            // parent.
            const pid_t pid = fork();
            if (pid == 0) {
                close(pipeEnds[0]);
                station(i, path, pipeEnds[1]);
            }
            // The parent closes its copy of the write end so that reading the pipe ends once the
            // child has exited.
            close(pipeEnds[1]);
            children.emplace_back(pid, pipeEnds[0]);
        }
        // Children are drained one at a time, each pipe read to its end before that child is
        // reaped with waitpid.
        for (const auto& [pid, in] : children) {
            QFile reader;
            reader.open(in, QIODevice::ReadOnly, QFile::AutoCloseHandle);
            for (const QByteArray& line : reader.readAll().split('\n'))
                if (!line.isEmpty()) times.push_back(line.toLongLong());
            int status = 0;
            waitpid(pid, &status, 0);
            // A child killed by a signal, or exiting with any nonzero code, marks the run as
            // failed.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("a station's save failed");
        }
        // The time spans from the first fork to the last child reaped.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        stored = cluster()
                     .rows(QStringLiteral("SELECT count(*) FROM stations.forma3"), kDatabase)
                     .trimmed()
                     .toLongLong();
        distinct =
            cluster()
                .rows(QStringLiteral("SELECT count(DISTINCT k1) FROM stations.forma3"), kDatabase)
                .trimmed()
                .toLongLong();
    }
    // With 10,000 times, the median is element 5,000 and the 95th percentile element 9,500 of the
    // sorted list; times gathers the saves of all iterations.
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2] / 1000.0;
    state.counters["p95_ms"] = times.empty() ? 0 : times[times.size() * 95 / 100] / 1000.0;
    // The min keeps lost from going negative when more rows are stored than expected. For example,
    // 9,990 rows stored gives 10 lost, and 9,990 rows with 9,985 distinct k1 values give 5
    // duplicated.
    state.counters["lost"] = static_cast<double>(kStations * kSavesEach -
                                                 std::min<qint64>(stored, kStations * kSavesEach));
    state.counters["duplicated"] = static_cast<double>(stored - distinct);
}
BENCHMARK(BM_FourStationsSaving)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// As the register opens: the table, its size, the first page in number
// order.
void openOnTheFirstPage(benchmark::State& state, const QString& path) {
    const TableDef def = BenchSupport::forma3At(path);
    for (auto _ : state) {
        ConsoleErrorManager errors;
        TableAccess forma3(def, errors);
        // Each iteration makes a new access, so the timing includes opening, counting and reading
        // the first 30 records by K2; a wrong count or a short page marks an error.
        if (!forma3.open() || forma3.count() != kMillion ||
            forma3.read({FR3::K2, false, {}, {}, kPage}).size() != kPage)
            state.SkipWithError("no first page");
    }
}

void BM_OpenOnTheFirstPageServer(benchmark::State& state) {
    openOnTheFirstPage(state, millionOnTheServer());
}
BENCHMARK(BM_OpenOnTheFirstPageServer)->Unit(benchmark::kMillisecond);

void BM_OpenOnTheFirstPageFile(benchmark::State& state) {
    openOnTheFirstPage(state, millionInAFile());
}
BENCHMARK(BM_OpenOnTheFirstPageFile)->Unit(benchmark::kMillisecond);

// A page of 30 in number order from the middle, on an open table: by the
// thumb (records passed over) and by the locator (from a number).
void pageFromTheMiddle(benchmark::State& state, const QString& path, bool byThumb) {
    ConsoleErrorManager errors;
    const TableDef def = BenchSupport::forma3At(path);
    TableAccess forma3(def, errors);
    // The table is opened once, outside the loop, so only the read is timed.
    if (!forma3.open()) qFatal("cannot open");
    ReadRequest request{FR3::K2, false, {}, {}, kPage};
    // By thumb the read passes over 500,000 records; by locator it starts from the number 501,000.
    if (byThumb)
        request.skip = kMillion / 2;
    else
        request.from = QVariant(1000 + kMillion / 2);
    for (auto _ : state)
        if (forma3.read(request).size() != kPage) state.SkipWithError("no page");
}

void BM_PageFromTheMiddleByNumberServer(benchmark::State& state) {
    pageFromTheMiddle(state, millionOnTheServer(), false);
}
BENCHMARK(BM_PageFromTheMiddleByNumberServer)->Unit(benchmark::kMillisecond);

void BM_PageFromTheMiddleByNumberFile(benchmark::State& state) {
    pageFromTheMiddle(state, millionInAFile(), false);
}
BENCHMARK(BM_PageFromTheMiddleByNumberFile)->Unit(benchmark::kMillisecond);

void BM_PageFromTheMiddleByThumbServer(benchmark::State& state) {
    pageFromTheMiddle(state, millionOnTheServer(), true);
}
BENCHMARK(BM_PageFromTheMiddleByThumbServer)->Unit(benchmark::kMillisecond);

void BM_PageFromTheMiddleByThumbFile(benchmark::State& state) {
    pageFromTheMiddle(state, millionInAFile(), true);
}
BENCHMARK(BM_PageFromTheMiddleByThumbFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runBenchmarks(argc, argv, BenchSupport::QtNeed::Gui);
}
