#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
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
    // A table that is not there, read as a new one: in memory, with the
    // table's initial records, refusing every change.
    static std::unique_ptr<TableFile> standIn(const TableDef& def, const QString& messageName,
                                              ErrorManager& errors, int& result);
    // Why the file the connection holds is not this table's: blank when it
    // is. result: the failure when the file could not be read.
    static QString foreignReason(sqlite3* db, const TableDef& def, int* result = nullptr);

    bool isReadOnly() const override { return readOnly_; }
    RecordStore& records() override { return records_; }
    void setAuthor(const ChangeAuthor& author) override { author_ = author; }
    const ChangeAuthor& author() const { return author_; }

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
    int execute(const char* sql);
    qint64 lastInsertPosition() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

private:
    // Adds the table's initial records to a file just created and still empty.
    void addInitialRecords();
    void report(ErrorCode code, int result);
    SqliteTableFile(sqlite3* db, const TableDef& def, const QString& path,
                    const QString& messageName, ErrorManager& errors, bool readOnly);
    int pageCount(qint64& pages);
    int repair();
    int rebuildKeys();
    int replaceKeys();
    QString integrityProblem(int& result);

    sqlite3* db_;
    const TableDef& def_;
    QString path_;
    QString messageName_;
    ErrorManager& errors_;
    bool readOnly_;
    ChangeAuthor author_ = ChangeAuthor::ofThisProcess();
    int depth_ = 0;
    SqliteRecordStore records_;
    std::vector<std::unique_ptr<SqliteRecordStore>> attached_;
    QHash<QByteArray, sqlite3_stmt*> statements_;
};
