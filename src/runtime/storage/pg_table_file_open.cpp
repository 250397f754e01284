/*
 * Opens a table kept on a PostgreSQL server as a PgTableFile. The steps are: parse the location,
 * connect, look for the table, make it when the use creates tables, then check that its registered
 * label, signature and keys match the TableDef, and check the role's write privileges.
 * prepareTable joins the lookup, creation and match check, and checkIntegrity reuses it later.
 * Every step answers a SQLite result code; a failure is reported once through ErrorManager and
 * open then returns null.
 */
#include "runtime/storage/file_schema.h"
#include "runtime/storage/key_mending.h"
#include "runtime/storage/pg_table_file.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/storage_hooks.h"

namespace {

// Creations of tables in one database take turns: two stations starting
// at once must not both make the same table.
constexpr const char* kCreationLock = "SELECT pg_advisory_xact_lock(hashtext('vetdocs'))";

// to_regclass yields null for an unknown name, so exists is true only when the query succeeded
// with one row holding true; rc is passed back so callers can tell a failed query from absence.
int tableExists(PgConnection& connection, const PgNames& names, bool& exists) {
    PgResult result;
    const int rc = connection.query("SELECT to_regclass($1) IS NOT NULL",
                                    PgParams().addText(QString::fromUtf8(names.records)), &result);
    exists = rc == SQLITE_OK && result.rows() == 1 && result.integer(0, 0) != 0;
    return rc;
}

// Runs in a transaction of its own that holds the creation advisory lock until the COMMIT or
// ROLLBACK at the end. Folder parts are made first where their presence query answers 0, then
// existence is asked again under the lock.
int createTable(PgConnection& connection, const PgNames& names, const TableDef& def,
                bool& created) {
    int rc = connection.script(QByteArray("BEGIN; ") + kCreationLock);
    for (const PgSchema::FolderPart& part : PgSchema::folderParts(names)) {
        PgResult present;
        // After the first failure, the remaining parts are passed over without running anything.
        if (rc == SQLITE_OK) rc = connection.exec(part.present, {}, &present);
        if (rc == SQLITE_OK && present.integer(0, 0) == 0) rc = connection.script(part.creation);
    }
    bool exists = false;
    if (rc == SQLITE_OK) rc = tableExists(connection, names, exists);
    // A table found here was made by another station after the caller's look: created stays false
    // with rc still SQLITE_OK, and the caller treats the table as existing.
    created = rc == SQLITE_OK && !exists;
    if (created) rc = connection.script(PgSchema::tableScript(names, def));
    // ON CONFLICT overwrites a leftover registry row of the same name, so the row always describes
    // the table just made.
    if (created && rc == SQLITE_OK)
        rc = connection.exec(
            "INSERT INTO " + names.tables +
                " (name, label, signature, keys) VALUES ($1, $2, $3, $4) ON CONFLICT (name) DO "
                "UPDATE SET label = $2, signature = $3, keys = $4",
            PgParams()
                .addText(names.table)
                .addText(def.layout->label())
                .addText(def.layout->signature())
                .addText(FileSchema::keysSignature(def)));
    // The outcome of COMMIT itself is not checked; rc still holds the result of the steps before
    // it.
    connection.script(rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
    return rc;
}

// Why the table there is not this one's; blank when it is.
int foreignReason(PgConnection& connection, const PgNames& names, const TableDef& def,
                  QString& reason) {
    // Only the first mismatch is given, checked in the order label, record signature, key
    // signature; reason is left untouched when all three match, so callers pass it in blank.
    const QString label = def.layout->label();
    PgResult meta;
    int rc =
        connection.query("SELECT label, signature, keys FROM " + names.tables + " WHERE name = $1",
                         PgParams().addText(names.table), &meta);
    // No vetdocs_tables: not a folder of this program.
    if (rc == SQLITE_ERROR || (rc == SQLITE_OK && meta.rows() == 0)) {
        reason = QStringLiteral("таблица на сервере не является таблицей %1").arg(label);
        return SQLITE_OK;
    }
    // Failures other than SQLITE_ERROR, such as a lost connection, go up to the caller instead of
    // becoming a reason.
    if (rc != SQLITE_OK) return rc;
    if (meta.text(0, 0) != label)
        reason = QStringLiteral("таблица на сервере принадлежит таблице %1, а не %2")
                     .arg(meta.text(0, 0), label);
    else if (meta.text(0, 1) != def.layout->signature())
        reason = QStringLiteral("записи таблицы на сервере устроены иначе, чем записи таблицы %1")
                     .arg(label);
    else if (meta.text(0, 2) != FileSchema::keysSignature(def))
        reason =
            QStringLiteral("ключи таблицы на сервере не совпадают с ключами таблицы %1").arg(label);
    return SQLITE_OK;
}

// Whether the role may change the table.
int mayWrite(PgConnection& connection, const PgNames& names, bool& allowed) {
    // All three privileges are needed; lacking any one makes open treat the table as read-only.
    PgResult result;
    const int rc = connection.query(
        "SELECT has_table_privilege($1, 'INSERT') AND has_table_privilege($1, 'UPDATE') AND "
        "has_table_privilege($1, 'DELETE')",
        PgParams().addText(QString::fromUtf8(names.records)), &result);
    allowed = rc == SQLITE_OK && result.rows() == 1 && result.integer(0, 0) != 0;
    return rc;
}

// The location is rebuilt with the member after schema left blank before readable() formats it.
QString unreachableText(const PgLocation& location, const QString& reason) {
    return QStringLiteral("нет связи с сервером БД (%1): %2")
        .arg(PgLocation{location.conninfo,
                        location.schema,
                        {},
                        location.host,
                        location.port,
                        location.database}
                 .readable(),
             reason);
}

QString creationErrorText(int result) {
    // Masking keeps the primary code, so extended codes built on SQLITE_READONLY also get the
    // no-permission text.
    if ((result & 0xFF) == SQLITE_READONLY)
        return QStringLiteral("нет права создать таблицу на сервере БД");
    return storageErrorText(result);
}

}  // namespace

int PgTableFile::prepareTable(PgConnection& connection, const PgNames& names, const TableDef& def,
                              bool create, bool& missing, QString& foreign, bool* created) {
    // On a failed lookup or creation it returns before missing and created are set.
    bool exists = false;
    int rc = tableExists(connection, names, exists);
    if (rc != SQLITE_OK) return rc;
    bool made = false;
    if (!exists && create) {
        rc = createTable(connection, names, def, made);
        if (rc != SQLITE_OK) return rc;
        // Set even when createTable found a table that another station had just made;
        // foreignReason then checks that table like any other.
        exists = true;
    }
    if (created) *created = made;
    missing = !exists;
    return exists ? foreignReason(connection, names, def, foreign) : SQLITE_OK;
}

// exists starts true, so an unparsable path, a failed connection or a failed query all count as
// not missing; only a successful query that finds nothing answers true.
bool PgTableFile::isMissing(const QString& path) {
    const std::optional<PgLocation> location = PgLocation::parse(path);
    int rc = SQLITE_OK;
    QString reason;
    const std::unique_ptr<PgConnection> connection =
        location ? PgConnection::open(*location, rc, reason) : nullptr;
    bool exists = true;
    if (connection) tableExists(*connection, PgNames(location->schema, location->table), exists);
    return !exists;
}

std::unique_ptr<TableFile> PgTableFile::open(const TableDef& def, const QString& path,
                                             const QString& messageName, TableUse use,
                                             ErrorManager& errors, int& result) {
    const std::optional<PgLocation> location = PgLocation::parse(path);
    // A location that names no table is refused before any connection is made.
    if (!location || location->table.isEmpty()) {
        result = SQLITE_CANTOPEN;
        errors.report(ErrorCode::OpenError, messageName, PgLocation::refusal(path));
        return nullptr;
    }
    QString reason;
    std::unique_ptr<PgConnection> connection = PgConnection::open(*location, result, reason);
    if (!connection) {
        errors.report(ErrorCode::OpenError, messageName, unreachableText(*location, reason));
        return nullptr;
    }
    // A write denied by the hook both stops creation and makes the file read-only.
    const bool denied = StorageHooks::denyWrite(path);
    const bool create = createsTable(use);
    bool missing = false;
    bool created = false;
    QString foreign;
    result = prepareTable(*connection, PgNames(location->schema, location->table), def,
                          create && !denied, missing, foreign, &created);
    if (result != SQLITE_OK) {
        const ErrorCode code = create ? ErrorCode::CreateError : ErrorCode::OpenError;
        // kServerGone gets the unreachable text with the connection's own last error; other codes
        // get the creation or storage text.
        errors.report(code, messageName,
                      result == kServerGone ? unreachableText(*location, connection->lastError())
                                            : creationErrorText(result));
        return nullptr;
    }
    // A use that does not create tables gets SqliteTableFile::standIn when the table is missing.
    if (missing && !create) return SqliteTableFile::standIn(def, messageName, errors, result);
    // When creation was wanted, the table can still be missing only if the hook denied the write,
    // so it is reported as SQLITE_READONLY.
    if (missing) {
        result = SQLITE_READONLY;
        errors.report(ErrorCode::CreateError, messageName, creationErrorText(result));
        return nullptr;
    }
    if (!foreign.isEmpty()) {
        // A table that belongs to something else is never altered; the message tells the user to
        // choose another schema.
        result = SQLITE_NOTADB;
        errors.report(ErrorCode::OpenError, messageName,
                      foreign + QStringLiteral("|Таблица на сервере оставлена как есть. Чтобы "
                                               "начать с новой пустой таблицы, укажите другую "
                                               "схему (параметр schema в адресе БД)"));
        return nullptr;
    }
    bool allowed = false;
    result = mayWrite(*connection, PgNames(location->schema, location->table), allowed);
    if (result != SQLITE_OK) {
        reportStorageError(errors, ErrorCode::OpenError, messageName, result, def, {});
        return nullptr;
    }
    const bool readOnly = denied || !allowed;
    // A writing use still opens, read-only, after AccessDenied is reported.
    if (readOnly && use != TableUse::Read) errors.report(ErrorCode::AccessDenied, messageName, {});
    std::unique_ptr<PgTableFile> file(
        new PgTableFile(std::move(connection), def, messageName, errors, readOnly));
    // The session needs LISTEN and the current counter before any records are written; on failure
    // the file and its connection are destroyed.
    result = file->setUpSession();
    if (result != SQLITE_OK) {
        file->report(ErrorCode::OpenError, result);
        return nullptr;
    }
    // Only the call that made the table seeds it.
    if (created) file->addInitialRecords();
    return file;
}

void PgTableFile::addInitialRecords() {
    if (!def_.initialRecords) return;
    // Two stations creating the table at once must not both add them.
    inTransaction([&] {
        qint64 existing = 0;
        int rc = records_->count(existing);
        for (const QByteArray& image : def_.initialRecords()) {
            qint64 position = 0;
            if (rc != SQLITE_OK || existing > 0) break;
            rc = records_->insert(image, position);
        }
        return rc;
    });
}

bool PgTableFile::repairKeys() {
    // InvalidKey is reported before the rebuild is tried; KeyNotBuilt follows only if the rebuild
    // fails.
    errors_.report(ErrorCode::InvalidKey, messageName_, {});
    const int rc = rebuildKeys();
    if (rc != SQLITE_OK) report(ErrorCode::KeyNotBuilt, rc);
    return rc == SQLITE_OK;
}

int PgTableFile::rebuildKeys() {
    // A read-only file answers SQLITE_READONLY without touching the server. After the rebuild
    // script runs, scanKeys confirms that the indexes read back.
    if (readOnly_) return SQLITE_READONLY;
    const int rc = inTransaction(
        [&] { return connection_->script(PgSchema::rebuildKeysScript(records_->names(), def_)); });
    return rc == SQLITE_OK ? records_->scanKeys() : rc;
}

// The server looks after its own pages; what can be wrong is what lies
// within the program's part: the table's layout, its keys, its records.
int PgTableFile::checkIntegrity() {
    // The order of checks is: the table is there and is this one's, its key indexes count
    // (repaired once if corrupt), then key values are mended. A missing or foreign table, or
    // records that do not decode, end as one SQLITE_CORRUPT report with the problem text.
    bool missing = false;
    QString problem;
    int rc = prepareTable(*connection_, records_->names(), def_, false, missing, problem);
    if (rc == SQLITE_OK && missing) problem = QStringLiteral("таблицы нет на сервере");
    if (rc == SQLITE_OK && problem.isEmpty()) {
        rc = records_->scanKeys();
        // repairKeys reports its own outcome, so a failed repair returns SQLITE_CORRUPT at the
        // next line without a further report here.
        if (rc == SQLITE_CORRUPT) rc = repairKeys() ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK) return rc;
        rc = mendKeyValues(*this, errors_, messageName_,
                           [this](ErrorCode code, int result) { report(code, result); });
        // Any code outside the corrupt family, SQLITE_OK included, is returned as mendKeyValues
        // left it.
        if ((rc & 0xFF) != SQLITE_CORRUPT) return rc;
        problem = QStringLiteral("есть записи, которые не читаются");
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        report(ErrorCode::OpenError, rc);
        return rc;
    }
    rc = SQLITE_CORRUPT;
    report(ErrorCode::OpenError, rc, storageErrorText(rc) + QStringLiteral(": ") + problem);
    return rc;
}
