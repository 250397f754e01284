#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_support.h"
#include "data/data_folder.h"
#include "data/forma3.h"
#include "data/schema.h"
#include "register/sheet_export.h"
#include "runtime/storage/table_set.h"
#include "runtime/ui/browse_table_source.h"

// The register of 100,000 certificates handed to Excel as "Выгрузить в
// Excel…" does it, batch by batch in number order: the time to the workbook
// in place, the longest batch (how long "Отмена" may wait), the workbook's
// size and the most memory held meanwhile.
namespace {

constexpr int kCertificates = 100000;

void BM_RegisterToWorkbook(benchmark::State& state) {
    DataFolder::activate(BenchSupport::certificateFolder(kCertificates));
    ConsoleErrorManager errors;
    TableSet tables(vetdocsSchema(), errors);
    if (!tables.relate(u"FORMA3").open()) qFatal("cannot open the benchmark's certificates");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("register.xlsx"));
    int rows = 0;
    for (auto _ : state) {
        BenchSupport::resetPeakMemory();
        SheetExport sheet(std::make_unique<BrowseTableSource>(tables.access(u"FORMA3"), FR3::K2));
        qint64 longest = 0;
        QElapsedTimer clock;
        bool more = true;
        while (more) {
            clock.start();
            more = sheet.step(std::chrono::milliseconds(40));
            longest = std::max(longest, clock.nsecsElapsed());
        }
        const QString error = sheet.save(file);
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
        rows = sheet.rows();
        state.counters["longest_batch_ms"] = double(longest) / 1e6;
        state.counters["peak_memory_mb"] = BenchSupport::peakMemoryMegabytes();
    }
    state.counters["certificates"] = rows;
    state.counters["xlsx_mb"] = double(QFileInfo(file).size()) / (1024 * 1024);
    tables.relate(u"FORMA3").close();
}
BENCHMARK(BM_RegisterToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runBenchmarks(argc, argv, BenchSupport::QtNeed::Gui);
}
