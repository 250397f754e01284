#pragma once

#include <QMarginsF>
#include <QString>
#include <QStringList>

// A real print queue of the system's printing service (CUPS) that writes
// what it prints to PDF files (cups-pdf), for tests that print as a user
// does. The scheduler is started when it is not running; the queue is
// made for the test, with a printer description whose paper has the
// unprintable margins asked for, and removed afterwards with its files.
// cups-pdf writes each job to its spool folder for the user, the job's
// number in the file's name (no configuration of ours: AppArmor lets the
// backend read only its own). Making the queue needs root (as CI runs);
// when it cannot be made, error() says why and the test must fail with it.
class CupsQueue {
public:
    explicit CupsQueue(QMarginsF unprintableMm);
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    QString error() const { return error_; }
    QString name() const { return name_; }

    // The PDF files the queue has written so far.
    QStringList outputs() const;
    // Waits (up to a minute) for the next PDF the queue writes and names it;
    // empty when none comes.
    QString waitForOutput(int before) const;

private:
    bool ensureScheduler();
    bool makeQueue(QMarginsF unprintableMm);

    // The files of the queue's jobs, oldest first.
    QStringList jobFiles() const;

    QString name_;
    QString outDir_;
    QString ppdFile_;
    QString error_;
    bool made_ = false;
};
