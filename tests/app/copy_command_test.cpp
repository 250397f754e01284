#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/data_folder.h"
#include "data/forma3.h"
#include "data/licenziy.h"
#include "data/schema.h"
#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_file.h"
#include "support/command_folder.h"
#include "support/failing_files.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

using namespace Qt::StringLiterals;

namespace {

// A table file of a data folder opened directly, as the commands do not.
std::unique_ptr<TableFile> openTable(const QString& folder, const QString& label, TableUse use) {
    RecordingErrorManager errors;
    int rc = SQLITE_OK;
    const QString path = DataFolder::tableFile(folder, label);
    auto file = TableFile::open(vetdocsSchema().table(label), path, path, use, errors, rc);
    EXPECT_TRUE(file) << rc;
    return file;
}

// Each record's position, revision and image, in stored order.
using Stored = std::vector<std::tuple<qint64, qint64, QByteArray>>;

Stored storedIn(const QString& folder, const QString& label) {
    auto file = openTable(folder, label, TableUse::Read);
    ReadRequest all;
    all.limit = -1;
    std::vector<StoredRecord> records;
    EXPECT_EQ(file->records().read(all, records), SQLITE_OK);
    Stored stored;
    for (const StoredRecord& record : records)
        stored.emplace_back(record.position, record.revision, record.image);
    return stored;
}

// A data folder whose certificates have been changed and deleted, the last
// one among them, so that positions have gaps and the history names a
// position no record holds; and a few permits.
class CopyCommand : public CommandFolderTest {
protected:
    void SetUp() override {
        ASSERT_EQ(
            importInto(data.path(), u"NFORM,S2\n1,Первый\n2,Второй\n3,Третий\n4,Четвёртый\n"_s), 0);
        {
            auto file = openTable(data.path(), u"FORMA3"_s, TableUse::Change);
            RecordStore& records = file->records();
            StoredRecord second;
            ASSERT_EQ(records.fetch(2, second), SQLITE_OK);
            qint64 revision = second.revision;
            ASSERT_EQ(records.update(2, second.image, revision), SQLITE_OK);
            ASSERT_EQ(records.remove(1), SQLITE_OK);
            ASSERT_EQ(records.remove(4), SQLITE_OK);
        }
        auto permits = openTable(data.path(), u"LICENZIY"_s, TableUse::Change);
        for (const QString& number : {u"П-1"_s, u"П-2"_s}) {
            RecordBuffer permit(LIC::layout());
            permit.setText(LIC::NLIC, number);
            qint64 position = 0;
            ASSERT_EQ(permits->records().insert(permit.image(), position), SQLITE_OK);
        }
    }
    void TearDown() override {
        StorageHooks::setDenyWrite({});
        CommandFolderTest::TearDown();
    }

    CommandResult copy(const QString& from, const QString& to, bool replace = false) {
        QStringList args{u"copy"_s, u"--from"_s, from, u"--to"_s, to};
        if (replace) args << u"--replace"_s;
        return run(args);
    }
    QString history(const QString& folder) {
        const CommandResult r = run({u"history"_s, u"--data"_s, folder, u"--csv"_s});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }
    // Everything a folder holds, as the copy must keep it.
    void expectSameContent(const QString& copied) {
        EXPECT_EQ(exported(copied), exported(data.path()));
        EXPECT_EQ(history(copied), history(data.path()));
        EXPECT_EQ(storedIn(copied, u"FORMA3"_s), storedIn(data.path(), u"FORMA3"_s))
            << "positions and revisions kept";
        EXPECT_EQ(storedIn(copied, u"LICENZIY"_s), storedIn(data.path(), u"LICENZIY"_s));
    }

