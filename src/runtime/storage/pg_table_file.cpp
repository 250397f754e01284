#include "runtime/storage/pg_table_file.h"

#include <algorithm>

#include "runtime/storage/storage_error.h"
#include "runtime/storage/storage_hooks.h"

namespace {

// Records copied from another file at a time: memory stays flat however
// many there are.
constexpr int kAppendBatch = 5000;

}  // namespace

PgTableFile::PgTableFile(std::unique_ptr<PgConnection> connection, const TableDef& def,
                         const QString& messageName, ErrorManager& errors, bool readOnly)
    : connection_(std::move(connection)),
      def_(def),
      messageName_(messageName),
      errors_(errors),
      readOnly_(readOnly),
      records_(std::make_unique<PgRecordStore>(
          *this, def, PgNames(connection_->location().schema, connection_->location().table),
          readOnly)) {
    connection_->setSessionSetup([this] { return setUpSession(); });
}

int PgTableFile::setUpSession() {
    // The name tells an administrator (and pg_stat_activity) which table
    // a connection holds. A station reads rows, pages and whole passes
    // streamed to it: parallel workers help none of them, and a pass made
    // through them took nearly three times as long, every row queued
    // between processes. Nor does compiling a query help a plain pass: it
    // cost the pass a tenth more.
    const QByteArray settings =
        "SET lock_timeout = " + QByteArray::number(StorageHooks::lockWaitMs()) +
        "; SET application_name = '" + PgSchema::applicationName(records_->names()) +
        "'; SET max_parallel_workers_per_gather = 0; SET jit = off; LISTEN " + PgSchema::kChannel +
        ';';
    const int rc = connection_->script(settings);
    return rc == SQLITE_OK ? readVersion() : rc;
}

int PgTableFile::readVersion() {
    PgResult result;
    const int rc =
        connection_->exec("SELECT version FROM " + records_->names().tables + " WHERE name = $1",
                          PgParams().addText(records_->names().table), &result);
    if (rc == SQLITE_OK && result.rows() == 1) version_ = std::max(version_, result.integer(0, 0));
    return rc;
}

void PgTableFile::takeNotifications() {
    const QByteArray prefix = records_->names().channelPrefix();
    for (const QByteArray& payload : connection_->notifications())
        if (payload.startsWith(prefix))
            version_ = std::max(version_, payload.mid(prefix.size()).toLongLong());
}

// A notification already says that the table changed; without one the
// counter is asked (one indexed row), as another station's notification may
// still be on its way.
qint64 PgTableFile::dataVersion() {
    // A register left open while the server was away catches up once it
    // is back: the counter is read anew with the new connection.
    if (depth_ == 0) connection_->revive();
    const qint64 known = version_;
    takeNotifications();
    if (version_ == known) readVersion();
    return version_;
}

int PgTableFile::begin() {
    if (depth_ > 0) {
        const int rc = connection_->exec("SAVEPOINT nested");
        if (rc == SQLITE_OK) ++depth_;
        return rc;
    }
    int rc = connection_->query("BEGIN");
    if (rc != SQLITE_OK) return rc;
    connection_->setInTransaction(true);
    if (!readOnly_) {
        // Always in the same order, so that two stations never wait for
        // each other.
        std::vector<QByteArray> tables{records_->names().records};
        for (const auto& store : attached_)
            if (!store->isReadOnly()) tables.push_back(store->names().records);
        std::sort(tables.begin(), tables.end());
        QByteArray list;
        for (const QByteArray& table : tables)
            list += (list.isEmpty() ? "" : ", ") + table;
        rc = connection_->exec("LOCK TABLE " + list + " IN SHARE ROW EXCLUSIVE MODE");
        if (rc != SQLITE_OK) {
            connection_->exec("ROLLBACK");
            connection_->setInTransaction(false);
            return rc;
        }
    }
    depth_ = 1;
    return SQLITE_OK;
}

int PgTableFile::commit() {
    if (depth_ > 1) {
        const int rc = connection_->exec("RELEASE SAVEPOINT nested");
        if (rc != SQLITE_OK) {
            rollback();
            return rc;
        }
        --depth_;
        return SQLITE_OK;
    }
    int rc = connection_->exec("COMMIT");
    // Lost on the way: the server may or may not have kept it.
    if (rc == kServerGone) rc = SQLITE_IOERR;
    // A transaction a failed statement spoilt is rolled back by COMMIT.
    if (rc == SQLITE_OK && connection_->lastStatus() == "ROLLBACK") rc = SQLITE_ABORT;
    connection_->setInTransaction(false);
    depth_ = 0;
    return rc;
}

void PgTableFile::rollback() {
    if (depth_ > 1)
        connection_->script("ROLLBACK TO SAVEPOINT nested; RELEASE SAVEPOINT nested");
    else {
        connection_->exec("ROLLBACK");
        connection_->setInTransaction(false);
    }
    --depth_;
    records_->forgetLayout();
    for (const auto& store : attached_)
        store->forgetLayout();
}

RecordStore* PgTableFile::attached(const QString& label) {
    for (const auto& store : attached_)
        if (store->def().layout->label() == label) return store.get();
    return nullptr;
}

RecordStore* PgTableFile::attach(const TableDef& def, const QString& path, bool readOnly,
                                 int& result) {
    if (RecordStore* store = attached(def.layout->label())) return store;
    const std::optional<PgLocation> location = PgLocation::parse(path);
    // Only a table of the same folder shares this connection's transactions.
    if (!location || location->conninfo != connection_->location().conninfo ||
        location->schema != connection_->location().schema) {
        result = SQLITE_MISUSE;
        return nullptr;
    }
    PgNames names(location->schema, location->table);
    bool missing = false;
    QString foreign;
    result = prepareTable(*connection_, names, def, !readOnly, missing, foreign);
    if (result == SQLITE_OK && (missing || !foreign.isEmpty())) result = SQLITE_NOTADB;
    if (result != SQLITE_OK) return nullptr;
    attached_.push_back(std::make_unique<PgRecordStore>(*this, def, names, readOnly));
    return attached_.back().get();
}

void PgTableFile::report(ErrorCode code, int result, const QString& text) {
    reportStorageError(errors_, code, messageName_, result, def_, QString(), text);
}

int PgTableFile::appendFrom(TableFile& other, qint64& added) {
    if (readOnly_) return SQLITE_READONLY;
    added = 0;
    return inTransaction([&] {
        ReadRequest request;
        request.limit = kAppendBatch;
        for (;;) {
            std::vector<StoredRecord> batch;
            int rc = other.records().read(request, batch);
            if (rc != SQLITE_OK || batch.empty()) return rc;
            std::vector<QByteArray> images;
            images.reserve(batch.size());
            for (StoredRecord& record : batch)
                images.push_back(std::move(record.image));
            rc = records_->appendImages(images);
            if (rc != SQLITE_OK) return rc;
            added += static_cast<qint64>(images.size());
            request.after = StoredRecord{batch.back().position, {}, kAnyRevision};
        }
    });
}
