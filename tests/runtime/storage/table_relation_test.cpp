/*
 * Tests TableSet relations between ORG, DEPT and staff. Changing a parent's link value cascades to
 * children matched without regard to case, and deleting cascades through grandchildren. A failure
 * anywhere rolls the whole cascade back with messages naming the table. The fixture fills the
 * three tables and then closes DEPT and staff, so each test starts with ORG open and can see which
 * tables a cascade opens. contents reads a table through a fresh TableSet, so assertions see what
 * is stored; StorageHooks::setDenyWrite makes chosen paths unwritable and TearDown clears it.
 */
#include <gtest/gtest.h>

#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_set.h"
#include "storage_support.h"
#include "store_kind_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// ORG 1 with departments "Цех" and "Склад", ORG 2 with "Гараж"; staff in
// each department, their department written in any letter case.
class TableRelations : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(orgs.open());
        ASSERT_TRUE(depts.open());
        ASSERT_TRUE(staff.open());
        addOrg(1);
        addOrg(2);
        addDept(1, u"Цех"_s);
        addDept(1, u"Склад"_s);
        addDept(2, u"Гараж"_s);
        addStaff(u"ЦЕХ"_s, u"Иванов"_s);
        addStaff(u"цех"_s, u"Петров"_s);
        addStaff(u"Склад"_s, u"Сидоров"_s);
        addStaff(u"Гараж"_s, u"Кузнецов"_s);
        // Leaves ORG as the only open relation, so a test can watch a cascade open the others.
        depts.close();
        staff.close();
        ASSERT_TRUE(errors.messages.empty());
    }
    // The hook lives outside the fixture; clearing it keeps one test's deny out of the next.
    void TearDown() override { StorageHooks::setDenyWrite({}); }

    void addOrg(int kod) {
        TableAccess& a = orgs.access();
        a.prime();
        a.record().setInteger(Org::KOD, kod);
        ASSERT_TRUE(a.insert());
    }
    void addDept(int kod, const QString& name) {
        TableAccess& a = depts.access();
        a.prime();
        a.record().setInteger(Dept::KOD, kod);
        a.record().setText(Dept::NAME, name);
        ASSERT_TRUE(a.insert());
    }
    void addStaff(const QString& dept, const QString& name) {
        TableAccess& a = staff.access();
        a.prime();
        a.record().setText(Staff::DEPT, dept);
        a.record().setText(Staff::NAME, name);
        ASSERT_TRUE(a.insert());
    }

    // "field=field" of every record in stored order, read through a fresh
    // table set so that nothing cached can answer.
    std::vector<QString> contents(const QString& label) {
        // A separate error list, so nothing raised while reading counts against errors.
        RecordingErrorManager quiet;
        TableSet fresh(schema, quiet);
        TableAccess& a = fresh.access(label);
        EXPECT_TRUE(a.open());
        std::vector<QString> rows;
        // Stored order, at most 100 records, more than any test holds.
        for (const StoredRecord& r : a.read({-1, false, {}, {}, 100})) {
            a.load(r);
            // ORG's second field is never set, which gives rows such as "7=".
            rows.push_back(a.record().text(0) + u'=' + a.record().text(1));
        }
        return rows;
    }

    // Key 0 of ORG, looked up by code.
    bool fetchOrg(int kod) { return orgs.access().fetchKey(0, kod); }

    Schema schema = orgSchema([this](const QString& name) { return location(name); });
    RecordingErrorManager errors;
    // Held in a unique_ptr so a test can destroy the set while the fixture lives on.
    std::unique_ptr<TableSet> set = std::make_unique<TableSet>(schema, errors);
    // schema, errors and set are declared above these, so they exist when relate runs.
    TableRelation& orgs = set->relate(u"ORG");
    TableRelation& depts = set->relate(u"DEPT");
    TableRelation& staff = set->relate(u"staff");
};

using Rows = std::vector<QString>;

