#pragma once

#include <QByteArray>
#include <vector>

#include "runtime/storage/record_store.h"

class SqlStatement;
class SqliteTableFile;

// The records of one table as one schema of an SQLite connection: the
// connection's own file ("main") or a file attached to it for a cascade.
class SqliteRecordStore : public RecordStore {
public:
    SqliteRecordStore(SqliteTableFile& file, const TableDef& def, QByteArray schema, bool readOnly);

    const TableDef& def() const override { return def_; }
    // From now on every change is refused.
    void setReadOnly() { readOnly_ = true; }

    int insert(const QByteArray& image, qint64& position) override;
    int update(qint64 position, const QByteArray& image) override;
    int remove(qint64 position) override;
    int fetch(qint64 position, QByteArray& image) override;
    int withKey(int key, const KeyColumn& value, int limit,
                std::vector<StoredRecord>& out) override;
    int count(qint64& records) override;
    int countBefore(int key, const StoredRecord* row, qint64& records) override;
    int highest(int key, qint64& value) override;
    int read(const ReadRequest& request, std::vector<StoredRecord>& out) override;
    int scanKeys() override;
    int scanRecords() override;
    int findWrongKeyValues(std::vector<qint64>& positions) override;
    int rewriteKeyValues(const std::vector<qint64>& positions) override;

private:
    QByteArray keyColumnName(int key) const;
    void bindKeys(SqlStatement& statement, int firstIndex, const QByteArray& image) const;
    int collect(SqlStatement& statement, int limit, std::vector<StoredRecord>& out) const;
    int readStored(const ReadRequest& request, std::vector<StoredRecord>& out);
    int readAfter(const ReadRequest& request, std::vector<StoredRecord>& out);
    int readRange(int key, bool backward, const char* op, const KeyColumn& bound, int limit,
                  qint64 skip, std::vector<StoredRecord>& out);
    int countWhere(const QByteArray& condition, const KeyColumn& value, qint64 position,
                   qint64& records);

    SqliteTableFile& file_;
    const TableDef& def_;
    QByteArray table_;  // "schema".records
    bool readOnly_;
};