    TempFolder elsewhere;
};

TEST_F(CopyCommand, ANewFolderGetsEverythingAtItsOwnPlace) {
    const QString target = elsewhere.file(u"новая/папка"_s);
    const QByteArray sourceBytes = [&] {
        QFile file(DataFolder::tableFile(data.path(), u"FORMA3"_s));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    const CommandResult copied = copy(data.path(), target);
    ASSERT_EQ(copied.code, 0) << copied.err.toStdString();
    EXPECT_TRUE(copied.out.contains(u"свидетельств 2, записей истории 7, разрешений 2"_s))
        << copied.out.toStdString();
    expectSameContent(target);
    const CommandResult check = run({u"check"_s, u"--data"_s, target});
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    QFile source(DataFolder::tableFile(data.path(), u"FORMA3"_s));
    source.open(QIODevice::ReadOnly);
    EXPECT_EQ(source.readAll(), sourceBytes) << "the source is only read";

    // The last certificate was deleted: its position stays its own, so that
    // the history never names a newer one by it.
    ASSERT_EQ(importInto(target, u"NFORM,S2\n5,Пятый\n"_s), 0);
    ASSERT_EQ(importInto(data.path(), u"NFORM,S2\n5,Пятый\n"_s), 0);
    const auto inCopy = storedIn(target, u"FORMA3"_s);
    ASSERT_EQ(inCopy.size(), 3u);
    EXPECT_EQ(std::get<0>(inCopy.back()), 5);
    EXPECT_EQ(inCopy, storedIn(data.path(), u"FORMA3"_s));
    EXPECT_EQ(history(target), history(data.path())) << "history ids go on after the copied";
}

// A folder copied to a server and back: the commands (import, export,
// history, check) read the server folder as they read the files, and
// positions and ids go on after the copied ones there too.
TEST_F(CopyCommand, AServerFolderTakesEverythingAndGivesItBack) {
    const PgTestSchema schema(u"copy"_s);
    ASSERT_TRUE(schema.failure().isEmpty()) << schema.failure().toStdString();
    const QString server = schema.folder();

    const CommandResult copied = copy(data.path(), server);
    ASSERT_EQ(copied.code, 0) << copied.err.toStdString();
    expectSameContent(server);
    const CommandResult check = run({u"check"_s, u"--data"_s, server});
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_FALSE(check.out.contains(u"postgresql://"_s)) << "tables are named readably";
    EXPECT_NE(copy(data.path(), server).code, 0) << "a server folder with certificates is kept";
    EXPECT_EQ(copy(data.path(), server, true).code, 0);
    expectSameContent(server);

    ASSERT_EQ(importInto(server, u"NFORM,S2\n5,Пятый\n"_s), 0);
    ASSERT_EQ(importInto(data.path(), u"NFORM,S2\n5,Пятый\n"_s), 0);
    EXPECT_EQ(storedIn(server, u"FORMA3"_s), storedIn(data.path(), u"FORMA3"_s));
    EXPECT_EQ(history(server), history(data.path()));

    const QString back = elsewhere.file(u"обратно"_s);
    ASSERT_EQ(copy(server, back).code, 0);
    expectSameContent(back);
}

TEST_F(CopyCommand, AFolderWithCertificatesIsReplacedOnlyWhenAsked) {
    ASSERT_EQ(importInto(elsewhere.path(), u"NFORM,S2\n7,Чужой\n8,Ещё чужой\n9,Третий чужой\n"_s),
              0);
    const QString before = exported(elsewhere.path());
    const QString historyBefore = history(elsewhere.path());

    const CommandResult refused = copy(data.path(), elsewhere.path());
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(u"--replace"_s)) << refused.err.toStdString();
    EXPECT_EQ(exported(elsewhere.path()), before);
    EXPECT_EQ(history(elsewhere.path()), historyBefore);
    EXPECT_FALSE(QFile::exists(DataFolder::tableFile(elsewhere.path(), u"LICENZIY"_s)))
        << "nothing made for a copy refused";

    const CommandResult replaced = copy(data.path(), elsewhere.path(), true);
    ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
    expectSameContent(elsewhere.path());
}

TEST_F(CopyCommand, AFolderWithOnlyHistoryIsNotEmpty) {
    ASSERT_EQ(importInto(elsewhere.path(), u"NFORM,S2\n7,Чужой\n"_s), 0);
    ASSERT_EQ(openTable(elsewhere.path(), u"FORMA3"_s, TableUse::Change)->records().remove(1),
              SQLITE_OK);
    const QString historyBefore = history(elsewhere.path());

    EXPECT_EQ(copy(data.path(), elsewhere.path()).code, 1);
    EXPECT_EQ(history(elsewhere.path()), historyBefore);
    ASSERT_EQ(copy(data.path(), elsewhere.path(), true).code, 0);
    expectSameContent(elsewhere.path());
}

// A copy that cannot be finished leaves the destination as it was: the
// records written before the failure go with the transaction.
TEST_F(CopyCommand, AFailureMidwayLeavesTheDestinationAsItWas) {
    TinyDisk disk(256);
    ASSERT_TRUE(disk.mounted());
    const QString target = disk.file(u"данные"_s);
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(importInto(target, u"NFORM,S2\n7,Чужой\n"_s), 0);
    const QString before = exported(target);
    const QString historyBefore = history(target);
    QString csv = u"NFORM,S2,S3\n"_s;
    for (int n = 1; n <= 3000; ++n)
        csv += u"%1,Получатель %2 %3,%4\n"_s.arg(n)
                   .arg(n * 7919)
                   .arg(n * 104729)
                   .arg(QString::number(n * 15485863ll, 36).repeated(6));
    TempFolder large;
    ASSERT_EQ(importInto(large.path(), csv), 0);

    const CommandResult failed = copy(large.path(), target, true);
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(u"Ничего не скопировано"_s)) << failed.err.toStdString();
    EXPECT_EQ(exported(target), before);
    EXPECT_EQ(history(target), historyBefore);
}

