/*
 * Drives BrowseFormf2Window, the register list of certificates, over records that
 * RegisterFixture's add() stores. Each test adds its certificates, then calls open(), which hands
 * the fixture's context and model to the window together with a callback that forwards to the form
 * member. Rows are read through the list's pager, and controls are found by their labels. The
 * tests check number, fuzzy and filtered order, damaged records, row colours, the form round trip,
 * query-dialog filters, the title and the filtered count, and how the scroll-bar thumb maps to
 * rows. A last test, without the fixture, checks that the model refuses to open when no data
 * folder is active.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "data/shared_values.h"
#include "register/browse_formf2.h"
#include "register/browse_formf2_window.h"
#include "register_fixture.h"
#include "runtime/ui/browse_model.h"
#include "runtime/ui/input_notice.h"
#include "support/failing_files.h"

using namespace Qt::StringLiterals;

namespace {

using Numbers = std::vector<qint64>;

// The register's window over a few certificates, with a stand-in form.
class RegisterWindow : public RegisterFixture {
protected:
    // Called once per test, after add(). The lambda reads the form member only when the window
    // calls it, so a test can assign form either before or after open().
    void open() {
        window = new BrowseFormf2Window(std::move(context), std::move(model),
                                        [this](WindowContext& c, auto done) { form(c, done); });
        window->show();
    }
    // The window is deleted before the fixture's own teardown runs. Deleting a null pointer does
    // nothing, so a test that never opened the window is fine.
    void TearDown() override {
        delete window;
        RegisterFixture::TearDown();
    }
    // Text of the line edit registered under the given label.
    QString text(const char* label) {
        return window->controls().control<QLineEdit>(QLatin1String(label))->text();
    }
    void click(const char* label) {
        QTest::mouseClick(window->controls().control<QPushButton>(QLatin1String(label)),
                          Qt::LeftButton);
    }
    // Certificate numbers of the rows on the list's current page, in the order they are shown.
    Numbers shown() { return numbersOf(window->list()->pager().rows()); }

    BrowseFormf2Window* window = nullptr;
    // What the window calls to open a certificate form: it gets the window's context and a
    // callback that takes the form's Response. Tests that never insert leave it empty.
    std::function<void(WindowContext&, std::function<void(Response)>)> form;
};

// A certificate that cannot be read is passed over, in the number order
// and the search's alike, and the register says that it is incomplete.
TEST_F(RegisterWindow, ADamagedCertificateIsPassedOverAndTheRegisterSaysSo) {
    add({{3, u"ООО «Ромашка»"_s, 81649}, {4, u"ООО «Нива»"_s, 81649}, {5, u"ИП Иванов"_s, 81650}});
    // Damages one stored record. The list below lacks number 4.
    FailingFiles::damageRecord(table().path(), 2);
    open();
    EXPECT_EQ(shown(), (Numbers{3, 5}));
    EXPECT_TRUE(window->list()->isIncomplete());
    // Searching in fuzzy order still passes over the damaged record: two rows remain and the
    // incomplete flag stays set.
    window->controls().control<QLineEdit>(u"?FUZZYQUERY"_s)->setText(u"Ромашка"_s);
    click("?FUZZYGO");
    EXPECT_EQ(window->model().order(), RegisterModel::Order::Fuzzy);
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_TRUE(window->list()->isIncomplete());
}

TEST_F(RegisterWindow, ShowsTheHighlightedCertificateAndTheCount) {
    // Number 0 is left out of number order, so the list shows 3 and 5, but ?KOL_FORM still counts
    // all three stored certificates.
    add({{3, u"ООО «Ромашка»"_s, 81649, u"г. Тула"_s},
         {0, u"Образец"_s},
         {5, u"ИП Иванов"_s, 81650, u"г. Сочи"_s}});
    open();
    EXPECT_EQ(shown(), (Numbers{3, 5}));
    EXPECT_EQ(text("?FR3:S2"), u"ООО «Ромашка»"_s);
    EXPECT_EQ(text("?FR3:S14"), u"г. Тула"_s);
    EXPECT_EQ(text("?KOL_FORM"), u"3"_s);
    EXPECT_FALSE(text("?D1").isEmpty());
    // Filled in by the window, so nothing about it is refused.
    EXPECT_EQ(InputNotice::message(window->controls().control("?D1")), QString());
    // The shared nform value follows the highlighted row. After nextRecord the detail fields show
    // certificate 5.
    EXPECT_EQ(nform.get(), 3);
    window->list()->nextRecord();
    EXPECT_EQ(nform.get(), 5);
    EXPECT_EQ(text("?FR3:S2"), u"ИП Иванов"_s);
}

TEST_F(RegisterWindow, RowsAlternateTheirFillAndTellTheRecipient) {
    add({{1, u"А"_s}, {2, u"Б"_s}, {3, u"В"_s}, {4, u"Г"_s}});
    open();
    // With the highlight on row 3, rows 0 to 2 show only the alternating fill.
    window->list()->lastPage();  // the highlight away from the rows looked at
    const BrowseModel* rows = window->list()->model();
    const auto fill = [&](int row) {
        return rows->data(rows->index(row, 5), Qt::BackgroundRole).value<QColor>();
    };
    // Rows 0 and 2 get this fill and row 1 does not. Column 5 is the one sampled.
    const QColor odd(237, 231, 214);
    EXPECT_EQ(fill(0), odd);
    EXPECT_NE(fill(1), odd);
    EXPECT_EQ(fill(2), odd);
    EXPECT_EQ(rows->data(rows->index(3, 5), Qt::BackgroundRole).value<QColor>(),
              QColor(0, 208, 104))
        << "the selection bar";
    // Column 0 carries the recipient as its tooltip. The header wraps the column title in square
    // brackets.
    EXPECT_EQ(rows->data(rows->index(1, 0), Qt::ToolTipRole).toString(), u"Б"_s);
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"[№ свидетельства]"_s);
    EXPECT_EQ(rows->columnCount(), 6);
}

TEST_F(RegisterWindow, FindAndClearSwitchTheOrder) {
    add({{1, u"ИП Иванов"_s}, {2, u"ООО «Ромашка»"_s}});
    open();
    // The query is misspelt and lower case. It still ranks certificate 2 first, and the other
    // certificate follows. Clearing restores number order and empties the query.
    window->controls().control<QLineEdit>("?FUZZYQUERY")->setText(u"ромашко"_s);
    click("?FUZZYGO");
    EXPECT_EQ(shown(), (Numbers{2, 1}));
    click("?FUZZYCLEAR");
    EXPECT_EQ(shown(), (Numbers{1, 2}));
    EXPECT_TRUE(text("?FUZZYQUERY").isEmpty());
}

TEST_F(RegisterWindow, WaitsForTheFormAndHighlightsTheAddedCertificate) {
    add({{1, u"А"_s}, {3, u"Б"_s}});
    std::function<void(Response)> answer;
    // Inserts certificate 2 through the form's own FORMA3 access and keeps the completion callback
    // without calling it. The window stays in its waiting state until answer is called.
    form = [&](WindowContext& c, std::function<void(Response)> done) {
        TableAccess& t = c.tables().access(u"FORMA3");
        t.prime();
        t.record().setInteger(FR3::NFORM, 2);
        t.insert();
        answer = done;
    };
    open();
    click("?INSERT:3");
    EXPECT_TRUE(window->waitsForForm());
    EXPECT_FALSE(window->isEnabled());
    // close() returns false: the window refuses to close while the form has the register's record.
    EXPECT_FALSE(window->close()) << "the form works on the register's record";
    // Once the form completes, the window is enabled again, reloads with the new certificate, and
    // highlights it.
    answer(Response::Completed);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(shown(), (Numbers{1, 2, 3}));
    EXPECT_EQ(nform.get(), 2);
}

TEST_F(RegisterWindow, TheFilterFromTheQueryRestrictsTheList) {
    add({{1, u"ИП Иванов"_s}, {2, u"ООО «Ромашка»"_s}, {3, u"ООО Ромашка-2"_s}});
    open();
    click("?QUERY");
    ASSERT_TRUE(window->queryDialog());
    // Column 4 with Contains is turned into an upper-cased INSTRING expression over FR3:s2.
    // clearAll removes the filter and brings back all three rows.
    window->queryDialog()->setConditions({{4, QbeOperator::Contains, u"ромаш"_s}});
    window->queryDialog()->apply();
    EXPECT_EQ(shown(), (Numbers{2, 3}));
    EXPECT_EQ(window->model().filter(), u"INSTRING('РОМАШ', UPPER(FR3:s2), 1, 1)"_s);
    window->queryDialog()->clearAll();
    EXPECT_EQ(shown(), (Numbers{1, 2, 3}));
}

// Two registers of two folders are told apart by their titles; a filter in
// force says so and how many certificates it lets through.
TEST_F(RegisterWindow, TheTitleNamesTheFolderAndTheFilterCountsWhatItLetsThrough) {
    // The window title then carries the name given here.
    ASSERT_FALSE(DataFolder::activate(data.path(), u"Склад №1"_s));
    add({{1, u"ООО «Ромашка»"_s},
         {2, u"ИП Иванов"_s},
         {3, u"ООО «Ромашка»"_s},
         {0, u"ООО «Ромашка»"_s}});
    open();
    EXPECT_EQ(window->windowTitle(), u"Форма №2 — Склад №1"_s);
    auto* filtered = window->controls().control<QLabel>(u"?FILTERED"_s);
    EXPECT_FALSE(filtered->isVisible());
    window->setFilter(u"UPPER(FR3:s2) = 'ООО «РОМАШКА»'"_s, {});
    EXPECT_TRUE(filtered->isVisible());
    // The filter passes three certificates named "ООО «Ромашка»", and number order shows two of
    // them.
    EXPECT_EQ(filtered->text(), u"Фильтр — отобрано: 2"_s);  // number 0 is not in number order
    // ?KOL_FORM counts all four certificates, filter or not.
    EXPECT_EQ(text("?KOL_FORM"), u"4"_s);
    window->controls().control<QLineEdit>(u"?FUZZYQUERY"_s)->setText(u"ромашка"_s);
    // Fuzzy order includes number 0, so the same filter now lets three through.
    window->find();
    EXPECT_EQ(filtered->text(), u"Фильтр — отобрано: 3"_s);
    window->setFilter({}, {});
    EXPECT_FALSE(filtered->isVisible());
}

// The thumb stands for the place among the certificates, whatever their
// numbers: one number far beyond the others does not squeeze them into the
// top of the bar, in number order, in the fuzzy order and under a filter.
TEST_F(RegisterWindow, TheThumbStandsForThePlaceAmongTheCertificatesInEveryOrder) {
    // 199 certificates, with the odd numbers named "ООО «Ромашка»", plus one far-off number with
    // the same name, all stored in one transaction. Number and fuzzy order hold 200 rows; the
    // filter passes 101.
    table().transaction([&] {
        for (qint64 n = 1; n <= 199; ++n)
            add({n, n % 2 ? u"ООО «Ромашка»"_s : u"ИП Иванов"_s});
        add({999999999, u"ООО «Ромашка»"_s});
        return true;
    });
    open();
    // Decodes the row's stored image to read its number and returns that number's index in the
    // full order. It returns the order's size when the number is not there.
    const auto rank = [&](const StoredRecord* row, const Numbers& order) {
        RecordBuffer record(FR3::layout());
        record.setImage(row->image);
        const auto at = std::find(order.begin(), order.end(), record.integer(FR3::NFORM));
        return static_cast<int>(at - order.begin());
    };
    // For each fraction, drags the thumb to that fraction of its maximum and expects the
    // highlighted row at the same fraction of the rows. Example: with 200 rows and 0.5, the
    // expected index is qRound(0.5 * 199) = 100, give or take 1. The thumb must stay within 1% of
    // its maximum from where it was released.
    const auto check = [&](const char* order) {
        const Numbers all = numbers(*window->list()->source());
        QScrollBar* thumb = window->list()->scrollBar();
        for (double fraction : {0.1, 0.5, 0.9}) {
            const int value = qRound(fraction * thumb->maximum());
            // Pressing and releasing the slider around the move stands for a drag, so the handling
            // done on release runs.
            thumb->setSliderDown(true);
            thumb->setSliderPosition(value);
            thumb->setSliderDown(false);
            const int expected = qRound(fraction * double(all.size() - 1));
            EXPECT_NEAR(rank(window->list()->currentRow(), all), expected, 1)
                << order << " " << fraction;
            EXPECT_NEAR(thumb->value(), value, thumb->maximum() / 100) << order << " " << fraction;
            // The page shown is the page there, not the last one.
            if (fraction < 0.9) {
                EXPECT_LT(rank(&window->list()->pager().rows().back(), all), int(all.size()) - 1)
                    << order << " " << fraction;
            }
        }
    };
    check("number");
    window->controls().control<QLineEdit>(u"?FUZZYQUERY"_s)->setText(u"ромашка"_s);
    window->find();
    check("fuzzy");
    window->clearSearch();
    window->setFilter(u"UPPER(FR3:s2) = 'ООО «РОМАШКА»'"_s, {});
    check("filtered");
}

// Clears the active data folder. The model's open() must fail and report exactly one error, titled
// "БД не подключена".
TEST(RegisterWithoutData, SaysNoFolderIsActiveAndOpensNothing) {
    DataFolder::activate({});
    WindowContext context(RegisterModel::kProcedure, vetdocsSchema(),
                          std::make_unique<RecordingErrorManager>());
    RegisterModel model(context);
    EXPECT_FALSE(model.open());
    const auto& messages = static_cast<RecordingErrorManager&>(context.errors()).messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, u"БД не подключена"_s);
}

}  // namespace
