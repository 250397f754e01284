/*
 * Makes a throwaway CUPS print queue backed by cups-pdf for print tests, and finds the PDFs its
 * jobs produce. The constructor gives each queue a distinct name and requires root. It starts the
 * scheduler if needed, then registers the queue with a printer description rewritten to the given
 * unprintable margins; any failure leaves a message in error_ and made_ false. outputs and
 * waitForOutput find job files through lpstat and the user's spool folder. The destructor removes
 * those files, the queue and the temporary description.
 */
#include "support/cups_queue.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// The description with options, whose default names each file after its job.
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kScheduler = QStringLiteral("/usr/sbin/cupsd");
// Where cups-pdf writes for a user when its queue has no configuration.
const QString kSpool = QStringLiteral("/var/spool/cups-pdf/");
// There are 72 points per inch and 25.4 mm per inch, so 10 mm is about 28.35 points and points()
// rounds it to 28.
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kStartMs = 15'000;
constexpr int kPrintMs = 60'000;

struct Run {
    int code;
    QString output;
};

// Merged channels put stderr into output, which then feeds the error messages. A run that is still
// going after 30 s gives -1 and the process's error string.
Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30'000)) return {-1, process.errorString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

bool schedulerRuns() {
    // Any other output, including a failed lpstat, counts as the scheduler not running.
    return run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
        .output.contains(QStringLiteral("scheduler is running"));
}

QString points(double mm) {
    return QString::number(qRound(mm * kPointsPerMm));
}

}  // namespace

CupsQueue::CupsQueue(QMarginsF unprintableMm) {
    static std::atomic<int> made{0};
    // The process id plus a static counter give a distinct name to each queue, whether several are
    // made in one process or in separate test processes.
    name_ = QStringLiteral("vetdocs-test-%1-%2").arg(getpid()).arg(made++);
    const passwd* user = getpwuid(geteuid());
    // cups-pdf writes into the spool folder under the user's name; when no passwd entry is found,
    // "root" is used.
    outDir_ = kSpool + QString::fromLocal8Bit(user ? user->pw_name : "root");
    if (geteuid() != 0) {
        error_ = QStringLiteral("a print queue can only be made by root (CI runs the tests so)");
        return;
    }
    // made_ becomes true only when both the scheduler and the queue succeed, and the destructor
    // removes the queue only in that case.
    if (ensureScheduler()) made_ = makeQueue(unprintableMm);
}

CupsQueue::~CupsQueue() {
    if (made_) {
        for (const QString& file : jobFiles())
            QFile::remove(file);
        run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
    }
    // ppdFile_ is set as soon as its path is chosen, so the description is removed even when
    // lpadmin failed.
    if (!ppdFile_.isEmpty()) QFile::remove(ppdFile_);
}

bool CupsQueue::ensureScheduler() {
    if (schedulerRuns()) return true;
    if (!QFile::exists(kScheduler)) {
        error_ = QStringLiteral("%1 is missing: install the Debian package cups").arg(kScheduler);
        return false;
    }
    // It leaves for the background at once.
    const Run started = run(kScheduler, {});
    QDeadlineTimer deadline(kStartMs);
    // Polls every 200 ms for up to 15 s.
    while (!schedulerRuns()) {
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("the CUPS scheduler did not start (%1 exited %2: %3)")
                         .arg(kScheduler)
                         .arg(started.code)
                         .arg(started.output);
            return false;
        }
        QThread::msleep(200);
    }
    return true;
}

