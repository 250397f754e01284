#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "runtime/storage/stored_record.h"

// Who made a change: the station (host name) and its operating-system user.
struct ChangeAuthor {
    QString station;
    QString user;

    // This process's station and user.
    static ChangeAuthor ofThisProcess();
};

enum class ChangeKind : int {
    Insert = 1,    // the record was added
    Change = 2,    // the record was written over; the entry keeps it as it was
    Delete = 3,    // the record was deleted; the entry keeps it whole
    Restore = 4,   // a deleted record was brought back from an entry
    SetAside = 5,  // values not written (a form's input in an edit conflict)
};

// One entry of a table's history, written in the same transaction as the
// change it records.
struct HistoryEntry {
    qint64 id = 0;  // rising in the order of writing, never given out twice
    qint64 position = 0;
    ChangeKind kind = ChangeKind::Insert;
    QDateTime at;  // UTC
    ChangeAuthor author;
    // Change and Delete: the record before; SetAside: the values kept;
    // empty for Insert and Restore.
    QByteArray image;
    // Change and Delete: the revision the record had before; Insert: 0;
    // Restore: the revision the record came back with; SetAside: the one
    // the values were edited from.
    qint64 revision = kAnyRevision;
    qint64 origin = 0;  // Restore: the entry brought back
};

// The history a store keeps of a table whose TableDef::keepsHistory is set:
// every insert, update and remove of RecordStore writes its entry itself,
// in the same transaction (a change never commits without its entry, nor an
// entry without its change), stamped with the time and the author the
// TableFile was given. The history is never trimmed. Calls answer result
// codes as RecordStore does. A store that has not yet written to a table of
// an older program version, and so holds no history there, answers empty
// lists and SQLITE_NOTFOUND.
class ChangeHistory {
public:
    virtual ~ChangeHistory() = default;

    // The entries of the record at position, or of every record when
    // position is 0; newest first, at most limit (-1: all).
    virtual int entries(qint64 position, int limit, std::vector<HistoryEntry>& out) = 0;
    virtual int entry(qint64 id, HistoryEntry& out) = 0;
    // The records deleted and not brought back since: the deletion that is
    // the newest entry of each, newest first.
    virtual int deleted(std::vector<HistoryEntry>& out) = 0;
    // Adds a deleted record back at its own position, with a revision it
    // never had before, and a Restore entry naming origin. SQLITE_CONSTRAINT
    // when a record holds the position.
    virtual int bringBack(qint64 position, const QByteArray& image, qint64 origin,
                          StoredRecord& added) = 0;
    // Keeps values of the record at position, edited from the revision
    // given, that were not written, as a SetAside entry; the record is left
    // alone.
    virtual int setAside(qint64 position, const QByteArray& image, qint64 revision, qint64& id) = 0;
    // Adds entries as another store held them, their ids kept, inside the
    // caller's transaction; ids given out later come after them.
    virtual int appendEntries(const std::vector<HistoryEntry>& entries) = 0;
};

// What stood in the way of writing a record back: another station changed
// or deleted it after it was read.
struct EditConflict {
    bool deleted = false;
    // The record as it is stored now (not when deleted).
    StoredRecord current;
    // The change or deletion that came between, when the history has it
    // (an older program version writes none).
    std::optional<HistoryEntry> change;

    // Whether an entry, the newest of the record, is the one that made it
    // what it is now.
    bool madeBy(const HistoryEntry& entry) const;
};
