/*
 * Helpers for command tests: import and export are run in this process against temporary folders.
 * Before an import, the CSV text is written to "in.csv" in the work folder.
 */
#include "support/command_folder.h"

#include <QFile>

#include "data/data_folder.h"

void CommandFolderTest::TearDown() {
    // Blanking the work folder and the active data folder keeps the process-wide folders of one
    // test out of the next.
    DataFolder::setWorkFolder({});
    DataFolder::activate({});
}

int CommandFolderTest::importInto(const QString& folder, const QString& csv) const {
    const CommandResult r = import(csv, folder);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.code;
}

QString CommandFolderTest::exported(const QString& folder) const {
    const CommandResult r = run({QStringLiteral("export"), QStringLiteral("--data"), folder});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

CommandResult CommandFolderTest::import(const QString& csv, const QString& folder) const {
    QFile file(work.file(QStringLiteral("in.csv")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(csv.toUtf8()) < 0)
        return {-1, {}, QStringLiteral("cannot write ") + file.fileName()};
    file.close();
    return run({QStringLiteral("import"), QStringLiteral("--data"),
                folder.isEmpty() ? data.path() : folder, file.fileName()});
}
