/*
 * Checks how the global options are read and applied before any command runs. --workdir and
 * --settings pick the work folder and the settings file. Without --workdir the station folder is
 * created and used. Bad values come back as an OptionError with an exit code. The fixture saves
 * the settings path in SetUp and restores it, along with an empty work folder, in TearDown,
 * because both are process-wide and would otherwise carry into later tests. One test runs a whole
 * command to show that neither the named nor the default settings file is touched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/global_options.h"
#include "app/station_folder.h"
#include "data/data_folder.h"
#include "runtime/ui/settings_file.h"
#include "support/command_runner.h"
#include "support/temp_folder.h"

namespace {

class GlobalOptionsTest : public ::testing::Test {
protected:
    // SettingsFile::instance() is shared by every test, so its path is remembered here and put
    // back in TearDown.
    void SetUp() override { previousSettings = SettingsFile::instance().path(); }
    void TearDown() override {
        DataFolder::setWorkFolder({});
        SettingsFile::instance().setPath(previousSettings);
    }

    // Reads and applies the options as the program does; what went wrong.
    std::optional<OptionError> apply(const QStringList& args, qsizetype& next) {
        // Mirrors the program's order: a read error returns at once, before anything is applied,
        // and leaves next as it was.
        const auto read = readGlobalOptions(args);
        if (const auto* error = std::get_if<OptionError>(&read)) return *error;
        // next is the index of the first argument that is not a global option; applyGlobalOptions
        // then returns an error or nothing.
        next = std::get<GlobalOptions>(read).next;
        return applyGlobalOptions(std::get<GlobalOptions>(read));
    }

    TempFolder work;
    QString previousSettings;
};

TEST_F(GlobalOptionsTest, SettingsFileLivesInTheWorkingFolder) {
    qsizetype next = -1;
    EXPECT_FALSE(apply({"--workdir", work.path()}, next));
    // Both arguments are consumed, so a command would start at index 2.
    EXPECT_EQ(next, 2);
    EXPECT_EQ(DataFolder::workFolder(), work.path());
    EXPECT_EQ(SettingsFile::instance().path(), QDir(work.path()).filePath("vetdocs.INI"));
}

TEST_F(GlobalOptionsTest, SettingsOptionNamesItsOwnFile) {
    qsizetype next = -1;
    const QString own = work.file("own.ini");
    EXPECT_FALSE(apply({"--settings", own, "--workdir", work.path(), "check"}, next));
    // Two options with one value each put "check" at index 4; the named file wins over the working
    // folder's vetdocs.INI.
    EXPECT_EQ(next, 4);
    EXPECT_EQ(SettingsFile::instance().path(), own);
}

TEST_F(GlobalOptionsTest, WithoutWorkdirTheUsersDataFolderIsMadeAndUsed) {
    const QString station = StationFolder::path();
    // The assertion stops the test before removeRecursively could reach a folder outside the
    // temporary area.
    ASSERT_TRUE(station.startsWith(QDir::tempPath())) << "tests keep off the real data folder";
    QDir(station).removeRecursively();
    qsizetype next = -1;
    EXPECT_FALSE(apply({"export"}, next));
    // No global options, so the command is the very first argument.
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(QFileInfo(station).isDir());
    EXPECT_EQ(DataFolder::workFolder(), station);
    EXPECT_EQ(SettingsFile::instance().path(), QDir(station).filePath("vetdocs.INI"));
}

// A command needs no settings: the file named is not even read, and the
// default one, damaged or not, is left as it is.
TEST_F(GlobalOptionsTest, CommandsLeaveEverySettingsFileAlone) {
    // The explicit size keeps the bytes after the embedded zero byte, where the plain const char*
    // constructor would stop.
    const QByteArray damaged("[Main\nX=\x01\x02\n[Upd\x00ate", 20);
    for (const char* name : {"vetdocs.INI", "other.ini"}) {
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const QString previous = QDir::currentPath();
    // The current folder is switched to the work folder for the run and restored right after it,
    // so a lookup relative to it also meets the damaged files.
    QDir::setCurrent(work.path());
    const CommandResult r = runCommand(
        work.path(), {"--settings", work.file("other.ini"), "check", "--data", work.path()});
    QDir::setCurrent(previous);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Exactly the two files written: nothing was created, renamed or backed up beside them.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), (QStringList{"other.ini", "vetdocs.INI"}));
    for (const char* name : {"vetdocs.INI", "other.ini"}) {
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged) << name;
    }
}

TEST_F(GlobalOptionsTest, MistakesAreRefusedWithTheirExitCodes) {
    qsizetype next = 0;
    // A working folder that does not exist is refused with exit code 1; its non-ASCII name also
    // goes through path handling.
    const auto missing = apply({"--workdir", work.file("нет")}, next);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->exitCode, 1);
    EXPECT_TRUE(missing->message.startsWith("Рабочая папка не найдена"));
    // A missing value is a usage error, exit code 2, as opposed to the 1 for a folder problem.
    const auto noValue = apply({"--settings"}, next);
    ASSERT_TRUE(noValue);
    EXPECT_EQ(noValue->exitCode, 2);
    // A file where the data folder should be cannot become a folder.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME points at a regular file, created on the next line, so the data folder beneath
    // it cannot be made.
    qputenv("XDG_DATA_HOME", work.file("file").toLocal8Bit());
    QFile(work.file("file")).open(QIODevice::WriteOnly);
    // Empty arguments mean no --workdir, so apply falls back to creating the user's data folder.
    const auto blocked = apply({}, next);
    qputenv("XDG_DATA_HOME", dataHome);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->exitCode, 1);
    EXPECT_TRUE(blocked->message.startsWith("Не удалось создать папку"))
        << blocked->message.toStdString();
}

}  // namespace
