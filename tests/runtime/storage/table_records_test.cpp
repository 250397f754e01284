/*
 * Exercises TableAccess on every store kind: inserting, fetching, updating and removing records by
 * position, priming the buffer, reading pages by key or in stored order, finding by key value,
 * transactions and the data version. The TableRecords fixture opens one table per test. Its add
 * helper primes, fills NUM, NAME and DAY and inserts. Its pageThrough helper chains reads by
 * passing each page's last record as the next request's after. TableKeyOrders builds 97 seeded
 * rows and works out each key's order on its own, so paging, rank counting and skipping can be
 * checked against it. Messages go to a RecordingErrorManager so each test can assert which were
 * raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "runtime/core/cp1251.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "store_kind_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class TableRecords : public StoreTest {
protected:
    // Runs before each test; a failed open stops the test here instead of letting every later call
    // fail too.
    void SetUp() override { ASSERT_TRUE(notes.open()); }

    // Returns the position the table gave the new record; EXPECT rather than ASSERT lets the test
    // go on so later checks still report.
    qint64 add(qint64 num, const QString& name, qint64 day = 0) {
        // prime first so fields not set here start blank or at their start values instead of
        // keeping the previous record's.
        notes.prime();
        notes.record().setInteger(Note::NUM, num);
        notes.record().setText(Note::NAME, name);
        notes.record().setInteger(Note::DAY, day);
        EXPECT_TRUE(notes.insert());
        return notes.position();
    }

    // Pages through a whole key (or stored order), each page continuing
    // after the last record of the one before.
    std::vector<qint64> pageThrough(int key, bool backward, int pageSize) {
        std::vector<qint64> positions;
        // No after record and no start value, so the first read begins at the first record of the
        // key in the chosen direction.
        ReadRequest request{key, backward, {}, {}, pageSize};
        for (;;) {
            const std::vector<StoredRecord> page = notes.read(request);
            for (const StoredRecord& r : page)
                positions.push_back(r.position);
            // A short page means the order is used up. With 97 records and pages of 30 the reads
            // return 30, 30, 30 and 7. When the count is an exact multiple of the page size, one
            // more read comes back empty and ends the loop.
            if (static_cast<int>(page.size()) < pageSize) return positions;
            // The next page starts strictly after this record, so no record is read twice even
            // inside a run of equal key values.
            request.after = page.back();
        }
    }

    std::vector<QString> namesOf(const std::vector<StoredRecord>& page) {
        std::vector<QString> names;
        for (const StoredRecord& r : page) {
            // load puts the stored image into the buffer, so afterwards the buffer holds the
            // page's last record.
            notes.load(r);
            names.push_back(notes.record().text(Note::NAME));
        }
        return names;
    }

    RecordingErrorManager errors;
    // The lambda supplies the table's place, so the path comes from the store kind chosen for the
    // test.
    TableDef def = Note::def([this] { return location(QStringLiteral("note")); });
    // Declared after def and errors, which it is given, so both exist when it is constructed.
    TableAccess notes{def, errors};
};

TEST_P(TableRecords, RecordsKeepTheirImagesAndPositions) {
    const qint64 first = add(1, u"Первая"_s);
    // Bytes that collide with the blank coding, in number fields.
    notes.prime();
    // Only DAY, FLAG and BODY are set, so NUM and NAME stay blank while the number fields carry
    // the bytes under test.
    notes.record().setInteger(Note::DAY, 0x20989820);
    notes.record().setInteger(Note::FLAG, 0x98);
    // 299 spaces then one letter; the image read back below must match byte for byte, leading
    // spaces included.
    notes.record().setText(Note::BODY, QString(299, u' ') + u'я');
    // Taken before insert so the comparison after fetch shows the store kept exactly what the
    // buffer held.
    const QByteArray image = notes.record().image();
    ASSERT_TRUE(notes.insert());
    const qint64 second = notes.position();
    EXPECT_GT(second, first);

    // prime clears buffer and position, so what fetch returns comes from the store, not from
    // memory.
    notes.prime();
    ASSERT_TRUE(notes.fetch(second));
    EXPECT_EQ(notes.record().image(), image);
    EXPECT_EQ(notes.position(), second);

    notes.record().setText(Note::NAME, u"Вторая"_s);
    ASSERT_TRUE(notes.update());
    // Fetching another record first makes the name checked below come from the store rather than
    // the buffer update left behind.
    ASSERT_TRUE(notes.fetch(first));
    ASSERT_TRUE(notes.fetch(second));
    EXPECT_EQ(notes.record().text(Note::NAME), u"Вторая"_s);

    // A deleted position is never given out again, not even the last one.
    ASSERT_TRUE(notes.remove());
    EXPECT_EQ(notes.position(), 0);
    // This fetch fails without a message, as the empty error list a few lines down shows.
    EXPECT_FALSE(notes.fetch(second));
    // The new position is above the removed one, although the removed one was the highest given
    // out.
    EXPECT_GT(add(3, u"Третья"_s), second);
    // first and the third record remain.
    EXPECT_EQ(notes.count(), 2);
    EXPECT_TRUE(errors.messages.empty());

    // A record that another user deleted cannot be written back.
    notes.setPosition(second);
    // Both calls fail and each leaves one message, two in all.
    EXPECT_FALSE(notes.update());
    EXPECT_FALSE(notes.remove());
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0].title, QStringLiteral("Record Write Error"));
}

TEST_P(TableRecords, PrimeClearsAndSetsStartValues) {
    // Values and a position that prime must clear.
    notes.record().setText(Note::NAME, u"старое"_s);
    notes.record().setInteger(Note::NUM, 5);
    notes.setPosition(7);
    notes.prime();
    EXPECT_TRUE(notes.record().isBlank(Note::NAME));
    EXPECT_TRUE(notes.record().isBlank(Note::NUM));
    // BODY is not blank after prime; it holds its start value.
    EXPECT_EQ(notes.record().text(Note::BODY), u"новая"_s);
    EXPECT_EQ(notes.position(), 0);
}

// Pages of every size through a key with many duplicates and records left
// out of it, both ways, against the order worked out here.
// 97 records with duplicate and blank values in every key, and each key's
// order as it must come out.
class TableKeyOrders : public TableRecords {
protected:
    struct Row {
        qint64 position, num, day;
        QByteArray name;
    };
    struct Order {
        int key;
        std::vector<StoredRecord> records;  // in the key's order
    };

    void SetUp() override {
        TableRecords::SetUp();
        // Fixed seed, so every run and store kind gets the same 97 rows.
        std::mt19937 random(7);
        // Case variants of one word, a blank-only name and one with a trailing space give equal
        // folded values; "  " trims to empty and is therefore out of ByName.
        const QString names[] = {u"ёж"_s, u"Ёж"_s,  u"Еж"_s,   u"abc"_s, u"ABD"_s,
                                 u"  "_s, u"яма"_s, u"Яма "_s, u"ж"_s,   u"Z"_s};
        // All inserts in one transaction; the lambda answers true so it is kept.
        ASSERT_TRUE(notes.transaction([&] {
            for (int i = 0; i < 97; ++i) {
                const qint64 num = random() % 6;  // 0 leaves the record out of the key
                const QString name = names[random() % 10];
                // The second random() is drawn only when the first is not a multiple of 3; those
                // rows get a DAY from 81000 to 81003, the rest 0, which leaves them out of ByDay.
                const qint64 day = random() % 3 ? 81000 + random() % 4 : 0;
                // The expected ByName value: trimmed, then through Cp1251::encode and
                // Cp1251::upper. Rows whose values come out equal are ordered by position alone in
                // orders().
                const QByteArray folded = Cp1251::upper(*Cp1251::encode(name.trimmed()));
                // add runs inside the transaction, so these are the positions the table actually
                // gave out.
                rows.push_back({add(num, name, day), num, day, folded});
            }
            return true;
        }));
    }

    // The three keys, then stored order.
    std::vector<Order> orders() {
        struct Case {
            int key;
            // inKey decides membership of the key; less orders the members.
            std::function<bool(const Row&)> inKey;
            std::function<bool(const Row&, const Row&)> less;
        };
        const Case cases[] = {
            {Note::ByNum, [](const Row& r) { return r.num != 0; },
             [](const Row& a, const Row& b) {
                 // Ties on the key value fall back to position, the order the table must give
                 // duplicates.
                 return std::tie(a.num, a.position) < std::tie(b.num, b.position);
             }},
            {Note::ByName, [](const Row& r) { return !r.name.isEmpty(); },
             [](const Row& a, const Row& b) {
                 return std::tie(a.name, a.position) < std::tie(b.name, b.position);
             }},
            {Note::ByDay, [](const Row& r) { return r.day != 0; },
             [](const Row& a, const Row& b) {
                 return std::tie(a.day, a.position) < std::tie(b.day, b.position);
             }},
            {-1, [](const Row&) { return true; },
             [](const Row& a, const Row& b) { return a.position < b.position; }},
        };
        std::vector<Order> result;
        for (const Case& c : cases) {
            std::vector<Row> expected;
            std::copy_if(rows.begin(), rows.end(), std::back_inserter(expected), c.inKey);
            std::sort(expected.begin(), expected.end(), c.less);
            Order order{c.key, {}};
            for (const Row& r : expected) {
                // Fetched for its stored image: a StoredRecord passed as after or to countBefore
                // carries the image as well as the position.
                EXPECT_TRUE(notes.fetch(r.position));
                order.records.push_back({r.position, notes.record().image()});
            }
            result.push_back(std::move(order));
        }
        return result;
    }

    static std::vector<qint64> positionsOf(const std::vector<StoredRecord>& records) {
        std::vector<qint64> positions;
        for (const StoredRecord& r : records)
            positions.push_back(r.position);
        return positions;
    }

    // Every inserted row with its position and the values set, filled by SetUp.
    std::vector<Row> rows;
};

TEST_P(TableKeyOrders, PagesRunAcrossDuplicatesBothWays) {
    for (const Order& order : orders()) {
        const std::vector<qint64> forward = positionsOf(order.records);
        const std::vector<qint64> backward(forward.rbegin(), forward.rend());
        // A page of 1 makes every record continue from the one before, across each run of equal
        // values; 200 exceeds the 97 records, so one page holds the whole order.
        for (int pageSize : {1, 4, 30, 200}) {
            EXPECT_EQ(pageThrough(order.key, false, pageSize), forward)
                << order.key << " " << pageSize;
            EXPECT_EQ(pageThrough(order.key, true, pageSize), backward)
                << order.key << " " << pageSize;
        }
    }
}

// What a scroll bar needs: a record's rank in the order, and the record of a
// rank, from either end, without reading the records before it.
TEST_P(TableKeyOrders, RanksAndSkipsFollowTheOrderAcrossDuplicates) {
    for (const Order& order : orders()) {
        const auto size = static_cast<qint64>(order.records.size());
        // With no record given, countBefore answers how many records the key holds.
        EXPECT_EQ(notes.countBefore(order.key), size) << order.key;
        for (qint64 rank = 0; rank < size; ++rank) {
            const StoredRecord& record = order.records[size_t(rank)];
            // rank records come before this one in the key's order; 0 for the first.
            EXPECT_EQ(notes.countBefore(order.key, &record), rank) << order.key;
            // The sixth field skips that many records before the page starts.
            ReadRequest from{order.key, false, {}, {}, 1, rank};
            EXPECT_EQ(positionsOf(notes.read(from)), std::vector<qint64>{record.position})
                << order.key << " " << rank;
            // Backwards, the same record lies size - 1 - rank from the end; with 97 records, rank
            // 0 is reached by skipping 96.
            ReadRequest fromEnd{order.key, true, {}, {}, 1, size - 1 - rank};
            EXPECT_EQ(positionsOf(notes.read(fromEnd)), std::vector<qint64>{record.position})
                << order.key << " " << rank;
        }
        // Skipping every record leaves nothing to read.
        EXPECT_TRUE(notes.read({order.key, false, {}, {}, 1, size}).empty()) << order.key;
    }
    // A record out of a key has nothing before it there.
    const auto outside =
        std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.num == 0; });
    // Seed 7 gives at least one row with NUM 0; the assertion stops the test if it ever does not.
    ASSERT_NE(outside, rows.end());
    ASSERT_TRUE(notes.fetch(outside->position));
    const StoredRecord blank{outside->position, notes.record().image()};
    // A record outside the key counts 0, with no message.
    EXPECT_EQ(notes.countBefore(Note::ByNum, &blank), 0);
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRecords, ReadStartsAtAValueComparedLikeTheKey) {
    // All with NUM 1, added in this order, so positions rise from Абрамов to ёлкин.
    for (const char16_t* name : {u"Абрамов", u"иванов", u"Иванова", u"ИВАНОВ", u"Петров", u"ёлкин"})
        add(1, QString::fromUtf16(name));
    // Forward from "ив" starts at the first name not below it after folding. иванов and ИВАНОВ
    // compare equal and come out by position, Иванова follows, and the page of 3 stops before
    // Петров.
    EXPECT_EQ(namesOf(notes.read({Note::ByName, false, {}, QVariant(u"ив"_s), 3})),
              (std::vector<QString>{u"иванов"_s, u"ИВАНОВ"_s, u"Иванова"_s}));
    // Backwards from a value with trailing spaces starts at the last of the equal names, so the
    // later ИВАНОВ comes before иванов, then Абрамов and ёлкин.
    EXPECT_EQ(namesOf(notes.read({Note::ByName, true, {}, QVariant(u"ИВАНОВ  "_s), 10})),
              (std::vector<QString>{u"ИВАНОВ"_s, u"иванов"_s, u"Абрамов"_s, u"ёлкин"_s}));
    // Ё sorts apart from Е, by its code: before А.
    EXPECT_EQ(namesOf(notes.read({Note::ByName, false, {}, QVariant(u"Я"_s), 10})),
              std::vector<QString>{});
    // Backwards from Б gives only the names below it.
    EXPECT_EQ(namesOf(notes.read({Note::ByName, true, {}, QVariant(u"Б"_s), 10})),
              (std::vector<QString>{u"Абрамов"_s, u"ёлкин"_s}));
    // A blank start value starts at the beginning.
    EXPECT_EQ(notes.read({Note::ByName, false, {}, QVariant(QString()), 10}).size(), 6u);

    // Blank names, so the only other ByNum members are the six records with NUM 1.
    for (qint64 num : {30, 10, 20})
        add(num, {});
    std::vector<qint64> from20;
    // Forward from 20 passes the six records with 1 and the one with 10.
    for (const StoredRecord& r : notes.read({Note::ByNum, false, {}, QVariant(20), 10})) {
        notes.load(r);
        from20.push_back(notes.record().integer(Note::NUM));
    }
    EXPECT_EQ(from20, (std::vector<qint64>{20, 30}));
}

TEST_P(TableRecords, RecordsOutOfTheKeyAppearOnlyInStoredOrder) {
    // NUM, NAME and DAY all blank or zero, so it is in no key.
    const qint64 blank = add(0, {}, 0);
    add(5, u"Есть"_s, 81000);
    for (int key : {Note::ByNum, Note::ByName, Note::ByDay})
        EXPECT_EQ(notes.read({key, false, {}, {}, 10}).size(), 1u) << key;
    EXPECT_EQ(notes.read({-1, false, {}, {}, 10}).size(), 2u);
    // Continuing after a record out of the key: from the start forwards,
    // nothing backwards.
    ASSERT_TRUE(notes.fetch(blank));
    const StoredRecord outside{blank, notes.record().image()};
    // Forward after a record outside the key starts at the key's beginning and finds its one
    // member.
    EXPECT_EQ(notes.read({Note::ByName, false, outside, {}, 10}).size(), 1u);
    EXPECT_TRUE(notes.read({Note::ByName, true, outside, {}, 10}).empty());
    // Zero, or a name of spaces only, finds nothing and raises no message.
    EXPECT_FALSE(notes.fetchKey(Note::ByNum, 0));
    EXPECT_FALSE(notes.fetchKey(Note::ByName, u"   "_s));
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRecords, FetchKeyFindsTheFirstInKeyOrderWhateverTheCase) {
    // ёлка and ЁЛКА compare equal under the key; Елка does not.
    const qint64 first = add(1, u"ёлка"_s);
    add(2, u"ЁЛКА"_s);
    add(3, u"Елка"_s);
    const qint64 latin = add(4, u"Tree"_s);
    // Mixed case still matches, and the match is the earlier of the equal pair.
    ASSERT_TRUE(notes.fetchKey(Note::ByName, u"ЁлКа"_s));
    EXPECT_EQ(notes.position(), first);
    // Trailing spaces and case are ignored for Latin letters too.
    ASSERT_TRUE(notes.fetchKey(Note::ByName, u"tREE  "_s));
    EXPECT_EQ(notes.position(), latin);
    ASSERT_TRUE(notes.fetchKey(Note::ByName, u"елка"_s));
    EXPECT_EQ(notes.record().integer(Note::NUM), 3);
    // A prefix is not a match.
    EXPECT_FALSE(notes.fetchKey(Note::ByName, u"ёлк"_s));
    EXPECT_EQ(notes.record().integer(Note::NUM), 3);  // the buffer stays as it was
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRecords, KeyValueIsFoldedAndClippedOrInvalid) {
    // A standalone buffer from Note::layout, not the table's own, so keyValue works on any buffer.
    RecordBuffer r(Note::layout());
    r.setText(Note::NAME, u"Ёжик в тумане"_s);
    r.setInteger(Note::NUM, 42);
    EXPECT_EQ(notes.keyValue(Note::ByName, r), QVariant(u"ЁЖИК В ТУМАНЕ"_s));
    EXPECT_EQ(notes.keyValue(Note::ByNum, r), QVariant(qint64(42)));
    // DAY was never set, so ByDay has no value.
    EXPECT_FALSE(notes.keyValue(Note::ByDay, r).isValid());
    r.setText(Note::NAME, u" "_s);
    // A name of one space gives no key value, as with its absence from the key.
    EXPECT_FALSE(notes.keyValue(Note::ByName, r).isValid());
}

TEST_P(TableRecords, TransactionKeepsAllOrNothing) {
    // transaction answers what the lambda answers; false undoes the three adds.
    const auto addThree = [this](bool keep) {
        return notes.transaction([&] {
            for (int i = 0; i < 3; ++i)
                add(i + 1, u"В пакете"_s);
            return keep;
        });
    };
    EXPECT_FALSE(addThree(false));
    EXPECT_EQ(notes.count(), 0);
    EXPECT_TRUE(addThree(true));
    EXPECT_EQ(notes.count(), 3);
    // Nested: the inner one given up, the outer kept.
    EXPECT_TRUE(notes.transaction([&] {
        add(9, {});
        EXPECT_FALSE(addThree(false));
        return true;
    }));
    EXPECT_EQ(notes.count(), 4);
}

TEST_P(TableRecords, DataVersionFollowsChangesFromAnyConnection) {
    RecordingErrorManager otherErrors;
    // A second access on the same def, with its own error list, acting as another connection.
    TableAccess other(def, otherErrors);
    ASSERT_TRUE(other.open());
    qint64 version = notes.dataVersion();
    // The version does not move while nothing changes.
    EXPECT_EQ(notes.dataVersion(), version);
    add(1, {});
    EXPECT_NE(notes.dataVersion(), version);
    version = notes.dataVersion();
    other.prime();
    ASSERT_TRUE(other.insert());
    // An insert through the other connection changes it as well.
    EXPECT_NE(notes.dataVersion(), version);
    EXPECT_EQ(notes.count(), 2);
}

TEST_P(TableRecords, OperationsOnAClosedTableFailWithAMessage) {
    notes.close();
    // The four calls leave three messages between them; the first carries the not-open text.
    notes.prime();
    EXPECT_FALSE(notes.insert());
    // count answers -1 on a closed table.
    EXPECT_EQ(notes.count(), -1);
    EXPECT_TRUE(notes.read({}).empty());
    ASSERT_EQ(errors.messages.size(), 3u);
    EXPECT_TRUE(errors.messages[0].text.contains(QStringLiteral("таблица не открыта")));
}

// Runs each TableRecords test once per store kind from storeKinds(), named by storeKindName.
INSTANTIATE_TEST_SUITE_P(Stores, TableRecords, ::testing::ValuesIn(storeKinds()), storeKindName);

}  // namespace
// The same for the TableKeyOrders tests.
INSTANTIATE_TEST_SUITE_P(Stores, TableKeyOrders, ::testing::ValuesIn(storeKinds()), storeKindName);
