#pragma once

#include <QByteArray>
#include <vector>

#include "runtime/storage/paged_record_store.h"

class SqlStatement;
class SqliteTableFile;

// The records of one table as one schema of an SQLite connection: the
// connection's own file ("main") or a file attached to it for a cascade.
// A table that keeps a history has its revisions and history in the same
// file (see FileSchema), so that one transaction covers a change and its
// entry.
class SqliteRecordStore : public PagedRecordStore, public ChangeHistory {
public:
    SqliteRecordStore(SqliteTableFile& file, const TableDef& def, QByteArray schema, bool readOnly);

    const TableDef& def() const override { return def_; }
    // From now on every change is refused.
    void setReadOnly() { readOnly_ = true; }

    int insert(const QByteArray& image, qint64& position) override;
    int update(qint64 position, const QByteArray& image, qint64& revision) override;
    int remove(qint64 position) override;
    int fetch(qint64 position, StoredRecord& record) override;
    int withKey(int key, const KeyColumn& value, int limit,
                std::vector<StoredRecord>& out) override;
    int count(qint64& records) override;
    int countBefore(int key, const StoredRecord* row, qint64& records) override;
    int highest(int key, qint64& value) override;
    int scanKeys() override;
    int scanRecords() override;
    int findWrongKeyValues(std::vector<qint64>& positions) override;
    int rewriteKeyValues(const std::vector<qint64>& positions) override;
    int appendStored(const std::vector<StoredRecord>& records) override;
    int removeAll() override;
    ChangeHistory* history() override { return def_.keepsHistory ? this : nullptr; }

    // ChangeHistory, in sqlite_change_history.cpp.
    int entries(qint64 position, int limit, std::vector<HistoryEntry>& out) override;
    int entry(qint64 id, HistoryEntry& out) override;
    int deleted(std::vector<HistoryEntry>& out) override;
    int bringBack(qint64 position, const QByteArray& image, qint64 origin,
                  StoredRecord& added) override;
    int setAside(qint64 position, const QByteArray& image, qint64 revision, qint64& id) override;
    int appendEntries(const std::vector<HistoryEntry>& entries) override;

    // The highest stored position, 0 when there are none.
    int highestPosition(qint64& position);
    // Insert entries in the history for the records stored after position,
    // added by other means than insert(); inside the adding transaction.
    int noteInsertedAfter(qint64 position);

    // Whether the file holds the revisions and the history is asked again
    // before the next use: a rollback may have taken them out again.
    void forgetLayout() { layout_ = Layout::Unknown; }

private:
    enum class Layout { Unknown, Plain, WithHistory };

    QByteArray keyColumnName(int key) const;
    void bindKeys(SqlStatement& statement, int firstIndex, const QByteArray& image) const;
    // "SELECT pos, image, <revision> FROM <table>"
    QByteArray selectRecords();
    int collect(SqlStatement& statement, int limit, std::vector<StoredRecord>& out) const;
    int readStored(const ReadRequest& request, std::vector<StoredRecord>& out) override;
    int readAfter(const ReadRequest& request, std::vector<StoredRecord>& out) override;
    int readRange(int key, bool backward, const char* op, const KeyColumn& bound, int limit,
                  qint64 skip, std::vector<StoredRecord>& out) override;
    int countWhere(const QByteArray& condition, const KeyColumn& value, qint64 position,
                   qint64& records);

    // The record alone, without its history entry. revision: the new one,
    // when the file counts them.
    int insertRecord(const QByteArray& image, qint64& position);
    // The record at its own position, with its own revision where the file
    // counts them (kAnyRevision stored as 0, as an older file's records get).
    int insertPlaced(const StoredRecord& record);
    // "INSERT INTO <table> (image, k0 ...)": ?1 the image, the keys after it,
    // then, when placed, the position and, when the file counts them, the
    // revision.
    QByteArray insertStatement(bool placed);
    int writeRecord(qint64 position, const QByteArray& image, qint64& revision);
    int deleteRecord(qint64 position);
    // Positions given out later come after position, as if a record had
    // been inserted there.
    int reservePositions(qint64 position);

    // Whether the file holds the revisions and the history yet.
    bool hasHistory();
    // Adds them when missing; inside a write transaction.
    int addHistory();
    // An entry of the kind for the stored record, as it is before the
    // change, when its revision is the one given (kAnyRevision: any);
    // SQLITE_NOTFOUND or kRecordChanged, without an entry, otherwise.
    int keepStored(ChangeKind kind, qint64 position, qint64 revision);
    int writeEntry(ChangeKind kind, qint64 position, const QByteArray& image, qint64 revision,
                   qint64 origin, qint64* id = nullptr);
    // ?1 position, ?2 kind, ?3 station, ?4 user, ?5 image, ?6 revision, ?7 origin.
    static void bindEntry(SqlStatement& statement, const HistoryEntry& entry);
    QByteArray entryColumns() const;
    int collectEntries(SqlStatement& statement, std::vector<HistoryEntry>& out) const;

    SqliteTableFile& file_;
    const TableDef& def_;
    QByteArray schema_;
    QByteArray table_;  // "schema".records
    bool readOnly_;
    Layout layout_ = Layout::Unknown;
};
