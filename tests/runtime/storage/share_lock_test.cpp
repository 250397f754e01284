#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <QThread>
#include <future>
#include <vector>

#include "runtime/storage/share_lock.h"
#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "support/share_mounts.h"

using namespace Qt::StringLiterals;

namespace {

// Two stations in one process: each opens the table through a mount of its
// own, so they meet only where the file server arbitrates.
class ShareLocking : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mounts = new ShareMounts; }
    static void TearDownTestSuite() {
        delete mounts;
        mounts = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(mounts->error().isEmpty())
            << "cannot mount the share: " << mounts->error().toStdString();
        name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .replace(u'/', u'-');
        StorageHooks::setShareListener([this](const ShareEvent& event) {
            QMutexLocker lock(&eventsMutex);
            events.push_back(event);
        });
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
    }
    void TearDown() override { StorageHooks::setShareListener({}); }

    TableDef sharedNote(const QString& folder) {
        TableDef def = Note::def([folder, this] { return folder + name + u".dat"_s; });
        def.sharedByStations = true;
        return def;
    }

    static bool add(TableAccess& station, qint64 num) {
        station.prime();
        station.record().setInteger(Note::NUM, num);
        return station.insert();
    }

    std::vector<ShareEvent::Kind> kinds() {
        QMutexLocker lock(&eventsMutex);
        std::vector<ShareEvent::Kind> result;
        for (const ShareEvent& event : events)
            result.push_back(event.kind);
        return result;
    }

    QString lockDir() const { return mounts->server() + name + u".dat.lock"_s; }

    static inline ShareMounts* mounts = nullptr;
    QString name;
    QMutex eventsMutex;
    std::vector<ShareEvent> events;
    RecordingErrorManager firstErrors;
    RecordingErrorManager secondErrors;
    TableDef firstDef = sharedNote(mounts->first());
    TableDef secondDef = sharedNote(mounts->second());
    TableAccess first{firstDef, firstErrors};
    TableAccess second{secondDef, secondErrors};
};

// The page cache of a file held open does not learn of another client's
// writes by itself; every read must see the other station's last change.
TEST_F(ShareLocking, EachStationReadsWhatTheOtherJustWrote) {
    for (qint64 round = 1; round <= 20; ++round) {
        TableAccess& writer = round % 2 ? first : second;
        TableAccess& reader = round % 2 ? second : first;
        ASSERT_TRUE(add(writer, round));
        EXPECT_EQ(reader.count(), round) << "round " << round;
        const qint64 version = reader.dataVersion();
        ASSERT_TRUE(add(writer, round * 100));
        EXPECT_NE(reader.dataVersion(), version) << "the other station's change went unnoticed";
        ASSERT_TRUE(reader.fetch(writer.position()));
        EXPECT_EQ(reader.record().integer(Note::NUM), round * 100);
        ASSERT_TRUE(writer.fetch(writer.position()));
        ASSERT_TRUE(writer.remove());
    }
    EXPECT_TRUE(firstErrors.messages.empty());
    EXPECT_TRUE(secondErrors.messages.empty());
}

// A station that finds the file held waits for it, says by whom, and saves
// once the holder is done.
TEST_F(ShareLocking, AStationWaitsForTheHolderAndSaysWhoHoldsIt) {
    std::promise<void> holding;
    auto holder = std::async(std::launch::async, [&] {
        return first.transaction([&] {
            const bool added = add(first, 1);
            holding.set_value();
            // Long enough for the heartbeat to name the holder.
            QThread::msleep(2500);
            return added;
        });
    });
    holding.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(add(second, 2));
    EXPECT_GT(waited.elapsed(), 1000);
    EXPECT_TRUE(holder.get());
    EXPECT_EQ(second.count(), 2);

    const std::vector<ShareEvent::Kind> told = kinds();
    ASSERT_EQ(told, (std::vector{ShareEvent::Waiting, ShareEvent::WaitOver}));
    EXPECT_EQ(events.front().holder, QSysInfo::machineHostName());
    EXPECT_EQ(
        StorageHooks::describe(events.front()),
        u"Файл занят другим рабочим местом (%1), ожидание…"_s.arg(QSysInfo::machineHostName()));
    EXPECT_TRUE(secondErrors.messages.empty());
}

// A live holder keeps its lock however long it works: the waiter gives up
// after the lock-recovery time and says the file is busy; the holder's work
// is stored.
TEST_F(ShareLocking, ALiveHolderIsNeverBroken) {
    std::promise<void> holding;
    auto holder = std::async(std::launch::async, [&] {
        return first.transaction([&] {
            const bool added = add(first, 1);
            holding.set_value();
            QThread::msleep(ShareLock::kStaleAfter.count() + 5000);
            return added && add(first, 2);
        });
    });
    holding.get_future().wait();
    EXPECT_FALSE(add(second, 3));
    EXPECT_TRUE(holder.get()) << "the holder lost its lock";
    EXPECT_EQ(first.count(), 2);

    ASSERT_EQ(secondErrors.messages.size(), 1u);
    EXPECT_TRUE(secondErrors.messages[0].text.contains(u"занят"_s))
        << secondErrors.messages[0].text.toStdString();
    const std::vector<ShareEvent::Kind> told = kinds();
    EXPECT_EQ(std::count(told.begin(), told.end(), ShareEvent::LockBroken), 0);
    EXPECT_TRUE(firstErrors.messages.empty());
}

