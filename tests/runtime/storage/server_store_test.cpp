#include <gtest/gtest.h>

#include <QSet>
#include <limits>
#include <map>

#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"
#include "writer_process_fixture.h"

using namespace Qt::StringLiterals;

namespace {

const QString kDatabase = PgTestSchema::kDatabase;

// What only a server store meets: other roles, other programs' tables,
// stations writing at the same moment, a server that goes away.
class ServerStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    }

    static PgCluster& cluster() { return PgCluster::shared(); }
    QString location(const QString& table, const QString& user = u"postgres"_s) const {
        return server.folder(user) + u'#' + table;
    }
    QString run(const QString& sql) const { return cluster().run(sql, kDatabase); }
    QByteArray rows(const QString& sql) const { return cluster().rows(sql, kDatabase); }
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const ErrorMessage& m : errors.messages)
            t.push_back(m.title);
        return t;
    }

    PgTestSchema server{u"server"_s};
    const QString schema = server.name();
    RecordingErrorManager errors;
    TableDef def = Note::historyDef([this] { return location(u"note"_s); });
};

// Stations saving at the same moment take turns on the table: every save
// succeeds, once.
TEST_F(ServerStore, StationsSavingAtOnceLoseAndDoubleNothing) {
    makeNotes(def, 1);
    constexpr int kSaves = 150;
    const auto station = [](int first) {
        return [first](TableAccess& table, int save) {
            table.prime();
            table.record().setInteger(Note::NUM, first + save);
            if (!table.insert()) return QByteArray();
            const qint64 position = table.position();
            table.record().setText(Note::NAME, u"Изменена"_s);
            if (!table.update()) return QByteArray();
            return QByteArray::number(position);
        };
    };
    WriterProcess one(def, kSaves, station(10000));
    WriterProcess two(def, kSaves, station(20000));
    const QStringList first = one.waitFor(kSaves);
    const QStringList second = two.waitFor(kSaves);
    ASSERT_EQ(first.size(), kSaves) << "a save of the first station failed";
    ASSERT_EQ(second.size(), kSaves) << "a save of the second station failed";
    QSet<QString> positions(first.begin(), first.end());
    positions.unite(QSet<QString>(second.begin(), second.end()));
    EXPECT_EQ(positions.size(), 2 * kSaves) << "a position was given out twice";

    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    EXPECT_EQ(notes.count(), 2 * kSaves + 1);
    QSet<qint64> numbers;
    for (const StoredRecord& r : notes.read({Note::ByNum, false, {}, {}, 10 * kSaves})) {
        notes.load(r);
        numbers.insert(notes.record().integer(Note::NUM));
        if (notes.record().integer(Note::NUM) >= 10000) {
            EXPECT_EQ(notes.record().text(Note::NAME), u"Изменена"_s);
        }
    }
    EXPECT_EQ(numbers.size(), 2 * kSaves + 1);
    EXPECT_EQ(notes.history().size(), static_cast<size_t>(4 * kSaves + 1));
}

// A role that may only read gets what a write-protected file gives.
TEST_F(ServerStore, AReadOnlyRoleReadsAndIsRefusedEveryChange) {
    makeNotes(def, 3);
    const QString reader = u"reader_%1"_s.arg(schema);
    ASSERT_EQ(
        run(u"DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN; GRANT USAGE ON SCHEMA \"%2\" TO %1; "
            "GRANT SELECT ON ALL TABLES IN SCHEMA \"%2\" TO %1"_s.arg(reader, schema)),
        QString());
    const QByteArray before = rows(u"SELECT t::text FROM \"%1\".note t ORDER BY pos"_s.arg(schema));
    TableDef readOnly = Note::historyDef([&] { return location(u"note"_s, reader); });
    {
        TableAccess notes(readOnly, errors);
        ASSERT_TRUE(notes.open());
        EXPECT_EQ(titles(), std::vector<QString>{u"Access Denied"_s});
        EXPECT_TRUE(notes.isReadOnly());
        EXPECT_EQ(notes.count(), 3);
        ASSERT_TRUE(notes.fetchKey(Note::ByNum, 998));
        notes.record().setText(Note::NAME, u"Изменено"_s);
        EXPECT_FALSE(notes.update());
        EXPECT_FALSE(notes.remove());
        notes.prime();
        EXPECT_FALSE(notes.insert());
        ASSERT_EQ(errors.messages.size(), 4u);
        EXPECT_TRUE(errors.messages[3].text.contains(u"только для чтения"_s));
    }
    EXPECT_EQ(rows(u"SELECT t::text FROM \"%1\".note t ORDER BY pos"_s.arg(schema)), before);
    run(u"DROP OWNED BY %1; DROP ROLE %1"_s.arg(reader));
}

