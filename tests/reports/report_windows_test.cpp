/*
 * Drives the report dialog and the report runs through their windows. A fixture fills the data
 * with three certificates and resets the shared period values. Each test opens a dialog or starts
 * a run procedure, then looks for the result among the visible top-level windows. Runs finish
 * later, so tests pump the event loop until a preview, notice or progress window appears, or for a
 * fixed time. Settings go to a temporary folder, and every window still open is closed when a test
 * ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <functional>

#include "data/shared_values.h"
#include "report_fixture.h"
#include "reports/rep_data.h"
#include "reports/rep_data_window.h"
#include "reports/rep_input1.h"
#include "reports/rep_input11.h"
#include "runtime/report/progress_window.h"
#include "runtime/report/report_preview.h"
#include "runtime/ui/control_set.h"
#include "runtime/ui/help.h"
#include "runtime/ui/input_notice.h"
#include "runtime/ui/settings_file.h"
#include "support/failing_files.h"

namespace {

// Finds windows of one type among the visible top-level widgets; hidden or closed ones are
// skipped, so an empty result means the window has gone.
template <typename T>
std::vector<T*> shown() {
    std::vector<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            found.push_back(window);
    return found;
}

// Lets the event loop run until the condition holds; false after 5 s.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 5000) return false;
        // Each pass handles events for up to 10 ms, then sleeps 2 ms before the condition is
        // checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Unlike waitUntil, this pumps events for the whole given time; tests use it to let closes and
// late work finish before checking that nothing appeared.
void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Returns the first visible message box with exactly this title, or null when none is shown.
QMessageBox* noticeTitled(const QString& title) {
    for (QMessageBox* box : shown<QMessageBox>())
        if (box->windowTitle() == title) return box;
    return nullptr;
}

class ReportWindows : public ReportFixture {
protected:
    ReportWindows() {
        // Points the settings at a file in the test's own temporary folder, so window positions
        // saved by runs stay within the test.
        SettingsFile::instance().setPath(settings_.file(QStringLiteral("vetdocs.INI")));
        // Three certificates on consecutive days, the last with the status Испорчено; the tests
        // select among them by period and status.
        add({{1001, QStringLiteral("10.03.2024")},
             {1002, QStringLiteral("11.03.2024")},
             {1003, QStringLiteral("12.03.2024"), QStringLiteral("Испорчено")}});
        // Resets the shared values so no test starts with another test's period or status.
        D1.set(0);
        D2.set(0);
        COMMENT.set(QString());
    }
    ~ReportWindows() override {
        // Closes every top-level window the test left open, then pumps events briefly so the
        // closes are handled before the next test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        runEventsFor(20);
    }

    void setPeriod(const QString& from, const QString& to, const QString& status) {
        // Dates are stored through day(), the same form the tests compare D1 and D2 against.
        D1.set(day(from));
        D2.set(day(to));
        COMMENT.set(status);
    }

    TempFolder settings_;
};

TEST_F(ReportWindows, DialogShowsTheSharedValuesAndKeepsWhatIsTyped) {
    setPeriod(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), QStringLiteral("Выдано"));
    RepDataWindow window;
    ControlSet& controls = window.controls();
    // Controls are looked up by the names the dialog gives them.
    auto* from = controls.control<QLineEdit>(QStringLiteral("?D1"));
    auto* status = controls.control<QComboBox>(QStringLiteral("?COMMENT"));
    EXPECT_EQ(from->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(status->currentText(), QStringLiteral("Выдано"));
    EXPECT_TRUE(from->alignment() & Qt::AlignRight);
    EXPECT_EQ(status->count(), 3);
    EXPECT_TRUE(status->isEditable());
    EXPECT_EQ(status->lineEdit()->maxLength(), 9);
    EXPECT_TRUE(controls.control<QPushButton>(QStringLiteral("?OKBUTTON"))->isDefault());

    from->setText(QStringLiteral("05.03.2024"));
    // setText does not emit editingFinished, so it is emitted by hand to make the dialog store the
    // typed value in the shared values.
    emit from->editingFinished();
    status->setEditText(QStringLiteral("Образец"));
    emit status->lineEdit()->editingFinished();
    EXPECT_EQ(D1.get(), day(QStringLiteral("05.03.2024")));
    EXPECT_EQ(COMMENT.get(), QStringLiteral("Образец"));
}

TEST_F(ReportWindows, QuestionMarkOpensTheReportsHelpTopic) {
    RepDataWindow window;
    window.controls().control<QPushButton>(QStringLiteral("?BUTTON5"))->click();
    EXPECT_EQ(Help::currentTopic(), QStringLiteral("Отчёт за период.htm"));
    ASSERT_TRUE(Help::window());
    Help::window()->close();
}

TEST_F(ReportWindows, DialogClosesByExitEscapeAndItsFrame) {
    const std::vector<std::pair<const char*, std::function<void(RepDataWindow*)>>> ways{
        {"Выйти",
         [](RepDataWindow* window) {
             window->controls().control<QPushButton>(QStringLiteral("?CANCELBUTTON"))->click();
         }},
        {"Escape", [](RepDataWindow* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"close", [](RepDataWindow* window) { EXPECT_TRUE(window->window()->close()); }},
    };
    // Each way opens a fresh dialog with Rep_data; finding exactly one also shows that the
    // previous way's dialog was closed.
    for (const auto& [name, closeIt] : ways) {
        Rep_data();
        const auto dialogs = shown<RepDataWindow>();
        ASSERT_EQ(dialogs.size(), 1u) << name;
        closeIt(dialogs.front());
        // Events run for 20 ms before the dialog is looked for again.
        runEventsFor(20);
        EXPECT_TRUE(shown<RepDataWindow>().empty()) << name;
    }
}

TEST_F(ReportWindows, ImpossibleDateIsAnsweredAtTheEntryAndStartsNothing) {
    setPeriod(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), QStringLiteral("Выдано"));
    RepDataWindow window;
    auto* to = window.controls().control<QLineEdit>(QStringLiteral("?D2"));
    // 31.02.2024 does not exist; the text is set without editingFinished, so print itself has to
    // check the field.
    to->setText(QStringLiteral("31.02.2024"));
    EXPECT_FALSE(window.print());
    EXPECT_FALSE(InputNotice::message(to).isEmpty());
    EXPECT_TRUE(InputNotice::isRefused(to));
    // The refused value never reaches D2, which keeps 31.03.2024.
    EXPECT_EQ(D2.get(), day(QStringLiteral("31.03.2024")));
    // Even after 50 ms there is no progress window: the refused print started no run.
    runEventsFor(50);
    EXPECT_TRUE(shown<ProgressWindow>().empty());
}

TEST_F(ReportWindows, EveryPrintIsARunOfItsOwnAndTheDialogStaysOpen) {
    Rep_data();
    auto dialogs = shown<RepDataWindow>();
    ASSERT_EQ(dialogs.size(), 1u);
    RepDataWindow* dialog = dialogs.front();
    auto* status = dialog->controls().control<QComboBox>(QStringLiteral("?COMMENT"));
    // The fields are changed without editingFinished; the counts checked below match the period
    // and status on screen at each click.
    dialog->controls()
        .control<QLineEdit>(QStringLiteral("?D1"))
        ->setText(QStringLiteral("01.03.2024"));
    dialog->controls()
        .control<QLineEdit>(QStringLiteral("?D2"))
        ->setText(QStringLiteral("31.03.2024"));
    status->setEditText(QStringLiteral("Выдано"));
    dialog->controls().control<QPushButton>(QStringLiteral("?OKBUTTON"))->click();
    status->setEditText(QStringLiteral("Испорчено"));
    // The second click comes without waiting for the first run to end.
    dialog->controls().control<QPushButton>(QStringLiteral("?OKBUTTON"))->click();

    ASSERT_TRUE(waitUntil([] { return shown<ReportPreview>().size() == 2; }));
    EXPECT_TRUE(dialog->isVisible());
    std::vector<int> details;
    for (ReportPreview* preview : shown<ReportPreview>()) {
        details.push_back(preview->document().details);
        EXPECT_EQ(preview->state().zoom(), 100);
    }
    // Previews may appear in either order, so the counts are sorted: in March, 1003 is the only
    // Испорчено (1) and 1001 and 1002 count under Выдано (2).
    std::sort(details.begin(), details.end());
    EXPECT_EQ(details, (std::vector<int>{1, 2}));
    // Each run's progress window was placed as saved under its procedure.
    EXPECT_TRUE(SettingsFile::instance()
                    .value(QStringLiteral("Rep_input1"), QStringLiteral("X"))
                    .isValid());
}

TEST_F(ReportWindows, RunTakesThePeriodWhenItStarts) {
    setPeriod(QStringLiteral("10.03.2024"), QStringLiteral("10.03.2024"), QStringLiteral("Выдано"));
    Rep_input1();
    // Changing the shared values after the run has started does not affect it: only 1001 falls on
    // 10.03.2024, so there is one detail.
    setPeriod(QStringLiteral("01.01.2020"), QStringLiteral("01.01.2020"),
              QStringLiteral("Образец"));
    ASSERT_TRUE(waitUntil([] { return !shown<ReportPreview>().empty(); }));
    EXPECT_EQ(shown<ReportPreview>().front()->document().details, 1);
}

TEST_F(ReportWindows, EmptyPeriodShowsTheNoRecordsNoticeAndNoPreview) {
    // The start comes after the end, so no certificate can match.
    setPeriod(QStringLiteral("31.03.2024"), QStringLiteral("01.03.2024"), QStringLiteral("Выдано"));
    Rep_input1();
    ASSERT_TRUE(waitUntil([] { return noticeTitled(QStringLiteral("No Records")) != nullptr; }));
    EXPECT_EQ(noticeTitled(QStringLiteral("No Records"))->text(),
              QStringLiteral("There are no records available to process."));
    EXPECT_TRUE(shown<ReportPreview>().empty());
    EXPECT_TRUE(shown<ProgressWindow>().empty());
}

// What could be read is shown, and the report keeps saying what is missing.
TEST_F(ReportWindows, AReportOverADamagedRecordSaysItIsIncomplete) {
    // Damages the stored record that the check below expects to hold 1002.
    FailingFiles::damageRecord(forma3().path(), 2);
    setPeriod(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), QStringLiteral("Выдано"));
    Rep_input1();
    ASSERT_TRUE(waitUntil([] { return !shown<ReportPreview>().empty(); }));
    const ReportPreview* preview = shown<ReportPreview>().front();
    EXPECT_EQ(preview->document().details, 1);  // 1001; 1002 cannot be read
    EXPECT_TRUE(preview->windowTitle().contains(QStringLiteral("НЕПОЛНЫЙ")))
        << preview->windowTitle().toStdString();
    EXPECT_TRUE(noticeTitled(QStringLiteral("Повреждённые записи")));
}

TEST_F(ReportWindows, CancelStopsTheRunAndPreviewsNothing) {
    setPeriod(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), QStringLiteral("Выдано"));
    Rep_input1();
    // The progress window is checked straight after the call with no events pumped, so it is
    // already shown when Rep_input1 returns.
    const auto progress = shown<ProgressWindow>();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress.front()->windowTitle(), QStringLiteral("Готовность..."));
    // The cancel button is found by its object name.
    progress.front()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    runEventsFor(300);
    EXPECT_TRUE(shown<ProgressWindow>().empty());
    EXPECT_TRUE(shown<ReportPreview>().empty());
    // A cancelled run is not reported as one with no records.
    EXPECT_FALSE(noticeTitled(QStringLiteral("No Records")));
}

TEST_F(ReportWindows, RegisterReportTakesTheFilterAndSpendsTheHandOver) {
    // A value waiting for the next register report; starting the run clears it.
    GLO_REPORTQUERYRESULT.set(QStringLiteral("fr3:nform=1002 or fr3:nform=1003"));
    const QString filter =
        QStringLiteral("fr3:nform=1002 or fr3:nform=1003 or fr3:nform=9000 or fr3:nform=9001");
    Rep_input11(filter);
    EXPECT_TRUE(GLO_REPORTQUERYRESULT.get().isEmpty());
    // The argument, not the two-clause value set above, goes into ZAPROS, cut from 68 to its first
    // 60 characters.
    EXPECT_EQ(ZAPROS.get(), filter.left(60));
    ASSERT_TRUE(waitUntil([] { return !shown<ReportPreview>().empty(); }));
    // Of the four numbers, only 1002 and 1003 exist, and 1003 counts even though its status is
    // Испорчено.
    EXPECT_EQ(shown<ReportPreview>().front()->document().details, 2);
    EXPECT_TRUE(SettingsFile::instance()
                    .value(QStringLiteral("Rep_input11"), QStringLiteral("X"))
                    .isValid());
}

TEST_F(ReportWindows, UnreadableFilterEndsTheRunWithAMessage) {
    Rep_input11(QStringLiteral("fr3:nform = = 1002"));
    // The message box is already there when the call returns, with no events pumped.
    const auto boxes = shown<QMessageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.front()->text().startsWith(QStringLiteral("Ошибка в выражении")));
    runEventsFor(200);
    EXPECT_TRUE(shown<ProgressWindow>().empty());
    EXPECT_TRUE(shown<ReportPreview>().empty());
}

TEST_F(ReportWindows, WithoutADataFolderTheRunSaysSoAndStartsNothing) {
    // An empty folder leaves no data connected, and the run has to report that instead of opening
    // a progress window.
    DataFolder::activate({});
    setPeriod(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), QStringLiteral("Выдано"));
    Rep_input1();
    ASSERT_TRUE(waitUntil([] { return noticeTitled(QStringLiteral("БД не подключена")); }));
    runEventsFor(200);
    EXPECT_TRUE(shown<ProgressWindow>().empty());
    EXPECT_TRUE(shown<ReportPreview>().empty());
}

}  // namespace
