#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "support/failing_files.h"
#include "support/temp_folder.h"

namespace {

using Titles = std::vector<QString>;

// What a table does when its file is damaged, held by another station,
// left behind by a crash, or not a file at all.
class TableFailures : public ::testing::Test {
protected:
    void TearDown() override { StorageHooks::setLockWaitMs(0); }

    Titles titles() const {
        Titles t;
        for (const ErrorMessage& m : errors.messages)
            t.push_back(m.title);
        return t;
    }
    QStringList entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }
    // Positions of every record, read page by page in the order of key.
    static std::vector<qint64> positionsInOrder(TableAccess& notes, int key, bool& damageSeen) {
        std::vector<qint64> positions;
        ReadRequest request{key, false, {}, {}, 40};
        for (;;) {
            const auto page = notes.read(request);
            damageSeen = damageSeen || notes.lastResult() == kRecordDamaged;
            for (const StoredRecord& r : page)
                positions.push_back(r.position);
            if (static_cast<int>(page.size()) < request.limit) return positions;
            request.after = page.back();
        }
    }

    TempFolder folder;
    QString path = folder.file(QStringLiteral("note.dat"));
    TableDef def = Note::def([this] { return path; });
    RecordingErrorManager errors;
};

TEST_F(TableFailures, ReadsGetPastDamagedRecordsToTheIntactOnesAndWriteNothing) {
    makeNotes(def, 300);
    FailingFiles::damageRecord(path, 10);
    FailingFiles::damageRecord(path, 150);
    const QByteArray before = fileBytes(path);
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    for (const int key : {-1, int(Note::ByNum), int(Note::ByName)}) {
        bool damageSeen = false;
        const std::vector<qint64> read = positionsInOrder(notes, key, damageSeen);
        EXPECT_EQ(read.size(), 298u) << key;
        EXPECT_EQ(std::count(read.begin(), read.end(), 10), 0) << key;
        EXPECT_EQ(std::count(read.begin(), read.end(), 151), 1) << key;
        EXPECT_TRUE(damageSeen) << key;
    }
    // Told once, as a notice: the window goes on with what it could read.
    ASSERT_EQ(titles(), Titles{"Повреждённые записи"});
    EXPECT_EQ(errors.messages[0].severity, Severity::Notice);
    EXPECT_TRUE(notes.metDamagedRecords());
    // By number: the damaged record's neighbours are whole.
    EXPECT_FALSE(notes.fetch(10));
    EXPECT_TRUE(notes.fetch(11));
    EXPECT_TRUE(notes.withKey(Note::ByNum, 990).empty());  // the tenth note
    EXPECT_EQ(notes.withKey(Note::ByNum, 989).size(), 1u);
    EXPECT_EQ(notes.lastResult(), SQLITE_OK);
    notes.close();
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(TableFailures, TablesOnlyReadAreNeverWritten) {
    // Missing: read as a new table, with its initial records, and not made.
    def.initialRecords = [] {
        RecordBuffer first(Note::layout());
        first.setInteger(Note::NUM, 1);
        return std::vector<QByteArray>{first.image()};
    };
    TableAccess missing(def, errors, TableUse::Read);
    ASSERT_TRUE(missing.open());
    EXPECT_EQ(missing.count(), 1);
    missing.prime();
    EXPECT_FALSE(missing.insert());
    EXPECT_EQ(missing.lastResult(), SQLITE_READONLY);
    missing.close();
    EXPECT_TRUE(entries().isEmpty());

    // Damaged keys: the open is refused instead of rebuilding them.
    errors.messages.clear();
    makeNotes(def, 50);
    damagePage(path, "key1");
    const QByteArray damaged = fileBytes(path);
    TableAccess reader(def, errors, TableUse::Read);
    EXPECT_FALSE(reader.open());
    ASSERT_EQ(titles(), Titles{"File Access Error"});
    EXPECT_TRUE(errors.messages[0].text.contains("ключи файла повреждены"));
    EXPECT_EQ(fileBytes(path), damaged);

    // The check opens the file as it is and rebuilds the keys itself, once.
    errors.messages.clear();
    TableAccess checker(def, errors, TableUse::Check);
    ASSERT_TRUE(checker.open());
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(checker.checkIntegrity());
    EXPECT_EQ(titles(), Titles{"Invalid Key"});
}

// Another station holding the file past the lock recovery time: busy,
// told as busy, never as damage.
TEST_F(TableFailures, ABusyFileIsToldAsBusy) {
    StorageHooks::setLockWaitMs(100);
    makeNotes(def, 300);
    const auto saysBusy = [this] {
        return !errors.messages.empty() &&
               errors.messages.back().text.contains("файл занят");
    };
    {
        LockHolder other(path);
        TableAccess notes(def, errors);
        EXPECT_FALSE(notes.open());
        EXPECT_TRUE(notes.isBusy());
        EXPECT_TRUE(saysBusy());
    }
    errors.messages.clear();
    TableAccess notes(def, errors, TableUse::Check);
    ASSERT_TRUE(notes.open());
    ReadRequest request{-1, false, {}, {}, 100};
    const auto first = notes.read(request);
    ASSERT_EQ(first.size(), 100u);
    LockHolder other(path);
    request.after = first.back();
    EXPECT_TRUE(notes.read(request).empty());
    EXPECT_TRUE(notes.isBusy());
    EXPECT_EQ(titles(), Titles{"File Access Error"});
    EXPECT_TRUE(saysBusy());

    errors.messages.clear();
    EXPECT_FALSE(notes.checkIntegrity());
    EXPECT_TRUE(notes.isBusy());
    for (const ErrorMessage& m : errors.messages)
        EXPECT_FALSE(m.text.contains("повреждён")) << m.text.toStdString();

    notes.prime();
    EXPECT_FALSE(notes.insert());
    EXPECT_TRUE(notes.isBusy());
}

// Killed while the file was first made: the journal is rolled back first,
// and the file it leaves empty is a new table, for every use.
TEST_F(TableFailures, AFileWhoseCreationACrashCutShortIsANewTable) {
    for (const TableUse use : {TableUse::Change, TableUse::Read, TableUse::Check}) {
        errors.messages.clear();
        FailingFiles::crashAtCreation(path, def);
        ASSERT_GT(QFileInfo(path).size(), 0);
        TableAccess notes(def, errors, use);
        ASSERT_TRUE(notes.open()) << int(use);
        EXPECT_TRUE(errors.messages.empty()) << errors.messages[0].text.toStdString();
        EXPECT_EQ(notes.count(), 0);
        EXPECT_FALSE(QFile::exists(path + "-journal"));
        notes.prime();
        EXPECT_EQ(notes.insert(), use == TableUse::Change);
        notes.close();
        EXPECT_EQ(entries(), QStringList{"note.dat"});
        QFile::remove(path);
    }
}

TEST_F(TableFailures, WhatIsNotAFileIsNamedAndNothingIsCreated) {
    const QString target = folder.file(QStringLiteral("elsewhere/note.dat"));
    const struct {
        const char* name;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"a folder", [&] { QDir().mkdir(path); }, "это папка"},
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "не обычный файл"},
        {"a link to nothing", [&] { QFile::link(target, path); }, "ссылка на файл, которого нет"},
        {"a looping link", [&] { QFile::link(path, path); }, "по кругу"},
    };
    for (const auto& c : cases) {
        errors.messages.clear();
        c.make();
        for (const TableUse use : {TableUse::Change, TableUse::Read, TableUse::Check}) {
            TableAccess notes(def, errors, use);
            EXPECT_FALSE(notes.open()) << c.name;
        }
        EXPECT_EQ(titles(), Titles(3, "File Access Error")) << c.name;
        EXPECT_TRUE(errors.messages[0].text.contains(QString::fromUtf8(c.says)))
            << errors.messages[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
        EXPECT_EQ(entries(), QStringList{"note.dat"}) << c.name;
        QDir().rmdir(path);
        QFile::remove(path);
    }
}

}  // namespace
