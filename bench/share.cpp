#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "data/forma3.h"
#include "runtime/core/error_manager.h"
#include "runtime/storage/table_access.h"
#include "support/share_mounts.h"

// A data folder on a file server: one folder mounted once for each station
// through sshfs from a local sshd, so that stations meet only where the
// server arbitrates, as on an office share.
namespace {

constexpr int kCertificates = 2000;
constexpr int kPage = 30;
constexpr int kReaders = 4;

// Mounts of the share for four readers and a writer, holding a copy of a
// data folder of certificates; made once for all benchmarks.
ShareMounts& share() {
    static ShareMounts* mounts = [] {
        auto* m = new ShareMounts(kReaders + 1);
        if (!m->error().isEmpty()) qFatal("cannot mount the share: %s", qPrintable(m->error()));
        QFile::copy(BenchSupport::certificateFolder(kCertificates) + QStringLiteral("forma3.dat"),
                    m->server() + QStringLiteral("forma3.dat"));
        return m;
    }();
    return *mounts;
}

// One station's table.
struct Station {
    explicit Station(const QString& folder)
        : def(BenchSupport::forma3At(folder + QStringLiteral("forma3.dat"))), access(def, errors) {
        if (!access.open()) qFatal("cannot open %s", qPrintable(folder));
    }

    // The register's page: 30 certificates by number from a place in the
    // middle.
    size_t readPage(int from) {
        ReadRequest request;
        request.key = FR3::K2;
        request.limit = kPage;
        RecordBuffer start(FR3::layout());
        start.setInteger(FR3::NFORM, 1000 + from);
        request.from = access.keyValue(FR3::K2, start);
        return access.read(request).size();
    }

    bool save(int index) {
        access.prime();
        BenchSupport::fillCertificate(access.record(), index);
        return access.insert();
    }

    ConsoleErrorManager errors;
    TableDef def;
    TableAccess access;
};

void reportMedian(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

// A page of the register while three other stations page too and one saves
// certificates. Pause 0: the others work without pause, the worst case;
// otherwise they page every pause ms (fast scrolling) and the writer saves
// every 5 pauses.
void BM_PageThroughShareWhileOthersReadAndOneWrites(benchmark::State& state) {
    ShareMounts& mounts = share();
    const auto pause = std::chrono::milliseconds(state.range(0));
    std::atomic<bool> busy{true};
    std::atomic<int> saves{0};
    std::vector<std::thread> others;
    others.emplace_back([&] {
        Station writer(mounts.station(kReaders));
        for (int i = kCertificates; busy; ++i) {
            if (writer.save(i)) ++saves;
            std::this_thread::sleep_for(5 * pause);
        }
    });
    for (int r = 1; r < kReaders; ++r)
        others.emplace_back([&, r] {
            Station reader(mounts.station(r));
            for (int i = r * 97; busy; i = (i + 131) % kCertificates) {
                reader.readPage(i);
                std::this_thread::sleep_for(pause);
            }
        });
    Station station(mounts.station(0));
    std::vector<double> ms;
    int from = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(station.readPage(from));
        ms.push_back(clock.nsecsElapsed() / 1e6);
        from = (from + 173) % kCertificates;
    }
    busy = false;
    for (std::thread& other : others)
        other.join();
    reportMedian(state, ms);
    state.counters["writer_saves"] = saves.load();
}
BENCHMARK(BM_PageThroughShareWhileOthersReadAndOneWrites)
    ->ArgName("pause_ms")
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5)
    ->UseRealTime();

// One durable save of a certificate (its own transaction, synced), with no
// other station about: through the share, and on the local disk.
void BM_Save(benchmark::State& state) {
    QTemporaryDir local;
    const QString folder = state.range(0) ? share().first() : local.path() + QStringLiteral("/");
    Station station(folder);
    std::vector<double> ms;
    int index = 100000;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!station.save(index++)) state.SkipWithError("save failed");
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    reportMedian(state, ms);
}
BENCHMARK(BM_Save)->ArgName("share")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the register's refresh asks every second: whether the file changed.
// It reads the file's change counter and takes no lock.
void BM_ChangeCheckThroughShare(benchmark::State& state) {
    Station station(share().first());
    for (auto _ : state)
        benchmark::DoNotOptimize(station.access.dataVersion());
}
BENCHMARK(BM_ChangeCheckThroughShare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runBenchmarks(argc, argv, BenchSupport::QtNeed::Gui);
}
