/*
 * Tests the change history of a table opened on two stations at once, over every store kind the
 * fixture supplies. Each TableAccess has its own connection and author. Inserts, updates, deletes,
 * restores and set-aside values each leave a history entry that holds the record image as it was
 * before the change, its revision, the author and the time. An update made from a stale revision
 * is refused, either through an EditConflict out-parameter or through an error message. Later
 * tests cover restoring from entries, the list of deleted records, a file written before history
 * existed, and revisions carried by page reads.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "runtime/storage/storage_error.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "store_kind_fixture.h"

using namespace Qt::StringLiterals;

namespace {

const ChangeAuthor kHere{u"ПК-1"_s, u"ivanova"_s};
const ChangeAuthor kThere{u"ПК-2"_s, u"petrov"_s};

// One table keeping a history, open on two stations at once: two table
// objects, each with its own connection and author.
class ChangeHistoryTest : public StoreTest {
protected:
    // Both connections are open before any test body runs, and each gets its own author so that
    // entries can be told apart by station.
    void SetUp() override {
        ASSERT_TRUE(here.open());
        ASSERT_TRUE(there.open());
        here.setAuthor(kHere);
        there.setAuthor(kThere);
    }

    qint64 add(TableAccess& table, qint64 num, const QString& name) {
        table.prime();
        table.record().setInteger(Note::NUM, num);
        table.record().setText(Note::NAME, name);
        EXPECT_TRUE(table.insert());
        return table.position();
    }
    // Changes the name of the record at position as the station does.
    bool rename(TableAccess& table, qint64 position, const QString& name,
                std::optional<EditConflict>* conflict = nullptr) {
        // Fetching first gives the table the record's current revision, so the update below is
        // checked against what was just read.
        EXPECT_TRUE(table.fetch(position));
        table.record().setText(Note::NAME, name);
        return table.update(conflict);
    }
    static QString nameIn(const QByteArray& image) {
        RecordBuffer record(Note::layout());
        record.setImage(image);
        return record.text(Note::NAME);
    }
    static std::vector<ChangeKind> kinds(const std::vector<HistoryEntry>& entries) {
        std::vector<ChangeKind> result;
        for (const HistoryEntry& e : entries)
            result.push_back(e.kind);
        return result;
    }
    static std::vector<QString> names(const std::vector<HistoryEntry>& entries) {
        std::vector<QString> result;
        for (const HistoryEntry& e : entries)
            result.push_back(e.image.isEmpty() ? QString() : nameIn(e.image));
        return result;
    }

    RecordingErrorManager errors;
    // def is declared before here and there because both are built from it.
    TableDef def = Note::historyDef([this] { return location(QStringLiteral("note")); });
    TableAccess here{def, errors};
    TableAccess there{def, errors};
};

TEST_P(ChangeHistoryTest, EveryChangeKeepsTheRecordAsItWasBefore) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const qint64 position = add(here, 7, u"первая"_s);
    // A fresh record has revision 0. Each successful update raises it by one, and a record updated
    // on one station and then on the other goes 0, 1, 2.
    EXPECT_EQ(here.revision(), 0);
    ASSERT_TRUE(rename(here, position, u"вторая"_s));
    EXPECT_EQ(here.revision(), 1);
    ASSERT_TRUE(rename(there, position, u"третья"_s));
    EXPECT_EQ(there.revision(), 2);
    const QByteArray last = there.record().image();
    ASSERT_TRUE(there.remove());
    add(here, 8, u"другая"_s);

    const std::vector<HistoryEntry> entries = here.history(position);
    // Newest first: the deletion, the second change, the first change and the insert. Each entry
    // keeps the name from before its change, and the insert keeps no image.
    ASSERT_EQ(kinds(entries), (std::vector{ChangeKind::Delete, ChangeKind::Change,
                                           ChangeKind::Change, ChangeKind::Insert}));
    EXPECT_EQ(names(entries), (std::vector<QString>{u"третья"_s, u"вторая"_s, u"первая"_s, {}}));
    EXPECT_EQ(entries[0].image, last) << "a deletion keeps the whole record";
    EXPECT_EQ(entries[0].revision, 2);
    EXPECT_EQ(entries[1].revision, 1);
    EXPECT_EQ(entries[2].revision, 0);
    const ChangeAuthor authors[] = {kThere, kThere, kHere, kHere};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].author.station, authors[i].station) << i;
        EXPECT_EQ(entries[i].author.user, authors[i].user) << i;
        EXPECT_EQ(entries[i].position, position);
        EXPECT_GE(entries[i].at, before);
        EXPECT_LE(entries[i].at, QDateTime::currentDateTimeUtc().addSecs(1));
        if (i > 0) {
            EXPECT_LT(entries[i].id, entries[i - 1].id) << "newest first";
        }
    }
    // With no argument, history covers every record: 4 entries for this record plus the insert of
    // record 8.
    EXPECT_EQ(here.history().size(), 5u) << "every record's entries";
    EXPECT_EQ(here.history(0, 2).size(), 2u);
    EXPECT_TRUE(errors.messages.empty());
}

// Changes that fail or are undone leave no entry, and entries never go
// without their change.
TEST_P(ChangeHistoryTest, AnUndoneChangeLeavesNoEntry) {
    const qint64 kept = add(here, 1, u"есть"_s);
    // Returning false rolls back both the insert and the rename, and their history entries go with
    // them.
    EXPECT_FALSE(here.transaction([&] {
        add(here, 2, u"откат"_s);
        rename(here, kept, u"откат"_s);
        return false;
    }));
    EXPECT_EQ(here.history().size(), 1u);
    ASSERT_TRUE(here.fetch(kept));
    EXPECT_EQ(here.record().text(Note::NAME), u"есть"_s);

    // A record that is gone can be neither written nor deleted, and no entry
    // says it was.
    ASSERT_TRUE(there.fetch(kept));
    ASSERT_TRUE(here.remove());
    // there still holds the removed record in its buffer, but neither the update nor the remove
    // succeeds, and no entry records either attempt.
    EXPECT_FALSE(there.update());
    EXPECT_FALSE(there.remove());
    EXPECT_EQ(kinds(here.history(kept)), (std::vector{ChangeKind::Delete, ChangeKind::Insert}));
}

// Two stations hold the same record; the one that writes second is told.
TEST_P(ChangeHistoryTest, ALateWriteIsRefusedWithWhoCameBetween) {
    // What the other station does between here's fetch and here's update, and whether that leaves
    // the record deleted.
    struct Case {
        const char* name;
        std::function<void(qint64)> other;
        bool deleted;
    };
    const Case cases[] = {
        {"changed", [this](qint64 p) { rename(there, p, u"их"_s); }, false},
        {"changed twice",
         [this](qint64 p) {
             rename(there, p, u"их"_s);
             rename(there, p, u"их снова"_s);
         },
         false},
        {"deleted",
         [this](qint64 p) {
             ASSERT_TRUE(there.fetch(p));
             ASSERT_TRUE(there.remove());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a fresh record, so one case's revisions do not affect the next.
        const qint64 position = add(here, 5, u"общая"_s);
        ASSERT_TRUE(here.fetch(position));
        c.other(position);
        here.record().setText(Note::NAME, u"моя"_s);
        std::optional<EditConflict> conflict;
        EXPECT_FALSE(here.update(&conflict));
        // With a conflict to fill in, nothing is sent to the error manager.
        EXPECT_TRUE(errors.messages.empty()) << "the caller asks the user";
        ASSERT_TRUE(conflict);
        EXPECT_EQ(conflict->deleted, c.deleted);
        ASSERT_TRUE(conflict->change);
        EXPECT_EQ(conflict->change->author.station, kThere.station);
        EXPECT_EQ(conflict->change->kind, c.deleted ? ChangeKind::Delete : ChangeKind::Change);
        // The refused update keeps the user's edit in here's buffer, so it can still be written.
        EXPECT_EQ(here.record().text(Note::NAME), u"моя"_s) << "the input stays";
        ASSERT_TRUE(there.fetch(position) != c.deleted);
        if (c.deleted) continue;
        EXPECT_EQ(conflict->current.revision, there.revision());
        EXPECT_EQ(nameIn(conflict->current.image), there.record().text(Note::NAME));

        // Writing over their version, knowingly: once, at the revision seen.
        here.setPosition(position, conflict->current.revision);
        ASSERT_TRUE(here.update());
        EXPECT_FALSE(there.update(&conflict)) << "now the other one is late";
        EXPECT_TRUE(conflict);
        ASSERT_TRUE(here.fetch(position));
        EXPECT_EQ(here.record().text(Note::NAME), u"моя"_s);
    }
    // Without a conflict to fill in, a late write is a failure with a message.
    const qint64 position = add(here, 6, u"ещё"_s);
    ASSERT_TRUE(here.fetch(position));
    rename(there, position, u"их"_s);
    // With no conflict out-parameter, the same refusal goes to the error manager as one message.
    EXPECT_FALSE(here.update());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, u"Record Write Error"_s);
    EXPECT_TRUE(errors.messages[0].text.contains(u"изменена другим пользователем"_s))
        << errors.messages[0].text.toStdString();
    // A position set without a revision writes over whatever is stored.
    here.setPosition(position);
    EXPECT_TRUE(here.update());
}

TEST_P(ChangeHistoryTest, DeletedRecordsAreListedNewestFirstUntilBroughtBack) {
    const qint64 a = add(here, 1, u"А"_s);
    const qint64 b = add(here, 2, u"Б"_s);
    const qint64 c = add(here, 3, u"В"_s);
    add(here, 4, u"Г"_s);
    for (const qint64 position : {a, b, c}) {
        ASSERT_TRUE(here.fetch(position));
        ASSERT_TRUE(here.remove());
    }
    std::vector<HistoryEntry> deleted = there.deletedRecords();
    // Newest deletion first: В, then Б, then А. Г was never deleted and is not listed.
    EXPECT_EQ(names(deleted), (std::vector<QString>{u"В"_s, u"Б"_s, u"А"_s}));

    // Index 1 is Б's deletion. It comes back at its old position, and this table's buffer then
    // holds it.
    ASSERT_TRUE(there.restore(deleted[1].id));
    EXPECT_EQ(there.position(), b) << "back at its own position";
    EXPECT_EQ(there.record().text(Note::NAME), u"Б"_s);
    EXPECT_EQ(names(here.deletedRecords()), (std::vector<QString>{u"В"_s, u"А"_s}));

    // Deleted again: listed once, by its newest deletion.
    rename(here, b, u"Б2"_s);
    ASSERT_TRUE(here.remove());
    deleted = here.deletedRecords();
    // Б is listed once, by its newest deletion, with the name it had then and the station that
    // deleted it.
    EXPECT_EQ(names(deleted), (std::vector<QString>{u"Б2"_s, u"В"_s, u"А"_s}));
    EXPECT_EQ(deleted[0].author.station, kHere.station);
}

TEST_P(ChangeHistoryTest, RestoreBringsBackTheVersionAnEntryKeeps) {
    const qint64 position = add(here, 9, u"исходная"_s);
    ASSERT_TRUE(rename(here, position, u"исправленная"_s));
    ASSERT_TRUE(here.fetch(position));
    const QByteArray lastVersion = here.record().image();
    ASSERT_TRUE(here.remove());
    // The front entry is the newest one, here the deletion.
    const HistoryEntry deletion = here.history(position).front();

    // The deleted record comes back whole, at its own position.
    ASSERT_TRUE(there.restore(deletion.id));
    ASSERT_TRUE(here.fetch(position));
    EXPECT_EQ(here.record().image(), lastVersion);
    // The restore itself becomes a Restore entry that points back at the deletion it undid, in
    // origin, and names the station that restored.
    const HistoryEntry restored = here.history(position).front();
    EXPECT_EQ(restored.kind, ChangeKind::Restore);
    EXPECT_EQ(restored.origin, deletion.id);
    EXPECT_EQ(restored.author.user, kThere.user);
    // Its revision is new: a station still holding it from before the
    // deletion cannot write over it unasked.
    EXPECT_EQ(here.revision(), restored.revision);
    EXPECT_GT(here.revision(), deletion.revision);

    // A changed record goes back to the version kept, as a change of its own.
    const HistoryEntry firstChange = here.history(position)[2];
    ASSERT_EQ(firstChange.kind, ChangeKind::Change);
    ASSERT_TRUE(here.restore(firstChange.id));
    EXPECT_EQ(here.record().text(Note::NAME), u"исходная"_s);
    const HistoryEntry change = here.history(position).front();
    EXPECT_EQ(change.kind, ChangeKind::Change);
    // A restore onto a live record is logged as an ordinary Change, keeping the version it
    // replaced.
    EXPECT_EQ(nameIn(change.image), u"исправленная"_s) << "the version replaced is kept too";

    // What cannot be brought back is refused, with the reason.
    struct Refusal {
        qint64 entry;
        QString reason;
    };
    // An entry already restored, an insert entry (it holds no image), and an entry id that does
    // not exist. Each gives exactly one message naming its reason.
    const Refusal refusals[] = {
        {deletion.id, u"уже восстановлена"_s},
        {here.history(position).back().id, u"отмечает добавление"_s},
        {999999, u"нет записи 999999"_s},
    };
    for (const Refusal& r : refusals) {
        errors.messages.clear();
        EXPECT_FALSE(there.restore(r.entry));
        ASSERT_EQ(errors.messages.size(), 1u) << r.reason.toStdString();
        EXPECT_TRUE(errors.messages[0].text.contains(r.reason))
            << errors.messages[0].text.toStdString();
    }
    ASSERT_TRUE(here.fetch(position));
    EXPECT_EQ(here.record().text(Note::NAME), u"исходная"_s) << "refusals changed nothing";
}

TEST_P(ChangeHistoryTest, ValuesSetAsideAreKeptWithoutBeingWritten) {
    const qint64 position = add(here, 3, u"записанная"_s);
    ASSERT_TRUE(here.fetch(position));
    here.record().setText(Note::NAME, u"набранная"_s);
    qint64 id = 0;
    // setAside stores the buffer's unsaved values as an entry and returns its id through the
    // argument.
    ASSERT_TRUE(here.setAside(id));
    HistoryEntry kept = here.history(position).front();
    EXPECT_EQ(kept.id, id);
    EXPECT_EQ(kept.kind, ChangeKind::SetAside);
    EXPECT_EQ(nameIn(kept.image), u"набранная"_s);
    // The entry's revision is the record's current revision, 0, and the stored record is left
    // unchanged.
    EXPECT_EQ(kept.revision, 0);
    ASSERT_TRUE(there.fetch(position));
    EXPECT_EQ(there.record().text(Note::NAME), u"записанная"_s);
    EXPECT_EQ(there.revision(), 0) << "the record was not touched";
    // And can be brought back like any version.
    ASSERT_TRUE(there.restore(id));
    EXPECT_EQ(there.record().text(Note::NAME), u"набранная"_s);
}

// A file written before tables kept a history: it reads as before and is
// not written by reading; the first change adds the history, and writers
// that know nothing of it still raise the revision.
TEST_P(ChangeHistoryTest, AnOlderFileGainsItsHistoryWithItsFirstChange) {
    here.close();
    there.close();
    // The plain definition keeps no history, so its records carry kAnyRevision.
    TableDef plain = Note::def([this] { return location(QStringLiteral("old")); });
    TableAccess older(plain, errors);
    ASSERT_TRUE(older.open());
    const qint64 first = add(older, 1, u"старая"_s);
    const qint64 second = add(older, 2, u"старая"_s);
    EXPECT_EQ(older.revision(), kAnyRevision);

    TableDef tracked = Note::historyDef([this] { return location(QStringLiteral("old")); });
    TableAccess newer(tracked, errors);
    ASSERT_TRUE(newer.open());
    // The file's bytes are taken before any read, to show that opening and reading through the
    // history definition leave the file unchanged.
    const QByteArray untouched = store->contents(QStringLiteral("old"));
    ASSERT_TRUE(newer.fetch(first));
    EXPECT_EQ(newer.revision(), kAnyRevision);
    EXPECT_TRUE(newer.history().empty());
    EXPECT_TRUE(newer.deletedRecords().empty());
    EXPECT_EQ(newer.read({-1, false, {}, {}, 10}).size(), 2u);
    EXPECT_EQ(store->contents(QStringLiteral("old")), untouched) << "reading wrote the file";

    newer.record().setText(Note::NAME, u"новая"_s);
    ASSERT_TRUE(newer.update());
    // The first update turns kAnyRevision into revision 1 and starts the record's history with a
    // Change.
    EXPECT_EQ(newer.revision(), 1);
    EXPECT_EQ(kinds(newer.history(first)), std::vector{ChangeKind::Change});

    // The older writer goes on, and its change still counts.
    ASSERT_TRUE(newer.fetch(second));
    ASSERT_TRUE(older.fetch(second));
    older.record().setText(Note::NAME, u"старая снова"_s);
    ASSERT_TRUE(older.update());
    newer.record().setText(Note::NAME, u"новая снова"_s);
    std::optional<EditConflict> conflict;
    // The older writer's update still raised the stored revision, so newer's update is refused.
    // The conflict has no change entry to name, but current holds the older writer's values.
    EXPECT_FALSE(newer.update(&conflict));
    ASSERT_TRUE(conflict);
    EXPECT_FALSE(conflict->deleted);
    EXPECT_FALSE(conflict->change) << "an older writer leaves no entry to name";
    EXPECT_EQ(nameIn(conflict->current.image), u"старая снова"_s);
    const qint64 third = add(older, 3, u"старая"_s);
    ASSERT_TRUE(newer.fetch(third));
    // A record inserted by the older writer reads back with revision 0, not kAnyRevision.
    EXPECT_EQ(newer.revision(), 0);
    EXPECT_TRUE(errors.messages.empty());
}

// A page read carries every record's revision, as a fetch does.
TEST_P(ChangeHistoryTest, ReadsCarryRevisions) {
    const qint64 changed = add(here, 1, u"а"_s);
    add(here, 2, u"б"_s);
    rename(here, changed, u"а2"_s);
    rename(here, changed, u"а3"_s);
    // Sorted by number, the record changed twice comes first with revision 2, and the untouched
    // one follows with 0.
    const std::vector<StoredRecord> page = there.read({Note::ByNum, false, {}, {}, 10});
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].revision, 2);
    EXPECT_EQ(page[1].revision, 0);
}

// Every test in the suite runs once for each store kind, and storeKindName labels each run.
INSTANTIATE_TEST_SUITE_P(Stores, ChangeHistoryTest, ::testing::ValuesIn(storeKinds()),
                         storeKindName);

}  // namespace
