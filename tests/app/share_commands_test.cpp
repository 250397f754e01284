#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "support/share_mounts.h"
#include "support/temp_folder.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kCommandMs = 120000;

// One station: the program as a separate process with a working folder of
// its own, seeing the data folder through one mount.
struct Station {
    QString folder;  // the data folder through this station's mount
    TempFolder work;

    struct Result {
        int code;
        QString err;
        QString out;
    };

    QProcess* start(const QStringList& args) const {
        auto* process = new QProcess;
        // Qt complains on the error stream without a runtime folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, work.path());
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(VETDOCS_BINARY),
                       QStringList{u"--workdir"_s, work.path()} + args);
        return process;
    }

    Result run(const QStringList& args) const {
        std::unique_ptr<QProcess> process(start(args));
        if (!process->waitForFinished(kCommandMs)) process->kill();
        process->waitForFinished();
        return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                QString::fromUtf8(process->readAllStandardError()),
                QString::fromUtf8(process->readAllStandardOutput())};
    }

    // Imports one certificate with this number.
    Result save(qint64 number) const {
        const QString csv = work.file(u"one.csv"_s);
        QFile file(csv);
        file.open(QIODevice::WriteOnly);
        file.write("NFORM,DATAV\n" + QByteArray::number(number) + ",15.07.2024\n");
        file.close();
        return run({u"import"_s, u"--data"_s, folder, csv});
    }

    // The numbers of the stored certificates, in stored order; empty with
    // ok false when the export failed, and complaint saying how.
    std::vector<qint64> numbers(bool& ok, QString* complaint = nullptr) const {
        const Result r = run({u"export"_s, u"--data"_s, folder, u"--order"_s, u"stored"_s});
        if (complaint) *complaint = r.err;
        std::vector<qint64> result;
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // Only notices of waiting may go to the error stream.
        QStringList complaints = r.err.split(u'\n', Qt::SkipEmptyParts);
        complaints.removeIf([](const QString& line) {
            return line.contains(u"ожидание…"_s) || line.contains(u"перестало отвечать"_s);
        });
        ok = r.code == 0 && complaints.isEmpty() && !lines.isEmpty();
        if (!ok) return result;
        const int column = int(lines.takeFirst().split(u',').indexOf(u"NFORM"_s));
        for (const QString& line : lines)
            result.push_back(line.split(u',').value(column).toLongLong());
        return result;
    }
};

// SQLite's own verdict on the file, read on the server's side once every
// station has finished.
QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    QString verdict;
    while (sqlite3_step(check) == SQLITE_ROW)
        verdict += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
}

// Stations are programs of their own on one folder mounted twice.
class ShareStations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mounts.error().isEmpty())
            << "cannot mount the share: " << mounts.error().toStdString();
        const Station::Result saved = first.save(1);
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    }

    void expectSound() {
        const Station::Result check = second.run({u"check"_s, u"--data"_s, second.folder});
        EXPECT_EQ(check.code, 0) << check.err.toStdString();
        EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();
        EXPECT_EQ(integrity(mounts.server() + u"forma3.dat"_s), u"ok"_s);
        EXPECT_FALSE(QFile::exists(mounts.server() + u"forma3.dat-journal"_s));
        EXPECT_FALSE(QFile::exists(mounts.server() + u"forma3.dat.lock"_s));
    }

    ShareMounts mounts;
    Station first{mounts.first(), {}};
    Station second{mounts.second(), {}};
};

// How the saves of one writing station ended.
struct Saves {
    std::set<qint64> acknowledged;
    std::set<qint64> refused;      // "Ничего не добавлено"
    std::set<qint64> unconfirmed;  // "Не удалось подтвердить запись"
    int waits = 0;
    int breaks = 0;
    QString strange;      // any other failure
    QStringList reasons;  // of the refusals
};

Saves writeAll(const Station& station, qint64 from, int count) {
    Saves saves;
    for (qint64 number = from; number < from + count; ++number) {
        const Station::Result r = station.save(number);
        saves.waits += int(r.err.count(u"ожидание…"_s));
        saves.breaks += int(r.err.count(u"перестало отвечать"_s));
        if (r.code == 0)
            saves.acknowledged.insert(number);
        else if (r.err.contains(u"Ничего не добавлено"_s)) {
            saves.refused.insert(number);
            saves.reasons << r.err.trimmed();
        } else if (r.err.contains(u"Не удалось подтвердить запись"_s))
            saves.unconfirmed.insert(number);
        else
            saves.strange += r.err;
    }
    return saves;
}