// A printer description of cups-pdf whose A4 paper keeps the margins
// unprinted, as a laser printer does.
bool CupsQueue::makeQueue(QMarginsF mm) {
    QFile original(kPpd);
    if (!original.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("%1 is missing: install the Debian package printer-driver-cups-pdf")
                     .arg(kPpd);
        return false;
    }
    QString ppd = QString::fromLatin1(original.readAll());
    // ImageableArea gives the lower-left and upper-right corners in points. With 5 mm margins all
    // round: 14 14 581 828, because 205 mm rounds to 581 points and 292 mm to 828.
    const QString area = QStringLiteral("*ImageableArea A4/A4: \"%1 %2 %3 %4\"")
                             .arg(points(mm.left()), points(mm.bottom()), points(210 - mm.right()),
                                  points(297 - mm.top()));
    ppd.replace(QRegularExpression(QStringLiteral("\\*ImageableArea A4/A4: \"[^\"]*\"")), area);
    // HWMargins lists the four margin widths themselves (left, bottom, right, top), not corner
    // coordinates.
    ppd.replace(
        QRegularExpression(QStringLiteral("\\*HWMargins: [^\\n]*")),
        QStringLiteral("*HWMargins: %1 %2 %3 %4")
            .arg(points(mm.left()), points(mm.bottom()), points(mm.right()), points(mm.top())));
    ppdFile_ = QDir::temp().filePath(name_ + QStringLiteral(".ppd"));
    QFile description(ppdFile_);
    // The description was read as Latin-1 and is written back as Latin-1, so its bytes pass
    // through unchanged.
    if (!description.open(QIODevice::WriteOnly) || description.write(ppd.toLatin1()) < 0) {
        error_ = QStringLiteral("cannot write %1: %2").arg(ppdFile_, description.errorString());
        return false;
    }
    description.close();
    // pdftocairo keeps the text of the pages a text, so that it can be found.
    const Run added =
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), name_, QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/") + name_, QStringLiteral("-P"), ppdFile_,
             QStringLiteral("-o"), QStringLiteral("printer-is-shared=false"), QStringLiteral("-o"),
             QStringLiteral("pdftops-renderer-default=pdftocairo"), QStringLiteral("-E")});
    if (added.code != 0) {
        error_ = QStringLiteral("lpadmin could not make the queue: %1").arg(added.output);
        return false;
    }
    return true;
}

// The queue's jobs, as the scheduler lists them ("queue-12 root ..."),
// name the files: "...-job_12.pdf".
QStringList CupsQueue::jobFiles() const {
    const QString jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                        QStringLiteral("-o"), name_})
                             .output;
    // MultilineOption lets ^ match at the start of each listed job. The greedy \S+ backtracks to
    // the last hyphen before the digits, so for "vetdocs-test-42-0-12 root" group 1 is the queue
    // name and group 2 is 12.
    static const QRegularExpression job(QStringLiteral("^(\\S+)-(\\d+)\\s"),
                                        QRegularExpression::MultilineOption);
    QStringList files;
    for (const auto& m : job.globalMatch(jobs)) {
        // Each job found is matched to its file by the pattern "*-job_<id>.pdf" in the output
        // folder.
        if (m.captured(1) != name_) continue;
        const QStringList named = QDir(outDir_).entryList(
            {QStringLiteral("*-job_%1.pdf").arg(m.captured(2))}, QDir::Files);
        for (const QString& file : named)
            files << QDir(outDir_).filePath(file);
    }
    return files;
}

QStringList CupsQueue::outputs() const {
    QStringList files = jobFiles();
    // Sorting by modification time makes the last entry the newest file.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
    return files;
}

QString CupsQueue::waitForOutput(int before) const {
    QDeadlineTimer deadline(kPrintMs);
    while (!deadline.hasExpired()) {
        const QStringList files = outputs();
        // before is the number of outputs counted before printing, so a larger count means a new
        // job file has appeared.
        if (files.size() > before) {
            // Complete once it ends as a PDF ends.
            QFile file(files.last());
            // A PDF ends with "%%EOF", so it is looked for in the last 16 bytes. A file still
            // being written, or one of 16 bytes or less, is tried again on the next poll.
            if (file.open(QIODevice::ReadOnly) && file.size() > 16) {
                file.seek(file.size() - 16);
                if (file.readAll().contains("%%EOF")) return file.fileName();
            }
        }
        QThread::msleep(200);
    }
    // An empty string means no complete PDF appeared within 60 s.
    return {};
}
