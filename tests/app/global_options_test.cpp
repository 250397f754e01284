#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/global_options.h"
#include "data/data_folder.h"
#include "runtime/ui/settings_file.h"
#include "support/command_runner.h"
#include "support/temp_folder.h"

namespace {

class GlobalOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { previousSettings = SettingsFile::instance().path(); }
    void TearDown() override {
        DataFolder::setWorkFolder({});
        SettingsFile::instance().setPath(previousSettings);
    }

    TempFolder work;
    QString previousSettings;
};

TEST_F(GlobalOptionsTest, SettingsFileLivesInTheWorkingFolder) {
    qsizetype next = -1;
    EXPECT_FALSE(applyGlobalOptions({"--workdir", work.path()}, next));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(DataFolder::workFolder(), work.path());
    EXPECT_EQ(SettingsFile::instance().path(), QDir(work.path()).filePath("vetdocs.INI"));
}

TEST_F(GlobalOptionsTest, SettingsOptionNamesItsOwnFile) {
    qsizetype next = -1;
    const QString own = work.file("own.ini");
    EXPECT_FALSE(applyGlobalOptions({"--settings", own, "--workdir", work.path(), "check"}, next));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(SettingsFile::instance().path(), own);
}

// A command needs no settings: the file named is not even read, and the
// default one, damaged or not, is left as it is.
TEST_F(GlobalOptionsTest, CommandsLeaveEverySettingsFileAlone) {
    const QByteArray damaged("[Main\nX=\x01\x02\n[Upd\x00ate", 20);
    for (const char* name : {"vetdocs.INI", "other.ini"}) {
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const CommandResult r = runCommand(
        work.path(), {"--settings", work.file("other.ini"), "check", "--data", work.path()});
    QDir::setCurrent(previous);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), (QStringList{"other.ini", "vetdocs.INI"}));
    for (const char* name : {"vetdocs.INI", "other.ini"}) {
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged) << name;
    }
}

TEST_F(GlobalOptionsTest, MistakesAreRefusedWithTheirExitCodes) {
    qsizetype next = 0;
    const auto missing = applyGlobalOptions({"--workdir", work.file("нет")}, next);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->exitCode, 1);
    EXPECT_TRUE(missing->message.startsWith("Рабочая папка не найдена"));
    const auto noValue = applyGlobalOptions({"--settings"}, next);
    ASSERT_TRUE(noValue);
    EXPECT_EQ(noValue->exitCode, 2);
}

}  // namespace
