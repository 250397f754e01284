/*
 * Checks RegisterModel's two list orders, by number and by fuzzy match on the search text,
 * together with its filter. Every test runs twice: once over a folder of files and once over a
 * server folder. Tests add certificates, then compare the numbers listed, searched or filtered.
 * Number order drops certificates numbered 0 and keeps equal numbers together. The fuzzy order
 * lists every certificate, with ties broken by number. The last test rebuilds the fuzzy order
 * record by record from its expression and a plain sort.
 */
#include <algorithm>

#include "data/shared_values.h"
#include "register/register_expressions.h"
#include "register/register_orders.h"
#include "register_fixture.h"

namespace {

using Numbers = std::vector<qint64>;

// The orders are the same over a folder of files and over a server folder,
// whose passes stream the table's scan fields.
class RegisterOrder : public RegisterFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter chooses a server folder when it is true.
    bool onServer() const override { return GetParam(); }
};

TEST_P(RegisterOrder, NumberOrderLeavesOutNumberZeroWhichTheFuzzyOrderLists) {
    add({{7, QStringLiteral("ООО «Ромашка»")},
         {0, QStringLiteral("Испорченный бланк Ромашка")},
         {3, QStringLiteral("ИП Иванов")}});
    // Number 0 is left out of number order.
    EXPECT_EQ(listed(), (Numbers{3, 7}));
    const Numbers found = search(QStringLiteral("ромашка"));
    ASSERT_EQ(found.size(), 3u);
    // The fuzzy order lists all three, with number 0 among them.
    EXPECT_NE(std::find(found.begin(), found.end(), 0), found.end());
}

TEST_P(RegisterOrder, CertificatesOfOneNumberAreListedSideBySide) {
    add({{5, QStringLiteral("А")}, {2, QStringLiteral("Б")}, {5, QStringLiteral("В")}});
    EXPECT_EQ(listed(), (Numbers{2, 5, 5}));
}

TEST_P(RegisterOrder, FindPutsTheBestMatchFirstDespiteATypo) {
    add({{1, QStringLiteral("ИП Иванов Сергей"), 0, QStringLiteral("г. Тула")},
         {2, QStringLiteral("ООО «Ромашка»"), 0, QStringLiteral("г. Краснодар")},
         {3, QStringLiteral("АО «Рассвет»"), 0, QStringLiteral("г. Москва")}});
    // The typo ромашко still finds Ромашка, and краснодар adds a match on the destination.
    EXPECT_EQ(search(QStringLiteral("ромашко краснодар")).front(), 2);
    EXPECT_EQ(model->order(), RegisterModel::Order::Fuzzy);
    // The shared FUZZYMATCHED value reads 1 while the fuzzy order is on.
    EXPECT_EQ(FUZZYMATCHED.get(), 1);
}

TEST_P(RegisterOrder, FindTakesTheIssueDateAsTheUserWritesIt) {
    add({{1, QStringLiteral("ООО «Ромашка»"), 81648},
         {2, QStringLiteral("ООО «Ромашка»"), 81649},
         {3, QStringLiteral("ООО «Ромашка»"), 81650}});
    // Each form of the date, alone or after a word, puts certificate 2 first.
    for (const char* typed : {"15.07.2024", "15.07.24", "15/7/2024", "ромашка 15.07.2024"})
        EXPECT_EQ(search(QString::fromUtf8(typed)).front(), 2) << typed;
    // searchedFor holds the last text as typed, before any date in it is turned into a number.
    EXPECT_EQ(model->searchedFor(), QStringLiteral("ромашка 15.07.2024"));
    // matchedQuery replaces a valid date with its stored number, so 15.07.24 becomes 81649. It
    // keeps 31.02.2024 as text.
    EXPECT_EQ(RegisterExpressions::matchedQuery(QStringLiteral("от 15.07.24 и 31.02.2024")),
              QStringLiteral("от 81649 и 31.02.2024"));  // no such date: left as typed
}

TEST_P(RegisterOrder, EqualScoresKeepNumberOrder) {
    add({{30, QStringLiteral("ООО «Ромашка»")},
         {10, QStringLiteral("ООО «Ромашка»")},
         {0, QStringLiteral("ООО «Ромашка»")},
         {20, QStringLiteral("ООО «Ромашка»")},
         {5, QStringLiteral("ИП Петров")}});
    // The four equal Ромашка scores come in number order, 0 first, before the weaker match 5.
    EXPECT_EQ(search(QStringLiteral("Ромашка")), (Numbers{0, 10, 20, 30, 5}));
}

TEST_P(RegisterOrder, FindWithABlankTextChangesNothing) {
    add({{1, QStringLiteral("ИП Иванов")}, {2, QStringLiteral("ООО «Ромашка»")}});
    model->setQuery(QStringLiteral("   "));
    // A blank query makes find return false and leaves number order in place.
    EXPECT_FALSE(model->find());
    EXPECT_EQ(model->order(), RegisterModel::Order::Number);

    const Numbers found = search(QStringLiteral("Ромашка"));
    model->setQuery({});
    EXPECT_FALSE(model->find());
    // An empty query after a search keeps the fuzzy order, the previous search text and its list.
    EXPECT_EQ(model->order(), RegisterModel::Order::Fuzzy);
    EXPECT_EQ(model->searchedFor(), QStringLiteral("Ромашка"));
    EXPECT_EQ(listed(), found);
}

