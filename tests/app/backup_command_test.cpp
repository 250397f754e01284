/*
 * Runs the backup command end to end through the fixture's run helper: a three-certificate data
 * folder is backed up to a file in a separate temp folder, restored into a new folder or an
 * occupied one, and misuse is checked for exit code and message. As these cases use them, 0 is
 * success, 1 an operation that could not be done, 2 wrong arguments.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "support/command_folder.h"

using namespace Qt::StringLiterals;

namespace {

// A data folder with a few certificates, one changed, and places for
// backups and restores.
class BackupCommand : public CommandFolderTest {
protected:
    void SetUp() override {
        // Three certificates, so the counts checked below are 3.
        ASSERT_EQ(importInto(data.path(), u"NFORM,S2\n1,Первый\n2,Второй\n3,Третий\n"_s), 0);
    }
    CommandResult restore(const QString& to, bool replace = false) {
        // Every restore reads the one backup file, copy.
        QStringList args{u"backup"_s, u"restore"_s, u"--from"_s, copy, u"--to"_s, to};
        if (replace) args << u"--replace"_s;
        return run(args);
    }

    TempFolder elsewhere;
    // Initialised from elsewhere, which is declared above it and so built first.
    const QString copy = elsewhere.file(u"копия.db"_s);
};

TEST_F(BackupCommand, ACopyRestoredIntoANewFolderIsSoundAndWhole) {
    // history runs before the backup, which then reports 3 history records.
    ASSERT_EQ(run({u"history"_s, u"--data"_s, data.path()}).code, 0);
    const CommandResult taken = run({u"backup"_s, u"--data"_s, data.path(), u"--to"_s, copy});
    ASSERT_EQ(taken.code, 0) << taken.err.toStdString();
    EXPECT_TRUE(taken.out.contains(u"проверена: свидетельств 3, записей истории 3"_s))
        << taken.out.toStdString();

    // A nested folder that does not yet exist; restore must create it.
    const QString fresh = elsewhere.file(u"новая/папка"_s);
    const CommandResult restored = restore(fresh);
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(u"свидетельств 3"_s)) << restored.out.toStdString();
    const CommandResult check = run({u"check"_s, u"--data"_s, fresh});
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_EQ(exported(fresh), exported(data.path()));
    // The restored folder holds forma3.dat and no other file.
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files), QStringList{u"forma3.dat"_s})
        << "nothing left beside it";
    const CommandResult history = run({u"history"_s, u"--data"_s, fresh, u"--csv"_s});
    // Four lines for the 3 records of the backup report plus one.
    EXPECT_EQ(history.lines().size(), 4) << "the history came along";
}

TEST_F(BackupCommand, ANonEmptyFolderIsReplacedOnlyWhenAsked) {
    ASSERT_EQ(run({u"backup"_s, u"--data"_s, data.path(), u"--to"_s, copy}).code, 0);
    TempFolder other;
    ASSERT_EQ(importInto(other.path(), u"NFORM,S2\n9,Чужой\n"_s), 0);
    const QString before = exported(other.path());

    // Without --replace a folder holding data is refused with exit 1, and the message names the
    // option that would allow it.
    const CommandResult refused = restore(other.path());
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(u"не пуста"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"--replace"_s));
    EXPECT_EQ(exported(other.path()), before) << "nothing changed";

    const CommandResult replaced = restore(other.path(), true);
    ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_EQ(exported(other.path()), exported(data.path()));
}

TEST_F(BackupCommand, WhatCannotBeDoneSaysWhy) {
    struct Case {
        QStringList args;
        int code;
        QString says;
    };
    const QString missing = elsewhere.file(u"нет.db"_s);
    TempFolder empty;
    // Missing --to or --from and an extra word exit 2; a data folder without a table, a missing
    // copy, and a backup aimed at forma3.dat itself exit 1.
    const Case cases[] = {
        {{u"backup"_s, u"--data"_s, data.path()}, 2, u"--to"_s},
        {{u"backup"_s, u"restore"_s, u"--to"_s, empty.path()}, 2, u"--from"_s},
        {{u"backup"_s, u"--data"_s, empty.path(), u"--to"_s, copy}, 1, u"нет файла свидетельств"_s},
        {{u"backup"_s, u"restore"_s, u"--from"_s, missing, u"--to"_s, empty.path()}, 1, u"нет"_s},
        {{u"backup"_s, u"--data"_s, data.path(), u"--to"_s,
          QDir(data.path()).filePath(u"forma3.dat"_s)},
         1,
         u"поверх самой таблицы"_s},
        {{u"backup"_s, u"now"_s}, 2, u"Лишние параметры"_s},
    };
    for (const Case& c : cases) {
        const CommandResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // The restore from a missing copy must not have created anything in empty.
    EXPECT_TRUE(QDir(empty.path()).isEmpty()) << "a failed restore leaves nothing";
    // Four lines, as exported before: the source folder survived every case.
    EXPECT_EQ(exported(data.path()).count(u'\n'), 4);
}

}  // namespace