// A holder cut off from the server long enough for its lock to be broken
// (here: taken away under it) writes nothing more, and says that its save
// may or may not have been stored; the next station rolls the rest back.
TEST_F(ShareLocking, AHolderWhoseLockWasTakenAwayWritesNothingMore) {
    ASSERT_TRUE(add(first, 1));
    const bool saved = first.transaction([&] {
        if (!add(first, 2)) return false;
        EXPECT_TRUE(QDir().rename(lockDir(), lockDir() + u"-taken"_s));
        // The heartbeat finds the lock gone.
        QThread::msleep(2000);
        return add(first, 3);
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(first.unconfirmed());
    ASSERT_FALSE(firstErrors.messages.empty());
    EXPECT_EQ(firstErrors.messages.back().title, u"Запись не подтверждена"_s);
    EXPECT_TRUE(firstErrors.messages.back().text.startsWith(
        u"Не удалось подтвердить запись; проверьте список."_s));

    QDir(lockDir() + u"-taken"_s).removeRecursively();
    EXPECT_EQ(second.count(), 1);
    EXPECT_TRUE(second.checkIntegrity());
    EXPECT_TRUE(secondErrors.messages.empty());
}

// What a station that stopped leaves behind: its lock directory, with or
// without a heartbeat that no longer moves.
struct LeftLock {
    const char* label;
    QByteArray heartbeat;  // empty: none written yet
};

void PrintTo(const LeftLock& left, std::ostream* out) {
    *out << left.label;
}

class ShareLeftLocks : public ShareLocking, public ::testing::WithParamInterface<LeftLock> {};

TEST_P(ShareLeftLocks, ALockLeftByAStoppedStationIsBrokenWithinTheRecoveryTime) {
    ASSERT_TRUE(add(first, 1));
    ASSERT_TRUE(QDir().mkdir(lockDir()));
    if (!GetParam().heartbeat.isEmpty()) {
        QFile beat(lockDir() + u"/holder-gone"_s);
        ASSERT_TRUE(beat.open(QIODevice::WriteOnly));
        beat.write(GetParam().heartbeat);
    }
    // The wait is the lock-recovery time: a save that succeeds has broken
    // the lock within it.
    ASSERT_TRUE(add(second, 2)) << secondErrors.messages.front().text.toStdString();
    EXPECT_EQ(first.count(), 2);
    EXPECT_FALSE(QFile::exists(lockDir()));

    const std::vector<ShareEvent::Kind> told = kinds();
    EXPECT_EQ(told,
              (std::vector{ShareEvent::Waiting, ShareEvent::LockBroken, ShareEvent::WaitOver}));
    const QString holder = GetParam().heartbeat.isEmpty() ? QString() : u"PC-7"_s;
    EXPECT_EQ(events[1].holder, holder);
    // Nothing of the broken lock is left on the server.
    EXPECT_EQ(QDir(mounts->server())
                  .entryList({name + u"*"_s}, QDir::AllEntries | QDir::NoDotAndDotDot)
                  .size(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, ShareLeftLocks,
                         ::testing::Values(LeftLock{"Heartbeat", "PC-7\n4242\n17\n"},
                                           LeftLock{"NoHeartbeat", {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Connections of one process share the station's hold: readers on threads
// of their own and a writer neither deadlock nor wait out the recovery time.
TEST_F(ShareLocking, ConnectionsOfOneStationShareItsHold) {
    for (qint64 i = 1; i <= 50; ++i)
        ASSERT_TRUE(add(first, i));
    std::vector<std::future<qint64>> readers;
    for (int r = 0; r < 4; ++r)
        readers.push_back(std::async(std::launch::async, [this] {
            RecordingErrorManager errors;
            TableAccess reader(firstDef, errors);
            qint64 seen = 0;
            if (!reader.open()) return qint64(-1);
            for (int page = 0; page < 30; ++page) {
                ReadRequest request{Note::ByNum, false, {}, {}, 30};
                seen += qint64(reader.read(request).size());
            }
            return errors.messages.empty() ? seen : -1;
        }));
    for (qint64 i = 51; i <= 80; ++i)
        ASSERT_TRUE(add(first, i));
    for (auto& reader : readers)
        EXPECT_EQ(reader.get(), 30 * 30);
    EXPECT_EQ(second.count(), 80);
    EXPECT_TRUE(kinds().empty());
}

}  // namespace
