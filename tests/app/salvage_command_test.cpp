/*
 * Exercises check and check --salvage on a forma3.dat filled with 600 imported certificates. The
 * file is damaged either by cutting it to half or by overwriting one 4096-byte page. Each
 * recipient carries a zero-padded MARK- tag, so damagePageOf can find the page holding a chosen
 * certificate in the raw bytes. It also counts how many tags that page held, which is how many
 * rows salvage should lose. The tests show that damage gives exit code 1 and points to --salvage,
 * that it blocks imports until salvaged, and that a sound folder stays byte for byte the same.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/command_folder.h"

using namespace Qt::StringLiterals;

namespace {

// Enough rows to fill several pages, so half the file or one page loses some of them but not all.
constexpr int kCertificates = 600;
constexpr int kPage = 4096;

// A data folder of several hundred certificates, each recipient marked so
// that the page holding it can be found in the file.
class SalvageCommand : public CommandFolderTest {
protected:
    void SetUp() override {
        QString csv = u"NFORM,S2,S3\n"_s;
        // Row i holds number i, a recipient tagged with i in four digits, and a fixed product
        // text; for i = 7 the recipient is "MARK-0007 ООО «Получатель»".
        for (int i = 1; i <= kCertificates; ++i)
            csv += u"%1,MARK-%2 ООО «Получатель»,%3\n"_s.arg(i)
                       .arg(i, 4, 10, QChar(u'0'))
                       .arg(u"Мясо говядины замороженное в блоках"_s);
        ASSERT_EQ(import(csv).code, 0);
        path = QDir(data.path()).filePath(u"forma3.dat"_s);
    }
    CommandResult check(bool salvage = false) {
        QStringList args{u"check"_s, u"--data"_s, data.path()};
        if (salvage) args << u"--salvage"_s;
        return run(args);
    }
    QByteArray bytes() {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void write(const QByteArray& content) {
        QFile file(path);
        // Truncate lets shorter content replace the old file entirely.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Garbage over the page holding the certificate's recipient; the
    // number of certificates that page held.
    int damagePageOf(int certificate) {
        QByteArray content = bytes();
        const qsizetype at =
            content.indexOf(u"MARK-%1"_s.arg(certificate, 4, 10, QChar(u'0')).toLatin1());
        EXPECT_GE(at, 0);
        // Integer division rounds the offset down to its page start: 9000 / 4096 * 4096 = 8192.
        const qsizetype start = at / kPage * kPage;
        // Counted before overwriting; only tags whose bytes lie wholly inside the page are
        // counted.
        const int held = static_cast<int>(content.mid(start, kPage).count("MARK-"));
        // The replacement has the same length, so the file size and every other page's offset stay
        // the same.
        content.replace(start, kPage, QByteArray(kPage, '\xA5'));
        write(content);
        return held;
    }
    qsizetype exportedRows() {
        const CommandResult r = run({u"export"_s, u"--data"_s, data.path()});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The export's header line is not a certificate, hence the minus one.
        return r.lines().size() - 1;
    }

    QString path;
};

TEST_F(SalvageCommand, AFileCutShortIsSalvagedIntoANewOne) {
    // Both calls to bytes() happen before write, so the file becomes its own first half.
    write(bytes().left(bytes().size() / 2));
    const CommandResult found = check();
    EXPECT_EQ(found.code, 1);
    EXPECT_TRUE(found.err.contains(u"vetdocs check --salvage --data"_s)) << found.err.toStdString();

    const CommandResult saved = check(true);
    ASSERT_EQ(saved.code, 0) << saved.out.toStdString() << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains(u"повреждён; спасено записей"_s)) << saved.out.toStdString();
    // The damaged original is kept under a name starting with forma3.damaged-, and the report
    // names it.
    const QStringList kept = QDir(data.path()).entryList({u"forma3.damaged-*.dat"_s});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(saved.out.contains(kept.first())) << saved.out.toStdString();
    const qsizetype rows = exportedRows();
    // Half the file keeps more than a quarter of the rows, yet some are gone.
    EXPECT_GT(rows, kCertificates / 4);
    EXPECT_LT(rows, kCertificates);
    EXPECT_EQ(check().code, 0);
}

// The check finds a damaged page in a file that still opens: from then on
// nothing is written into it, until it is salvaged.
TEST_F(SalvageCommand, AFileTheCheckFoundDamagedTakesNoImportUntilSalvaged) {
    // kCertificates / 2 is certificate 300, on a page in the middle of the file; lost is the
    // number of tags that page held.
    const int lost = damagePageOf(kCertificates / 2);
    EXPECT_EQ(check().code, 1);
    // check leaves a marker beside the data file, which the salvage below removes.
    EXPECT_TRUE(QFile::exists(path + u".damaged"_s));

    const CommandResult refused = import(u"NFORM\n9999\n"_s);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(u"Файл повреждён"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"check --salvage"_s));

    ASSERT_EQ(check(true).code, 0);
    EXPECT_FALSE(QFile::exists(path + u".damaged"_s));
    const qsizetype saved = exportedRows();
    // Only the rows on the overwritten page are missing.
    EXPECT_EQ(saved, kCertificates - lost) << "only the one page is lost";
    EXPECT_EQ(import(u"NFORM\n9999\n"_s).code, 0);
    EXPECT_EQ(exportedRows(), saved + 1);
}

TEST_F(SalvageCommand, ASoundFolderIsLeftAlone) {
    const QByteArray before = bytes();
    const CommandResult r = check(true);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(u"спасено"_s));
    EXPECT_EQ(bytes(), before);
    // No damaged copy or marker appears beside the data file.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{u"forma3.dat"_s});
}

}  // namespace
