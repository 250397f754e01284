/*
 * Tests the report run in two layers. ReportPass is driven directly: step reads one batch of fetch
 * chunks from a ListSource, percent and outcome report progress, cancel stops it, runToEnd
 * finishes it, and takeDocument hands over the pages, which are empty unless the run completed.
 * ReportRun wraps a pass with a ProgressWindow and a finished signal and is driven through the
 * event loop with waitFor. SlowSource stretches each fetch so that the progress display and a
 * cancel can land mid-run. noRecordsNotice finds the non-modal message box that a run shows when
 * nothing was selected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "report_fixtures.h"
#include "runtime/report/report_pass.h"
#include "runtime/report/report_run.h"
#include "support/event_wait.h"

namespace {

using namespace std::chrono_literals;

// One chunk per batch, whatever the machine's speed.
constexpr ReportPass::Batching kOneChunk{10, 0ms};

class Pass : public ::testing::Test {
protected:
    // The layout is bound to source_.current, so the record the layout prints is whichever one the
    // source has just fetched.
    ListSource source_{numberedRecords(45)};
    ReportLayout layout_ = listLayout(&source_.current);
};

TEST_F(Pass, ReadsInChunksAndReportsProgress) {
    ReportPass pass(layout_, source_, kOneChunk);
    EXPECT_TRUE(pass.step());
    EXPECT_EQ(source_.position(), 10);
    // 10 of 45 records is 22.2 %, reported as 22.
    EXPECT_EQ(pass.percent(), 22);
    EXPECT_EQ(pass.outcome(), ReportOutcome::Running);
    EXPECT_EQ(pass.runToEnd(), ReportOutcome::Completed);
    // Each request asks for a full chunk of 10, including those near the end of the data, and six
    // of them are made for 45 records.
    EXPECT_EQ(source_.requests, (std::vector<int>{10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(pass.percent(), 100);
    const ReportDocument document = pass.takeDocument();
    EXPECT_EQ(document.details, 45);
    EXPECT_EQ(document.pageCount(), 4);
}

TEST_F(Pass, ABatchKeepsReadingChunksWithinItsBudget) {
    // A 60-second budget lets one step keep reading chunks to the end, while each request still
    // asks for only 10: the budget sets how many chunks a batch takes, not their size.
    ReportPass pass(layout_, source_, {10, std::chrono::milliseconds(60'000)});
    EXPECT_FALSE(pass.step()) << "one generous batch reads to the end";
    EXPECT_EQ(pass.outcome(), ReportOutcome::Completed);
    for (int request : source_.requests)
        EXPECT_EQ(request, 10);
}

TEST_F(Pass, CancelStopsReadingAndKeepsNoPages) {
    ReportPass pass(layout_, source_, kOneChunk);
    pass.step();
    pass.cancel();
    // After cancel, step reports nothing left, runToEnd returns Cancelled without reading further
    // (the position stays at 10), and the document has no pages.
    EXPECT_FALSE(pass.step());
    EXPECT_EQ(pass.runToEnd(), ReportOutcome::Cancelled);
    EXPECT_EQ(source_.position(), 10);
    EXPECT_TRUE(pass.takeDocument().pageCount() == 0);
}

TEST_F(Pass, NothingSelectedEndsWithNoRecords) {
    source_.selects = [](const QString&) { return false; };
    ReportPass pass(layout_, source_, kOneChunk);
    EXPECT_EQ(pass.runToEnd(), ReportOutcome::NoRecords);
    // Every record is still read (position 45), but with none selected the outcome is NoRecords
    // instead of Completed and no pages are kept.
    EXPECT_EQ(source_.position(), 45);
    EXPECT_TRUE(pass.takeDocument().pageCount() == 0);
    EXPECT_EQ(noRecordsTitle(), QStringLiteral("No Records"));
    EXPECT_EQ(noRecordsText(), QStringLiteral("There are no records available to process."));
}

TEST_F(Pass, EmptySourceEndsWithNoRecords) {
    ListSource empty{{}};
    ReportPass pass(layout_, empty);
    EXPECT_EQ(pass.runToEnd(), ReportOutcome::NoRecords);
}

TEST_F(Pass, ReadErrorEndsWithoutPages) {
    // The source fails once reading reaches record 20, and the pages built before the failure are
    // discarded.
    source_.failAt = 20;
    ReportPass pass(layout_, source_, kOneChunk);
    EXPECT_EQ(pass.runToEnd(), ReportOutcome::Failed);
    EXPECT_TRUE(pass.takeDocument().pageCount() == 0);
}

TEST_F(Pass, OnlySelectedRecordsPrint) {
    // The numbered records that divide by 5 are 5, 10, ..., 45, which is 9 details. The 9 found on
    // page 0 is the footer's count, not a record.
    source_.selects = [](const QString& record) { return record.toInt() % 5 == 0; };
    ReportPass pass(layout_, source_);
    ASSERT_EQ(pass.runToEnd(), ReportOutcome::Completed);
    const ReportDocument document = pass.takeDocument();
    EXPECT_EQ(document.details, 9);
    EXPECT_NE(findText(document.page(0), QStringLiteral("45")), nullptr);
    EXPECT_NE(findText(document.page(0), QStringLiteral("9")), nullptr) << "the footer's count";
}

// A source slow enough that a run spans many timer ticks.
class SlowSource : public ListSource {
public:
    using ListSource::ListSource;
    // Busy-waits 5 ms before each fetch, so a run of 2000 records takes several hundred chunks,
    // each spread across event loop ticks.
    int fetch(int max, const std::function<void()>& printDetail) override {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5) {
        }
        return ListSource::fetch(max, printDetail);
    }
};

// The outcomes a run announces.
struct Finished {
    // Must be constructed before run.start(), because an outcome emitted earlier would not be
    // recorded.
    explicit Finished(ReportRun& run) {
        QObject::connect(&run, &ReportRun::finished,
                         [this](ReportOutcome outcome) { outcomes.push_back(outcome); });
    }
    size_t count() const { return outcomes.size(); }
    std::vector<ReportOutcome> outcomes;
};

QMessageBox* noRecordsNotice() {
    // Searches all top-level widgets because the notice is a separate window and not a child of
    // the run.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->windowTitle() == noRecordsTitle()) return box;
    }
    return nullptr;
}

class Run : public ::testing::Test {
protected:
    ReportLayout layout(ListSource& source) { return listLayout(&source.current); }
};

TEST_F(Run, ShowsProgressWhileReadingThenHandsOverThePages) {
    SlowSource source(numberedRecords(2000));
    const ReportLayout report = layout(source);
    ReportRun run(report, source, QPixmap());
    Finished finished(run);
    QPointer<ProgressWindow> window = run.progressWindow();
    run.start();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Готовность..."));
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancel"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("Cancel Report"));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progress"));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    auto* percent = window->findChild<QLabel*>(QStringLiteral("percent"));
    EXPECT_EQ(percent->text(), QStringLiteral("0% Complete"));

    // The run may finish before the bar moves, so either event ends the wait. Only a run still
    // going is checked for a label that agrees with the bar.
    ASSERT_TRUE(waitFor([&] { return finished.count() > 0 || bar->value() > 0; }));
    if (finished.count() == 0) {
        EXPECT_EQ(percent->text(), QStringLiteral("%1% Complete").arg(bar->value()));
    }
    ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
    EXPECT_EQ(finished.outcomes[0], ReportOutcome::Completed);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(run.takeDocument().details, 2000);
}

TEST_F(Run, CancelStopsAtOnceAndPreviewsNothing) {
    // 100,000 slow records keep the run going long enough for the click to land mid-reading.
    SlowSource source(numberedRecords(100'000));
    const ReportLayout report = layout(source);
    ReportRun run(report, source, QPixmap());
    Finished finished(run);
    run.start();
    ASSERT_TRUE(waitFor([&] { return source.position() > 0; }));
    run.progressWindow()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    // The outcome arrives during click() itself, with no event loop turn in between.
    ASSERT_EQ(finished.count(), 1u) << "answered within the click";
    EXPECT_EQ(finished.outcomes[0], ReportOutcome::Cancelled);
    const qsizetype stoppedAt = source.position();
    // Spins the event loop for 300 ms with a condition that never holds, to show that no further
    // fetch happens after the cancel.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(source.position(), stoppedAt);
    EXPECT_TRUE(run.takeDocument().pageCount() == 0);
    // A cancelled run shows no "No Records" notice.
    EXPECT_EQ(noRecordsNotice(), nullptr);
}

TEST_F(Run, ClosingTheProgressWindowCancels) {
    SlowSource source(numberedRecords(100'000));
    const ReportLayout report = layout(source);
    ReportRun run(report, source, QPixmap());
    Finished finished(run);
    run.start();
    run.progressWindow()->close();
    ASSERT_EQ(finished.count(), 1u);
    EXPECT_EQ(finished.outcomes[0], ReportOutcome::Cancelled);
}

TEST_F(Run, NothingSelectedShowsTheNoRecordsNotice) {
    ListSource source(numberedRecords(30));
    source.selects = [](const QString&) { return false; };
    const ReportLayout report = layout(source);
    ReportRun run(report, source, QPixmap());
    Finished finished(run);
    run.start();
    ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
    EXPECT_EQ(finished.outcomes[0], ReportOutcome::NoRecords);
    QMessageBox* notice = noRecordsNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), noRecordsText());
    EXPECT_FALSE(notice->isModal());
    // Closing the notice matters because noRecordsNotice scans every top-level widget, and a
    // notice left open would be found by tests that run later.
    notice->close();
}

TEST(ProgressWindowPlace, CentredOverItsParentWindow) {
    QWidget frame;
    // The frame is 800 by 600 at (100, 100), so its centre is (500, 400). The window is centred
    // there and is a non-modal top-level window of its own, even though it has a parent.
    frame.setGeometry(100, 100, 800, 600);
    ProgressWindow window(QPixmap(), &frame);
    EXPECT_EQ(window.geometry().center(), frame.geometry().center());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

}  // namespace
