/*
 * Checks how `PgLocation` reads a server location URI. The `schema` query parameter and the `#`
 * table name are taken out of what libpq is handed, and the host, port and database are read out
 * with defaults filled in. It also checks that only server URIs count as servers, that `tableIn`
 * and `folderOf` round-trip, and that `storeDisplayName` describes server tables but returns file
 * paths unchanged.
 */
#include <gtest/gtest.h>

#include "runtime/storage/pg_location.h"

using namespace Qt::StringLiterals;

namespace {

// What libpq is handed and what messages name, for the forms a server
// folder is written in.
TEST(PgLocation, SchemaIsTakenOutAndTheRestHandedOnAsWritten) {
    struct Case {
        QString location;
        QString conninfo;
        QString schema, table, host, port, database;
    };
    // In the first case everything sits in the authority. The second gives the host as a socket
    // folder in the query, and defaults the schema to "public" and the port to "5432" while
    // keeping `sslmode` in conninfo. The third gives the port in the query, expects the
    // percent-encoded schema decoded, and yields an empty table because there is no fragment.
    const Case cases[] = {
        {u"postgresql://vet@db.local:5433/vetdocs?schema=sklad1#forma3"_s,
         u"postgresql://vet@db.local:5433/vetdocs"_s, u"sklad1"_s, u"forma3"_s, u"db.local"_s,
         u"5433"_s, u"vetdocs"_s},
        {u"postgres:///vetdocs?host=/run/postgresql&sslmode=disable#licenziy"_s,
         u"postgres:///vetdocs?host=/run/postgresql&sslmode=disable"_s, u"public"_s, u"licenziy"_s,
         u"/run/postgresql"_s, u"5432"_s, u"vetdocs"_s},
        {u"postgresql://db.local/vetdocs?port=6000&schema=%D1%81%D0%BA%D0%BB%D0%B0%D0%B4"_s,
         u"postgresql://db.local/vetdocs?port=6000"_s,
         u"склад"_s,
         {},
         u"db.local"_s,
         u"6000"_s,
         u"vetdocs"_s},
    };
    for (const Case& c : cases) {
        const std::optional<PgLocation> parsed = PgLocation::parse(c.location);
        ASSERT_TRUE(parsed) << c.location.toStdString();
        EXPECT_EQ(parsed->conninfo, c.conninfo) << c.location.toStdString();
        EXPECT_EQ(parsed->schema, c.schema) << c.location.toStdString();
        EXPECT_EQ(parsed->table, c.table) << c.location.toStdString();
        EXPECT_EQ(parsed->host, c.host) << c.location.toStdString();
        EXPECT_EQ(parsed->port, c.port) << c.location.toStdString();
        EXPECT_EQ(parsed->database, c.database) << c.location.toStdString();
    }
}

TEST(PgLocation, OnlyServerUrisAreServersAndTablesLieInTheirFolder) {
    EXPECT_FALSE(PgLocation::isServer(u"/srv/forma2/forma3.dat"_s));
    // A plain folder path is not parsed as a server location.
    EXPECT_FALSE(PgLocation::parse(u"/srv/forma2/"_s));
    // The scheme is matched regardless of letter case.
    EXPECT_TRUE(PgLocation::isServer(u"PostgreSQL://db/vetdocs"_s));
    const QString folder = u"postgresql://db/vetdocs?schema=a"_s;
    EXPECT_EQ(PgLocation::folderOf(PgLocation::tableIn(folder, u"forma3"_s)), folder);
    // The port is absent from the folder URI, so the default 5432 appears in the display name.
    EXPECT_EQ(storeDisplayName(PgLocation::tableIn(folder, u"forma3"_s)),
              u"сервер db:5432, база vetdocs, схема a, таблица forma3"_s);
    EXPECT_EQ(storeDisplayName(u"/srv/forma2/forma3.dat"_s), u"/srv/forma2/forma3.dat"_s);
}

}  // namespace
