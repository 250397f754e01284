#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "runtime/core/error_manager.h"
#include "runtime/storage/sql_statement.h"
#include "runtime/storage/sqlite_record_store.h"
#include "runtime/storage/table_def.h"
#include "runtime/storage/table_file.h"

// A table kept as one SQLite file: a connection with a rollback journal
// (data folders may sit on network shares), full syncs and the 10-second
// lock recovery as busy timeout. Cascades attach the other tables' files.
class SqliteTableFile : public TableFile {
public:
    // As TableFile::open; a file that is not this table's is never written to.
    static std::unique_ptr<TableFile> open(const TableDef& def, const QString& path,
                                           const QString& messageName, TableUse use,
                                           ErrorManager& errors, int& result);
    ~SqliteTableFile() override;

    bool isReadOnly() const override { return readOnly_; }
    RecordStore& records() override { return records_; }

    int begin() override;
    int commit() override;
    void rollback() override;

    RecordStore* attach(const TableDef& def, const QString& path, bool readOnly,
                        int& result) override;
    RecordStore* attached(const QString& label) override;

    bool repairKeys() override;
    int checkIntegrity() override;
    qint64 dataVersion() override;
    int appendFrom(TableFile& other, qint64& added) override;

    SqlStatement prepare(const QByteArray& sql);
    qint64 lastInsertPosition() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

private:
    int execute(const char* sql);
    // Adds the table's initial records to a file just created and still empty.
    void addInitialRecords();
    void report(ErrorCode code, int result);
    SqliteTableFile(sqlite3* db, const TableDef& def, const QString& messageName,
                    ErrorManager& errors, bool readOnly);
    static std::unique_ptr<TableFile> standIn(const TableDef& def, const QString& messageName,
                                              ErrorManager& errors, int& result);
    int pageCount(qint64& pages);
    // Why the file is not this table's; empty when it is, or when reading it
    // failed (result).
    QString foreignReason(int& result);
    int repair();
    int rebuildKeys();
    int replaceKeys();
    QString integrityProblem(int& result);
    int mendKeyValues();

    sqlite3* db_;
    const TableDef& def_;
    QString messageName_;
    ErrorManager& errors_;
    bool readOnly_;
    int depth_ = 0;
    SqliteRecordStore records_;
    std::vector<std::unique_ptr<SqliteRecordStore>> attached_;
    QHash<QByteArray, sqlite3_stmt*> statements_;
};