// A pass that needs only some fields reads them from a table of their
// own; where a writer that does not keep that table changed a record, or
// the folder has none, the record is read whole: the fields read are always
// those stored.
TEST_F(ServerStore, APassOverSomeFieldsReadsWhatIsStored) {
    def.scanFields = {Note::NUM, Note::NAME};
    using Read = std::vector<std::pair<QString, QString>>;  // name, body, by position
    // The names read by pages must be those of the pass, which visits
    // each record once.
    const auto pass = [&] {
        TableAccess notes(def, errors);
        EXPECT_TRUE(notes.open());
        std::map<qint64, QString> paged;
        std::map<qint64, std::pair<QString, QString>> passed;
        std::size_t visits = 0;
        const std::vector<int> fields{Note::NAME};
        RecordBuffer page(Note::layout());
        for (const StoredRecord& stored : notes.read(ReadRequest{})) {
            page.setImage(stored.image);
            paged[stored.position] = page.text(Note::NAME).trimmed();
        }
        EXPECT_TRUE(notes.pass(0, std::numeric_limits<qint64>::max(), fields,
                               [&](const StoredRecord& stored) {
                                   // Let go of the image after each, as the
                                   // register does, so that the pass may fill
                                   // it in place.
                                   ++visits;
                                   RecordBuffer record(Note::layout());
                                   record.setImage(stored.image);
                                   passed[stored.position] = {record.text(Note::NAME).trimmed(),
                                                              record.text(Note::BODY).trimmed()};
                               }));
        Read read;
        for (const auto& [position, texts] : passed) {
            EXPECT_EQ(paged[position], texts.first);
            read.push_back(texts);
        }
        EXPECT_EQ(paged.size(), passed.size());
        EXPECT_EQ(visits, passed.size());
        return read;
    };
    const auto change = [&](qint64 position, const QString& name) {
        TableAccess notes(def, errors);
        ASSERT_TRUE(notes.open());
        if (position == 0) {
            notes.prime();
            notes.record().setText(Note::BODY, u"Текст"_s);
        } else {
            ASSERT_TRUE(notes.fetch(position));
        }
        notes.record().setText(Note::NAME, name);
        ASSERT_TRUE(position == 0 ? notes.insert() : notes.update());
    };
    for (const QString& name : {u"Первая"_s, u"Вторая"_s, u"Третья"_s})
        change(0, name);
    EXPECT_EQ(pass(), (Read{{u"Первая"_s, {}}, {u"Вторая"_s, {}}, {u"Третья"_s, {}}}));

    // As a program version that does not know the table writes: a change,
    // an addition, a deletion.
    ASSERT_EQ(
        run(u"UPDATE \"%1\".note SET image = (SELECT image FROM \"%1\".note WHERE pos = 3), "
            "rev = rev + 1 WHERE pos = 1; "
            "INSERT INTO \"%1\".note (image, k0, k1, k2) SELECT image, k0, k1, k2 FROM \"%1\".note "
            "WHERE pos = 2; DELETE FROM \"%1\".note WHERE pos = 3"_s.arg(schema)),
        QString());
    EXPECT_EQ(pass(),
              (Read{{u"Третья"_s, u"Текст"_s}, {u"Вторая"_s, {}}, {u"Вторая"_s, u"Текст"_s}}));
    change(1, u"Снова первая"_s);
    change(4, u"Снова четвёртая"_s);
    EXPECT_EQ(pass(),
              (Read{{u"Снова первая"_s, {}}, {u"Вторая"_s, {}}, {u"Снова четвёртая"_s, {}}}));

    // As a table made before the scan fields were kept.
    ASSERT_EQ(run(u"DROP TABLE \"%1\".note_scan_fields; "
                  "ALTER TABLE \"%1\".note DROP COLUMN scan_rev CASCADE"_s.arg(schema)),
              QString());
    change(2, u"Другая"_s);
    change(0, u"Пятая"_s);
    EXPECT_EQ(pass(), (Read{{u"Снова первая"_s, u"Текст"_s},
                            {u"Другая"_s, u"Текст"_s},
                            {u"Снова четвёртая"_s, u"Текст"_s},
                            {u"Пятая"_s, u"Текст"_s}}));
    EXPECT_TRUE(errors.messages.empty());
}

