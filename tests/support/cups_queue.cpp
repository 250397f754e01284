#include "support/cups_queue.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
const QString kScheduler = QStringLiteral("/usr/sbin/cupsd");
const QString kSpool = QStringLiteral("/var/spool/cups-pdf/");  // where cups-pdf may write
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kStartMs = 15'000;
constexpr int kPrintMs = 60'000;

struct Run {
    int code;
    QString output;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30'000)) return {-1, process.errorString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

bool schedulerRuns() {
    return run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
        .output.contains(QStringLiteral("scheduler is running"));
}

QString points(double mm) {
    return QString::number(qRound(mm * kPointsPerMm));
}

}  // namespace

CupsQueue::CupsQueue(QMarginsF unprintableMm) {
    static std::atomic<int> made{0};
    name_ = QStringLiteral("vetdocs-test-%1-%2").arg(getpid()).arg(made++);
    outDir_ = kSpool + name_;
    configFile_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(name_);
    if (geteuid() != 0) {
        error_ = QStringLiteral("a print queue can only be made by root (CI runs the tests so)");
        return;
    }
    if (ensureScheduler()) made_ = makeQueue(unprintableMm);
}

CupsQueue::~CupsQueue() {
    if (made_) run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
    QFile::remove(configFile_);
    if (!ppdFile_.isEmpty()) QFile::remove(ppdFile_);
    if (!name_.isEmpty()) QDir(outDir_).removeRecursively();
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
    const QString area = QStringLiteral("*ImageableArea A4/A4: \"%1 %2 %3 %4\"")
                             .arg(points(mm.left()), points(mm.bottom()), points(210 - mm.right()),
                                  points(297 - mm.top()));
    ppd.replace(QRegularExpression(QStringLiteral("\\*ImageableArea A4/A4: \"[^\"]*\"")), area);
    ppd.replace(
        QRegularExpression(QStringLiteral("\\*HWMargins: [^\\n]*")),
        QStringLiteral("*HWMargins: %1 %2 %3 %4")
            .arg(points(mm.left()), points(mm.bottom()), points(mm.right()), points(mm.top())));
    ppdFile_ = QDir::temp().filePath(name_ + QStringLiteral(".ppd"));
    QFile description(ppdFile_);
    QFile config(configFile_);
    if (!description.open(QIODevice::WriteOnly) || description.write(ppd.toLatin1()) < 0 ||
        !config.open(QIODevice::WriteOnly) ||
        // Each job in a file of its own, named by its number.
        config.write(QStringLiteral("Out %1\nLabel 1\n").arg(outDir_).toLatin1()) < 0 ||
        !QDir().mkpath(outDir_)) {
        error_ = QStringLiteral("cannot write the queue's files: %1 %2")
                     .arg(description.errorString(), config.errorString());
        return false;
    }
    description.close();
    config.close();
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

QStringList CupsQueue::outputs() const {
    QStringList files;
    // Oldest first.
    for (const QString& name : QDir(outDir_).entryList({QStringLiteral("*.pdf")}, QDir::Files,
                                                       QDir::Time | QDir::Reversed))
        files << QDir(outDir_).filePath(name);
    return files;
}

QString CupsQueue::waitForOutput(int before) const {
    QDeadlineTimer deadline(kPrintMs);
    while (!deadline.hasExpired()) {
        const QStringList files = outputs();
        if (files.size() > before) {
            // Complete once it ends as a PDF ends.
            QFile file(files.last());
            if (file.open(QIODevice::ReadOnly) && file.size() > 16) {
                file.seek(file.size() - 16);
                if (file.readAll().contains("%%EOF")) return file.fileName();
            }
        }
        QThread::msleep(200);
    }
    return {};
}
