/*
 * Starts print runs of certificates. Each entry point creates a PrintJob with new for one of three
 * procedures; a procedure pairs a side of the blank with a name. The name is used as the job's
 * context name, its window-placement key and the base of its preview's key. The job opens a
 * CertificatePrint with the current AX/AY shift and lets the user turn back over values that do
 * not fit. It then runs a ReportRun under its progress window, and on completion opens the
 * resulting document in a ReportPreview through the window host. Each outcome the job handles ends
 * in deleteLater, so no caller owns a job.
 */
#include "print/print_procedures.h"

#include <QMdiArea>
#include <QPixmap>
#include <memory>

#include "data/schema.h"
#include "data/shared_values.h"
#include "print/certificate_print.h"
#include "print/print_fit_notice.h"
#include "runtime/report/report_preview.h"
#include "runtime/report/report_run.h"
#include "runtime/ui/window_context.h"
#include "runtime/ui/window_host.h"
#include "runtime/ui/window_placement.h"

namespace {

struct Procedure {
    PrintSide side;
    const char* name;  // its section in the settings file, too
};

constexpr Procedure kCertificate{PrintSide::Certificate, "Print_F2"};
constexpr Procedure kCounterfoil{PrintSide::Counterfoil, "Print_F23"};
constexpr Procedure kBackSide{PrintSide::BackSide, "Print_F22"};

const QString kWallpaper = QStringLiteral(":/pictures/fon_nnn.jpg");

// The top-level window that holds the MDI area, or null when there is no area. It is the parent of
// the fit notice and of the report run.
QWidget* frameWindow() {
    QMdiArea* area = WindowHost::instance().mdiArea();
    return area ? area->window() : nullptr;
}

// A side that matches none of the three procedures falls back to the certificate procedure.
const Procedure& procedureFor(PrintSide side) {
    for (const Procedure* procedure : {&kCertificate, &kCounterfoil, &kBackSide})
        if (procedure->side == side) return *procedure;
    return kCertificate;
}

// One run of a print procedure, from its start to the preview it opens: the
// certificates with the number in nform, or those chosen beforehand.
class PrintJob : public QObject {
public:
    // Certificates is either the single number taken from nform or a vector of positions, passed
    // on to CertificatePrint. The number and the AX, AY shift are read here, so changing them
    // later does not affect a job already started.
    template <typename Certificates>
    PrintJob(const Procedure& procedure, Certificates certificates)
        : name_(QLatin1String(procedure.name)),
          context_(name_, vetdocsSchema()),
          print_(context_.tables(), procedure.side, std::move(certificates),
                 QPointF(AX.get(), AY.get())) {}

    // Values the blank has no room for are listed first: the user may go
    // back and shorten them rather than spend a blank.
    void start() {
        // If the print cannot open, nothing is shown and the job deletes itself.
        if (!print_.open()) {
            deleteLater();
            return;
        }
        const std::vector<PrintFit::Unfit> unfit = print_.unfitValues();
        if (unfit.empty()) return run();
        // The callback captures this. The job stays alive while the notice is open because nothing
        // deletes it until the user answers.
        PrintFitNotice::ask(frameWindow(), unfit, [this](bool print) {
            if (print)
                run();
            else
                deleteLater();
        });
    }

private:
    void run() {
        run_ = std::make_unique<ReportRun>(print_.layout(), print_.source(), QPixmap(kWallpaper),
                                           frameWindow());
        ProgressWindow* window = run_->progressWindow();
        context_.setWindow(window);
        // The progress window's placement is restored under the procedure name and saved when the
        // window closes. The lambda copies the name, so it does not depend on the job still
        // existing.
        WindowPlacement::restore(window, name_, {});
        connect(window, &ProgressWindow::closing, window,
                [window, name = name_] { WindowPlacement::save(window, name); });
        connect(run_.get(), &ReportRun::finished, this, &PrintJob::finish);
        run_->start();
    }

    // Only a completed run opens a preview, keyed for example "Print_F2/Preview". Any other
    // outcome just deletes the job.
    void finish(ReportOutcome outcome) {
        if (outcome == ReportOutcome::Completed) {
            auto* preview = new ReportPreview(run_->takeDocument());
            WindowHost::instance().open(preview, name_ + QStringLiteral("/Preview"));
        }
        deleteLater();
    }

    QString name_;
    WindowContext context_;
    CertificatePrint print_;
    // Members are destroyed in reverse order of declaration, so run_ goes before print_, whose
    // layout and source it reads.
    std::unique_ptr<ReportRun> run_;  // goes before the print it reads
};

void startPrint(const Procedure& procedure) {
    (new PrintJob(procedure, nform.get()))->start();
}

}  // namespace

void Print_F2() {
    startPrint(kCertificate);
}

void Print_F23() {
    startPrint(kCounterfoil);
}

void Print_F22() {
    startPrint(kBackSide);
}

void printCertificates(std::vector<qint64> positions, PrintSide side) {
    (new PrintJob(procedureFor(side), std::move(positions)))->start();
}
