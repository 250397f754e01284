/*
 * Runs the history command against a data folder where two certificates were imported, and then,
 * under another station's author, one was changed and the other deleted. rows() asks for CSV
 * output, checks the fixed header and returns the remaining rows. column() picks one field from
 * each row, so tests compare whole columns in newest-first order. The tests cover the listing,
 * filtering by --number, the plain table form, and history restore, which itself adds entries.
 * They also cover the refusals from restore and from the option parser, with exit codes 1 and 2.
 */
#include <gtest/gtest.h>


#include "data/data_folder.h"
#include "data/forma3.h"
#include "data/schema.h"
#include "runtime/core/csv.h"
#include "runtime/storage/table_set.h"
#include "support/command_folder.h"

using namespace Qt::StringLiterals;

namespace {

// A data folder whose certificates were added, changed and deleted, some by
// another station.
class HistoryCommand : public CommandFolderTest {
protected:
    // Certificates 5 and 6 are imported locally, then changed and deleted through elsewhere, which
    // leaves four entries: two inserts, one change, one deletion.
    void SetUp() override {
        const CommandResult imported =
            import(u"NFORM,DATAV,S2\n5,15.07.2024,ООО «Ромашка»\n6,16.07.2024,ИП Иванов\n"_s);
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        elsewhere([](TableAccess& t) {
            // fetchKey looks the certificate up by its number on FR3::K2 before update or remove
            // is called.
            ASSERT_TRUE(t.fetchKey(FR3::K2, 5));
            t.record().setText(FR3::S2, u"ООО «Ромашка-2»"_s);
            ASSERT_TRUE(t.update());
            ASSERT_TRUE(t.fetchKey(FR3::K2, 6));
            ASSERT_TRUE(t.remove());
        });
    }
    CommandResult history(const QStringList& more = {}) {
        return run(QStringList{u"history"_s, u"--data"_s, data.path()} + more);
    }
    // The station ПК-2 works on the folder.
    void elsewhere(const std::function<void(TableAccess&)>& work) {
        // A false result means activation succeeded, so the TableSet opened next works on this
        // data folder.
        ASSERT_FALSE(DataFolder::activate(data.path()));
        RecordingErrorManager errors;
        TableSet tables(vetdocsSchema(), errors);
        TableAccess& table = tables.access(u"FORMA3");
        ASSERT_TRUE(table.open());
        // This author is what the history shows in its station and user columns for the change and
        // the deletion.
        table.setAuthor({u"ПК-2"_s, u"petrov"_s});
        work(table);
        table.close();
    }
    // The CSV rows of the history, without the header.
    std::vector<QStringList> rows(const QStringList& more = {}) {
        const CommandResult r = history(QStringList{u"--csv"_s} + more);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        std::vector<QStringList> result;
        Csv::Parser parser([&result](const Csv::Row& row) {
            result.push_back(row.fields);
            return true;
        });
        // The whole output is fed at once, and both feed and finish must succeed.
        EXPECT_TRUE(parser.feed(r.out) && parser.finish());
        // An empty result skips the header check, so the caller's size assertion reports it
        // instead.
        if (result.empty()) return result;
        EXPECT_EQ(result.front(),
                  (QStringList{u"Запись"_s, u"Когда"_s, u"Что"_s, u"Номер"_s, u"Дата выдачи"_s,
                               u"Кому"_s, u"Рабочее место"_s, u"Пользователь"_s}));
        result.erase(result.begin());
        return result;
    }
    // index must exist in every row; operator[] does not check it.
    static QStringList column(const std::vector<QStringList>& rows, int index) {
        QStringList values;
        for (const QStringList& row : rows)
            values << row[index];
        return values;
    }
};

TEST_F(HistoryCommand, ListsEveryVersionNewestFirst) {
    const std::vector<QStringList> all = rows();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(column(all, 2), (QStringList{u"удалено"_s, u"изменено, прежняя версия"_s,
                                           u"добавлено"_s, u"добавлено"_s}));
    // Same order in the number column: 6 deleted, 5 changed, then the inserts of 6 and 5.
    EXPECT_EQ(column(all, 3), (QStringList{u"6"_s, u"5"_s, u"6"_s, u"5"_s}));
    // A change shows the version before it; an insert the one added, not
    // the one stored now ("ООО «Ромашка-2»").
    EXPECT_EQ(column(all, 5), (QStringList{u"ИП Иванов"_s, u"ООО «Ромашка»"_s, u"ИП Иванов"_s,
                                           u"ООО «Ромашка»"_s}));
    // The newest entry, the deletion, carries the author set in elsewhere.
    EXPECT_EQ(column(all, 6).first(), u"ПК-2"_s);
    EXPECT_EQ(column(all, 7).first(), u"petrov"_s);
    // The deletion still shows the deleted record's date of issue, 16.07.2024 of certificate 6.
    EXPECT_EQ(all[0][4], u"16.07.2024"_s);

    const std::vector<QStringList> five = rows({u"--number"_s, u"5"_s});
    // Filtering by 5 keeps rows 1 (its change) and 3 (its insert) in that order, compared by entry
    // id in column 0.
    EXPECT_EQ(column(five, 0), (QStringList{all[1][0], all[3][0]}));
    EXPECT_EQ(column(rows({u"--number"_s, u"6"_s}), 0), (QStringList{all[0][0], all[2][0]}))
        << "a deleted certificate is found by its number too";

    const CommandResult table = history();
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    const QStringList lines = table.lines();
    // Without --csv there is one header line and one line per entry: 1 + 4 = 5.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(u"Запись  Когда"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(u"удалено"_s));
    // A number with no history gets a plain notice on standard output.
    EXPECT_EQ(history({u"--number"_s, u"77"_s}).out, u"В истории нет свидетельства № 77.\n"_s);
}

TEST_F(HistoryCommand, RestoreBringsBackADeletedAndAChangedCertificate) {
    const std::vector<QStringList> before = rows();
    // By the order checked above, row 0 is the deletion of 6 and row 1 the change of 5.
    const QString deletion = before[0][0];
    const QString change = before[1][0];

    CommandResult r = history({u"restore"_s, u"--entry"_s, deletion});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"Свидетельство № 6 восстановлено из записи истории %1.\n"_s.arg(deletion));
    // Restoring the change entry brings back the version from before it, the original recipient.
    r = history({u"restore"_s, u"--entry"_s, change});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const CommandResult exported = run({u"export"_s, u"--data"_s, data.path()});
    ASSERT_EQ(exported.code, 0);
    EXPECT_TRUE(exported.out.contains(u"ИП Иванов"_s));
    // The comma marks the end of the recipient field in the exported CSV.
    EXPECT_TRUE(exported.out.contains(u"ООО «Ромашка»,"_s));
    EXPECT_FALSE(exported.out.contains(u"Ромашка-2"_s));
    const std::vector<QStringList> after = rows();
    // The newest entry is the second restore, logged as a change that keeps the replaced
    // "Ромашка-2" version; below it is the restore of deleted certificate 6.
    EXPECT_EQ(column(after, 2).mid(0, 2),
              (QStringList{u"изменено, прежняя версия"_s, u"восстановлено"_s}));
    EXPECT_EQ(after[0][5], u"ООО «Ромашка-2»"_s) << "the version replaced is kept";

