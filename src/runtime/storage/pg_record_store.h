#pragma once

#include <QByteArray>
#include <vector>

#include "runtime/storage/paged_record_store.h"
#include "runtime/storage/pg_connection.h"
#include "runtime/storage/pg_schema.h"
#include "runtime/storage/scan_fields.h"

class PgCopyRow;
class PgTableFile;

// The records of one table in a server folder (see PgSchema), answering as
// SqliteRecordStore does: the same key columns, the same orders, the same
// result codes. Every change runs in a transaction, or a savepoint of the
// one running, as a failed statement spoils the rest of a server's
// transaction.
class PgRecordStore : public PagedRecordStore, public ChangeHistory {
public:
    PgRecordStore(PgTableFile& file, const TableDef& def, PgNames names, bool readOnly);

    const TableDef& def() const override { return def_; }
    const PgNames& names() const { return names_; }
    bool isReadOnly() const { return readOnly_; }

    int insert(const QByteArray& image, qint64& position) override;
    int update(qint64 position, const QByteArray& image, qint64& revision) override;
    int remove(qint64 position) override;
    int fetch(qint64 position, StoredRecord& record) override;
    int withKey(int key, const KeyColumn& value, int limit,
                std::vector<StoredRecord>& out) override;
    int count(qint64& records) override;
    int countBefore(int key, const StoredRecord* row, qint64& records) override;
    int highest(int key, qint64& value) override;
    // One COPY of the whole range, streamed: the server reads its table, or
    // the table of its scan fields, through once rather than walking an
    // index page by page.
    int pass(qint64 after, qint64 last, const std::vector<int>& fields,
             const Visit& visit) override;
    // Ranges read at once by several server processes ask the same of the
    // server's memory at once, and took longer than the whole in one.
    bool passesInParts() const override { return false; }
    int scanKeys() override;
    int scanRecords() override;
    int findWrongKeyValues(std::vector<qint64>& positions) override;
    int rewriteKeyValues(const std::vector<qint64>& positions) override;
    int appendStored(const std::vector<StoredRecord>& records) override;
    int removeAll() override;
    ChangeHistory* history() override { return def_.keepsHistory ? this : nullptr; }

    // ChangeHistory, in pg_change_history.cpp.
    int entries(qint64 position, int limit, std::vector<HistoryEntry>& out) override;
    int entry(qint64 id, HistoryEntry& out) override;
    int deleted(std::vector<HistoryEntry>& out) override;
    int bringBack(qint64 position, const QByteArray& image, qint64 origin,
                  StoredRecord& added) override;
    int setAside(qint64 position, const QByteArray& image, qint64 revision, qint64& id) override;
    int appendEntries(const std::vector<HistoryEntry>& entries) override;

    // Whether the table holds its history is asked again before the next
    // use: a rollback may have taken it out again.
    void forgetLayout() {
        layout_ = Layout::Unknown;
        scanTable_ = Presence::Unknown;
    }

    // Adds records made elsewhere at new positions, with their Insert
    // entries; inside the caller's transaction.
    int appendImages(const std::vector<QByteArray>& images);

private:
    enum class Layout { Unknown, Plain, WithHistory };
    enum class Presence { Unknown, Absent, Present };

    // Whether the table has its history yet: one made by a definition that
    // kept none gains it with its first change.
    bool hasHistory();
    // Adds it when missing; inside a write transaction.
    int addHistory();
    // Every record, batch by batch in stored order, with its key columns.
    int scanAll(const std::function<int(const PgResult&, int row)>& visit);
    void addKeys(PgParams& params, const QByteArray& image) const;
    // The packed image and its key columns, for COPY.
    void addColumns(PgCopyRow& row, const QByteArray& image) const;
    QByteArray keyList() const;  // ", k0, k1 ..."
    // Whether the table keeps its scan fields (PgSchema): one made before
    // they were kept has not, and is read and written without them.
    bool keepsScanFields();
    // "SELECT pos, <image>, <revision>[, <scan>] FROM <from>" (the records
    // when from is blank): a fourth column, where given, holds scan fields,
    // and then the image is left out.
    QByteArray selectRecords(const QByteArray& image = "image", const QByteArray& scan = {},
                             const QByteArray& from = {});
    // Up to limit intact records (-1: all) the query gives, in its order;
    // damaged ones passed over and told in the answer.
    int collect(const QByteArray& sql, const PgParams& params, int limit,
                std::vector<StoredRecord>& out);
    static QByteArray skipping(qint64 skip, const char* parameter, const QByteArray& columns,
                               bool backward, const QByteArray& ordered);
    int readStored(const ReadRequest& request, std::vector<StoredRecord>& out) override;
    int readAfter(const ReadRequest& request, std::vector<StoredRecord>& out) override;
    int readRange(int key, bool backward, const char* op, const KeyColumn& bound, int limit,
                  qint64 skip, std::vector<StoredRecord>& out) override;
    int single(const QByteArray& sql, const PgParams& params, qint64& value);

    // The image and what is made of it (key columns, scan fields) as
    // parameters of an INSERT: their placeholders, and their names added to
    // columns; revision is what scan_rev gets.
    QByteArray insertValues(PgParams& params, const QByteArray& image, const QByteArray& revision,
                            QByteArray& columns);
    // Runs an INSERT or UPDATE of one record, which writes scan_rev where
    // kept, together with the scan row cut from image, in one statement;
    // result: the record's pos and rev, no row when none was written.
    int writeRow(const QByteArray& statement, PgParams& params, const QByteArray& image,
                 PgResult* result);
    int insertRecord(const QByteArray& image, qint64& position);
    int writeRecord(qint64 position, const QByteArray& image, qint64& revision);
    int deleteRecord(qint64 position);
    int keepStored(ChangeKind kind, qint64 position, qint64 revision);
    int writeEntry(ChangeKind kind, qint64 position, const QByteArray& image, qint64 revision,
                   qint64 origin, qint64* id = nullptr);
    QByteArray entryColumns() const;
    int collectEntries(const QByteArray& sql, const PgParams& params,
                       std::vector<HistoryEntry>& out);
    // The sequence behind a column moved past value, so that what is given
    // out later comes after it.
    int movePast(const QByteArray& table, const char* column, qint64 value);

    PgTableFile& file_;
    const TableDef& def_;
    PgNames names_;
    bool readOnly_;
    Layout layout_ = Layout::Unknown;
    ScanFields scan_;
    Presence scanTable_ = Presence::Unknown;
};
