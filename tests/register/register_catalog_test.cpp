/*
 * Checks RegisterCatalog, which keeps per-certificate search texts, filter verdicts and fuzzy
 * scores read from the fixture's table. Each update() names what it needs, and passes() counts the
 * table reads, so the tests show which requests reuse what is held and which force a new read.
 * Answers come per position in stored order through text(), accepted() and scoresOf().
 */
#include "register/register_catalog.h"
#include "register/register_expressions.h"
#include "register_fixture.h"
#include "runtime/core/cp1251.h"

namespace {

class RegisterCatalogTest : public RegisterFixture {
protected:
    Expression compile(const QString& text) {
        // The expression is compiled in the register's expression context. std::get throws if
        // compile returns its error alternative instead, and that fails the test.
        return std::get<Expression>(Expression::compile(text, RegisterExpressions::context()));
    }
};

TEST_F(RegisterCatalogTest, ReadsTheTableOnlyForWhatItLacks) {
    add({{1, QStringLiteral("ИП Иванов")}, {2, QStringLiteral("ООО «Ромашка»")}});
    RegisterCatalog catalog(table(), errors());
    const Expression filter = compile(QStringLiteral("FR3:Nform = 2"));
    const Expression other = compile(QStringLiteral("FR3:Nform = 1"));
    struct Step {
        bool texts;
        const Expression* filter;
        int passes;
    };
    // Each step gives whether texts are wanted, the filter, and the pass count expected after it.
    // A read happens only when something is missing: texts at step 2, a new filter's verdicts at
    // steps 4 and 8, and filter's verdicts again at step 9 after other replaced them. Dropping
    // texts or the filter reads nothing.
    const Step steps[] = {
        {false, nullptr, 1}, {true, nullptr, 2},  {true, nullptr, 2},
        {true, &filter, 3},  {false, &filter, 3}, {true, &filter, 3},
        {false, nullptr, 3}, {true, &other, 4},   {true, &filter, 5},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(catalog.update(step.texts, step.filter));
        EXPECT_EQ(catalog.passes(), step.passes);
    }
    // The new certificate makes what the catalog holds stale, so the next update reads again,
    // giving 6 passes and size 3.
    add({3, QStringLiteral("АО Рассвет")});
    ASSERT_TRUE(catalog.update(true));
    EXPECT_EQ(catalog.passes(), 6);
    EXPECT_EQ(catalog.size(), 3);
}

TEST_F(RegisterCatalogTest, SearchTextsHoldTheJoinedFieldsWithoutPadding) {
    add({{12, QStringLiteral("ООО «Ромашка»"), 81649, QStringLiteral("г. Тула")},
         {0, {}, 0, QStringLiteral("г. Сочи")}});
    RegisterCatalog catalog(table(), errors());
    ASSERT_TRUE(catalog.update(true));
    const auto cp1251 = [](const char16_t* text) { return Cp1251::encode(text)->toStdString(); };
    // The text joins number, date, recipient twice and destination, one space apart. The fixture
    // copies the recipient into FR3::OPIS, which is why it appears twice. In the second row the
    // empty recipient and its copy add no spaces.
    EXPECT_EQ(catalog.text(0), cp1251(u"12 81649 ООО «Ромашка» ООО «Ромашка» г. Тула"));
    EXPECT_EQ(catalog.text(1), cp1251(u"0 0 г. Сочи"));
}

// Verdicts and scores made by the parts of a pass, each as it reads, land
// on the certificates they belong to.
TEST_F(RegisterCatalogTest, FilterVerdictsAndScoresFollowTheTableAcrossParts) {
    // Enough certificates for a pass in several parts.
    table().transaction([&] {
        // Every thousandth certificate names Ромашка, so the filter accepts exactly 30 of the
        // 30000.
        for (int i = 1; i <= 30000; ++i)
            add({i, i % 1000 == 0 ? QStringLiteral("Ромашка") : QStringLiteral("Иванов")});
        return true;
    });
    RegisterCatalog catalog(table(), errors());
    const Expression filter = compile(QStringLiteral("INSTRING('РОМАШ', UPPER(FR3:s2), 1, 1)"));
    const FuzzyMatcher::PreparedQuery query(u"7000 ромашка");
    ASSERT_TRUE(catalog.update(true, &filter, &query));
    ASSERT_EQ(catalog.size(), 30000);
    const std::vector<quint8>* scores = catalog.scoresOf(query);
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(scores->size(), 30000u);
    int accepted = 0;
    for (int i = 0; i < catalog.size(); ++i) {
        EXPECT_EQ(catalog.number(i), i + 1) << "stored order across parts";
        accepted += catalog.accepted(i);
        if (catalog.accepted(i)) {
            // Only accepted rows are compared, and the stored score must equal scoring the held
            // text directly.
            EXPECT_EQ((*scores)[i], query.score(catalog.text(i))) << i;
        }
    }
    EXPECT_EQ(accepted, 30);
    // Nothing read, nothing scored: the scores are of the last pass alone.
    ASSERT_TRUE(catalog.update(true, &filter, &query));
    EXPECT_EQ(catalog.scoresOf(query), nullptr);
    EXPECT_TRUE(errors().messages.empty());
}

}  // namespace
