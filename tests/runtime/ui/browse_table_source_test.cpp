/*
 * Tests for BrowseTableSource, which reads rows from a table access in pages, either in stored
 * order (key -1) or in a key's order. next and prior read forward and backward, from an end when
 * given nullptr or from beside a given row, and always return rows in forward order. limitTo,
 * setFilter, find and from narrow or locate rows. fractionOf and rowNear map between a row and a
 * thumb fraction by rank, not by key value. The last tests drive a BrowsePager over a source and
 * check its fraction after every kind of move.
 */
#include <gtest/gtest.h>

#include "browse_test_table.h"
#include "runtime/ui/browse_pager.h"
#include "runtime/ui/browse_table_source.h"

namespace {

using namespace BrowseTest;

using Numbers = std::vector<qint64>;

// Decodes each stored row through one reused People buffer and collects NAME in row order, so the
// name tests can compare readable lists.
std::vector<QString> namesOf(const std::vector<StoredRecord>& rows) {
    std::vector<QString> names;
    RecordBuffer record(People::layout());
    for (const StoredRecord& row : rows) {
        record.setImage(row.image);
        names.push_back(record.text(People::NAME));
    }
    return names;
}

TEST(BrowseTableSource, StoredOrderIsTheOrderOfAdding) {
    PeopleTable table;
    for (qint64 n : {3, 1, 2, 0})
        table.add(n);
    BrowseTableSource source(table.access(), -1);
    // prior from nullptr takes the last two rows but still returns them in forward order.
    EXPECT_EQ(numbersOf(source.next(nullptr, 10)), (Numbers{3, 1, 2, 0}));
    EXPECT_EQ(numbersOf(source.prior(nullptr, 2)), (Numbers{2, 0}));
    const auto rows = source.next(nullptr, 10);
    // Reading after rows[1], the row holding 1, starts at the row that follows it and leaves it
    // out.
    EXPECT_EQ(numbersOf(source.next(&rows[1], 10)), (Numbers{2, 0}));
    EXPECT_EQ(source.locatorField(), -1);
}

TEST(BrowseTableSource, KeyOrderLeavesOutRecordsWithABlankKey) {
    PeopleTable table;
    for (qint64 n : {3, 0, 1})
        table.add(n);
    // The position of the record holding 0, the second one added, since positions follow the order
    // of adding.
    const qint64 zero = 2;
    BrowseTableSource source(table.access(), People::ByNum);
    // The record holding 0 has a blank key and is absent from key order, so only 1 and 3 come
    // back.
    EXPECT_EQ(numbersOf(source.next(nullptr, 10)), (Numbers{1, 3}));
    EXPECT_FALSE(source.find(zero));
    EXPECT_EQ(source.locatorField(), People::NUM);
}

// Three groups added in turns: record n is in group n % 3 + 1.
class BrowseRangeTest : public ::testing::Test {
protected:
    // The adds run inside one batch, and positions[k] keeps the position of number k+1. For
    // example, 1 goes to group 2, 2 to group 3 and 3 to group 1.
    BrowseRangeTest() {
        table.batch([&] {
            for (qint64 n = 1; n <= 30; ++n)
                positions.push_back(table.add(n, {}, n % 3 + 1));
        });
    }

    PeopleTable table;
    std::vector<qint64> positions;
    // Built in the member initializers, before the constructor body adds any row, so reads must
    // see rows added after the source was made. It must stay declared after table.
    BrowseTableSource source{table.access(), People::ByGroup};
};

TEST_F(BrowseRangeTest, OnlyRowsOfTheValueInStoredOrder) {
    // Group 2 holds the numbers with n % 3 == 1, so 1, 4 ... 28, kept in the order they were
    // stored.
    source.limitTo(qint64{2});
    EXPECT_EQ(numbersOf(source.next(nullptr, 100)), (Numbers{1, 4, 7, 10, 13, 16, 19, 22, 25, 28}));
    EXPECT_EQ(numbersOf(source.prior(nullptr, 3)), (Numbers{22, 25, 28}));
    const auto first = source.next(nullptr, 3);
    // first ends at 7, so the next page starts at 10.
    EXPECT_EQ(numbersOf(source.next(&first.back(), 3)), (Numbers{10, 13, 16}));
    const auto last = source.prior(nullptr, 1);
    EXPECT_TRUE(source.next(&last.back(), 3).empty());  // the next group does not follow
    // Nothing in the range comes before its first row, so prior returns an empty list.
    EXPECT_EQ(numbersOf(source.prior(&first.front(), 3)), Numbers{});
    EXPECT_EQ(source.locatorField(), -1);
}

TEST_F(BrowseRangeTest, FindsOnlyRowsInTheRange) {
    source.limitTo(qint64{2});
    EXPECT_TRUE(source.find(positions[0]));   // 1 is in group 2
    EXPECT_FALSE(source.find(positions[1]));  // 2 is in group 3
}

TEST_F(BrowseRangeTest, ValueWithoutRowsOrBlankShowsNothing) {
    // 0 is the blank value and 9 names no group; both give empty reads both ways and no row for
    // the thumb.
    for (qint64 value : {0, 9}) {
        source.limitTo(value);
        EXPECT_TRUE(source.next(nullptr, 10).empty()) << value;
        EXPECT_TRUE(source.prior(nullptr, 10).empty()) << value;
        EXPECT_FALSE(source.rowNear(0.5)) << value;
    }
}

TEST_F(BrowseRangeTest, TheThumbStandsForTheRankInTheRange) {
    source.limitTo(qint64{3});  // 2, 5, ... 29
    const auto rows = source.next(nullptr, 100);
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(source.fractionOf(rows[i]), double(i) / 9) << i;
    EXPECT_EQ(numberOf(*source.rowNear(0)), 2);
    // Half of nine steps is 4.5, and the expected row is the one at rank 5, number 2 + 3 * 5.
    EXPECT_EQ(numberOf(*source.rowNear(0.5)), 17);  // rank 5 of 0..9
    EXPECT_EQ(numberOf(*source.rowNear(1)), 29);
}

// Every seventh of 1..1000.
class BrowseFilterTest : public ::testing::Test {
protected:
    BrowseFilterTest() {
        table.addNumbers(1, 1000);
        // Replaces any filter, keeping the 142 multiples of 7 in 1..1000, with 994 the last one.
        source.setFilter([](const RecordBuffer& r) { return r.integer(People::NUM) % 7 == 0; });
    }

