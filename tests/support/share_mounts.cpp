/*
 * Builds a local file share for tests. A private sshd on a loopback port serves the server folder,
 * and each station folder is an sshfs mount of it. The constructor checks the prerequisites,
 * generates keys and a config, starts sshd and then mounts the stations in order. The first
 * failure leaves its reason in error_ and stops the rest. The destructor unmounts every station
 * and kills sshd however far setup got.
 */
#include "support/share_mounts.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Each tool start and finish is awaited up to 20 seconds. sshfs is retried 50 times with 100 ms
// pauses between attempts.
constexpr int kToolMs = 20000;
constexpr int kServerStartAttempts = 50;

// A port nobody listens on now.
int freePort() {
    // Binding port 0 lets the kernel choose a free port, which getsockname reads back before the
    // socket is closed. The function returns 0 when the bind fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString userName() {
    // The sshfs login uses the current user's name, or "root" when the uid has no passwd entry.
    const passwd* user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
}

}  // namespace

ShareMounts::ShareMounts(int stations) : stations_(stations) {
    if (!root_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    // The server and station folders are made even when a prerequisite is missing, so the paths a
    // test uses always exist.
    QDir(root_.path()).mkpath(QStringLiteral("server"));
    for (int i = 0; i < stations_; ++i)
        QDir().mkpath(station(i));
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        error_ = QStringLiteral("/dev/fuse is missing: FUSE is not available here");
    else if (::geteuid() != 0)
        error_ = QStringLiteral("the share mounts need root (sshd and FUSE mounts)");
    // Mounting stops at the first station that fails, leaving the later ones unmounted, with
    // error_ saying why.
    if (!error_.isEmpty() || !startServer()) return;
    for (int i = 0; i < stations_; ++i)
        if (!mount(station(i))) return;
}

ShareMounts::~ShareMounts() {
    // fusermount3 -u runs on every station, mounted or not, and its result is ignored.
    for (int i = 0; i < stations_; ++i)
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), station(i)});
    sshd_.kill();
    sshd_.waitForFinished(kToolMs);
}

// The tool's complaint; empty when it succeeded.
QString ShareMounts::run(const QString& program, const QStringList& args) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    if (!tool.waitForStarted(kToolMs))
        return QStringLiteral("%1 cannot be started (%2)").arg(program, tool.errorString());
    // A tool still running after the timeout is killed so the test does not hang.
    if (!tool.waitForFinished(kToolMs)) {
        tool.kill();
        return QStringLiteral("%1 did not finish").arg(program);
    }
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) return {};
    return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(tool.readAll()));
}

bool ShareMounts::startServer() {
    const QString dir = root_.path();
    // Two key pairs are made with empty passphrases. host_key identifies sshd, and user_key.pub is
    // the only authorised key, so sshfs logs in with user_key.
    for (const QString& key : {QStringLiteral("host_key"), QStringLiteral("user_key")}) {
        error_ = run(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                      QStringLiteral("-N"), QString(), QStringLiteral("-f"), dir + u'/' + key});
        if (!error_.isEmpty()) return false;
    }
    port_ = freePort();
    QFile config(dir + QStringLiteral("/sshd_config"));
    config.open(QIODevice::WriteOnly);
    // sshd listens on loopback only and accepts keys only. StrictModes no makes it accept key
    // files whatever the permissions of the temporary folder.
    config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\n"
                                "AuthorizedKeysFile %2/user_key.pub\nPermitRootLogin yes\n"
                                "PasswordAuthentication no\nUsePAM no\nStrictModes no\n"
                                "Subsystem sftp internal-sftp\nPidFile none\n")
                     .arg(port_)
                     .arg(dir)
                     .toUtf8());
    config.close();
    QDir().mkpath(QStringLiteral("/run/sshd"));
    const QString sshd = QStringLiteral("/usr/sbin/sshd");
    if (!QFileInfo(sshd).isExecutable()) {
        error_ = QStringLiteral("%1 is missing: install openssh-server").arg(sshd);
        return false;
    }
    sshd_.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground so sshd_ owns the process, and -e sends its log to stderr,
    // which mount reads on failure.
    sshd_.start(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                       config.fileName()});
    if (!sshd_.waitForStarted(kToolMs)) {
        error_ = QStringLiteral("sshd cannot be started: %1").arg(sshd_.errorString());
        return false;
    }
    return true;
}

// sshfs with its own caches off: they would show a lock directory another
// station removed as still there for 20 seconds.
bool ShareMounts::mount(const QString& point) {
    const QStringList args{QStringLiteral("-p"),
                           QString::number(port_),
                           QStringLiteral("-o"),
                           QStringLiteral("IdentityFile=%1/user_key,StrictHostKeyChecking=no,"
                                          "UserKnownHostsFile=/dev/null,BatchMode=yes,cache=no")
                               .arg(root_.path()),
                           QStringLiteral("%1@127.0.0.1:%2").arg(userName(), server()),
                           point};
    // sshd may not listen yet.
    for (int attempt = 0; attempt < kServerStartAttempts; ++attempt) {
        if (sshd_.state() != QProcess::Running) {
            error_ =
                QStringLiteral("sshd stopped: %1").arg(QString::fromLocal8Bit(sshd_.readAll()));
            return false;
        }
        error_ = run(QStringLiteral("sshfs"), args);
        if (error_.isEmpty()) return true;
        QThread::msleep(100);
    }
    // sshd says why it refused the login (a locked account, a key it would
    // not read).
    sshd_.waitForReadyRead(kToolMs / 10);
    error_ += QStringLiteral("\nsshd said: %1").arg(QString::fromLocal8Bit(sshd_.readAll()));
    return false;
}
