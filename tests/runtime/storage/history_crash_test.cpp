/*
 * Kills a writer process partway through its saves, three times over, on a table that keeps a
 * history, and checks the store after each kill. Each round reopens the table, checks its
 * integrity and checks the history: one insert entry per record and one change entry for each
 * revision below the record's current one. Reports from every round are gathered into `inserted`
 * and `updated`, so acknowledged saves from earlier rounds must also survive later kills.
 * `runAndKill` drives each writer, and its callback's generator and position list persist from one
 * save to the next.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "store_kind_fixture.h"
#include "writer_process_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The kill point is 20 + random() % 460, which lies between 20 and 479, so every writer still has
// saves left when it is killed.
constexpr int kSaves = 500;

// A writer saving records of a table that keeps a history, each save its
// own durable transaction, killed at some moment. It reports "I position"
// for an insert and "U position revision" for an update.
class HistoryCrashTest : public StoreTest {
protected:
    // Returns the reports the writer gave before the kill; `random` and `positions` sit behind
    // shared pointers so that every call of the save callback sees the same generator and list.
    QStringList runAndKill(int killAfter, unsigned seed) {
        auto random = std::make_shared<std::mt19937>(seed);
        auto positions = std::make_shared<std::vector<qint64>>();
        WriterProcess writer(def, kSaves, [random, positions](TableAccess& table, int save) {
            // On the first save, positions stored by earlier rounds are read in so that updates
            // can target them.
            if (save == 0)
                for (const StoredRecord& r : table.read({-1, false, {}, {}, 100000}))
                    positions->push_back(r.position);
            // Inserts when no position is known yet, otherwise on about one save in three; a
            // failed step returns an empty report.
            if (positions->empty() || (*random)() % 3 == 0) {
                table.prime();
                table.record().setInteger(Note::NUM, save + 1);
                if (!table.insert()) return QByteArray();
                positions->push_back(table.position());
                return "I " + QByteArray::number(table.position());
            }
            // The modulo cannot divide by zero here, because the insert branch above is taken
            // whenever `positions` is empty.
            if (!table.fetch((*positions)[(*random)() % positions->size()])) return QByteArray();
            table.record().setText(Note::BODY, QString::number(save).repeated(20));
            if (!table.update()) return QByteArray();
            return "U " + QByteArray::number(table.position()) + ' ' +
                   QByteArray::number(table.revision());
        });
        writer.waitFor(killAfter);
        bool stillWriting = false;
        const QStringList reports = writer.kill(&stillWriting);
        // Checks that the kill landed mid-run rather than after the last save.
        EXPECT_TRUE(stillWriting) << "the writer finished before it was killed";
        return reports;
    }

    TableDef def = Note::historyDef([this] { return location(QStringLiteral("note")); });
};

TEST_P(HistoryCrashTest, EveryAcknowledgedSaveHasExactlyItsEntry) {
    // A fixed seed makes the kill points and the writer seeds repeat from run to run.
    std::mt19937 random(20240715);
    std::set<qint64> inserted;
    std::map<qint64, qint64> updated;  // position -> highest revision acknowledged
    for (int round = 0; round < 3; ++round) {
        // For example, random() % 460 == 100 gives killAfter 120.
        const int killAfter = 20 + static_cast<int>(random() % (kSaves - 40));
        for (const QString& report : runAndKill(killAfter, random())) {
            const QStringList parts = report.split(u' ');
            // An "I" report has two parts; a "U" report has three, the last being the revision.
            if (parts[0] == u"I"_s)
                inserted.insert(parts[1].toLongLong());
            else
                updated[parts[1].toLongLong()] =
                    std::max(updated[parts[1].toLongLong()], parts[2].toLongLong());
        }

        RecordingErrorManager errors;
        TableAccess table(def, errors);
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(table.checkIntegrity());
        std::map<qint64, qint64> revisions;
        // The current revision of each stored record, keyed by position.
        for (const StoredRecord& r : table.read({-1, false, {}, {}, 100000}))
            revisions[r.position] = r.revision;
        std::map<qint64, std::multiset<qint64>> changes;  // position -> revisions kept
        std::map<qint64, int> inserts;
        for (const HistoryEntry& entry : table.history()) {
            // This writer never deletes, so every history entry must belong to a stored record.
            ASSERT_TRUE(revisions.count(entry.position)) << "an entry without its record";
            if (entry.kind == ChangeKind::Insert) ++inserts[entry.position];
            if (entry.kind == ChangeKind::Change) changes[entry.position].insert(entry.revision);
        }
        for (const auto& [position, revision] : revisions) {
            SCOPED_TRACE(position);
            // `operator[]` yields 0 for a record with no insert entry, which fails the check.
            EXPECT_EQ(inserts[position], 1);
            // Revisions 0 .. revision - 1 each kept once: every change its
            // entry, and no entry of a change that did not happen.
            std::multiset<qint64> expected;
            // For example, revision 3 expects change entries 0, 1 and 2, each exactly once.
            for (qint64 r = 0; r < revision; ++r)
                expected.insert(r);
            EXPECT_EQ(changes[position], expected);
        }
        for (const qint64 position : inserted)
            EXPECT_TRUE(revisions.count(position)) << "acknowledged insert lost: " << position;
        for (const auto& [position, revision] : updated)
            EXPECT_GE(revisions[position], revision) << "acknowledged change lost: " << position;
    }
    // Proves that the rounds together updated more than ten distinct records, so the change checks
    // were exercised.
    EXPECT_GT(updated.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Stores, HistoryCrashTest, ::testing::ValuesIn(storeKinds()),
                         storeKindName);

}  // namespace
