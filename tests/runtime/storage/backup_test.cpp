/*
 * Tests SqliteBackup on a table file that keeps a change history. take copies a table to a backup
 * file and fills a BackupSummary. restore writes a backup over a target table, or refuses it and
 * leaves the target as it was. The fixture can point the same table definition at any path, add
 * numbered records in one transaction, and collect the stored positions after an integrity check.
 * These position sets are what the tests compare. A WriterProcess keeps inserting from another
 * process while a backup is taken.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "runtime/storage/sqlite_backup.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "support/temp_folder.h"
#include "writer_process_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// A table file keeping a history, its backups and the places they are
// restored to.
class Backup : public ::testing::Test {
protected:
    // The location callback always returns this path, so the same history table definition can
    // open the source, the copy's restore target or any other file.
    TableDef at(const QString& path) {
        return Note::historyDef([path] { return path; });
    }
    std::set<qint64> positionsIn(const QString& path) {
        const TableDef def = at(path);
        TableAccess table(def, errors);
        EXPECT_TRUE(table.open());
        EXPECT_TRUE(table.checkIntegrity()) << path.toStdString();
        std::set<qint64> positions;
        // The read asks for up to a million records, more than any test here stores.
        for (const StoredRecord& r : table.read({-1, false, {}, {}, 1000000}))
            positions.insert(r.position);
        return positions;
    }
    void add(const QString& path, int count) {
        const TableDef def = at(path);
        TableAccess table(def, errors);
        ASSERT_TRUE(table.open());
        // All records go in one transaction, and a failed insert returns false so that the whole
        // batch is rolled back.
        ASSERT_TRUE(table.transaction([&] {
            for (int i = 0; i < count; ++i) {
                table.prime();
                table.record().setInteger(Note::NUM, i + 1);
                if (!table.insert()) return false;
            }
            return true;
        }));
    }

    // Declaration order matters: source and copy are named inside folder, and def is built from
    // source, so folder and source must be initialised first.
    TempFolder folder;
    const QString source = folder.file(u"note.dat"_s);
    const QString copy = folder.file(u"backup.db"_s);
    const TableDef def = at(source);
    RecordingErrorManager errors;
};

// Another station keeps adding records while the backup is taken: the copy
// is one sound moment of the table holding every record committed before
// the backup began.
TEST_F(Backup, ACopyTakenWhileAnotherProcessAddsHoldsEverythingCommittedBefore) {
    add(source, 200);
    std::set<qint64> committed = positionsIn(source);
    // The writer makes up to 100,000 saves. Each one inserts a record and reports its position
    // back, or an empty report if the insert failed.
    WriterProcess writer(def, 100000, [](TableAccess& table, int save) {
        table.prime();
        table.record().setInteger(Note::NUM, 1000 + save);
        table.record().setText(Note::BODY, u"пишется во время копирования"_s);
        return table.insert() ? QByteArray::number(table.position()) : QByteArray();
    });
    // The positions reported before take() is called were committed before the backup began, so
    // the restored copy must hold them.
    for (const QString& report : writer.waitFor(30))
        committed.insert(report.toLongLong());

    BackupSummary summary;
    const auto error = SqliteBackup::take(def, source, copy, summary);
    // Waits for 20 more reports than have arrived so far, to show that the writer was still
    // inserting after the backup returned.
    writer.waitFor(static_cast<int>(writer.waitFor(0).size()) + 20);  // still writing after
    bool stillWriting = false;
    writer.kill(&stillWriting);
    ASSERT_FALSE(error) << error->toStdString();
    EXPECT_TRUE(stillWriting);
    // No partial file named after the copy with ".part" is left behind once take() has succeeded.
    EXPECT_FALSE(QFile::exists(copy + u".part"_s));

    const QString restored = folder.file(u"restored.dat"_s);
    ASSERT_FALSE(SqliteBackup::restore(def, copy, restored, summary));
    const std::set<qint64> back = positionsIn(restored);
    EXPECT_EQ(static_cast<qint64>(back.size()), summary.records);
    for (const qint64 position : committed)
        EXPECT_TRUE(back.count(position)) << "committed before the backup, missing: " << position;
    // More history entries than records minus one: the history is copied along with the records.
    EXPECT_GT(summary.historyEntries, summary.records - 1) << "the history comes along";
    const TableDef restoredDef = at(restored);
    TableAccess table(restoredDef, errors);
    ASSERT_TRUE(table.open());
    EXPECT_TRUE(table.checkIntegrity()) << "the check calls the restored table sound";
    EXPECT_EQ(static_cast<qint64>(table.history().size()), summary.historyEntries);
}

// A restore replaces what the target holds with the copy, or leaves the
// target as it was.
TEST_F(Backup, RestoreIsAllOrNothing) {
    add(source, 30);
    BackupSummary summary;
    // take and restore return an optional error message, empty on success.
    ASSERT_FALSE(SqliteBackup::take(def, source, copy, summary));
    EXPECT_EQ(summary.records, 30);
    EXPECT_EQ(summary.source, source);

    const QString target = folder.file(u"target.dat"_s);
    add(target, 5);
    // The target's own 5 records are replaced, not merged: afterwards its positions equal the
    // source's.
    ASSERT_FALSE(SqliteBackup::restore(def, copy, target, summary));
    EXPECT_EQ(positionsIn(target), positionsIn(source));

    // Copies that do not hold together are refused, and the target kept.
    const QByteArray sound = fileBytes(copy);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    // A copy cut in half, a live table file that is not a backup, and 8 KB of filler. Each one
    // must be refused with its own reason.
    const Case cases[] = {
        {"cut short", sound.left(sound.size() / 2), u"не прошла проверку"_s},
        {"not a copy", fileBytes(source), u"не является резервной копией"_s},
        {"not even a database", QByteArray(8192, 'x'), u"не прошла проверку"_s},
    };
    // The target is changed after the good restore, so that the kept set stands for the state that
    // a bad restore must not touch.
    add(target, 1);
    const std::set<qint64> kept = positionsIn(target);
    for (const Case& c : cases) {
        QFile bad(copy);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(c.bytes);
        bad.close();
        const auto error = SqliteBackup::restore(def, copy, target, summary);
        ASSERT_TRUE(error) << c.name;
        EXPECT_TRUE(error->contains(c.says)) << c.name << ": " << error->toStdString();
        EXPECT_EQ(positionsIn(target), kept) << c.name;
    }
    // The refusals come back only as return values; nothing is sent to the error manager.
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(Backup, ACopyIsNeverWrittenOverItsTable) {
    add(source, 3);
    BackupSummary summary;
    // The copy path is the table's own file, which is refused, and the 3 records stay.
    const auto error = SqliteBackup::take(def, source, source, summary);
    ASSERT_TRUE(error);
    EXPECT_EQ(positionsIn(source).size(), 3u);
}

}  // namespace
