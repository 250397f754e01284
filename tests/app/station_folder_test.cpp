#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/command_line.h"
#include "app/earlier_files_offer.h"
#include "app/station_folder.h"
#include "app/version.h"
#include "data/data_folder.h"
#include "runtime/ui/settings_file.h"
#include "support/command_runner.h"
#include "support/temp_folder.h"

namespace {

// The program started from a folder where an earlier version kept its
// working files, with the user's data folder (the test run's own) empty.
class StationFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(station.startsWith(QDir::tempPath())) << "tests keep off the real data folder";
        QDir(station).removeRecursively();
        previousSettings = SettingsFile::instance().path();
        previousCurrent = QDir::currentPath();
        QDir::setCurrent(old.path());
    }
    void TearDown() override {
        QDir::setCurrent(previousCurrent);
        DataFolder::setWorkFolder({});
        SettingsFile::instance().setPath(previousSettings);
        QDir(station).removeRecursively();
    }

    // Working files as the program leaves them in a folder.
    void earlierVersionRanIn(const QString& folder) {
        ASSERT_EQ(runCommand(folder, {"profile", "import", writeFile(exported, "\n")}).code, 0);
        writeFile(QDir(folder).filePath("vetdocs.INI"), "[Main]\nmaximized=true\n");
    }
    static QString writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CommandResult runWithoutWorkdir(const QStringList& args) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        CommandIo io{outStream, errStream};
        const int code = runCommandLine(args, io);
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }

    const QString station = StationFolder::path();
    TempFolder old;
    TempFolder data;
    QString exported = data.file("profile.txt");
    QString previousSettings;
    QString previousCurrent;
};

TEST_F(StationFolderTest, EarlierFilesAreOfferedOnlyWhileTheDataFolderIsEmpty) {
    EXPECT_FALSE(StationFolder::earlierFiles(old.path())) << "nothing there yet";
    writeFile(old.file("vetdocs.INI"), "[Main]\n");
    EXPECT_FALSE(StationFolder::earlierFiles(old.path())) << "a settings file alone";
    writeFile(old.file("CONFIG.DAT"), "another program's configuration\n");
    EXPECT_FALSE(StationFolder::earlierFiles(old.path())) << "not a table of ours";

    earlierVersionRanIn(old.path());
    const auto earlier = StationFolder::earlierFiles(old.path());
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->folder, QDir(old.path()).absolutePath());
    EXPECT_EQ(earlier->names, (QStringList{"LAST.DAT", "vetdocs.INI"}));

    EXPECT_FALSE(StationFolder::earlierFiles(station)) << "started in the data folder itself";
    ASSERT_TRUE(QDir().mkpath(station));
    writeFile(QDir(station).filePath("vetdocs.INI"), "[Main]\n");
    EXPECT_FALSE(StationFolder::earlierFiles(old.path())) << "the data folder is in use";
}

TEST_F(StationFolderTest, CopyBringsTheFilesAndTheirJournalsOverAndKeepsTheOriginals) {
    earlierVersionRanIn(old.path());
    writeFile(old.file("LAST.DAT-journal"), "journal of an interrupted change");
    const auto earlier = StationFolder::earlierFiles(old.path());
    ASSERT_TRUE(earlier);
    EXPECT_FALSE(StationFolder::copyInto(*earlier, station));
    for (const char* name : {"LAST.DAT", "LAST.DAT-journal", "vetdocs.INI"}) {
        EXPECT_EQ(readFile(QDir(station).filePath(name)), readFile(old.file(name))) << name;
        EXPECT_TRUE(QFile::exists(old.file(name))) << name;
    }
}

TEST_F(StationFolderTest, FailedCopyLeavesNothingHalfDone) {
    writeFile(old.file("CONFIG.DAT"), "config");
    writeFile(old.file("RIDGEN.DAT"), "ridgen");
    ASSERT_TRUE(QDir().mkpath(station));
    const QString inTheWay = writeFile(QDir(station).filePath("RIDGEN.DAT"), "already there");
    const auto failed =
        StationFolder::copyInto({old.path(), {"CONFIG.DAT", "RIDGEN.DAT"}}, station);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->startsWith("Не удалось скопировать RIDGEN.DAT")) << failed->toStdString();
    EXPECT_FALSE(QFile::exists(QDir(station).filePath("CONFIG.DAT")));
    EXPECT_EQ(readFile(inTheWay), "already there");
}

TEST_F(StationFolderTest, FirstWindowStartCopiesTheEarlierFilesWhenTheUserAgrees) {
    earlierVersionRanIn(old.path());
    for (const bool agree : {false, true}) {
        QTimer::singleShot(0, [agree] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().contains("LAST.DAT, vetdocs.INI"));
            for (QAbstractButton* button : box->buttons())
                if (button->text() == (agree ? "Скопировать" : "Начать заново")) button->click();
        });
        EXPECT_FALSE(offerEarlierFiles({}));
        EXPECT_EQ(QFile::exists(QDir(station).filePath("LAST.DAT")), agree);
    }
    // Nothing is asked with a working folder of the user's own choice.
    QDir(station).removeRecursively();
    EXPECT_FALSE(offerEarlierFiles({.workdir = old.path()}));
    EXPECT_FALSE(QFile::exists(QDir(station).filePath("LAST.DAT")));
}

TEST_F(StationFolderTest, CommandsKeepTheirFilesInTheDataFolder) {
    const CommandResult read = runWithoutWorkdir({"profile", "export", exported});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(station).filePath("LAST.DAT"))) << "reading creates nothing";
    const CommandResult r = runWithoutWorkdir({"profile", "import", exported});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(station).filePath("LAST.DAT")));
    EXPECT_FALSE(QFile::exists(old.file("LAST.DAT")));
}

TEST_F(StationFolderTest, ACommandBesideEarlierFilesAsksForTheFolderAndChangesNothing) {
    earlierVersionRanIn(old.path());
    const CommandResult r = runWithoutWorkdir({"profile", "export", exported});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("--workdir")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(station).filePath("LAST.DAT")));
    EXPECT_EQ(runCommand(old.path(), {"profile", "export", exported}).code, 0);
}

TEST_F(StationFolderTest, VersionIsPrintedWithoutTouchingAnyFolder) {
    EXPECT_TRUE(isCommandLine({"--version"}));
    const CommandResult r = runWithoutWorkdir({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("vetdocs %1\n").arg(Version::kFull));
    EXPECT_FALSE(QFileInfo::exists(station));
}

}  // namespace
