#pragma once

#include <QString>
#include <functional>

// What a table operation meets while another station holds a data file.
struct ShareEvent {
    enum Kind {
        Waiting,     // the operation waits for the file
        WaitOver,    // it has the file now, or gave up
        LockBroken,  // a lock left by a station that stopped was taken away
    };
    Kind kind;
    QString file;
    QString holder;  // the computer holding the file; empty when unknown
};

// Seams between the tables and what is around them: tests tell the stores
// which tables to treat as write-protected (the file system refuses nothing
// to root), and the program learns what the stores wait for.
namespace StorageHooks {

// Returns true when write access to the table at this path (a file, or the
// location of a table on a server) is to be refused. Every store asks it
// when opening a table.
void setDenyWrite(std::function<bool(const QString& path)> deny);
bool denyWrite(const QString& path);

// How long a store waits for another station's lock before it answers
// busy: the 10-second lock recovery time, shortened by tests of what
// happens after it.
void setLockWaitMs(int ms);
int lockWaitMs();
// Told on the thread that waits; the frame shows it in its status bar, the
// command line on its error stream.
void setShareListener(std::function<void(const ShareEvent& event)> listener);
void tellShare(const ShareEvent& event);
// What the user is told of an event; empty for WaitOver.
QString describe(const ShareEvent& event);

}  // namespace StorageHooks
