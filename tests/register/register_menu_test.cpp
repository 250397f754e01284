/*
 * Drives the register window, BrowseFormf2Window, over four certificates inserted out of number
 * order (9, 3, 7, 5). It checks the pop-up menu and what the menu starts: printing many
 * certificates, the spreadsheet export and clearing marks. Rows are pressed with simulated mouse
 * clicks, so marking goes through the list's own handling. Results are read from the windows the
 * work opens: a progress window, a report preview and a message box. The fixture's context and
 * model are moved into the window, so tests reach them only through it.
 */
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "data/shared_values.h"
#include "print/print_many_dialog.h"
#include "register/browse_formf2_window.h"
#include "register/register_menu.h"
#include "register_fixture.h"
#include "runtime/report/progress_window.h"
#include "runtime/report/report_preview.h"
#include "support/event_wait.h"
#include "support/page_texts.h"
#include "support/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace {

using Numbers = std::vector<qint64>;

// The register's window over certificates stored out of number order, its
// pop-up menu and what it starts.
class RegisterMenuTest : public RegisterFixture {
protected:
    void SetUp() override {
        // The fixture opens the model first, and certificates are then added through its table
        // before the window takes it.
        RegisterFixture::SetUp();
        for (const qint64 n : {9, 3, 7, 5})
            add({n, u"Получатель %1"_s.arg(n), 81649 + int(n), u"Куда %1"_s.arg(n)});
        // The window takes ownership of the context and model, so the fixture's pointers are empty
        // from here on.
        window = new BrowseFormf2Window(std::move(context), std::move(model), {});
        window->show();
    }
    void TearDown() override {
        delete window;
        // The shared nform value is reset once the window is gone, before the fixture tears the
        // folders down.
        nform.set(0);
        RegisterFixture::TearDown();
    }

    RegisterMenu& menu() { return *window->menu(); }
    // A press on a row of the list as the mouse makes it, with the keys held.
    void press(int row, Qt::KeyboardModifiers modifiers) {
        QTableView* view = window->list()->view();
        // This clicks the centre of the row's first cell in the viewport, where the view receives
        // mouse events.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    QRadioButton* radio(const char* label) {
        // Controls of the print dialog are looked up by their name strings, such as ?WHICH:2.
        return menu().printDialog()->controls().control<QRadioButton>(QLatin1String(label));
    }
    // The recipient of each page of the preview, which names its number.
    static std::vector<QString> recipients(const ReportDocument& document) {
        std::vector<QString> found;
        // This collects texts beginning with Получатель from every page. SetUp gave each
        // certificate its own, so the list gives the printed numbers in page order.
        for (int p = 0; p < document.pageCount(); ++p)
            for (const TextItem& text : textsOf(document.page(p)))
                if (text.text.startsWith(u"Получатель"_s)) found.push_back(text.text);
        return found;
    }

    BrowseFormf2Window* window = nullptr;
};

TEST_F(RegisterMenuTest, TheMenuOffersManyPrintsTheWorkbookAndTheMarks) {
    QStringList items;
    for (const QAction* action : menu().menu()->actions())
        if (!action->isSeparator()) items << action->text() + u'|' + action->shortcut().toString();
    // Separators are skipped. Each command is written as text and shortcut, and Снять отметки has
    // no shortcut.
    EXPECT_EQ(items, (QStringList{u"Печать нескольких свидетельств…|Ctrl+P"_s,
                                  u"Выгрузить в Excel…|Ctrl+E"_s,
                                  u"Восстановить удалённое…|Ctrl+Shift+Z"_s,
                                  u"Вернуть только что удалённое|Ctrl+Z"_s, u"Снять отметки|"_s}));
    const QAction* clear = menu().menu()->actions().last();
    // Clearing marks is offered only while a row is marked.
    EXPECT_FALSE(clear->isEnabled());
    press(1, Qt::ControlModifier);
    EXPECT_TRUE(clear->isEnabled());
    menu().menu()->actions().last()->trigger();
    EXPECT_TRUE(window->list()->marks().empty());
}

