/*
 * Measures what keeping a history costs the certificate table at 100,000 records: the time of one
 * durable change with history on and off, the bytes history adds per insert, change and delete,
 * listing deleted records, and a backup. Each benchmark except the backup works on a CopiedTable,
 * a fresh copy of the cached folder's file in a temporary directory, so the cache stays unchanged
 * between runs.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "bench_support.h"
#include "data/forma3.h"
#include "register/deleted_certificates.h"
#include "runtime/core/error_manager.h"
#include "runtime/storage/sqlite_backup.h"
#include "runtime/storage/sqlite_connection.h"
#include "runtime/storage/table_access.h"

// The history of certificates at the table's expected size: 100,000
// certificates.
namespace {

constexpr int kCertificates = 100000;
// The listing benchmark deletes every tenth certificate at positions 1, 11, 21 and so on.
constexpr int kDeletions = 10000;

QString cachedFile() {
    return BenchSupport::certificateFolder(kCertificates) + QStringLiteral("forma3.dat");
}

// A copy of the cached certificates to change; the cache stays as it is.
class CopiedTable {
public:
    // folder_ is declared before def_ and access_, so the temporary directory exists when the path
    // is computed. The copy is made into a fresh directory and only then opened.
    explicit CopiedTable(bool keepsHistory, const QString& name = QStringLiteral("forma3.dat"))
        : def_(BenchSupport::forma3At(folder_.filePath(name))), access_(def_, errors_) {
        QFile::copy(cachedFile(), folder_.filePath(name));
        def_.keepsHistory = keepsHistory;
        if (!access_.open()) qFatal("cannot open the copied certificates");
    }
    TableAccess& operator*() { return access_; }
    TableAccess* operator->() { return &access_; }
    QString path() const { return def_.path(); }

private:
    QTemporaryDir folder_;
    ConsoleErrorManager errors_;
    TableDef def_;
    TableAccess access_;
};

// Sorts its own copy and returns the upper middle value; with 300 values that is index 150. It
// needs at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One certificate changed as the form saves it: its own durable
// transaction, the same change on a table with and one without history,
// taken in turns so that both meet the same disk.
void BM_DurableChangeWithAndWithoutHistory(benchmark::State& state) {
    CopiedTable with(true), without(false);
    std::vector<double> withMs, withoutMs;
    int index = 0;
    for (auto _ : state) {
        // Steps through positions 7,919 apart, wrapping within the table: index 0 gives 1, index 1
        // gives 7920, and index 13 gives 2948. The fetch and the refill are paused, so only
        // update() is timed. Filling with kCertificates + index gives content that differs from
        // the stored record.
        const qint64 position = 1 + (index * 7919) % kCertificates;
        for (auto [table, millis] : {std::pair{&with, &withMs}, std::pair{&without, &withoutMs}}) {
            state.PauseTiming();
            (*table)->fetch(position);
            BenchSupport::fillCertificate((*table)->record(), kCertificates + index);
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            if (!(*table)->update()) state.SkipWithError("save failed");
            millis->push_back(timer.nsecsElapsed() / 1e6);
        }
        ++index;
    }
    state.counters["with_history_median_ms"] = median(withMs);
    state.counters["without_median_ms"] = median(withoutMs);
    // Above 1 means the table with history saves more slowly.
    state.counters["ratio"] = median(withMs) / median(withoutMs);
}
BENCHMARK(BM_DurableChangeWithAndWithoutHistory)->Iterations(300)->Unit(benchmark::kMillisecond);

// The pages the history and its indexes take in the file.
qint64 historyBytes(const QString& path) {
    // Sums the page sizes of the history table and its indexes through SQLite's dbstat table.
    // coalesce gives 0 while they do not exist yet, and -1 means the query produced no row.
    SqliteConnection::Handle db;
    SqliteConnection::open(path, SQLITE_OPEN_READONLY, false, db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db.get(),
                       "SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name IN "
                       "('history', 'history_pos', 'history_deletions')",
                       -1, &query, nullptr);
    const qint64 bytes = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    return bytes;
}

// What the history adds to the file, per kind of change.
void BM_HistoryBytesPerChange(benchmark::State& state) {
    for (auto _ : state) {
        CopiedTable table(true);
        constexpr int kChanges = 3000;
        // Runs kChanges changes in one transaction and returns the history growth per change.
        const auto grown = [&](const std::function<bool(int)>& change) {
            const qint64 before = historyBytes(table.path());
            table->transaction([&] {
                for (int i = 0; i < kChanges; ++i)
                    if (!change(i)) return false;
                return true;
            });
            return double(historyBytes(table.path()) - before) / kChanges;
        };
        // The first change adds the history's tables: not counted.
        table->fetch(1);
        // This first change creates the history tables, so none of the measured differences
        // include them.
        table->update();
        const double inserted = grown([&](int i) {
            table->prime();
            BenchSupport::fillCertificate(table->record(), kCertificates + i);
            return table->insert();
        });
        const double changed = grown([&](int i) {
            // Changes positions 10…3009. The deletions below start at 20000, so the two never
            // touch the same records.
            table->fetch(10 + i);
            table->record().setText(FR3::S14, QStringLiteral("г. Тула, ул. Ленина, %1").arg(i));
            return table->update();
        });
        const double deleted = grown([&](int i) {
            table->fetch(20000 + i);
            return table->remove();
        });
        state.counters["insert_entry_bytes"] = inserted;
        state.counters["change_entry_bytes"] = changed;
        state.counters["delete_entry_bytes"] = deleted;
        state.counters["record_bytes"] =
            double(QFileInfo(table.path()).size()) / (kCertificates + kChanges);
    }
}
BENCHMARK(BM_HistoryBytesPerChange)->Iterations(1)->Unit(benchmark::kSecond);

// "Восстановить удалённое…" over 100,000 certificates of which 10,000 were
// deleted: the list as the dialog shows it.
void BM_ListDeletedCertificates(benchmark::State& state) {
    CopiedTable table(true);
    if (!table->transaction([&] {
            for (int i = 0; i < kDeletions; ++i)
                if (!table->fetch(1 + i * (kCertificates / kDeletions)) || !table->remove())
                    return false;
            return true;
        }))
        state.SkipWithError("deleting failed");
    // Argument 0 times fetching the list alone, and 1 adds formatting each row, which separates
    // the two costs.
    const bool rows = state.range(0) != 0;
    for (auto _ : state) {
        const std::vector<HistoryEntry> deleted = table->deletedRecords();
        if (deleted.size() != kDeletions) state.SkipWithError("deletions missing");
        qsizetype characters = 0;
        for (const HistoryEntry& entry : deleted)
            if (rows) characters += DeletedCertificates::row(entry).join(QString()).size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ListDeletedCertificates)
    ->ArgName("rows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A backup of the 100,000 certificates, checked after writing.
void BM_Backup(benchmark::State& state) {
    // The backup reads the cached file itself rather than a copy.
    const TableDef def = BenchSupport::forma3At(cachedFile());
    QTemporaryDir folder;
    for (auto _ : state) {
        BackupSummary summary;
        if (SqliteBackup::take(def, cachedFile(), folder.filePath(QStringLiteral("copy.db")),
                               summary))
            state.SkipWithError("backup failed");
        if (summary.records != kCertificates) state.SkipWithError("records missing");
    }
    // Reported in decimal megabytes, the byte count divided by 1e6.
    state.counters["file_MB"] = QFileInfo(cachedFile()).size() / 1e6;
}
BENCHMARK(BM_Backup)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runBenchmarks(argc, argv, BenchSupport::QtNeed::Gui);
}
