/*
 * Runs the vetdocs export command over a folder imported from five CSV certificates and checks its
 * --filter, --fuzzy and --order options by the NFORM column of the CSV it prints. A filter keeps
 * the accepted certificates in the chosen order or in stored order. A fuzzy query lists all of
 * them, best match first. Wrong expressions and misused options end with a nonzero code and a
 * message.
 */
#include <gtest/gtest.h>


#include "support/command_folder.h"

using namespace Qt::StringLiterals;

namespace {

// vetdocs export --filter / --fuzzy over a folder of five certificates.
class RegisterExport : public CommandFolderTest {
protected:
    void SetUp() override {
        // The import must succeed. The third row has number 0, no date and no destination.
        ASSERT_EQ(import(u"NFORM,DATAV,S2,S14\n"
                         "3,15.07.2024,ООО «Ромашка»,г. Тула\n"
                         "1,01.02.2023,ИП Ёлкин,г. Краснодар\n"
                         "0,,ООО «Ромашка» (испорчен),\n"
                         "5,16.07.2024,АО «Рассвет»,г. Краснодар\n"
                         "2,15.07.2024,ООО «Ромашка»,г. Сочи\n"_s)
                      .code,
                  0);
    }
    CommandResult exportWith(const QStringList& options) {
        return run(QStringList{u"export"_s, u"--data"_s, data.path()} + options);
    }
    // The NFORM column of the rows after the header.
    static QStringList numbers(const CommandResult& result) {
        QStringList n;
        for (const QString& line : result.lines().mid(1))
            n.push_back(line.section(u',', 4, 4));
        return n;
    }
};

TEST_F(RegisterExport, FilterKeepsTheCertificatesItAcceptsInTheChosenOrder) {
    const CommandResult r = exportWith(
        {u"--order"_s, u"number"_s, u"--filter"_s, u"INSTRING('РОМАШ', UPPER(FR3:s2), 1, 1)"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Number order shows 2 and 3 and leaves out the Ромашка certificate numbered 0.
    EXPECT_EQ(numbers(r), (QStringList{u"2"_s, u"3"_s}));
    const CommandResult stored = exportWith({u"--filter"_s, u"fr3:datav >= 81649"_s});
    // Without --order the stored order stands. The 2023 certificate and the one with no date fail
    // the comparison.
    EXPECT_EQ(numbers(stored), (QStringList{u"3"_s, u"5"_s, u"2"_s}));
}

TEST_F(RegisterExport, FuzzyListsEveryCertificateBestMatchFirst) {
    const CommandResult r = exportWith({u"--fuzzy"_s, u"ромашко"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The three Ромашка certificates score alike: in number order, 0 first.
    EXPECT_EQ(numbers(r).size(), 5);
    EXPECT_EQ(numbers(r).mid(0, 3), (QStringList{u""_s, u"2"_s, u"3"_s}));
    const CommandResult filtered =
        exportWith({u"--fuzzy"_s, u"краснодар"_s, u"--filter"_s, u"FR3:Nform > 0"_s});
    EXPECT_EQ(numbers(filtered).size(), 4);
    // The filter drops number 0, leaving four rows. The two Краснодар destinations, 1 and 5, lead.
    EXPECT_EQ(numbers(filtered).mid(0, 2), (QStringList{u"1"_s, u"5"_s}));
}

TEST_F(RegisterExport, AWrongFilterSaysWhereAndExportsNothing) {
    const CommandResult r = exportWith({u"--filter"_s, u"FR3:Nform = = 2"_s});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.lines().isEmpty());
    // The position counts from 1 and points at the second equals sign, character 13. The echoed
    // expression is followed by a caret line.
    EXPECT_TRUE(r.err.contains(u"Ошибка в выражении, позиция 13"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"FR3:Nform = = 2\n              ^"_s)) << r.err.toStdString();
}

TEST_F(RegisterExport, MisusedOptionsAreRefused) {
    const struct {
        QStringList options;
        const char16_t* message;
    } cases[] = {
        {{u"--fuzzy"_s, u"  "_s}, u"Пустой текст поиска"},
        {{u"--fuzzy"_s, u"Тула"_s, u"--order"_s, u"date"_s}, u"--order с ним не указывают"},
        {{u"--filter"_s, u"UPPER(FR3:nosuch) = 1"_s}, u"Ошибка в выражении"},
    };
    // Each case is a usage error, so it must end with exit code 2 and the expected message; the
    // options are shown in any failure.
    for (const auto& c : cases) {
        const CommandResult r = exportWith(c.options);
        EXPECT_EQ(r.code, 2) << c.options.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.message))) << r.err.toStdString();
    }
}

}  // namespace
