/*
 * Drives a SheetExport from a QTimer that fires every kTickMs; each tick writes for up to kBudget
 * and updates the progress window. Every way out (all rows written, a failed write or save,
 * "Отмена", closing the window) goes through end(), which runs once: it stops the timer, closes
 * the window, shows a non-modal message when there is one, emits finished and deletes the run
 * later.
 */
#include "register/sheet_export_run.h"

#include <QDir>
#include <QMessageBox>
#include <QPixmap>

#include "runtime/report/progress_window.h"

namespace {

constexpr std::chrono::milliseconds kBudget{40};

}  // namespace

SheetExportRun* SheetExportRun::start(std::unique_ptr<BrowseSource> rows, const QString& fileName,
                                      QWidget* owner) {
    return new SheetExportRun(std::move(rows), fileName, owner);
}

SheetExportRun::SheetExportRun(std::unique_ptr<BrowseSource> rows, const QString& fileName,
                               QWidget* owner)
    : QObject(owner),
      export_(std::move(rows)),
      fileName_(fileName),
      window_(
          new ProgressWindow(QPixmap(QStringLiteral(":/pictures/fon_nnn.jpg")), owner->window())) {
    window_->setObjectName(QStringLiteral("sheetExportProgress"));
    window_->setMessage(QStringLiteral("Выгрузка в Excel"));
    connect(window_, &ProgressWindow::cancelRequested, this, &SheetExportRun::cancel);
    // Cancelling and closing the window end alike, with no message.
    connect(window_, &ProgressWindow::closing, this, &SheetExportRun::cancel);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &SheetExportRun::tick);
    window_->show();
    timer_.start();
}

SheetExportRun::~SheetExportRun() {
    // window_ is null when the window is already gone.
    if (!window_) return;
    // Disconnected first, so closing the window does not call cancel on a run being destroyed.
    window_->disconnect(this);
    window_->close();
}

void SheetExportRun::tick() {
    const bool more = export_.step(kBudget);
    if (window_) window_->setPercent(export_.percent());
    if (more) return;
    if (export_.failed())
        return end(false, QStringLiteral("Книга Excel не записана: не удалось записать строку."));
    // The workbook is saved only after every row is written.
    const QString error = export_.save(fileName_);
    if (!error.isEmpty()) return end(false, error);
    end(true, QStringLiteral("Выгружено свидетельств: %1.\nФайл: %2")
                  .arg(export_.rows())
                  .arg(QDir::toNativeSeparators(fileName_)));
}

void SheetExportRun::cancel() {
    end(false, {});
}

void SheetExportRun::end(bool written, const QString& message) {
    // The guard makes a second call do nothing.
    if (ended_) return;
    ended_ = true;
    timer_.stop();
    if (window_) {
        // Disconnected before closing, so the window's closing signal no longer reaches this run.
        window_->disconnect(this);
        window_->close();
    }
    // Cancel passes an empty message, so no box is shown.
    if (!message.isEmpty()) {
        auto* box = new QMessageBox(written ? QMessageBox::Information : QMessageBox::Warning,
                                    QStringLiteral("Выгрузка в Excel"), message, QMessageBox::Ok,
                                    qobject_cast<QWidget*>(parent())->window());
        box->setObjectName(QStringLiteral("sheetExportResult"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    emit finished(written, message);
    // Deleted once control is back in the event loop, not inside the slot that called end.
    deleteLater();
}