// A station whose role was given rights on the records but not on the
// table of scan fields saves as a writer that does not know that table,
// and every station still reads what was saved.
TEST_F(ServerStore, ARoleWithoutRightsOnTheScanTableStillSaves) {
    def.scanFields = {Note::NUM, Note::NAME};
    makeNotes(def, 2);
    const QString clerk = u"clerk_%1"_s.arg(schema);
    ASSERT_EQ(
        run(u"DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN; GRANT USAGE ON SCHEMA \"%2\" TO %1; "
            "GRANT SELECT ON ALL TABLES IN SCHEMA \"%2\" TO %1; "
            "GRANT INSERT, UPDATE, DELETE ON \"%2\".note, \"%2\".note_history TO %1; "
            "GRANT USAGE ON ALL SEQUENCES IN SCHEMA \"%2\" TO %1"_s.arg(clerk, schema)),
        QString());
    TableDef asClerk = def;
    asClerk.path = [&] { return location(u"note"_s, clerk); };
    const auto names = [&](const TableDef& as) {
        TableAccess notes(as, errors);
        EXPECT_TRUE(notes.open());
        QStringList read;
        RecordBuffer record(Note::layout());
        EXPECT_TRUE(notes.pass(0, std::numeric_limits<qint64>::max(), {Note::NAME},
                               [&](const StoredRecord& stored) {
                                   record.setImage(stored.image);
                                   read << record.text(Note::NAME).trimmed();
                               }));
        read.sort();
        return read;
    };
    {
        TableAccess notes(asClerk, errors);
        ASSERT_TRUE(notes.open());
        EXPECT_FALSE(notes.isReadOnly());
        ASSERT_TRUE(notes.fetch(1));
        notes.record().setText(Note::NAME, u"Изменена"_s);
        EXPECT_TRUE(notes.update());
        notes.prime();
        notes.record().setText(Note::NAME, u"Новая"_s);
        EXPECT_TRUE(notes.insert());
    }
    const QStringList expected = names(def);
    EXPECT_EQ(expected.size(), 3);
    EXPECT_TRUE(expected.contains(u"Изменена"_s) && expected.contains(u"Новая"_s));
    EXPECT_EQ(names(asClerk), expected);
    EXPECT_TRUE(errors.messages.empty());
    run(u"DROP OWNED BY %1; DROP ROLE %1"_s.arg(clerk));
}

