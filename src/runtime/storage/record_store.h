#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

#include "runtime/storage/change_history.h"
#include "runtime/storage/key_column.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/stored_record.h"
#include "runtime/storage/table_def.h"

// The records of one table in one store. Every call answers a result code in
// SQLite's vocabulary (see storageErrorText), whichever store holds the table.
//
// A table whose TableDef::keepsHistory is set also keeps a revision per
// record and a ChangeHistory: insert, update and remove each write their
// history entry in the same transaction as the change; a store that holds
// the table from an older program version adds the revisions and the
// history at its first change of it (reading never changes the store), and
// changes made by an older version still raise the revision.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    virtual const TableDef& def() const = 0;

    // Positions follow the order of insertion and are never given out twice,
    // not even the last one after it was deleted. A store opened read-only
    // answers SQLITE_READONLY to every change; a record that is gone,
    // SQLITE_NOTFOUND.
    virtual int insert(const QByteArray& image, qint64& position) = 0;
    // revision: the one the writer read, or kAnyRevision to write over
    // whatever is stored; kRecordChanged, and nothing written, when the
    // stored record has another. The record's new revision on success.
    // The check is part of the write itself: no read before it.
    virtual int update(qint64 position, const QByteArray& image, qint64& revision) = 0;
    virtual int remove(qint64 position) = 0;
    virtual int fetch(qint64 position, StoredRecord& record) = 0;
    // Records whose key column equals value, in key order, at most limit
    // (-1: all); none when value is absent. Reads pass over records whose
    // stored bytes do not decode and answer kRecordDamaged, with the intact
    // records they found.
    virtual int withKey(int key, const KeyColumn& value, int limit,
                        std::vector<StoredRecord>& out) = 0;
    virtual int count(qint64& records) = 0;
    // How many records stand before row in the order of key (stored order
    // for -1), through the key's index alone; every record of that order
    // when row is null. A row left out of the key has none before it.
    virtual int countBefore(int key, const StoredRecord* row, qint64& records) = 0;
    // The largest value in a number key; 0 when the key is empty.
    virtual int highest(int key, qint64& value) = 0;
    // One page, in reading order (descending when backward); damaged
    // records passed over as by withKey.
    virtual int read(const ReadRequest& request, std::vector<StoredRecord>& out) = 0;
    // Every record whose position lies in (after, last], in no particular
    // order, each handed to visit as it arrives: a pass over the table.
    // fields: those visit needs, none for all; the others may come blank
    // from a store that keeps these apart (TableDef::scanFields). Damaged
    // records passed over as by withKey.
    using Visit = std::function<void(const StoredRecord&)>;
    virtual int pass(qint64 after, qint64 last, const std::vector<int>& fields,
                     const Visit& visit) = 0;
    // Whether a pass is best split into ranges read at the same time, each
    // on a connection of its own: not where the server would rather stream
    // the whole at once.
    virtual bool passesInParts() const = 0;
    // Counts every key through its index alone, so that a damaged or missing
    // index answers SQLITE_CORRUPT without reading the records.
    virtual int scanKeys() = 0;
    // Reads and decodes every record without the keys.
    virtual int scanRecords() = 0;
    // The records whose key columns do not hold what their images give,
    // and each of those set right.
    virtual int findWrongKeyValues(std::vector<qint64>& positions) = 0;
    virtual int rewriteKeyValues(const std::vector<qint64>& positions) = 0;

    // Adds records as another store held them, each at its own position and
    // with its own revision (a copy of a data folder), inside the caller's
    // transaction; positions given out later come after them. SQLITE_CONSTRAINT
    // when a position is taken.
    virtual int appendStored(const std::vector<StoredRecord>& records) = 0;
    // Removes every record and, for a table that keeps one, the whole
    // history, without entries of its own, inside the caller's transaction:
    // the start of a copy that replaces them. Positions and ids given out
    // later still come after the removed ones.
    virtual int removeAll() = 0;

    // The table's history; null when it keeps none.
    virtual ChangeHistory* history() = 0;
};
