/*
 * Supplies the two stores that the parameterised storage tests run on and lists them for
 * INSTANTIATE_TEST_SUITE_P. In the SQLite store, each table is a file in a temporary folder. In
 * the PostgreSQL store, each test gets a schema, and its questions are answered by SQL run on the
 * shared cluster. Each StoreKind's make builds a new store object, so every test instance gets a
 * place of its own.
 */
#include "store_kind_fixture.h"

#include <QFile>

#include "storage_support.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

namespace {

// Each table a file "name.dat" in a temporary folder.
class SqliteTestStore : public TestStore {
public:
    // Appends ".dat" inside the temporary folder, so "note" becomes "<folder>/note.dat".
    QString location(const QString& name) const override {
        return folder_.file(name + QStringLiteral(".dat"));
    }
    bool exists(const QString& name) const override { return QFile::exists(location(name)); }
    bool isHeldOpen(const QString& name) const override { return isFileOpen(location(name)); }
    QByteArray contents(const QString& name) const override { return fileBytes(location(name)); }

private:
    TempFolder folder_;
};

// Each test a schema of its own in the database the test server keeps for
// the storage tests; each table one of the schema.
class PgTestStore : public TestStore {
public:
    PgTestStore() {
        // A schema that could not be set up is recorded as a non-fatal gtest failure. Construction
        // still completes, and the test goes on to fail visibly.
        if (!schema_.failure().isEmpty()) ADD_FAILURE() << schema_.failure().toStdString();
    }

    // The result is the schema's folder() and the table name joined by '#'. The table layer must
    // accept this form as a path.
    QString location(const QString& name) const override { return schema_.folder() + u'#' + name; }
    bool exists(const QString& name) const override {
        // to_regclass returns NULL instead of raising an error for a missing relation, so the
        // query yields a row only when the table exists. Quoting both names keeps their case.
        return !query(QStringLiteral("SELECT 1 WHERE to_regclass('\"%1\".\"%2\"') IS NOT NULL")
                          .arg(schema_.name(), name))
                    .isEmpty();
    }
    // Matches only connections whose application_name is the fixed prefix followed by
    // "schema.table". Any other connection to the table is not seen.
    bool isHeldOpen(const QString& name) const override {
        return !query(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE application_name = "
                                     "'vetdocs %1.%2'")
                          .arg(schema_.name(), name))
                    .isEmpty();
    }
    QByteArray contents(const QString& name) const override {
        QByteArray all;
        // The "_history" companion is included only when it exists, so a table without one adds
        // nothing.
        for (const QString& table : {name, name + QStringLiteral("_history")})
            if (!query(QStringLiteral("SELECT 1 WHERE to_regclass('\"%1\".\"%2\"') IS NOT NULL")
                           .arg(schema_.name(), table))
                     .isEmpty())
                all += query(QStringLiteral("SELECT t::text FROM \"%1\".\"%2\" AS t ORDER BY 1")
                                 .arg(schema_.name(), table));
        return all + query(QStringLiteral("SELECT t::text FROM \"%1\".vetdocs_tables AS t WHERE "
                                          "to_regclass('\"%1\".vetdocs_tables') IS NOT NULL")
                               .arg(schema_.name()));
    }

private:
    // An empty result is read by the callers as "no row".
    QByteArray query(const QString& sql) const {
        return PgCluster::shared().rows(sql, PgTestSchema::kDatabase);
    }

    // Built before the constructor body runs, so its failure() can be checked there.
    PgTestSchema schema_{QStringLiteral("test")};
};

}  // namespace

// The sqlite entry comes before the postgresql entry, which fixes the order of the instantiations.
std::vector<StoreKind> storeKinds() {
    return {
        {"sqlite", [] { return std::make_unique<SqliteTestStore>(); }},
        {"postgresql", [] { return std::make_unique<PgTestStore>(); }},
    };
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    // gtest allows only letters, digits and underscores in these names, which the two names here
    // satisfy.
    return info.param.name;
}
