/*
 * Runs commands against broken surroundings and checks that none reports success without finishing
 * its work. For each FailureCase a fresh Scene is built with the case's certificate count, breakIt
 * damages it and returns a holder kept alive while the command runs, then the exit code, the error
 * text, the protected file's existence and bytes, and the absence of any link target are compared.
 * Further tests write standard output to /dev/full, and check that reading commands leave the
 * working and data folders as they found them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "runtime/storage/storage_hooks.h"
#include "support/command_runner.h"
#include "support/failing_files.h"
#include "support/temp_folder.h"

namespace {

// A pipe is never opened: that would wait for a writer.
QByteArray bytesOf(const QString& path) {
    // isFile is false for a pipe, a folder and a dangling link, so those, like a missing file,
    // read as empty without being opened.
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                      : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT here leaves only this helper; the test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// One case's folders: a data folder with certificates 1..count, all issued
// on 15.07.2024, an empty working folder, and the folder the command writes
// its file to (the working folder unless the case says otherwise).
struct Scene {
    // spot is declared after work, so work is built by the time spot is copied from it.
    explicit Scene(int count) : spot(work.path()) {
        QString csv = QStringLiteral("NFORM,DATAV,S2\n");
        for (int i = 1; i <= count; ++i)
            csv += QStringLiteral("%1,15.07.2024,Получатель %1\n").arg(i);
        writeBytes(work.file("in.csv"), csv.toUtf8());
        // With 0, no import runs and the data folder holds no forma3.dat.
        if (count > 0)
            EXPECT_EQ(run({"import", "--data", data.path(), work.file("in.csv")}).code, 0);
        // The working folder starts empty, which ReadingCommandsCreateNothing checks.
        QFile::remove(work.file("in.csv"));
    }
    CommandResult run(const QStringList& args) const { return runCommand(work.path(), args); }
    QString forma3() const { return data.file("forma3.dat"); }
    // Resolved against spot, which fullDiskWith may move onto the tiny disk.
    QString out(const QString& name) const { return QDir(spot).filePath(name); }
    // Where a link to nowhere points: it must never be created.
    QString outside() const { return elsewhere.file("forma3.dat"); }
    // A file to import, holding the given numbers.
    QString csvOf(const QByteArray& numbers) const {
        // A header line followed by the given numbers, one per line.
        writeBytes(work.file("more.csv"), "NFORM\n" + numbers);
        return work.file("more.csv");
    }

    TempFolder work;
    TempFolder data;
    TempFolder elsewhere;
    QString spot;
};

using Breaking = std::function<std::shared_ptr<void>(Scene&)>;
using Args = std::function<QStringList(const Scene&)>;

struct FailureCase {
    const char* name;
    int certificates;
    // Breaks the scene, and holds what breaks it (a lock, a full disk)
    // while the command runs.
    Breaking breakIt;
    Args args;
    int status;
    const char* says;
    // The file the command must leave as it was: its output file, or
    // forma3.dat for a command that only reads.
    std::function<QString(const Scene&)> untouched;
};

// Certificate 700 cannot be read; 699 and 701 can.
std::shared_ptr<void> damageOne(Scene& s) {
    // Cases using this have 1200 certificates, so 699 and 701 lie on either side.
    FailingFiles::damageRecord(s.forma3(), 700);
    return nullptr;
}

std::shared_ptr<void> holdLock(Scene& s) {
    // The lock lasts as long as the returned pointer.
    return std::make_shared<LockHolder>(s.forma3());
}

// The command writes onto a tiny disk that holds an earlier, good file of
// the name and has nothing free beside it.
Breaking fullDiskWith(const char* name) {
    return [name](Scene& s) {
        auto disk = std::make_shared<TinyDisk>();
        // spot moves to the disk's folder, so "@" arguments and output() resolve there.
        s.spot = QFileInfo(disk->file(name)).path();
        // Written before the disk is filled; the case then checks this earlier file is left as it
        // was.
        writeBytes(s.out(name), "%PDF-1.4 an earlier, good file\n");
        disk->fill();
        return disk;
    };
}

// A change needing nothing held returns an empty pointer.
Breaking doing(std::function<void(Scene&)> change) {
    return [change](Scene& s) {
        change(s);
        return std::shared_ptr<void>();
    };
}

Args command(QStringList words, QStringList more = {}) {
    return [words, more](const Scene& s) {
        QStringList args = words;
        args << "--data" << s.data.path();
        // A leading '@' marks a file name resolved into spot at run time, after breakIt may have
        // moved it; "@out.csv" becomes spot/out.csv.
        for (const QString& word : more)
            args << (word.startsWith(u'@') ? s.out(word.mid(1)) : word);
        return args;
    };
}

std::function<QString(const Scene&)> output(const char* name) {
    // Also resolved at run time, against the spot breakIt left.
    return [name](const Scene& s) { return s.out(QString::fromLatin1(name)); };
}

class CommandFailures : public ::testing::Test {
protected:
    // Held-lock cases wait only 200 ms; the destructor sets 0 and clears the work folder, so other
    // tests do not inherit either.
    CommandFailures() { StorageHooks::setLockWaitMs(200); }
    ~CommandFailures() override {
        StorageHooks::setLockWaitMs(0);
        DataFolder::setWorkFolder({});
    }
};

TEST_F(CommandFailures, NoCommandEndsWellWithoutHavingDoneAllItsWork) {
    const QStringList period{"--from", "01.07.2024", "--to", "31.07.2024"};
    const std::vector<FailureCase> cases = {
        // A damaged record: no command that needs it reports success.
        {"export of a damaged table", 1200, damageOne, command({"export"}, {"@out.csv"}), 1,
         "Выгрузка не закончена", output("out.csv")},
        {"export to standard output", 1200, damageOne, command({"export"}), 1, "не закончена", {}},
        {"print of an intact certificate beside it",
         1200,
         damageOne,
         command({"print"}, {"--number", "699", "--pdf", "@699.pdf"}),
         0,
         "",
         {}},
        {"print of the damaged certificate", 1200, damageOne,
         command({"print"}, {"--number", "700", "--pdf", "@700.pdf"}), 1, "запись повреждена",
         output("700.pdf")},
        {"period report over it", 1200, damageOne,
         command({"report", "period"}, QStringList{"--pdf", "@r.pdf"} + period), 1,
         "Отчёт не составлен", output("r.pdf")},
        {"register report over it", 1200, damageOne,
         command({"report", "register"}, {"--pdf", "@r.pdf"}), 1, "Отчёт не составлен",
         output("r.pdf")},
        {"check of it", 1200, damageOne, command({"check"}), 1, "файл повреждён", {}},
        // Another station holding the file past the lock recovery time.
        {"export while held", 50, holdLock, command({"export"}, {"@out.csv"}), 4, "файл занят",
         output("out.csv")},
        {"check while held", 50, holdLock, command({"check"}), 4, "файл занят", {}},
        {"import while held",
         50,
         holdLock,
         [](const Scene& s) {
             // The import file is a plain path from csvOf, not an "@" name, so command() is not
             // used.
             return QStringList{"import", "--data", s.data.path(), s.csvOf("51\n52\n")};
         },
         4,
         "Ничего не добавлено",
         {}},
        {"print while held", 50, holdLock, command({"print"}, {"--number", "5", "--pdf", "@5.pdf"}),
         4, "файл занят", output("5.pdf")},
        {"register report while held", 50, holdLock,
         command({"report", "register"}, {"--pdf", "@r.pdf"}), 4, "файл занят", output("r.pdf")},
        // A disk with no room for the file written.
        {"print onto a full disk", 5, fullDiskWith("5.pdf"),
         command({"print"}, {"--number", "5", "--pdf", "@5.pdf"}), 1, "нет места на диске",
         output("5.pdf")},
        {"export onto a full disk", 300, fullDiskWith("out.csv"), command({"export"}, {"@out.csv"}),
         1, "нет места на диске", output("out.csv")},
        {"report onto a full disk", 300, fullDiskWith("r.pdf"),
         command({"report", "register"}, {"--pdf", "@r.pdf"}), 1, "нет места на диске",
         output("r.pdf")},
        {"profile export onto a full disk", 0, fullDiskWith("p.txt"),
         [](const Scene& s) {
             return QStringList{"profile", "export", s.out("p.txt")};
         },
         1, "нет места на диске", output("p.txt")},
        // Killed during the very first creation of the file: a new table.
        {"import into a file a crash cut short", 0, doing([](Scene& s) {
             // The import must succeed over the cut-short file; output("none") names a file never
             // made, so forma3.dat, which the import writes, is not held unchanged.
             FailingFiles::crashAtCreation(s.forma3(), vetdocsSchema().table(u"FORMA3"));
         }),
         [](const Scene& s) {
             return QStringList{"import", "--data", s.data.path(), s.csvOf("1\n2\n3\n")};
         },
         0, "", output("none")},
        {"profile export beside a LAST.DAT a crash cut short", 0, doing([](Scene& s) {
             // The cut-short LAST.DAT lies in the working folder, where profile export is run.
             FailingFiles::crashAtCreation(s.work.file("LAST.DAT"), vetdocsSchema().table(u"LAST"));
         }),
         [](const Scene&) {
             return QStringList{"profile", "export"};
         },
         0, "", output("none")},
        // What is not a table file, said as such.
        {"check of a link to nothing",
         10,
         doing([](Scene& s) {
             QFile::remove(s.forma3());
             // The link points into elsewhere; the loop checks its target never comes to exist.
             QFile::link(s.outside(), s.forma3());
         }),
         command({"check"}),
         1,
         "ссылка на файл, которого нет",
         {}},
        {"import through a link to nothing",
         0,
         doing([](Scene& s) { QFile::link(s.outside(), s.forma3()); }),
         [](const Scene& s) {
             return QStringList{"import", "--data", s.data.path(), s.csvOf("1\n")};
         },
         1,
         "ссылка на файл, которого нет",
         {}},
        {"check of a looping link",
         0,
         doing([](Scene& s) { QFile::link(s.forma3(), s.forma3()); }),
         command({"check"}),
         1,
         "по кругу",
         {}},
        {"export of a named pipe",
         0,
         doing([](Scene& s) { ::mkfifo(QFile::encodeName(s.forma3()).constData(), 0600); }),
         command({"export"}),
         1,
         "не обычный файл",
         {}},
        {"check of a folder",
         0,
         doing([](Scene& s) { QDir().mkdir(s.forma3()); }),
         command({"check"}),
         1,
         "это папка",
         {}},
    };
    // Each case gets its own scene; held is released at the end of the iteration, before the next
    // one is built.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.certificates);
        const std::shared_ptr<void> held = c.breakIt(scene);
        // With no untouched given, forma3.dat must stay as it was.
        const QString untouched = c.untouched ? c.untouched(scene) : scene.forma3();
        const QByteArray before = bytesOf(untouched);
        const bool existed = QFileInfo::exists(untouched);
        const CommandResult r = scene.run(c.args(scene));
        EXPECT_EQ(r.code, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // Error text must not contain "Access Denied".
        EXPECT_FALSE(r.err.contains("Access Denied")) << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(untouched), existed);
        EXPECT_EQ(bytesOf(untouched), before);
        // No command may create what a dangling link points at.
        EXPECT_FALSE(QFileInfo::exists(scene.outside()));
    }
}

// Standard output onto a full disk, as `vetdocs profile export > /dev/full`.
TEST_F(CommandFailures, OutputThatDoesNotArriveFailsTheCommand) {
    TempFolder work;
    // Every write to /dev/full fails for lack of space.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QTextStream out(&full);
    QString err;
    QTextStream errStream(&err);
    CommandIo io{out, errStream};
    // Runs in-process so that standard output is the full device.
    const int code = runCommandLine({"--workdir", work.path(), "profile", "export"}, io);
    // Flushed so that err holds everything written.
    errStream.flush();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains("нет места на диске")) << err.toStdString();
}

// Commands that only read create nothing, in an empty working folder
// either, and a word that is no command is answered as such.
TEST_F(CommandFailures, ReadingCommandsCreateNothing) {
    Scene scene(3);
    const QStringList runs[] = {
        {"print", "--data", scene.data.path(), "--number", "2", "--pdf",
         scene.elsewhere.file("2.pdf")},
        {"profile", "export"},
        {"export", "--data", scene.data.path()},
        {"report", "register", "--data", scene.data.path(), "--pdf", scene.elsewhere.file("r.pdf")},
        {"check", "--data", scene.data.path()},
    };
    const QByteArray certificates = bytesOf(scene.forma3());
    // After each run the working folder stays empty, the data folder holds only forma3.dat, and
    // its bytes are the same.
    for (const QStringList& args : runs) {
        const CommandResult r = scene.run(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(QDir(scene.work.path()).isEmpty()) << args.join(' ').toStdString();
        EXPECT_EQ(QDir(scene.data.path()).entryList(QDir::Files), QStringList{"forma3.dat"});
        EXPECT_EQ(bytesOf(scene.forma3()), certificates) << args.join(' ').toStdString();
    }
    // An unknown word exits 2 and is named in the message.
    const CommandResult typo = scene.run({"histroy"});
    EXPECT_EQ(typo.code, 2);
    EXPECT_TRUE(typo.err.contains("Неизвестная команда «histroy»")) << typo.err.toStdString();
    // A word after --workdir makes a command line even when the word is unknown; --workdir alone
    // does not.
    EXPECT_TRUE(isCommandLine({"--workdir", scene.work.path(), "histroy"}));
    EXPECT_FALSE(isCommandLine({"--workdir", scene.work.path()}));
}

}  // namespace