TEST_P(RegisterOrder, ClearReturnsToNumberOrderAndBlanksTheSearch) {
    add({{2, QStringLiteral("ИП Иванов")}, {1, QStringLiteral("ООО «Ромашка»")}});
    // Both are listed in fuzzy order, with the match 2 first.
    EXPECT_EQ(search(QStringLiteral("Иванов")), (Numbers{2, 1}));
    model->clear();
    EXPECT_EQ(model->order(), RegisterModel::Order::Number);
    EXPECT_TRUE(model->query().isEmpty());
    // clear resets FUZZYMATCHED to 0 along with the order and the query.
    EXPECT_EQ(FUZZYMATCHED.get(), 0);
    EXPECT_EQ(listed(), (Numbers{1, 2}));
}

TEST_P(RegisterOrder, TheFilterRestrictsBothOrdersUntilRemoved) {
    add({{4, QStringLiteral("ООО «Ромашка»"), 81649},
         {0, QStringLiteral("ООО «Ромашка» испорчен"), 81650},
         {2, QStringLiteral("ИП Иванов"), 81649},
         {3, QStringLiteral("ООО «Ромашка»"), 81000}});
    // setFilter returns a value only for an expression it refuses, so no value means the filter is
    // accepted.
    ASSERT_FALSE(model->setFilter(QStringLiteral("UPPER(FR3:datav) >= 81649")));
    // The filter keeps 4, 0 and 2 by date, and number order then drops 0.
    EXPECT_EQ(listed(), (Numbers{2, 4}));
    // Under the same filter, the tied Ромашка matches 0 and 4 come in number order, then 2.
    EXPECT_EQ(search(QStringLiteral("Ромашка")), (Numbers{0, 4, 2}));
    ASSERT_FALSE(model->setFilter({}));
    // Removing the filter keeps the fuzzy order: the Ромашка certificates 0, 3 and 4 by number,
    // then 2.
    EXPECT_EQ(listed(), (Numbers{0, 3, 4, 2}));
}

TEST_P(RegisterOrder, AWrongFilterIsRefusedWithItsPositionAndTheOldOneStays) {
    add({{1, QStringLiteral("ИП Иванов")}, {2, QStringLiteral("ООО «Ромашка»")}});
    ASSERT_FALSE(model->setFilter(QStringLiteral("FR3:Nform = 2")));
    const auto error = model->setFilter(QStringLiteral("FR3:Nform = (2"));
    ASSERT_TRUE(error);
    // The refused filter reports a position, and its message repeats it. The earlier filter stays
    // in force.
    EXPECT_GT(error->position, 0);
    EXPECT_TRUE(error->message.contains(QString::number(error->position)));
    EXPECT_EQ(model->filter(), QStringLiteral("FR3:Nform = 2"));
    EXPECT_EQ(listed(), (Numbers{2}));
}

// The cached search texts and the counting sort give the order the order
// expression itself gives when evaluated record by record.
TEST_P(RegisterOrder, TheFuzzyOrderIsTheOrderOfItsExpression) {
    const QStringList recipients = {QStringLiteral("ООО «Ромашка», г. Краснодар"),
                                    QStringLiteral("  ИП Ромашкин"),
                                    QStringLiteral("АО Рассвет"),
                                    QStringLiteral("ромашка"),
                                    QStringLiteral("КФХ «Ёлочка»"),
                                    QStringLiteral("Мясокомбинат Ромашковый"),
                                    {}};
    table().transaction([&] {
        // The numbers (i * 7) % 13 repeat among the 40 rows, so ties on number occur and the
        // stored position decides them.
        for (int i = 0; i < 40; ++i)
            add({(i * 7) % 13, recipients[i % recipients.size()], 81000 + i,
                 i % 3 ? QStringLiteral("ул. Ленина") : QStringLiteral("Краснодар")});
        return true;
    });
    const QString query = QStringLiteral("ромашка краснодар 81005");
    const Numbers found = search(query);

    // The context's query supplier gives the same text that was searched.
    ExpressionContext expressions = RegisterExpressions::context([&] { return query; });
    const Expression order =
        std::get<Expression>(Expression::compile(RegisterExpressions::kFuzzyOrder, expressions));
    struct Keyed {
        double key;
        qint64 number;
        qint64 position;
    };
    std::vector<Keyed> rows;
    ReadRequest all;
    all.limit = 1000;
    RecordBuffer record(FR3::layout());
    for (const StoredRecord& stored : table().read(all)) {
        record.setImage(stored.image);
        // Each record's key is the value the fuzzy order expression computes for it.
        rows.push_back({order.number(&record), record.integer(FR3::NFORM), stored.position});
    }
    // Rows sort by ascending key, then number, then stored position, which is the order the model
    // must give.
    std::sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.key, a.number, a.position) < std::tie(b.key, b.number, b.position);
    });
    Numbers expected;
    for (const Keyed& row : rows)
        expected.push_back(row.number);
    EXPECT_EQ(found, expected);
}

// This runs every test twice, named files and server after the parameter.
INSTANTIATE_TEST_SUITE_P(Stores, RegisterOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "server" : "files");
                         });

}  // namespace