TEST_F(CopyCommand, WhatCannotBeCopiedSaysWhyAndChangesNothing) {
    TempFolder empty;
    TempFolder damaged;
    ASSERT_EQ(importInto(damaged.path(), u"NFORM,S2\n1,Первый\n2,Второй\n"_s), 0);
    FailingFiles::damageRecord(DataFolder::tableFile(damaged.path(), u"FORMA3"_s), 2);
    TempFolder writeProtected;
    TempFolder protectedWithFile;
    openTable(protectedWithFile.path(), u"FORMA3"_s, TableUse::Change);
    const QString protectedFiles[] = {DataFolder::tableFile(writeProtected.path(), u"FORMA3"_s),
                                      DataFolder::tableFile(protectedWithFile.path(), u"FORMA3"_s)};
    StorageHooks::setDenyWrite([&](const QString& path) {
        return std::find(std::begin(protectedFiles), std::end(protectedFiles), path) !=
               std::end(protectedFiles);
    });
    const QString fresh = elsewhere.file(u"новая"_s);
    QFile plainFile(elsewhere.file(u"файл"_s));
    plainFile.open(QIODevice::WriteOnly);
    plainFile.close();
    struct Case {
        QStringList args;
        int code;
        QString says;
    };
    const Case cases[] = {
        {{u"copy"_s, u"--from"_s, data.path()}, 2, u"--to"_s},
        {{u"copy"_s, u"--to"_s, fresh}, 2, u"--from"_s},
        {{u"copy"_s, u"--from"_s, data.path(), u"--to"_s, fresh, u"ещё"_s}, 2, u"Лишние"_s},
        {{u"copy"_s, u"--from"_s, elsewhere.file(u"нет"_s), u"--to"_s, fresh}, 1, u"не найдена"_s},
        {{u"copy"_s, u"--from"_s, empty.path(), u"--to"_s, fresh}, 1, u"нет файла свидетельств"_s},
        {{u"copy"_s, u"--from"_s, data.path(), u"--to"_s, data.folder() + u"./"_s},
         1,
         u"одна и та же папка"_s},
        {{u"copy"_s, u"--from"_s, data.path(), u"--to"_s, plainFile.fileName()}, 1, u"не папка"_s},
        {{u"copy"_s, u"--from"_s, damaged.path(), u"--to"_s, fresh}, 1, u"повреж"_s},
        {{u"copy"_s, u"--from"_s, data.path(), u"--to"_s, writeProtected.path()},
         1,
         u"не удалось записать"_s},
        {{u"copy"_s, u"--from"_s, data.path(), u"--to"_s, protectedWithFile.path()},
         1,
         u"нет права записи"_s},
    };
    const QString before = exported(data.path());
    for (const Case& c : cases) {
        const CommandResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says))
            << c.args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(fresh)) << "no folder left behind";
    EXPECT_TRUE(QDir(empty.path()).isEmpty()) << "a source is never written to";
    EXPECT_TRUE(QDir(writeProtected.path()).isEmpty());
    EXPECT_EQ(QDir(protectedWithFile.path()).entryList(QDir::Files), QStringList{u"forma3.dat"_s});
    EXPECT_EQ(exported(data.path()), before);
}

}  // namespace
