#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// One folder mounted twice (or more often) through sshfs from an sshd of its own on a free
// port of 127.0.0.1, as two stations see a folder on a file server: each
// mount is a client of its own, so byte-range locks taken through one are
// not seen through the other. Needs root, /dev/fuse, openssh-server and
// sshfs; error() says what was missing.
class ShareMounts {
public:
    explicit ShareMounts(int stations = 2);
    ~ShareMounts();
    ShareMounts(const ShareMounts&) = delete;
    ShareMounts& operator=(const ShareMounts&) = delete;

    // Empty when both mounts are up.
    const QString& error() const { return error_; }
    // The folder on the server's side, and as each station sees it; each
    // ends with "/", as data folder paths are written.
    QString server() const { return root_.path() + QStringLiteral("/server/"); }
    QString station(int index) const {
        return root_.path() + QStringLiteral("/station%1/").arg(index);
    }
    QString first() const { return station(0); }
    QString second() const { return station(1); }

private:
    bool startServer();
    bool mount(const QString& point);
    QString run(const QString& program, const QStringList& args);

    QTemporaryDir root_;
    QProcess sshd_;
    int stations_;
    int port_ = 0;
    QString error_;
};
