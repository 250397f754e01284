#pragma once

#include <QTextStream>

class QStatusBar;

// Where the program says that a data file is held by another station: the
// frame's status bar, or a command's error stream. Each installs itself as
// the tables' listener while it lives.
namespace ShareNotices {

// The status bar shows the wait while it lasts, even when the window's own
// thread is the one waiting, and a broken lock for a few seconds.
class InStatusBar {
public:
    explicit InStatusBar(QStatusBar* bar);
    ~InStatusBar();
    InStatusBar(const InStatusBar&) = delete;
    InStatusBar& operator=(const InStatusBar&) = delete;
};

// A command says that it waits once, and every broken lock.
class OnStream {
public:
    explicit OnStream(QTextStream& err);
    ~OnStream();
    OnStream(const OnStream&) = delete;
    OnStream& operator=(const OnStream&) = delete;
};

}  // namespace ShareNotices