TEST_F(RegisterMenuTest, ThePrintDialogClosesWithTheRegister) {
    menu().openPrintDialog();
    ASSERT_TRUE(menu().printDialog());
    QPointer<PrintManyDialog> dialog = menu().printDialog();
    // Deleting the register must take the open dialog with it. processEvents lets any deferred
    // deletion run before the check.
    delete window;
    window = nullptr;
    QApplication::processEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

// Marked out of order, printed in number order, on the side chosen, as one
// preview of every page.
TEST_F(RegisterMenuTest, MarkedCertificatesPrintInNumberOrderOnTheSideChosen) {
    // The list shows number order 3, 5, 7, 9, so row 3 is certificate 9, row 0 is 3 and row 1 is
    // 5.
    press(3, Qt::NoModifier);       // 9
    press(0, Qt::ControlModifier);  // 3
    press(1, Qt::ControlModifier);  // 5
    menu().openPrintDialog();
    ASSERT_TRUE(menu().printDialog());
    // With marks present, the dialog starts on them. The single-certificate option names the
    // highlighted one, which is the last pressed, 5.
    EXPECT_TRUE(radio("?WHICH:2")->isChecked()) << "the marks are what was prepared";
    EXPECT_EQ(radio("?WHICH:2")->text(), u"Отмеченные в списке: 3 свидетельства"_s);
    EXPECT_EQ(radio("?WHICH:1")->text(), u"Выделенное свидетельство № 5"_s);
    EXPECT_EQ(radio("?WHICH:3")->text(), u"Все свидетельства списка"_s);
    // ?SIDE:2 chooses the side printed, and the underlay checked below is the counterfoil blank.
    radio("?SIDE:2")->setChecked(true);
    QTest::mouseClick(menu().printDialog()->controls().control<QPushButton>(u"?OK"_s),
                      Qt::LeftButton);
    // The progress window is up as soon as OK is pressed. The preview appears later and is waited
    // for.
    EXPECT_EQ(openWindows<ProgressWindow>().size(), 1) << "Готовность...";
    ASSERT_TRUE(waitFor([] { return !openWindows<ReportPreview>().isEmpty(); }));
    EXPECT_FALSE(menu().printDialog()) << "the dialog's work is done";
    const ReportDocument& document = openWindows<ReportPreview>().front()->document();
    // The certificates were marked as 9, 3, 5 but are printed as 3, 5, 9.
    EXPECT_EQ(recipients(document),
              (std::vector<QString>{u"Получатель 3"_s, u"Получатель 5"_s, u"Получатель 9"_s}));
    EXPECT_TRUE(document.hasUnderlay());
    EXPECT_EQ(document.page(0).underlay, QImage(u":/pictures/Forma2K_print.jpg"_s))
        << "the counterfoil's blank";
}

TEST_F(RegisterMenuTest, TheFilteredListPrintsWholeAndTheOfferFollowsTheMarks) {
    window->setFilter(u"FR3:Nform <> 7"_s, {});
    menu().openPrintDialog();
    // Nothing is marked yet, so the marks option is disabled and the highlighted certificate is
    // chosen.
    EXPECT_FALSE(radio("?WHICH:2")->isEnabled()) << "nothing marked";
    EXPECT_TRUE(radio("?WHICH:1")->isChecked());
    EXPECT_EQ(radio("?WHICH:3")->text(), u"Все отобранные фильтром: 3"_s);
    press(1, Qt::ControlModifier);
    // Marking a row after the dialog opened enables its marks option at once.
    EXPECT_TRUE(radio("?WHICH:2")->isEnabled()) << "the register tells the open dialog";
    radio("?WHICH:3")->setChecked(true);
    QTest::mouseClick(menu().printDialog()->controls().control<QPushButton>(u"?OK"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return !openWindows<ReportPreview>().isEmpty(); }));
    // The whole filtered list prints in number order, even though one row is marked.
    EXPECT_EQ(recipients(openWindows<ReportPreview>().front()->document()),
              (std::vector<QString>{u"Получатель 3"_s, u"Получатель 5"_s, u"Получатель 9"_s}));
}

// The list as it shows, in its order and under its filter, opens in a
// spreadsheet; the user is told where it went.
TEST_F(RegisterMenuTest, TheWorkbookHoldsTheListAsItShows) {
    window->setFilter(u"FR3:Nform <> 7"_s, {});
    const QString file = work.file(u"реестр.xlsx"_s);
    // The export runs under a progress window and ends with a message box, which is waited for.
    menu().exportTo(file);
    ASSERT_TRUE(waitFor([] { return !openWindows<QMessageBox>().isEmpty(); }));
    QMessageBox* told = openWindows<QMessageBox>().front();
    EXPECT_TRUE(told->text().contains(u"Выгружено свидетельств: 3."_s))
        << told->text().toStdString();
    EXPECT_TRUE(told->text().contains(file));
    QStringList numbers;
    // The workbook's number column holds the filtered list in its shown order.
    for (const QJsonValue cell : workbookColumn(readWorkbook(file), u"№ свидетельства"_s))
        numbers << cell[u"value"_s].toString();
    EXPECT_EQ(numbers, (QStringList{u"3"_s, u"5"_s, u"9"_s}));
}

TEST_F(RegisterMenuTest, ACancelledWorkbookLeavesTheOldFile) {
    const QString file = work.file(u"old.xlsx"_s);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    menu().exportTo(file);
    // The progress window is open right after exportTo returns, and its cancel button stops the
    // export.
    ASSERT_EQ(openWindows<ProgressWindow>().size(), 1);
    QTest::mouseClick(openWindows<ProgressWindow>().front()->findChild<QPushButton*>(u"cancel"_s),
                      Qt::LeftButton);
    // The wait lets the cancelled work wind down and the progress window close.
    QTest::qWait(300);
    EXPECT_TRUE(openWindows<ProgressWindow>().isEmpty());
    EXPECT_TRUE(openWindows<QMessageBox>().isEmpty()) << "a cancel needs no message";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Cancelling leaves the existing file's contents as they were.
    EXPECT_EQ(old.readAll(), "old");
}

}  // namespace