TEST_P(TableRelations, RelatedTablesOpenOnlyWhenACascadeNeedsThem) {
    // A fresh place: the parent alone is created and opened.
    const std::unique_ptr<TestStore> empty = GetParam().make();
    const Schema emptySchema =
        orgSchema([&empty](const QString& name) { return empty->location(name); });
    TableSet fresh(emptySchema, errors);
    TableRelation& org = fresh.relate(u"ORG");
    ASSERT_TRUE(org.open());
    org.access().prime();
    org.access().record().setInteger(Org::KOD, 4);
    ASSERT_TRUE(org.insert());
    org.access().record().setText(Org::NAME, u"Без смены кода"_s);
    // The code is unchanged, so no child has to follow and DEPT is neither created nor opened.
    ASSERT_TRUE(org.update());
    EXPECT_TRUE(empty->exists(u"org"_s));
    EXPECT_FALSE(empty->exists(u"dept"_s));
    EXPECT_FALSE(fresh.access(u"DEPT").isOpen());

    // Changing the link needs the children: their table appears, empty.
    org.access().record().setInteger(Org::KOD, 5);
    // The new code must reach DEPT records, so DEPT is created and opened although it holds none.
    ASSERT_TRUE(org.update());
    EXPECT_TRUE(empty->exists(u"dept"_s));
    EXPECT_TRUE(fresh.access(u"DEPT").isOpen());
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRelations, ChangingTheLinkMovesExactlyTheChildren) {
    ASSERT_TRUE(fetchOrg(1));
    orgs.access().record().setInteger(Org::KOD, 7);
    ASSERT_TRUE(orgs.update());
    // Only the departments of org 1 take the new code; Гараж keeps 2.
    EXPECT_EQ(contents(u"DEPT"_s), (Rows{u"7=Цех"_s, u"7=Склад"_s, u"2=Гараж"_s}));
    // The department names did not change, so neither did the staff.
    EXPECT_EQ(contents(u"STAFF"_s).size(), 4u);
    EXPECT_EQ(contents(u"ORG"_s), (Rows{u"7="_s, u"2="_s}));
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRelations, ChildrenFollowALinkMatchedWithoutRegardToCase) {
    ASSERT_TRUE(depts.open());
    // The key lookup folds case, so "цех" finds Цех.
    ASSERT_TRUE(depts.access().fetchKey(Dept::ByName, u"цех"_s));
    depts.access().record().setText(Dept::NAME, u"Мастерская"_s);
    ASSERT_TRUE(depts.update());
    // Both ЦЕХ and цех followed, being equal to Цех once case is ignored.
    EXPECT_EQ(contents(u"STAFF"_s), (Rows{u"Мастерская=Иванов"_s, u"Мастерская=Петров"_s,
                                          u"Склад=Сидоров"_s, u"Гараж=Кузнецов"_s}));
    // A change of letter case alone is a change too.
    ASSERT_TRUE(depts.access().fetchKey(Dept::ByName, u"склад"_s));
    depts.access().record().setText(Dept::NAME, u"СКЛАД"_s);
    ASSERT_TRUE(depts.update());
    EXPECT_EQ(contents(u"STAFF"_s)[2], u"СКЛАД=Сидоров"_s);
}

TEST_P(TableRelations, DeletingRemovesChildrenAndTheirChildren) {
    ASSERT_TRUE(fetchOrg(1));
    ASSERT_TRUE(orgs.remove());
    EXPECT_EQ(orgs.access().position(), 0);
    EXPECT_EQ(contents(u"ORG"_s), Rows{u"2="_s});
    EXPECT_EQ(contents(u"DEPT"_s), Rows{u"2=Гараж"_s});
    // Only the staff of the remaining department survive.
    EXPECT_EQ(contents(u"STAFF"_s), Rows{u"Гараж=Кузнецов"_s});
    EXPECT_TRUE(errors.messages.empty());
}

TEST_P(TableRelations, AFailedCascadeChangesNothingAndSaysWhere) {
    // Snapshots to compare with after the rollback.
    const Rows depts0 = contents(u"DEPT"_s), staff0 = contents(u"STAFF"_s);
    // The grandchildren's table may not be written: the departments already
    // deleted in the cascade come back with the rollback.
    const QString staffTable = location(u"staff"_s);
    StorageHooks::setDenyWrite([staffTable](const QString& p) { return p == staffTable; });
    ASSERT_TRUE(fetchOrg(1));
    // The write is refused when the cascade reaches staff, and the whole remove fails.
    EXPECT_FALSE(orgs.remove());
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0].title, u"Access Denied"_s);
    // The denial comes first, then the write error, which names STAFF.
    EXPECT_EQ(errors.messages[1].title, u"Record Write Error"_s);
    EXPECT_TRUE(errors.messages[1].text.contains(u"только для чтения (STAFF)"_s))
        << errors.messages[1].text.toStdString();
    StorageHooks::setDenyWrite({});
    EXPECT_EQ(contents(u"ORG"_s).size(), 2u);
    EXPECT_EQ(contents(u"DEPT"_s), depts0);
    EXPECT_EQ(contents(u"STAFF"_s), staff0);

    // The parent itself fails last, after its children moved: they move back.
    errors.messages.clear();
    ASSERT_TRUE(fetchOrg(1));
    orgs.access().record().setInteger(Org::KOD, 2);  // ORG:K1 is unique
    // One message only, from ORG's unique key.
    EXPECT_FALSE(orgs.update());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_TRUE(errors.messages[0].text.contains(u"уникального ключа"_s));
    // The departments moved to 2 are back under 1.
    EXPECT_EQ(contents(u"DEPT"_s), depts0);
}