    // What cannot be done says why and changes nothing.
    struct Case {
        QStringList args;
        int code;
        QString says;
    };
    // Code 1 refuses a well-formed request (already restored, an insert entry, an unknown entry);
    // code 2 a malformed command line (non-numeric or missing --entry, negative number, unknown
    // word).
    const Case cases[] = {
        {{u"restore"_s, u"--entry"_s, deletion}, 1, u"уже восстановлена"_s},
        {{u"restore"_s, u"--entry"_s, before[3][0]}, 1, u"отмечает добавление"_s},
        {{u"restore"_s, u"--entry"_s, u"999"_s}, 1, u"нет записи 999"_s},
        {{u"restore"_s, u"--entry"_s, u"пять"_s}, 2, u"Неверный номер записи"_s},
        {{u"restore"_s}, 2, u"--entry"_s},
        {{u"--number"_s, u"-3"_s}, 2, u"Неверный номер свидетельства"_s},
        {{u"undo"_s}, 2, u"Лишние параметры"_s},
    };
    for (const Case& c : cases) {
        const CommandResult refused = history(c.args);
        EXPECT_EQ(refused.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains(c.says)) << refused.err.toStdString();
    }
    // Refusals add no entries, so the count still matches the listing taken after the restores.
    EXPECT_EQ(rows().size(), after.size());
}

}  // namespace
