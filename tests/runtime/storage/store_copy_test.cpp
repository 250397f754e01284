/*
 * Tests, for every store kind, adding many records at once. One test fills a StagedTable aside and
 * moves it into a live table with appendFrom; the other writes records and history entries through
 * a TableFile with appendStored and appendEntries. Both use the history-keeping Note definition,
 * so they can check history as well. All errors go to one RecordingErrorManager that the tests
 * inspect and clear.
 */
#include <gtest/gtest.h>

#include "runtime/storage/staged_table.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/table_file.h"
#include "storage_support.h"
#include "store_kind_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Records added many at once: new ones made aside (an import), and those of
// another store taken over whole (a copy of a data folder).
class StoreCopy : public StoreTest {
protected:
    using Titles = std::vector<QString>;
    // Titles come in the order they were raised, so a test compares the whole sequence.
    Titles titles() const {
        Titles t;
        for (const ErrorMessage& m : errors.messages)
            t.push_back(m.title);
        return t;
    }
    // The image comes from a bare RecordBuffer, so fields other than NUM and NAME keep the
    // buffer's defaults and not what the table's priming would set.
    QByteArray note(qint64 number, const QString& name) {
        RecordBuffer record(Note::layout());
        record.setInteger(Note::NUM, number);
        record.setText(Note::NAME, name);
        return record.image();
    }

    RecordingErrorManager errors;
    TableDef def = Note::historyDef([this] { return location(u"note"_s); });
};

// The staged records were inserted as 7, 5, 6 and read back in that order after 999 and 998 from
// makeNotes, so read with key -1 here follows stored order, not numbers.
TEST_P(StoreCopy, StagedRecordsAreAddedAllOrNone) {
    makeNotes(def, 2);
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    StagedTable staged(def, errors);
    ASSERT_TRUE(staged.open());
    ASSERT_TRUE(staged.access().transaction([&] {
        for (int number : {7, 5, 6}) {
            staged.access().prime();
            staged.access().record().setInteger(Note::NUM, number);
            if (!staged.access().insert()) return false;
        }
        return true;
    }));
    qint64 added = 0;
    ASSERT_TRUE(notes.appendFrom(staged.access(), added));
    EXPECT_EQ(added, 3);
    std::vector<qint64> numbers;
    for (const StoredRecord& r : notes.read({-1, false, {}, {}, 10})) {
        notes.load(r);
        numbers.push_back(notes.record().integer(Note::NUM));
    }
    EXPECT_EQ(numbers, (std::vector<qint64>{999, 998, 7, 5, 6}));
    // The history tells of them as of any records added.
    EXPECT_EQ(notes.history().size(), 5u);
    ASSERT_TRUE(notes.fetchKey(Note::ByNum, 5));
    // Of the five history entries (two from makeNotes, three appended), the record numbered 5 has
    // exactly one.
    EXPECT_EQ(notes.history(notes.position()).size(), 1u);

    // One record the table refuses: none is added.
    Schema orgs = orgSchema([this](const QString& name) { return location(name); });
    const TableDef& org = orgs.tables.front();
    TableAccess heads(org, errors);
    ASSERT_TRUE(heads.open());
    heads.prime();
    heads.record().setInteger(Org::KOD, 2);
    ASSERT_TRUE(heads.insert());
    StagedTable more(org, errors);
    ASSERT_TRUE(more.open());
    ASSERT_TRUE(more.access().transaction([&] {
        for (int kod : {1, 2, 3}) {
            more.access().prime();
            more.access().record().setInteger(Org::KOD, kod);
            if (!more.access().insert()) return false;
        }
        return true;
    }));
    // Cleared so that titles() shows only what appendFrom reports. The staged table took KOD 2
    // because it is separate from heads; the append fails on it, and KOD 1 and 3 are not kept
    // either, so the count stays 1.
    errors.messages.clear();
    EXPECT_FALSE(heads.appendFrom(more.access(), added));
    EXPECT_EQ(titles(), Titles{"Record Insert Error"});
    EXPECT_EQ(heads.count(), 1);
}