TEST_P(TableRelations, RelatedTablesCloseWithTheLastCloseOfTheirOpener) {
    // SetUp opened ORG once; this second open needs a second close.
    ASSERT_TRUE(orgs.open());  // now open twice
    ASSERT_TRUE(fetchOrg(2));
    // The cascade opens DEPT and staff.
    ASSERT_TRUE(orgs.remove());
    TableAccess& deptAccess = set->access(u"DEPT");
    EXPECT_TRUE(deptAccess.isOpen());
    orgs.close();
    // ORG is still open once, so its related tables stay open.
    EXPECT_TRUE(deptAccess.isOpen());
    orgs.close();
    EXPECT_FALSE(orgs.access().isOpen());
    EXPECT_FALSE(deptAccess.isOpen());
    EXPECT_FALSE(set->access(u"STAFF").isOpen());
    // The store no longer holds DEPT's file.
    EXPECT_FALSE(store->isHeldOpen(u"dept"_s));
}

TEST_P(TableRelations, TheSetClosesEveryTableStillOpen) {
    ASSERT_TRUE(orgs.open());
    ASSERT_TRUE(depts.open());
    ASSERT_TRUE(fetchOrg(1));
    ASSERT_TRUE(orgs.remove());
    for (const char16_t* table : {u"org", u"dept", u"staff"})
        EXPECT_TRUE(store->isHeldOpen(QString::fromUtf16(table)));
    // Destroying the set closes every table it opened, however many opens were made.
    set.reset();
    for (const char16_t* table : {u"org", u"dept", u"staff"})
        EXPECT_FALSE(store->isHeldOpen(QString::fromUtf16(table)));
}

TEST_P(TableRelations, AutoNumberTakesTheHighestPlusOneAndAsksAfterThreeFailures) {
    TableAccess& a = orgs.access();
    addOrg(5);
    // The highest code is 5, so the new one is 6.
    ASSERT_TRUE(a.primeAutoNumber());
    EXPECT_EQ(a.record().integer(Org::KOD), 6);
    // Reserved at once: the record is stored.
    EXPECT_EQ(contents(u"ORG"_s).back(), u"6="_s);
    ASSERT_TRUE(a.remove());  // the user cancelled

    // A duplicate of the unique key is refused.
    a.prime();
    a.record().setInteger(Org::KOD, 5);
    // Code 5 is taken; the insert fails with one message.
    EXPECT_FALSE(a.insert());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, u"Record Insert Error"_s);

    // Numbering into a read-only table fails; the user is asked after every
    // third attempt, and "no" gives up.
    orgs.close();
    errors.messages.clear();
    StorageHooks::setDenyWrite([](const QString&) { return true; });
    ASSERT_TRUE(orgs.open());
    // Replies to the questions asked, in order: the first goes on numbering, the second gives up.
    errors.answers = {true, false};
    // Fails after the second reply, leaving three messages; the second is a question naming the
    // key.
    EXPECT_FALSE(a.primeAutoNumber());
    ASSERT_EQ(errors.messages.size(), 3u);
    EXPECT_EQ(errors.messages[1].title, u"Auto Increment Error"_s);
    EXPECT_EQ(errors.messages[1].severity, Severity::Question);
    EXPECT_TRUE(errors.messages[1].text.contains(u"Key: По коду"_s));
    EXPECT_TRUE(errors.messages[2].text.contains(u"только для чтения"_s));
}

INSTANTIATE_TEST_SUITE_P(Stores, TableRelations, ::testing::ValuesIn(storeKinds()), storeKindName);

}  // namespace
