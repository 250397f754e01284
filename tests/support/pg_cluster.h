#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;

// A throwaway PostgreSQL cluster for tests: initdb into a folder, started
// on a Unix socket in that folder and no TCP port. As root the server runs
// as the "postgres" user. Every failure is answered with its reason, for the
// test to fail with.
class PgCluster {
public:
    // The cluster in folder (created when missing).
    explicit PgCluster(QString folder);
    // Stops the server when this object started it and was not asked to
    // keep it.
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The cluster every test of a run shares: started by the first that
    // needs it (or ctest's setup), in the folder VETDOCS_TEST_PG names or a
    // fixed one under the temporary folder.
    static PgCluster& shared();

    // Makes the cluster and starts it unless it runs; blank when it runs.
    QString start();
    // Stops it as an administrator would: connections are cut at once.
    QString stop();
    // Leaves it running after this object is gone.
    void keepRunning() { keep_ = true; }

    const QString& folder() const { return folder_; }
    // A URI of the database, for the program (no schema).
    QString uri(const QString& database, const QString& user = QStringLiteral("postgres")) const;
    // A server data folder: the database's URI with its schema.
    QString folder(const QString& database, const QString& schema,
                   const QString& user = QStringLiteral("postgres")) const;
    // The rows a query gives as the superuser, a line each, columns
    // between "|"; the server's message when it fails.
    QByteArray rows(const QString& sql, const QString& database) const;
    // Runs statements as the superuser; blank when they succeed, the
    // server's message otherwise.
    QString run(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
    // A database of its own, made when missing; blank or the reason.
    QString ensureDatabase(const QString& name) const;

private:
    pg_conn* connect(const QString& database) const;
    QString dataFolder() const;
    QString pgCtl(const QStringList& args) const;

    QString folder_;
    bool startedHere_ = false;
    bool keep_ = false;
};

// The folder holding PostgreSQL's server programs (initdb, pg_ctl);
// blank when none is installed.
QString pgServerBinaries();

// A schema of one test's own in the database the tests share on the shared
// cluster: started when needed, made anew, dropped with the object.
class PgTestSchema {
public:
    explicit PgTestSchema(const QString& prefix);
    ~PgTestSchema();
    PgTestSchema(const PgTestSchema&) = delete;
    PgTestSchema& operator=(const PgTestSchema&) = delete;

    static inline const QString kDatabase = QStringLiteral("vetdocs_tests");

    // Blank, or why the test server could not be reached, for the test to
    // fail with.
    const QString& failure() const { return failure_; }
    const QString& name() const { return name_; }
    // The schema as a data folder.
    QString folder(const QString& user = QStringLiteral("postgres")) const {
        return PgCluster::shared().folder(kDatabase, name_, user);
    }

private:
    QString name_;
    QString failure_;
};