// Two writers through the two mounts and a reader exporting all the while:
// every acknowledged save is there, none reported refused is, and the file
// stays sound. VETDOCS_SHARE_SAVES sets how many saves each writer makes.
TEST_F(ShareStations, TwoWritersAndAReaderThroughTwoMountsLoseNothing) {
    const int count = qEnvironmentVariableIsSet("VETDOCS_SHARE_SAVES")
                          ? qEnvironmentVariableIntValue("VETDOCS_SHARE_SAVES")
                          : 25;
    Station reader{mounts.first(), {}};
    std::atomic<bool> writing{true};
    int exports = 0;
    QString readerTrouble;
    std::thread reading([&] {
        size_t seen = 0;
        while (writing) {
            bool ok = false;
            QString complaint;
            const std::vector<qint64> numbers = reader.numbers(ok, &complaint);
            ++exports;
            if (!ok) readerTrouble = u"an export failed: "_s + complaint;
            if (numbers.size() < seen) readerTrouble = u"an export lost certificates"_s;
            seen = numbers.size();
        }
    });
    QElapsedTimer clock;
    clock.start();
    Saves one;
    std::thread writer([&] { one = writeAll(first, 1000, count); });
    const Saves two = writeAll(second, 5000, count);
    writer.join();
    const qint64 elapsed = clock.elapsed();
    writing = false;
    reading.join();

    bool ok = false;
    QString complaint;
    const std::vector<qint64> stored = second.numbers(ok, &complaint);
    ASSERT_TRUE(ok) << complaint.toStdString();
    const std::multiset<qint64> present(stored.begin(), stored.end());
    for (const Saves* saves : std::initializer_list<const Saves*>{&one, &two}) {
        EXPECT_TRUE(saves->strange.isEmpty()) << saves->strange.toStdString();
        for (qint64 number : saves->acknowledged)
            EXPECT_EQ(present.count(number), 1u) << "acknowledged save lost: " << number;
        for (qint64 number : saves->refused)
            EXPECT_EQ(present.count(number), 0u) << "reported refused but stored: " << number;
    }
    EXPECT_TRUE(readerTrouble.isEmpty()) << readerTrouble.toStdString();
    expectSound();

    std::cout << "saves: " << one.acknowledged.size() + two.acknowledged.size() << " of "
              << 2 * count << " acknowledged, " << one.refused.size() + two.refused.size()
              << " refused, " << one.unconfirmed.size() + two.unconfirmed.size()
              << " unconfirmed; waits told: " << one.waits + two.waits
              << "; locks broken: " << one.breaks + two.breaks << "; exports: " << exports << "; "
              << elapsed / (2 * count) << " ms a save\n";
    for (const QString& reason : one.reasons + two.reasons)
        std::cout << "refused: " << reason.toStdString() << "\n";
}

// A writer killed in the middle of its transaction leaves its lock and its
// journal behind: the next station breaks the lock within the lock-recovery
// time, rolls the journal back, and nothing committed is lost.
TEST_F(ShareStations, AKilledWriterIsRolledBackAndItsLockBroken) {
    QFile big(first.work.file(u"big.csv"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("NFORM,DATAV,S2,S3,S5,S8\n");
    const QByteArray text(60, 'x');
    for (int number = 100; number < 40100; ++number)
        big.write(QByteArray::number(number) + ",15.07.2024," + text + ',' + text + ',' + text +
                  ',' + text + '\n');
    big.close();
    const QString database = mounts.server() + u"forma3.dat"_s;
    const qint64 sizeBefore = QFileInfo(database).size();

    std::unique_ptr<QProcess> importing(
        first.start({u"import"_s, u"--data"_s, first.folder, big.fileName()}));
    // Killed once its changes have reached the file itself, not only the
    // journal.
    bool midway = false;
    while (!midway && !importing->waitForFinished(5))
        midway = QFile::exists(database + u"-journal"_s) && QFileInfo(database).size() > sizeBefore;
    ASSERT_TRUE(midway) << "the import ended before it could be stopped: "
                        << importing->readAllStandardError().toStdString();
    importing->kill();
    importing->waitForFinished();
    ASSERT_TRUE(QFile::exists(mounts.server() + u"forma3.dat.lock"_s));

    // The save waits at most the lock-recovery time: its success is the lock
    // broken within it.
    const Station::Result saved = second.save(2);
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.err.contains(u"перестало отвечать"_s)) << saved.err.toStdString();
    bool ok = false;
    EXPECT_EQ(first.numbers(ok), (std::vector<qint64>{1, 2}));
    expectSound();
}

}  // namespace