    PeopleTable table;
    BrowseTableSource source{table.access(), People::ByNum};
};

TEST_F(BrowseFilterTest, PagesAreFilledWithAcceptedRows) {
    EXPECT_EQ(numbersOf(source.next(nullptr, 5)), (Numbers{7, 14, 21, 28, 35}));
    EXPECT_EQ(numbersOf(source.prior(nullptr, 3)), (Numbers{980, 987, 994}));
    const auto page = source.next(nullptr, 5);
    EXPECT_EQ(numbersOf(source.next(&page.back(), 3)), (Numbers{42, 49, 56}));
    // prior before 35 gives the two accepted rows just before it, 21 and 28.
    EXPECT_EQ(numbersOf(source.prior(&page.back(), 2)), (Numbers{21, 28}));
    // from starts at the first accepted key not below 500, which is 504 = 72 * 7.
    EXPECT_EQ(numbersOf(source.from(qint64{500}, 2)), (Numbers{504, 511}));
    EXPECT_EQ(numbersOf(source.next(nullptr, 1000)).size(), 142u);
}

// Pages that take several reads neither skip nor repeat rows, whichever
// row ends a read.
TEST_F(BrowseFilterTest, PagesOverManyReadsHaveNoGapsOrRepeats) {
    for (qint64 divisor : {2, 3, 5, 50, 400}) {
        source.setFilter(
            [divisor](const RecordBuffer& r) { return r.integer(People::NUM) % divisor == 0; });
        for (int count : {1, 3, 10}) {
            Numbers first, last;
            // first holds the smallest multiples and last the largest, inserted at the front to
            // stay ascending. For example, divisor 400 with count 3 stops at i = 2, giving first
            // {400, 800} and last {400, 800}.
            for (qint64 i = 1; i <= count && i * divisor <= 1000; ++i) {
                first.push_back(i * divisor);
                last.insert(last.begin(), (1000 / divisor - i + 1) * divisor);
            }
            EXPECT_EQ(numbersOf(source.next(nullptr, count)), first) << divisor << " " << count;
            EXPECT_EQ(numbersOf(source.prior(nullptr, count)), last) << divisor << " " << count;
        }
    }
}

TEST_F(BrowseFilterTest, FindSkipsRejectedRows) {
    EXPECT_TRUE(source.find(7));  // positions follow the numbers
    // Position 8 holds the number 8, which the filter rejects.
    EXPECT_FALSE(source.find(8));
}

TEST_F(BrowseFilterTest, RowNearIsAnAcceptedRow) {
    const auto row = source.rowNear(0.5);
    ASSERT_TRUE(row);
    // The 142 accepted rows span 141 steps, and half of that is 70.5. The expected row is rank 71,
    // which is 72 * 7.
    EXPECT_EQ(numberOf(*row), 504);
    EXPECT_EQ(numberOf(*source.rowNear(1)), 994);
}

TEST_F(BrowseFilterTest, FilterRejectingAllShowsNothing) {
    source.setFilter([](const RecordBuffer&) { return false; });
    EXPECT_TRUE(source.next(nullptr, 10).empty());
    EXPECT_TRUE(source.prior(nullptr, 10).empty());
    // from returns nothing as well, even with a key that is present in the table.
    EXPECT_TRUE(source.from(qint64{10}, 10).empty());
}

// Names, in the key's order: А, б, В, г ... regardless of letter case.
class BrowseTextKeyTest : public ::testing::Test {
protected:
    BrowseTextKeyTest() {
        table.batch([&] {
            for (const char* name : {"гусев", "Андреев", "Волков", "борисов", "Дмитриев", "ершов"})
                table.add(1, QString::fromUtf8(name));
        });
    }