// A table of another program, or of another layout, is named and left
// exactly as it was.
TEST_F(ServerStore, ATableThatIsNotThisOneIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        QString setUp;
        QString told;
    };
    const Case cases[] = {
        {"another program's table",
         u"CREATE TABLE \"%1\".note (a int); INSERT INTO \"%1\".note VALUES (1)"_s,
         u"таблица на сервере не является таблицей NOTE"_s},
        {"another table's layout", {}, u"принадлежит таблице ORG, а не NOTE"_s},
    };
    for (const Case& c : cases) {
        run(u"DROP SCHEMA IF EXISTS \"%1\" CASCADE; CREATE SCHEMA \"%1\""_s.arg(schema));
        if (c.setUp.isEmpty()) {
            Schema orgs = orgSchema([this](const QString&) { return location(u"note"_s); });
            TableAccess org(orgs.tables.front(), errors);
            ASSERT_TRUE(org.open()) << c.name;
            org.prime();
            org.record().setInteger(Org::KOD, 4);
            ASSERT_TRUE(org.insert()) << c.name;
        } else {
            ASSERT_EQ(run(c.setUp.arg(schema)), QString()) << c.name;
        }
        const QByteArray before = rows(u"SELECT t::text FROM \"%1\".note t"_s.arg(schema));
        errors.messages.clear();
        TableAccess notes(def, errors);
        EXPECT_FALSE(notes.open()) << c.name;
        ASSERT_EQ(titles(), std::vector<QString>{u"File Access Error"_s}) << c.name;
        EXPECT_TRUE(errors.messages[0].text.contains(c.told)) << c.name;
        EXPECT_EQ(rows(u"SELECT t::text FROM \"%1\".note t"_s.arg(schema)), before) << c.name;
    }
}

// No server where the URI points: the message names where it looked and
// what libpq said.
TEST_F(ServerStore, AServerThatIsNotThereIsNamedWithTheReason) {
    TempFolder nowhere;
    TableDef away = Note::def([&] {
        return u"postgresql://postgres@/vetdocs?host=%1&port=5999&schema=sklad#note"_s.arg(
            nowhere.path());
    });
    TableAccess notes(away, errors);
    EXPECT_FALSE(notes.open());
    ASSERT_EQ(titles(), std::vector<QString>{u"File Access Error"_s});
    const QString text = errors.messages[0].text;
    for (const QString& part :
         {u"нет связи с сервером БД"_s, nowhere.path() + u":5999"_s, u"база vetdocs"_s,
          u"схема sklad"_s, u"No such file or directory"_s})
        EXPECT_TRUE(text.contains(part)) << text.toStdString() << " lacks " << part.toStdString();
}

// The server stops under an open form and comes back: the save in between
// fails with a message and keeps the values; the next one succeeds on a new
// connection, and the register sees it.
TEST(ServerStoreRestart, ASaveAfterTheServerIsBackSucceeds) {
    TempFolder folder;
    PgCluster own(folder.path() + u"/cluster"_s);
    ASSERT_EQ(own.start(), QString());
    ASSERT_EQ(own.ensureDatabase(u"restart"_s), QString());
    const QString path = own.folder(u"restart"_s, u"public"_s) + u"#note"_s;
    TableDef def = Note::historyDef([&] { return path; });
    RecordingErrorManager errors;
    TableAccess form(def, errors);
    TableAccess register_(def, errors);
    ASSERT_TRUE(form.open());
    ASSERT_TRUE(register_.open());
    form.prime();
    form.record().setInteger(Note::NUM, 5);
    ASSERT_TRUE(form.insert());
    const qint64 seen = register_.dataVersion();

    ASSERT_EQ(own.stop(), QString());
    form.record().setText(Note::NAME, u"Введённое"_s);
    EXPECT_FALSE(form.update());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_TRUE(errors.messages[0].text.contains(u"нет связи с сервером БД"_s))
        << errors.messages[0].text.toStdString();
    EXPECT_EQ(form.record().text(Note::NAME), u"Введённое"_s) << "the form lost its values";

    ASSERT_EQ(own.start(), QString());
    errors.messages.clear();
    EXPECT_TRUE(form.update());
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(form.revision(), 1);
    ASSERT_TRUE(register_.fetchKey(Note::ByNum, 5));
    EXPECT_EQ(register_.record().text(Note::NAME), u"Введённое"_s);
    EXPECT_NE(register_.dataVersion(), seen);
}

}  // namespace
