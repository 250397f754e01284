#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/error_manager.h"
#include "runtime/core/record_buffer.h"
#include "runtime/storage/change_history.h"
#include "runtime/storage/record_store.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/stored_record.h"
#include "runtime/storage/table_def.h"
#include "runtime/storage/table_use.h"

class TableFile;
class TableRelation;

// The access object of one table in one window context: its record buffer,
// its file and its keys. Failures are reported through the context's error
// manager and answered false.
class TableAccess {
public:
    TableAccess(const TableDef& def, ErrorManager& errors, TableUse use = TableUse::Change);
    ~TableAccess();
    TableAccess(const TableAccess&) = delete;
    TableAccess& operator=(const TableAccess&) = delete;

    const TableDef& def() const { return def_; }
    TableUse use() const { return use_; }
    const QString& label() const { return def_.layout->label(); }
    RecordBuffer& record() { return record_; }
    const RecordBuffer& record() const { return record_; }

    // Counted: the file opens on the first open and closes when the last
    // open is undone; what the open may write the table's use decides. A
    // damaged key is rebuilt here, once, when the table is opened to change
    // it; a table only read is never written, so then the open fails. False
    // after a fatal error.
    bool open();
    void close();
    bool isOpen() const { return openCount_ > 0; }
    int openCount() const { return openCount_; }
    bool isReadOnly() const;
    // The file's path and its name in messages, as of the open.
    const QString& path() const { return path_; }
    const QString& messageName() const { return messageName_; }
    // Who the history names for this object's changes: this station and its
    // user unless set (a test standing for another station).
    void setAuthor(const ChangeAuthor& author);

    // Clear the buffer and set the start values.
    void prime();
    // Prime and reserve the next number of the auto-numbered key by adding
    // the record at once. False when the user gave up numbering.
    bool primeAutoNumber();

    // Add the buffer as a new record; position() then names it.
    bool insert();
    // Runs work as one transaction: its changes are all kept, or none when
    // work answers false or the commit fails. Transactions nest.
    bool transaction(const std::function<bool()>& work);
    // Write the buffer back over the record at position(); no relation rules.
    // Refused when another station changed or deleted the record after it
    // was read into the buffer: given conflict, false with what came between
    // in it and no message; without it, a write error message. Other
    // failures are reported and leave conflict empty.
    bool update(std::optional<EditConflict>* conflict = nullptr);
    // Delete the record at position(); no relation rules.
    bool remove();

    // Stored position of the record in the buffer; 0 when none.
    qint64 position() const { return position_; }
    // Its revision as it was read; kAnyRevision when not known, and then a
    // change writes over whatever is stored.
    qint64 revision() const { return revision_; }
    void setPosition(qint64 position, qint64 revision = kAnyRevision) {
        position_ = position;
        revision_ = revision;
    }

    // False without a message when there is no such record.
    bool fetch(qint64 position);
    // The first record in key order whose key value equals value (text as
    // QString, compared folded like the key); false without a message when
    // there is none.
    bool fetchKey(int key, const QVariant& value);
    // Every record whose key value equals value, in key order; empty after a
    // reported failure.
    std::vector<StoredRecord> withKey(int key, const QVariant& value);
    // -1 after a reported failure.
    qint64 count();
    // How many records stand before row in the order of key (stored order
    // for -1), counted on the key alone; all the records of that order when
    // row is null. With ReadRequest::skip it places a scroll bar's thumb by
    // the records, whatever their key values. -1 after a reported failure.
    qint64 countBefore(int key, const StoredRecord* row = nullptr);
    // One page in reading order: backward pages come last record first.
    // Records left out of the key never appear in key order. Records that do
    // not decode are passed over (lastResult() then says so). Empty after a
    // reported failure. Reading never writes the file.
    std::vector<StoredRecord> read(const ReadRequest& request);
    // Every record in (after, last] of stored positions, in no particular
    // order (RecordStore::pass), records that do not decode passed over as
    // by read(); false after a reported failure.
    bool pass(qint64 after, qint64 last, const std::vector<int>& fields,
              const RecordStore::Visit& visit);
    // Whether a pass over a large table is best split into ranges read at
    // the same time (RecordStore::passesInParts).
    bool passesInParts();
    // Loads a record read by read() into the buffer.
    void load(const StoredRecord& stored);
    // Changes whenever any connection has changed the file.
    qint64 dataVersion();

    // Checks the file and rebuilds damaged keys; false when the file is
    // damaged beyond that, or could not be checked (lastResult() says why).
    // Used by the check command.
    bool checkIntegrity();

    // Adds every record of a table of the same definition made aside (see
    // StagedTable) in one transaction: all of them or none, the write lock
    // held only for storing them.
    bool appendFrom(TableAccess& staged, qint64& added);

    // The result of the last operation: SQLITE_OK; SQLITE_NOTFOUND for a
    // record that is not there; kRecordDamaged after a read that passed over
    // damaged records; or the failure, which has been reported.
    int lastResult() const { return lastResult_; }
    // Whether the last operation failed because another station held the
    // file's lock for longer than the lock recovery time.
    bool isBusy() const;
    // Whether reads since the open passed over damaged records: what was
    // made of them is incomplete. Told once per open, as a notice.
    bool metDamagedRecords() const { return damagedMet_; }

    // The history of a table that keeps one (TableDef::keepsHistory): the
    // entries of the record at position, or of all when 0, newest first.
    // Empty after a reported failure.
    std::vector<HistoryEntry> history(qint64 position = 0, int limit = -1);
    // The records deleted and not brought back, newest deletion first.
    std::vector<HistoryEntry> deletedRecords();
    // Brings back the version an entry keeps: a deleted record is added
    // again at its own position, a record still there is written back to
    // that version (a change with its own entry). The record is then in the
    // buffer. False after a message, also when the entry keeps no version
    // or its deleted record is back already.
    bool restore(qint64 entry);
    // Keeps the values in the buffer as an entry of the record at
    // position() without writing them; id names the entry.
    bool setAside(qint64& id);

    // The key value of a record as it is stored in the key: text folded and
    // clipped, numbers as RecordBuffer::value gives them; an invalid QVariant
    // when the record is not in the key.
    QVariant keyValue(int key, const RecordBuffer& record) const;

    TableFile* file() { return file_.get(); }  // for the relation object

    // Reports a change that failed and answers false. An I/O error leaves
    // unknown whether the server took it: that is said, and unconfirmed()
    // answers true until the next failure.
    bool failChange(ErrorCode code, int result, const QString& errorText);
    bool unconfirmed() const { return unconfirmed_; }

private:
    friend class TableRelation;  // notes the results of its cascades

    // Reports the failure and answers false.
    bool fail(ErrorCode code, int result);
    bool checkKeys();
    // Runs a read and notes its result; a record not found is no failure,
    // damaged records passed over are told once.
    int reading(const std::function<int()>& read);
    bool failWith(const QString& text);
    // Fills in why an update was refused; false when that cannot be told.
    std::optional<EditConflict> describeConflict(int result);
    ChangeHistory* changeHistory();
    int reserveNext(int key);

    const TableDef& def_;
    ErrorManager& errors_;
    TableUse use_;
    RecordBuffer record_;
    std::unique_ptr<TableFile> file_;
    int openCount_ = 0;
    qint64 position_ = 0;
    bool unconfirmed_ = false;
    qint64 revision_ = kAnyRevision;
    std::optional<ChangeAuthor> author_;
    QString path_;
    QString messageName_;
    int lastResult_ = SQLITE_OK;
    bool damagedMet_ = false;
};
