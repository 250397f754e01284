/*
 * Runs a throwaway PostgreSQL server for tests using the server's own programs and libpq.
 * pgServerBinaries locates initdb and pg_ctl. PgCluster::start initialises the data folder once
 * and starts the server on a Unix socket inside the folder, with a file lock so that parallel test
 * programs do not race each other. run and rows each open a fresh superuser connection per call.
 * PgTestSchema builds on the shared cluster: it starts the cluster, makes sure the shared database
 * exists, and gives each test a uniquely named schema. Every failure comes back as text.
 */
#include "support/pg_cluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>

namespace {

// As root: the server refuses to run as root, so it runs as postgres.
QStringList asServerUser(const QString& program, const QStringList& args) {
    // Without root the command is returned unchanged. As root it is wrapped as "runuser -u
    // postgres -- program args…".
    if (geteuid() != 0) return QStringList{program} + args;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                       QStringLiteral("--"), program} +
           args;
}

// Runs the command; blank on success, what it said otherwise.
QString runProgram(const QStringList& command, const QString& workFolder) {
    // command.first() is the program and the rest are its arguments, so command must not be empty.
    // Channels are merged so the failure text also carries stderr.
    QProcess process;
    process.setWorkingDirectory(workFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted())
        return QStringLiteral("%1 не запускается: %2").arg(command.first(), process.errorString());
    process.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Only a normal exit with code 0 counts as success. Anything else reports the joined command,
    // the exit code and the trimmed output.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
    return QStringLiteral("%1 failed (%2): %3")
        .arg(command.join(u' '))
        .arg(process.exitCode())
        .arg(output);
}

// Serialises the starts of the cluster among test processes running at once.
class FolderLock {
public:
    // flock with LOCK_EX blocks until no other process holds the lock on that file. The lock is
    // released when the destructor closes the descriptor. If the file cannot be opened, no lock is
    // taken and the caller goes on unserialised.
    explicit FolderLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
};

}  // namespace

// The PATH is searched first. Otherwise the version folders are sorted numerically and tried
// newest first, so "16" wins over "9", which a plain string sort would put last.
QString pgServerBinaries() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!onPath.isEmpty()) return QFileInfo(onPath).absolutePath();
    // Debian keeps them per major version; the newest one wins.
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) return bin;
    }
    return {};
}

PgCluster::PgCluster(QString folder) : folder_(std::move(folder)) {}

PgCluster::~PgCluster() {
    // Only a server this object started is stopped, and not even that one after keepRunning.
    if (startedHere_ && !keep_) stop();
}

PgCluster& PgCluster::shared() {
    // Under ctest a setup step starts it and a cleanup step stops it, so
    // that the test programs find it running and leave it so.
    static PgCluster cluster([] {
        // When VETDOCS_TEST_PG is not set, the folder is fixed per user, for example
        // /tmp/vetdocs-test-pg-1000 for uid 1000. That lets separate test programs find the same
        // cluster. The static is built on the first call only.
        const QString named = qEnvironmentVariable("VETDOCS_TEST_PG");
        return named.isEmpty()
                   ? QDir::temp().filePath(QStringLiteral("vetdocs-test-pg-%1").arg(getuid()))
                   : named;
    }());
    return cluster;
}

QString PgCluster::dataFolder() const {
    return folder_ + QStringLiteral("/data");
}

QString PgCluster::pgCtl(const QStringList& args) const {
    const QString bin = pgServerBinaries();
    if (bin.isEmpty())
        return QStringLiteral(
            "PostgreSQL server programs (initdb, pg_ctl) not found: install the postgresql "
            "package (scripts/install-deps.sh)");
    return runProgram(asServerUser(bin + QStringLiteral("/pg_ctl"), args), folder_);
}