    PeopleTable table;
    BrowseTableSource source{table.access(), People::ByName};
};

TEST_F(BrowseTextKeyTest, LocatorIgnoresLetterCase) {
    const auto names = [&](const char* value) {
        // from starts at the first name not below the value, ignoring case. So "ВОЛ" finds Волков
        // and "Я" lies past every name.
        return namesOf(source.from(QString::fromUtf8(value), 2));
    };
    EXPECT_EQ(names("б"),
              (std::vector<QString>{QStringLiteral("борисов"), QStringLiteral("Волков")}));
    EXPECT_EQ(names("ВОЛ"),
              (std::vector<QString>{QStringLiteral("Волков"), QStringLiteral("гусев")}));
    EXPECT_EQ(names("е"), (std::vector<QString>{QStringLiteral("ершов")}));
    EXPECT_TRUE(names("Я").empty());
}

TEST_F(BrowseTextKeyTest, TheThumbStandsForTheRankWhateverTheNames) {
    const auto rows = source.next(nullptr, 10);
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(source.fractionOf(rows[i]), double(i) / 5) << i;
    EXPECT_EQ(namesOf({*source.rowNear(0)}).front(), QStringLiteral("Андреев"));
    EXPECT_EQ(namesOf({*source.rowNear(0.4)}).front(), QStringLiteral("Волков"));
    EXPECT_EQ(namesOf({*source.rowNear(0.6)}).front(), QStringLiteral("гусев"));
    EXPECT_EQ(namesOf({*source.rowNear(1)}).front(), QStringLiteral("ершов"));
}

// Every move keeps the thumb at the highlighted row's rank, whether it was
// counted or known from the page it was read after: duplicates and one
// large number included.
TEST(BrowseTableSource, TheThumbFollowsEveryMoveAtTheRowsRank) {
    PeopleTable table;
    table.batch([&] {
        for (qint64 n = 1; n <= 150; ++n)
            table.add(n % 40 + 1);
        table.add(999999999);
    });
    BrowseTableSource source(table.access(), People::ByNum);
    // All 151 rows in key order; a row's index here is its rank.
    const std::vector<StoredRecord> all = source.next(nullptr, 1000);
    const auto rankOf = [&](const StoredRecord* row) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].position == row->position) return double(i);
        return -1.0;
    };
    BrowsePager pager;
    pager.setPageSize(12);
    pager.setSource(&source);
    const std::vector<std::function<void()>> moves = {[&] { pager.nextPage(); },
                                                      [&] { pager.nextRecord(); },
                                                      [&] { pager.scroll(5); },
                                                      [&] { pager.jumpTo(0.37); },
                                                      [&] { pager.priorRecord(); },
                                                      [&] { pager.priorPage(); },
                                                      [&] { pager.last(); },
                                                      [&] { pager.priorPage(); },
                                                      [&] { pager.locate(qint64{20}); },
                                                      [&] { pager.scroll(-3); },
                                                      [&] { pager.jumpTo(0.81); },
                                                      [&] { pager.first(); }};
    for (size_t i = 0; i < moves.size(); ++i) {
        moves[i]();
        ASSERT_TRUE(pager.currentRow()) << i;
        // Dividing by 150 puts the first row at 0 and the last at 1. rankOf returns -1 for a row
        // not found, which would fail the check.
        EXPECT_DOUBLE_EQ(pager.fraction(), rankOf(pager.currentRow()) / double(all.size() - 1))
            << "move " << i;
    }
}

// One number far beyond the others must not squeeze them into the top of
// the bar: a tenth of the bar is a tenth of the rows.
TEST(BrowseTableSource, OneLargeNumberLeavesTheThumbToTheRows) {
    PeopleTable table;
    table.addNumbers(1, 99);
    table.add(999999999);
    BrowseTableSource source(table.access(), People::ByNum);
    // 0.1 of 99 steps is 9.9, and the expected row is rank 10. The large number takes only the
    // last rank, not the top of the bar.
    EXPECT_EQ(numberOf(*source.rowNear(0.1)), 11);  // rank 10 of 0..99
    EXPECT_EQ(numberOf(*source.rowNear(0.5)), 51);
    EXPECT_EQ(numberOf(*source.rowNear(1)), 999999999);
    const auto rows = source.from(qint64{50}, 1);
    ASSERT_EQ(rows.size(), 1u);
    // 50 is at rank 49 of 99 steps.
    EXPECT_DOUBLE_EQ(source.fractionOf(rows.front()), 49.0 / 99);
    // Stored order counts the same way.
    BrowseTableSource stored(table.access(), -1);
    // Numbers were added in ascending order, so stored order has the same ranks.
    EXPECT_EQ(numberOf(*stored.rowNear(0.5)), 51);
}

}  // namespace
