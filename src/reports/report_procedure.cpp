/*
 * Runs one certificate report as an object that deletes itself. start builds it, opens the FORMA3
 * table and asks make for the report, deleting the object at once if either step fails. Otherwise
 * run starts a ReportRun with a progress window, and on its finished signal finish previews a
 * completed document, closes the table and schedules deletion.
 */
#include "reports/report_procedure.h"

#include <QMdiArea>
#include <QMessageBox>

#include "data/schema.h"
#include "runtime/report/report_preview.h"
#include "runtime/ui/message_box_error_manager.h"
#include "runtime/ui/window_host.h"
#include "runtime/ui/window_placement.h"

namespace {

const QString kWallpaper = QStringLiteral(":/pictures/fon_nnn.jpg");

// Returns null when there is no MDI area; the message box and the run's window then get a null
// parent.
QWidget* frameWindow() {
    QMdiArea* area = WindowHost::instance().mdiArea();
    return area ? area->window() : nullptr;
}

// Non-modal and deleted on close, so start can return while the warning stays up.
void showRefusal(const QString& procedure, const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, procedure, text, QMessageBox::Ok, frameWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace

void ReportProcedure::start(const QString& procedure, const CertificateReport::Make& make) {
    auto* self = new ReportProcedure(procedure);
    if (!self->open(make)) {
        delete self;
        return;
    }
    self->run();
}

// The watch is handed to the context as its error manager, and the context owns it; watch_ stays a
// plain pointer so that open and showPreview can use it.
ReportProcedure::ReportProcedure(const QString& procedure)
    : procedure_(procedure),
      watch_(new FailureWatch(std::make_unique<MessageBoxErrorManager>(frameWindow))),
      context_(std::make_unique<WindowContext>(procedure, vetdocsSchema(),
                                               std::unique_ptr<ErrorManager>(watch_))) {}

ReportProcedure::~ReportProcedure() = default;

bool ReportProcedure::open(const CertificateReport::Make& make) {
    if (!context_->tables().relate(u"FORMA3").open()) return false;
    auto made = make(context_->tables().access(u"FORMA3"), *watch_);
    // make returns either a refusal text or the report; a refusal is shown as a warning and counts
    // as a failed open.
    if (const auto* refusal = std::get_if<QString>(&made)) {
        showRefusal(procedure_, *refusal);
        return false;
    }
    report_ = std::move(std::get<std::unique_ptr<CertificateReport>>(made));
    return true;
}

void ReportProcedure::run() {
    run_ = std::make_unique<ReportRun>(report_->layout(), report_->source(), QPixmap(kWallpaper),
                                       frameWindow());
    ProgressWindow* window = run_->progressWindow();
    WindowPlacement::restore(window, procedure_, {});
    connect(window, &ProgressWindow::closing, this,
            [window, section = procedure_] { WindowPlacement::save(window, section); });
    connect(run_.get(), &ReportRun::finished, this, &ReportProcedure::finish);
    run_->start();
}

void ReportProcedure::finish(ReportOutcome outcome) {
    // Any other outcome shows no preview, but the table is closed either way.
    if (outcome == ReportOutcome::Completed) showPreview(run_->takeDocument());
    context_->tables().relate(u"FORMA3").close();
    // Uses deleteLater rather than delete, since finish runs inside a signal from run_, which this
    // object owns.
    deleteLater();
}

void ReportProcedure::showPreview(ReportDocument document) {
    auto* preview = new ReportPreview(std::move(document));
    preview->setWindowIcon(QIcon(QStringLiteral(":/icons/vetdocs.png")));
    // The damage notice has gone by; the report itself keeps saying so.
    if (watch_->incomplete())
        preview->setWindowTitle(preview->windowTitle() +
                                QStringLiteral(" — НЕПОЛНЫЙ: повреждённые записи пропущены"));
    WindowHost::instance().open(preview, procedure_ + QStringLiteral("_Preview"));
}
