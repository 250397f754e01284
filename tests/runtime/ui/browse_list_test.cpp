/*
 * Drives BrowseList over a table of numbers 1 to 100 ordered by number, using keys, clicks, the
 * wheel, the scroll bar and toolbar actions. Each test checks the highlighted row, the page the
 * model shows and the record left in the table's buffer. The fixture connects to listEvent only
 * after the list is set up and shown, and records each event with the buffer's NUM at that moment,
 * so a test can tell the row was loaded before the signal. The helpers send synthetic key and
 * mouse events to the view so the list's own handlers run, and cells are read through the model by
 * role. Parameterised suites check toolbar actions and keys against positions worked out from the
 * page size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>

#include "browse_test_table.h"
#include "runtime/ui/browse_list.h"
#include "runtime/ui/browse_model.h"
#include "runtime/ui/browse_table_source.h"
#include "runtime/ui/dialog_units.h"
#include "support/failing_files.h"

namespace {

using namespace BrowseTest;

// Colours given to the row colouring and selection bar, compared directly with the model's
// background role.
const QColor kAlternate(237, 231, 214);
const QColor kBar(0, 208, 104);

std::vector<BrowseColumn> peopleColumns() {
    // Column 0's tooltip shows the record's name.
    auto name = [](const RecordBuffer& r) { return r.text(People::NAME); };
    BrowseColumn number;
    number.head = QStringLiteral("[Номер]");
    number.headAlignment = Qt::AlignHCenter;
    number.field = People::NUM;
    number.picture = QStringLiteral("n_9b");
    // Widths are in dialog units, as ColumnsAreMeasuredInDialogUnits checks.
    number.width = 60;
    number.alignment = Qt::AlignRight;
    number.indent = 19;
    number.tooltip = name;
    number.bold = true;
    BrowseColumn text;
    text.head = QStringLiteral("[Имя]");
    text.headIndent = 4;
    text.field = People::NAME;
    text.picture = QStringLiteral("s20");
    text.width = 400;  // wider than the list: it scrolls sideways
    text.indent = 1;
    return {number, text};
}

// Numbers 1..100 in a list eleven units a row, the odd rows of each page
// filled.
class BrowseListTest : public ::testing::Test {
protected:
    BrowseListTest() {
        table.addNumbers(1, 100);
        list.setColumns(peopleColumns());
        // Row height in dialog units too; the list is made twelve such rows high, and the page
        // size is the rows that fit in the viewport.
        list.setRowHeight(11);
        list.setSelectionColor(kBar);
        list.setRowColoring([](int row, const RecordBuffer&) {
            // Page rows 0, 2, 4 and so on get kAlternate and the rest no fill; the index counts
            // within the loaded page.
            return BrowseRowColors{row % 2 == 0 ? kAlternate : QColor(), {}};
        });
        list.resize(300, 12 * DialogUnits(list.font()).y(11));
        list.setSource(std::make_unique<BrowseTableSource>(table.access(), People::ByNum));
        // Shown and events processed so the viewport has its size before any page size is read.
        list.show();
        QApplication::processEvents();
        // Connected last, so the load during setup leaves events and buffered empty.
        QObject::connect(&list, &BrowseList::listEvent, [this](BrowseList::Event event) {
            events.push_back(event);
            // Read when the event fires, so it shows which record was loaded by then.
            buffered.push_back(table.access().record().integer(People::NUM));
        });
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // Sent straight to the view, where the list takes its keys.
        QApplication::sendEvent(list.view(), &event);
    }
    // Each character goes as a key event with key 0 and the character as text, the way typed text
    // reaches the list.
    void type(const QString& text) {
        for (QChar c : text)
            press(0, Qt::NoModifier, c);
    }
    void click(QEvent::Type type, int row) {
        // Aims at the centre of the column 1 cell of the given page row.
        const QPoint at = list.view()->visualRect(list.model()->index(row, 1)).center();
        // A release holds no buttons; any other type holds the left one.
        QMouseEvent event(type, at, list.view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list.view()->viewport(), &event);
    }
    // A press as the mouse makes it, with the keys held.
    void pressWith(int row, Qt::KeyboardModifiers modifiers,
                   Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = list.view()->visualRect(list.model()->index(row, 1)).center();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list.view()->viewport()->mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, modifiers);
            QApplication::sendEvent(list.view()->viewport(), &event);
        }
    }
    // The numbers of the marked rows, in order.
    std::vector<qint64> marked() {
        std::vector<qint64> numbers;
        for (const qint64 position : list.marks().positions()) {
            // fetch changes the table's buffer, which refresh below puts back.
            table.access().fetch(position);
            numbers.push_back(table.access().record().integer(People::NUM));
        }
        list.refresh();  // the buffer back to the highlighted row
        // Sorted so the result does not depend on the order positions() gives.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // The sequence Qt delivers for a double click: press, release, double click, release.
    void doubleClick(int row) {
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            click(type, row);
    }
    // Needs a highlighted row; currentRow is null when the list has none.
    qint64 highlighted() const { return numberOf(*list.currentRow()); }
    qint64 firstShown() const { return numberOf(list.pager().rows().front()); }
    QVariant cell(int row, int column, int role) const {
        return list.model()->data(list.model()->index(row, column), role);
    }

    PeopleTable table;
    BrowseList list{table.access()};
    std::vector<BrowseList::Event> events;
    std::vector<qint64> buffered;  // the buffer's number at each event
};

TEST_F(BrowseListTest, PageSizeFollowsTheVisibleHeight) {
    const int rowHeight = list.view()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(rowHeight, DialogUnits(list.font()).y(11));
    // Integer division: a partly visible row does not count.
    EXPECT_EQ(list.pager().pageSize(), list.view()->viewport()->height() / rowHeight);
    EXPECT_EQ(list.model()->rowCount(), list.pager().pageSize());
    // Three more rows of height give a larger page once the resize is processed.
    list.resize(300, list.height() + 3 * rowHeight);
    QApplication::processEvents();
    EXPECT_EQ(list.pager().pageSize(), list.view()->viewport()->height() / rowHeight);
    EXPECT_EQ(list.model()->rowCount(), list.pager().pageSize());
}

TEST_F(BrowseListTest, ColumnsAreMeasuredInDialogUnits) {
    const DialogUnits units(list.font());
    EXPECT_EQ(list.view()->columnWidth(0), units.x(60));
    EXPECT_EQ(list.view()->columnWidth(1), units.x(400));
    // Column 1 is 400 units wide in a 300-pixel list, so the view scrolls sideways.
    EXPECT_TRUE(list.view()->horizontalScrollBar()->maximum() > 0);
}

TEST_F(BrowseListTest, CellsShowTheColumnsPicturesTooltipsAndStyle) {
    // Page row 4 is the fifth record, number 5.
    EXPECT_EQ(list.model()->cellText(4, 0), QStringLiteral("5"));
    EXPECT_EQ(cell(4, 1, Qt::DisplayRole).toString(), QStringLiteral("N5"));
    EXPECT_EQ(cell(4, 0, Qt::ToolTipRole).toString(), QStringLiteral("N5"));
    EXPECT_FALSE(cell(4, 1, Qt::ToolTipRole).isValid());
    EXPECT_TRUE(cell(4, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(4, 1, Qt::FontRole).isValid());
    // The column's right alignment comes combined with vertical centring.
    EXPECT_EQ(cell(4, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    for (const int role : {Qt::DisplayRole, Qt::ToolTipRole})
        EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal, role).toString(),
                  QStringLiteral("[Номер]"));
}

TEST_F(BrowseListTest, RowColoursAlternateOverTheLoadedPage) {
    const auto check = [&] {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QVariant fill = cell(row, 1, Qt::BackgroundRole);
            // The highlighted row shows the selection colour in place of its alternate fill.
            if (row == list.pager().current())
                EXPECT_EQ(fill.value<QColor>(), kBar);
            else if (row % 2 == 0)
                EXPECT_EQ(fill.value<QColor>(), kAlternate) << row;
            else
                EXPECT_FALSE(fill.isValid()) << row;
        }
    };
    check();
    list.nextPage();
    // After the shift the check still expects colours by page row index, and row 0 now holds the
    // highlight.
    list.priorRecord();  // the page moves by one row: colours stay with the page's rows
    check();
    EXPECT_EQ(cell(0, 0, Qt::BackgroundRole).value<QColor>(), kBar);
}

struct ActionCase {
    const char* name;
    ToolbarAction action;
    // For instance, with a page of 10 the start is 13 and NextPage should give 23.
    std::function<qint64(qint64 page)> highlighted;  // from page + 3 highlighted
};

class BrowseListActionTest : public BrowseListTest,
                             public ::testing::WithParamInterface<ActionCase> {};

TEST_P(BrowseListActionTest, ToolbarActionMovesAndLoadsTheRow) {
    const qint64 page = list.pager().pageSize();
    // nextPage highlights page + 1; the two nextRecord calls reach page + 3, asserted below.
    list.nextPage();
    list.nextRecord();
    list.nextRecord();
    ASSERT_EQ(highlighted(), page + 3);
    // Earlier moves are cleared so only the action's own event and load are compared.
    events.clear();
    buffered.clear();
    EXPECT_TRUE(list.toolbarAction(GetParam().action));
    const qint64 expected = GetParam().highlighted(page);
    EXPECT_EQ(highlighted(), expected);
    // The buffer was loaded exactly once, with the new row.
    EXPECT_EQ(buffered, std::vector<qint64>{expected});
    EXPECT_EQ(events, std::vector<BrowseList::Event>{BrowseList::Event::NewRow});
}

// PriorPage from page + 3 lands on 3, the same place one page back; PriorRecord and NextRecord
// move one row, NextPage a whole page.
INSTANTIATE_TEST_SUITE_P(
    Actions, BrowseListActionTest,
    ::testing::Values(
        ActionCase{"FirstPage", ToolbarAction::FirstPage, [](qint64) { return 1; }},
        ActionCase{"PriorPage", ToolbarAction::PriorPage, [](qint64) { return 3; }},
        ActionCase{"PriorRecord", ToolbarAction::PriorRecord, [](qint64 page) { return page + 2; }},
        ActionCase{"NextRecord", ToolbarAction::NextRecord, [](qint64 page) { return page + 4; }},
        ActionCase{"NextPage", ToolbarAction::NextPage, [](qint64 page) { return 2 * page + 3; }},
        ActionCase{"LastPage", ToolbarAction::LastPage, [](qint64) { return 100; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<qint64(qint64 page)> highlighted;  // from 1 highlighted
};

class BrowseListKeyTest : public BrowseListTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BrowseListKeyTest, KeyMovesAndLoadsTheRow) {
    // The list starts with 1 highlighted.
    press(GetParam().key, GetParam().modifiers);
    const qint64 expected = GetParam().highlighted(list.pager().pageSize());
    EXPECT_EQ(highlighted(), expected);
    // One load and one Key event per press, even for Home on a list already at 1.
    EXPECT_EQ(buffered, std::vector<qint64>{expected});
    EXPECT_EQ(events, std::vector<BrowseList::Event>{BrowseList::Event::Key});
}

// Up at the top stays on 1; PageDown moves a whole page from 1; End and Ctrl+PageDown both reach
// 100.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowseListKeyTest,
    ::testing::Values(
        KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, [](qint64) { return 2; }},
        KeyCase{"UpAtTheTop", Qt::Key_Up, Qt::NoModifier, [](qint64) { return 1; }},
        KeyCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier, [](qint64 page) { return page + 1; }},
        KeyCase{"End", Qt::Key_End, Qt::NoModifier, [](qint64) { return 100; }},
        KeyCase{"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, [](qint64) { return 100; }},
        KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, [](qint64) { return 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseListTest, TypedDigitsLocateTheNumber) {
    type(QStringLiteral("57"));
    // The digits build the value 57, and that row is highlighted and loaded.
    EXPECT_EQ(highlighted(), 57);
    EXPECT_EQ(buffered.back(), 57);
    EXPECT_EQ(events.back(), BrowseList::Event::Key);
    type(QStringLiteral("x"));  // not a digit: ignored
    EXPECT_EQ(highlighted(), 57);
    press(Qt::Key_Backspace);
    // Backspace drops the 7, leaving 5 to find.
    EXPECT_EQ(highlighted(), 5);
    press(Qt::Key_Down);  // a move starts a new value
    type(QStringLiteral("9"));
    // Without the reset the typed value would have been 59.
    EXPECT_EQ(highlighted(), 9);
}

TEST_F(BrowseListTest, TypedTextLocatesTheName) {
    list.setSource(std::make_unique<BrowseTableSource>(table.access(), People::ByName));
    // A lower-case n still finds N7, so the search ignores case.
    type(QStringLiteral("n7"));  // N7, N70 ... N79, N8 in text order
    EXPECT_EQ(table.access().record().text(People::NAME), QStringLiteral("N7"));
    type(QStringLiteral("5"));
    // The typed text grows to n75.
    EXPECT_EQ(table.access().record().text(People::NAME), QStringLiteral("N75"));
}

TEST_F(BrowseListTest, RecordKeysAndButtonsAskTheWindow) {
    int inserts = 0, changes = 0, deletes = 0;
    QObject::connect(&list, &BrowseList::insertRequested, [&] { ++inserts; });
    QObject::connect(&list, &BrowseList::changeRequested, [&] { ++changes; });
    QObject::connect(&list, &BrowseList::deleteRequested, [&] { ++deletes; });
    press(Qt::Key_Insert);
    // Ctrl+Return asks for a change.
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);  // Enter alone changes nothing
    // One request of each kind; plain Return added none.
    EXPECT_EQ(std::tie(inserts, changes, deletes), std::tuple(1, 1, 1));
    doubleClick(2);
    // A double click on a row also asks for a change.
    EXPECT_EQ(changes, 2);
    QPushButton insert, change, remove;
    list.setRecordButtons(&insert, &change, &remove);
    insert.click();
    change.click();
    remove.click();
    // Each button adds one more request of its kind.
    EXPECT_EQ(std::tie(inserts, changes, deletes), std::tuple(2, 3, 2));
}

TEST_F(BrowseListTest, ChangeAndDeleteNeedARow) {
    QPushButton insert, change, remove;
    list.setRecordButtons(&insert, &change, &remove);
    EXPECT_TRUE(change.isEnabled());
    // A limit with no rows in it, as the null currentRow below shows.
    auto empty = std::make_unique<BrowseTableSource>(table.access(), People::ByGroup);
    empty->limitTo(qint64{5});
    list.setSource(std::move(empty));
    EXPECT_EQ(list.currentRow(), nullptr);
    EXPECT_TRUE(insert.isEnabled());
    // Change and delete need a row; insert does not.
    EXPECT_FALSE(change.isEnabled());
    EXPECT_FALSE(remove.isEnabled());
    EXPECT_TRUE(table.access().record().isBlank(People::NUM));  // no row: a blank buffer
    EXPECT_EQ(table.access().position(), 0);
}

TEST_F(BrowseListTest, RecordActionsAreTheToolbarsOnlyWhenTheWindowListens) {
    // With nothing connected no record action is handled, so toolbarAction answers false.
    for (ToolbarAction action :
         {ToolbarAction::Select, ToolbarAction::Insert, ToolbarAction::Change,
          ToolbarAction::Delete, ToolbarAction::Help, ToolbarAction::History})
        EXPECT_FALSE(list.toolbarAction(action)) << int(action);
    int helps = 0, selects = 0;
    QObject::connect(&list, &BrowseList::helpRequested, [&] { ++helps; });
    QObject::connect(&list, &BrowseList::selectRequested, [&] { ++selects; });
    EXPECT_TRUE(list.toolbarAction(ToolbarAction::Help));
    EXPECT_TRUE(list.toolbarAction(ToolbarAction::Select));
    // History stays unhandled even with other requests connected.
    EXPECT_FALSE(list.toolbarAction(ToolbarAction::History));
    EXPECT_EQ(std::tie(helps, selects), std::tuple(1, 1));
}

TEST_F(BrowseListTest, ClickHighlightsTheRow) {
    click(QEvent::MouseButtonPress, 3);
    // Page row 3 is number 4.
    EXPECT_EQ(highlighted(), 4);
    EXPECT_EQ(buffered, std::vector<qint64>{4});
    EXPECT_EQ(events, std::vector<BrowseList::Event>{BrowseList::Event::Click});
}

TEST_F(BrowseListTest, WheelScrollsThePage) {
    const QPointF at = list.view()->viewport()->rect().center();
    // An angleDelta of -120 is one notch towards the user, which scrolls down.
    QWheelEvent wheel(at, list.view()->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.view()->viewport(), &wheel);
    // One notch moves the page by QApplication::wheelScrollLines rows.
    EXPECT_EQ(firstShown(), 1 + QApplication::wheelScrollLines());
    EXPECT_EQ(events, std::vector<BrowseList::Event>{BrowseList::Event::Scroll});
}

TEST_F(BrowseListTest, ScrollBarFollowsAndDragsTheHighlight) {
    QScrollBar* bar = list.scrollBar();
    EXPECT_EQ(bar->value(), bar->minimum());
    list.lastPage();
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setSliderDown(true);
    // Dragging to the middle moves the highlight to about 50 of 100 while the slider is still
    // down.
    bar->setSliderPosition((bar->maximum() + bar->minimum()) / 2);
    EXPECT_NEAR(highlighted(), 50, 1);
    EXPECT_EQ(events.back(), BrowseList::Event::Scroll);
    bar->setSliderDown(false);
    // On release the bar settles on the highlighted row's place, within maximum / 50.
    EXPECT_NEAR(bar->value(), bar->maximum() / 2, bar->maximum() / 50);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A step of the bar loads the newly highlighted record into the buffer.
    EXPECT_EQ(buffered.back(), highlighted());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(BrowseListTest, RefreshAtHighlightsTheAddedRecord) {
    list.nextRecord();
    // A second record numbered 2, so ByNum now holds two equal values.
    const qint64 position = table.add(2, QStringLiteral("twin"));
    // refreshAt picks the given position among the equal numbers and loads it.
    list.refreshAt(position);
    EXPECT_EQ(list.currentRow()->position, position);
    EXPECT_EQ(table.access().record().text(People::NAME), QStringLiteral("twin"));
    EXPECT_EQ(table.access().position(), position);
}

TEST_F(BrowseListTest, RefreshAfterDeleteHighlightsTheNextRow) {
    list.nextRecord();
    list.nextRecord();
    // remove acts on the buffer's record, which is the highlighted one.
    ASSERT_TRUE(table.access().remove());  // the buffer holds the highlighted 3
    list.refresh();
    // The next row in order takes the highlight and is loaded.
    EXPECT_EQ(highlighted(), 4);
    EXPECT_EQ(table.access().record().integer(People::NUM), 4);
}

TEST_F(BrowseListTest, MovesKeepTheSidewaysScroll) {
    QScrollBar* sideways = list.view()->horizontalScrollBar();
    sideways->setValue(sideways->maximum() / 2);
    const int scrolled = sideways->value();
    ASSERT_GT(scrolled, 0);
    list.nextRecord();
    list.lastPage();
    list.refresh();
    // Neither moves nor a refresh reset the sideways scroll.
    EXPECT_EQ(sideways->value(), scrolled);
}

TEST_F(BrowseListTest, ChangesMadeElsewhereShowWhileTheListIsEnabled) {
    list.nextRecord();
    // A second access on the same table, sharing its error list.
    TableAccess other(table.def(), table.errors());
    ASSERT_TRUE(other.open());
    other.prime();
    other.record().setInteger(People::NUM, 1);
    other.record().setText(People::NAME, QStringLiteral("other"));
    ASSERT_TRUE(other.insert());
    list.setEnabled(false);  // a form it called works on the buffer
    table.access().record().setText(People::NAME, QStringLiteral("typed in the form"));
    // While disabled, the list reloads neither the page nor the buffer, so the form's text
    // survives.
    list.refreshIfChanged();
    EXPECT_EQ(table.access().record().text(People::NAME), QStringLiteral("typed in the form"));
    EXPECT_EQ(list.model()->cellText(0, 1), QStringLiteral("N1"));
    list.setEnabled(true);
    // Once enabled, the same call picks up the other connection's insert and reloads the buffer,
    // dropping the typed text.
    list.refreshIfChanged();
    // The twin of 1 comes right before the highlighted 2, which keeps its row.
    EXPECT_EQ(list.model()->cellText(0, 1), QStringLiteral("other"));
    EXPECT_EQ(list.pager().current(), 1);
    EXPECT_EQ(highlighted(), 2);
    EXPECT_EQ(table.access().record().text(People::NAME), QStringLiteral("N2"));
}

using Marked = std::vector<qint64>;

TEST_F(BrowseListTest, CtrlAndShiftClicksMarkRowsAcrossPages) {
    int changes = 0;
    QObject::connect(&list, &BrowseList::marksChanged, [&] { ++changes; });
    // A plain click marks nothing.
    pressWith(2, Qt::NoModifier);
    EXPECT_TRUE(list.marks().empty());
    pressWith(4, Qt::ControlModifier);
    EXPECT_EQ(marked(), (Marked{3, 5})) << "the row highlighted before joins the first mark";
    EXPECT_EQ(highlighted(), 5);
    pressWith(4, Qt::ControlModifier);
    EXPECT_EQ(marked(), (Marked{3})) << "a second Ctrl+click takes the mark off";
    pressWith(6, Qt::ShiftModifier);
    // Shift extends from 5, the row last Ctrl-clicked, down to 7; 3 stays marked.
    EXPECT_EQ(marked(), (Marked{3, 5, 6, 7})) << "from the row last clicked";
    EXPECT_GT(changes, 0);

    const int page = list.pager().pageSize();
    list.nextPage();
    const qint64 reached = firstShown();
    pressWith(0, Qt::ShiftModifier);
    // For example, if the new page began at 20, rows 8 to 20 would join: 4 + 13 = 17 marks.
    EXPECT_EQ(list.marks().count(), 4 + int(reached - 7)) << "every row between, across the pages";
    EXPECT_GT(reached, qint64(page));

    list.firstPage();
    const auto fill = [&](int row) { return cell(row, 1, Qt::BackgroundRole).value<QColor>(); };
    // Row 2 holds number 3, which is marked.
    EXPECT_EQ(fill(2), QColor(170, 205, 255)) << "a marked row";
    EXPECT_EQ(fill(3), QColor()) << "an unmarked even row";
    // firstPage highlights 1 on row 0.
    EXPECT_EQ(fill(0), kBar) << "the highlighted row keeps the selection bar";

    pressWith(1, Qt::NoModifier);
    EXPECT_TRUE(list.marks().empty()) << "a plain click starts afresh";
}

TEST_F(BrowseListTest, KeysMarkAndThePopUpMenuKeepsTheMarks) {
    // Ctrl+Space marks the highlighted 1.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(marked(), (Marked{1}));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down, Qt::ShiftModifier);
    // Each Shift+Down extends the marks to the new row.
    EXPECT_EQ(marked(), (Marked{1, 2, 3, 4}));
    EXPECT_EQ(highlighted(), 4);
    // A right-button press over the marked 2 neither clears the marks nor moves the highlight.
    pressWith(1, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(marked(), (Marked{1, 2, 3, 4})) << "the menu opens over a marked row";
    EXPECT_EQ(highlighted(), 4);
    press(Qt::Key_Down);
    EXPECT_TRUE(list.marks().empty()) << "a plain move starts afresh";
    pressWith(5, Qt::ControlModifier);
    list.setSource(std::make_unique<BrowseTableSource>(table.access(), People::ByName));
    // Changing the source drops every mark.
    EXPECT_TRUE(list.marks().empty()) << "another order, other rows";
}

// The list goes on past a record it cannot read, and says it is incomplete
// for as long as it shows rows without it.
TEST_F(BrowseListTest, ADamagedRecordIsPassedOverAndTheListSaysItIsIncomplete) {
    // The list's only QLabel is the line that reports an incomplete list.
    auto* line = list.findChild<QLabel*>();
    ASSERT_TRUE(line);
    EXPECT_FALSE(list.isIncomplete());
    EXPECT_FALSE(line->isVisible());
    FailingFiles::damageRecord(table.access().path(), 3);
    list.refresh();
    // Row 2 shows N4, so the damaged record is passed over.
    EXPECT_EQ(list.model()->cellText(2, 1), QStringLiteral("N4"));
    EXPECT_TRUE(list.isIncomplete());
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(QStringLiteral("Список неполный")));
    ASSERT_EQ(table.errors().messages.size(), 1u);
    // The damage is reported as a notice.
    EXPECT_EQ(table.errors().messages[0].severity, Severity::Notice);
    list.lastPage();
    list.firstPage();
    // Paging away and back reads past the damaged record again without a new message.
    EXPECT_EQ(table.errors().messages.size(), 1u);  // told once
}

}  // namespace
