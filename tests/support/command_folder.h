#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "support/command_runner.h"
#include "support/temp_folder.h"

// Commands run in this process on a data folder of their own; the
// process's active folders are set back after each test.
class CommandFolderTest : public ::testing::Test {
protected:
    void TearDown() override;

    CommandResult run(const QStringList& args) const { return runCommand(work.path(), args); }
    // `vetdocs import` of the CSV text into folder (the data folder when
    // blank).
    CommandResult import(const QString& csv, const QString& folder = {}) const;
    // The same, its exit status, with a test failure saying why when not 0.
    int importInto(const QString& folder, const QString& csv) const;
    // `vetdocs export` of the folder, with a test failure when it fails.
    QString exported(const QString& folder) const;

    TempFolder work;
    TempFolder data;
};