// Records and entries keep their positions, revisions and ids; what is
// given out afterwards comes after them; a position already taken refuses
// the whole batch.
TEST_P(StoreCopy, StoredRecordsAndEntriesKeepWhatTheyWere) {
    int rc = SQLITE_OK;
    auto file = TableFile::open(def, location(u"note"_s), u"NOTE"_s, TableUse::Change, errors, rc);
    ASSERT_TRUE(file) << rc;
    RecordStore& records = file->records();
    const QDateTime at(QDate(2024, 7, 15), QTime(10, 32, 5, 123), Qt::UTC);
    // Fields are position, image, revision: position 3 keeps revision 4 and position 9 keeps
    // revision 0.
    const std::vector<StoredRecord> stored{{3, note(30, u"Третья"_s), 4},
                                           {9, note(90, u"Девятая"_s), 0}};
    const std::vector<HistoryEntry> entries{
        {5, 3, ChangeKind::Insert, at, {u"станция"_s, u"вет"_s}, {}, 0, 0},
        {8, 3, ChangeKind::Change, at, {u"станция"_s, u"вет"_s}, note(31, u"Была"_s), 3, 0},
        {11, 9, ChangeKind::Restore, at, {u"другая"_s, u"вет"_s}, {}, 0, 7}};
    ASSERT_EQ(file->begin(), SQLITE_OK);
    ASSERT_EQ(records.appendStored(stored), SQLITE_OK);
    ASSERT_EQ(records.history()->appendEntries(entries), SQLITE_OK);
    ASSERT_EQ(file->commit(), SQLITE_OK);

    StoredRecord found;
    ASSERT_EQ(records.fetch(3, found), SQLITE_OK);
    EXPECT_EQ(found.revision, 4);
    EXPECT_EQ(found.image, stored[0].image);
    std::vector<StoredRecord> byName;
    // The record stored as "Девятая" is found by the lower-case "девятая", although appendStored
    // was given only images.
    ASSERT_EQ(records.withKey(Note::ByName, keyColumn(Note::layout(), Note::NAME, u"девятая"_s), -1,
                              byName),
              SQLITE_OK);
    ASSERT_EQ(byName.size(), 1u) << "the key columns are made from the images";
    EXPECT_EQ(byName[0].position, 9);

    std::vector<HistoryEntry> kept;
    // Entries come newest id first: 11, then 8, then 5.
    ASSERT_EQ(records.history()->entries(0, -1, kept), SQLITE_OK);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].id, 11);
    EXPECT_EQ(kept[0].origin, 7);
    EXPECT_EQ(kept[1].image, entries[1].image);
    EXPECT_EQ(kept[1].revision, 3);
    EXPECT_EQ(kept[2].at, at);
    EXPECT_EQ(kept[2].author.station, u"станция"_s);

    qint64 position = 0;
    // New positions and history ids continue past the largest ones taken over (9 and 11).
    ASSERT_EQ(records.insert(note(100, u"Новая"_s), position), SQLITE_OK);
    EXPECT_GT(position, 9);
    kept.clear();
    ASSERT_EQ(records.history()->entries(position, -1, kept), SQLITE_OK);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_GT(kept[0].id, 11);

    ASSERT_EQ(file->begin(), SQLITE_OK);
    // Position 20 is free but 3 is taken. The extended result code is masked to its low byte, the
    // primary SQLITE_CONSTRAINT. After the rollback the count stays 3 (positions 3, 9 and the
    // insert) and position 20 is absent.
    EXPECT_EQ(
        records.appendStored({{20, note(200, u"Лишняя"_s), 0}, {3, note(1, u"Занято"_s), 0}}) &
            0xFF,
        SQLITE_CONSTRAINT);
    file->rollback();
    qint64 count = 0;
    ASSERT_EQ(records.count(count), SQLITE_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(records.fetch(20, found), SQLITE_NOTFOUND);
}

// Each test runs once per store kind from storeKinds(), named by storeKindName.
INSTANTIATE_TEST_SUITE_P(Stores, StoreCopy, ::testing::ValuesIn(storeKinds()), storeKindName);

}  // namespace