QString PgCluster::start() {
    if (!QDir().mkpath(folder_)) return QStringLiteral("cannot make %1").arg(folder_);
    // The lock is held until start returns. A second process waits here, and then its status check
    // finds the server already running.
    FolderLock lock(folder_ + QStringLiteral("/start.lock"));
    // As root only folder_ itself is given to postgres, not what it holds. Each parent folder also
    // gets others' execute bit so postgres can reach it.
    if (geteuid() == 0) {
        const passwd* server = getpwnam("postgres");
        if (!server) return QStringLiteral("no postgres user to run the server as");
        if (chown(QFile::encodeName(folder_).constData(), server->pw_uid, server->pw_gid) != 0)
            return QStringLiteral("cannot give %1 to postgres").arg(folder_);
        // Every folder above must let postgres through.
        for (QDir up(folder_); up.cdUp() && !up.isRoot();)
            QFile(up.path()).setPermissions(QFile(up.path()).permissions() | QFile::ExeOther);
    }
    // If status succeeds, a server already runs on this data folder. start returns blank without
    // setting startedHere_, so this object will never stop it.
    if (pgCtl({QStringLiteral("status"), QStringLiteral("-D"), dataFolder()}).isEmpty()) return {};
    // PG_VERSION marks a finished initdb. Anything else in the data folder, such as a half-done
    // initdb, is removed because initdb refuses a non-empty folder.
    if (!QFileInfo::exists(dataFolder() + QStringLiteral("/PG_VERSION"))) {
        QDir(dataFolder()).removeRecursively();
        const QString failure =
            runProgram(asServerUser(pgServerBinaries() + QStringLiteral("/initdb"),
                                    {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"),
                                     QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
                                     QStringLiteral("--no-sync"), QStringLiteral("-E"),
                                     QStringLiteral("UTF8"), QStringLiteral("--locale=C")}),
                       folder_);
        if (!failure.isEmpty()) return failure;
    }
    // Throwaway data: nothing waits for the disk.
    const QString options =
        QStringLiteral(
            "-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
            "-c synchronous_commit=off -c full_page_writes=off -c max_connections=200")
            .arg(folder_);
    // -w waits until the server accepts connections. The options allow no TCP listener, only the
    // socket in folder_, and up to 200 connections.
    const QString failure =
        pgCtl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-D"), dataFolder(),
               QStringLiteral("-l"), folder_ + QStringLiteral("/server.log"), QStringLiteral("-o"),
               options});
    // The last 2000 bytes of the server log are appended, since pg_ctl's own output rarely says
    // why the server did not start.
    if (!failure.isEmpty()) {
        QFile log(folder_ + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        return failure + QStringLiteral("\nserver log:\n") +
               QString::fromLocal8Bit(log.readAll().right(2000));
    }
    startedHere_ = true;
    return {};
}

QString PgCluster::stop() {
    // Fast mode ends open sessions and rolls back their transactions instead of waiting for
    // clients to leave.
    return pgCtl({QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"),
                  QStringLiteral("fast"), QStringLiteral("-D"), dataFolder()});
}

QString PgCluster::uri(const QString& database, const QString& user) const {
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, database, folder_);
}

PGconn* PgCluster::connect(const QString& database) const {
    // The connection status is not checked here. run checks it itself, while rows lets a failed
    // connection surface through PQexec's failure.
    PGconn* conn = PQconnectdb(uri(database).toUtf8().constData());
    // "drop cascades to ..." is no news to a test.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    return conn;
}

QString PgCluster::folder(const QString& database, const QString& schema,
                          const QString& user) const {
    return uri(database, user) + QStringLiteral("&schema=") + schema;
}

QByteArray PgCluster::rows(const QString& sql, const QString& database) const {
    PGconn* conn = connect(database);
    QByteArray text;
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    // Only a result with rows counts as success, so a statement returning no rows also yields
    // "failed: " and the connection's message.
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        text = "failed: " + QByteArray(PQerrorMessage(conn));
    } else {
        for (int row = 0; row < PQntuples(result); ++row) {
            for (int column = 0; column < PQnfields(result); ++column)
                text += (column > 0 ? "|" : "") + QByteArray(PQgetvalue(result, row, column));
            text += '\n';
        }
    }
    PQclear(result);
    PQfinish(conn);
    return text;
}

QString PgCluster::run(const QString& sql, const QString& database) const {
    PGconn* conn = connect(database);
    QString failure;
    if (PQstatus(conn) != CONNECTION_OK) {
        failure = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        // When sql holds several statements, PQexec returns only the last result. Its status
        // decides the outcome, and both command and row results count as success.
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            failure = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    PQfinish(conn);
    return failure.trimmed();
}

QString PgCluster::ensureDatabase(const QString& name) const {
    // The lock keeps parallel test programs from issuing CREATE DATABASE at the same moment. A
    // database left from earlier runs counts as success through its "already exists" message.
    FolderLock lock(folder_ + QStringLiteral("/database.lock"));
    const QString failure = run(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    return failure.contains(QLatin1String("already exists")) ? QString() : failure;
}

PgTestSchema::PgTestSchema(const QString& prefix) {
    static std::atomic<int> made = 0;
    // For example, prefix "orders" in process 4321 on its third schema gives "orders_4321_3". The
    // atomic counter keeps names distinct within a process, and the pid keeps them distinct across
    // processes.
    name_ = QStringLiteral("%1_%2_%3").arg(prefix).arg(getpid()).arg(++made);
    PgCluster& cluster = PgCluster::shared();
    failure_ = cluster.start();
    if (failure_.isEmpty()) failure_ = cluster.ensureDatabase(kDatabase);
    // Any leftover schema of the same name is dropped, and the drop's own result is ignored. The
    // schema is not created here.
    if (failure_.isEmpty())
        cluster.run(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(name_), kDatabase);
    if (!failure_.isEmpty())
        failure_ = QStringLiteral("the PostgreSQL test server is not available: ") + failure_;
}

PgTestSchema::~PgTestSchema() {
    // The schema is dropped only when setup succeeded, since otherwise the server may not be
    // reachable.
    if (failure_.isEmpty())
        PgCluster::shared().run(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(name_),
                                kDatabase);
}
