#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/error_manager.h"
#include "runtime/storage/pg_connection.h"
#include "runtime/storage/pg_record_store.h"
#include "runtime/storage/table_file.h"

// A table in a server folder (PgLocation), over a connection of its own.
// The outermost transaction locks the table, and the tables attached to
// it, in SHARE ROW EXCLUSIVE mode: writers take turns (waiting up to the
// lock recovery time), readers never wait. dataVersion follows the
// table's change counter: told by LISTEN/NOTIFY when it moves, asked (one
// indexed row) when no notification came.
class PgTableFile : public TableFile {
public:
    // As TableFile::open, for a location PgLocation::isServer names.
    static std::unique_ptr<TableFile> open(const TableDef& def, const QString& path,
                                           const QString& messageName, TableUse use,
                                           ErrorManager& errors, int& result);

    // As TableFile::isMissing.
    static bool isMissing(const QString& path);

    bool isReadOnly() const override { return readOnly_; }
    RecordStore& records() override { return *records_; }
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

    PgConnection& connection() { return *connection_; }

    // Whether the table is in the folder (missing), created first when
    // create is set and it is not; and why a table there is not this one's
    // (foreign; blank when it is). created: made by this call.
    static int prepareTable(PgConnection& connection, const PgNames& names, const TableDef& def,
                            bool create, bool& missing, QString& foreign, bool* created = nullptr);

private:
    PgTableFile(std::unique_ptr<PgConnection> connection, const TableDef& def,
                const QString& messageName, ErrorManager& errors, bool readOnly);
    // Settings and LISTEN of every new connection, and the counter as it
    // stands now.
    int setUpSession();
    int readVersion();
    void takeNotifications();
    void report(ErrorCode code, int result, const QString& text = {});
    int rebuildKeys();
    void addInitialRecords();

    std::unique_ptr<PgConnection> connection_;
    const TableDef& def_;
    QString messageName_;
    ErrorManager& errors_;
    bool readOnly_;
    ChangeAuthor author_ = ChangeAuthor::ofThisProcess();
    int depth_ = 0;
    qint64 version_ = 0;
    std::unique_ptr<PgRecordStore> records_;
    std::vector<std::unique_ptr<PgRecordStore>> attached_;
};
