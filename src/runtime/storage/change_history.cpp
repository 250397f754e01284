/*
 * Names the station and user this process writes history as, and decides whether a history entry
 * accounts for an edit conflict.
 */
#include "runtime/storage/change_history.h"

#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// On Unix this is the account of the effective user. Otherwise, or when that lookup fails, it is
// the first non-empty of USERNAME, USER and LOGNAME, or empty.
QString operatingSystemUser() {
#ifdef Q_OS_UNIX
    // The account itself, whatever the environment says.
    if (const passwd* account = getpwuid(geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    for (const char* name : {"USERNAME", "USER", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty()) return user;
    return {};
}

}  // namespace

ChangeAuthor ChangeAuthor::ofThisProcess() {
    // Worked out once, on the first call, and returned for the rest of the process.
    static const ChangeAuthor self{QSysInfo::machineHostName(), operatingSystemUser()};
    return self;
}

// A Change entry holds the revision before it, so a record now at 7 was made by the Change that
// holds 6. A Restore entry holds the revision it brought back, so it must equal the current
// revision. Any other kind answers false unless the record was deleted.
bool EditConflict::madeBy(const HistoryEntry& entry) const {
    if (deleted) return entry.kind == ChangeKind::Delete;
    if (entry.kind == ChangeKind::Change) return entry.revision + 1 == current.revision;
    return entry.kind == ChangeKind::Restore && entry.revision == current.revision;
}
