#include "runtime/storage/file_schema.h"
#include "runtime/storage/key_mending.h"
#include "runtime/storage/sqlite_damage.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"

bool SqliteTableFile::repairKeys() {
    return repair() == SQLITE_OK;
}

int SqliteTableFile::repair() {
    errors_.report(ErrorCode::InvalidKey, messageName_, {});
    const int rc = rebuildKeys();
    if (rc != SQLITE_OK) report(ErrorCode::KeyNotBuilt, rc);
    return rc;
}

int SqliteTableFile::rebuildKeys() {
    if (readOnly_) return SQLITE_READONLY;
    // REINDEX mends an index whose entries are wrong, but it must walk the
    // old pages to free them, so an index with damaged pages is replaced.
    if (execute("REINDEX main.records") == SQLITE_OK && records_.scanKeys() == SQLITE_OK)
        return SQLITE_OK;
    const int rc = replaceKeys();
    return rc != SQLITE_OK ? rc : records_.scanKeys();
}

// Takes the indexes out of the schema without reading their pages, builds
// them anew from the records, and rewrites the file without the pages left
// behind.
int SqliteTableFile::replaceKeys() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    int rc = begin();
    if (rc != SQLITE_OK) return rc;
    rc = execute(
        "PRAGMA writable_schema = ON;"
        "DELETE FROM main.sqlite_master WHERE type = 'index' AND tbl_name = 'records';"
        "PRAGMA writable_schema = RESET;");
    for (int key = 0; rc == SQLITE_OK && key < static_cast<int>(def_.keys.size()); ++key)
        rc = execute(FileSchema::indexStatement(def_, key).constData());
    if (rc != SQLITE_OK) {
        rollback();
        return rc;
    }
    rc = commit();
    return rc != SQLITE_OK ? rc : execute("VACUUM");
}

// The first problem PRAGMA integrity_check finds; empty when none, or when
// the check itself fails (result).
QString SqliteTableFile::integrityProblem(int& result) {
    SqlStatement check = prepare("PRAGMA main.integrity_check(1)");
    result = check.step();
    if (result != SQLITE_ROW) return {};
    result = SQLITE_OK;
    const QString verdict = check.text(0);
    return verdict == QLatin1String("ok") ? QString() : verdict;
}

int SqliteTableFile::checkIntegrity() {
    int rc = SQLITE_OK;
    QString problem = integrityProblem(rc);
    // Keys can be built again from sound records; damaged records cannot.
    if (rc == SQLITE_OK && !problem.isEmpty() && records_.scanRecords() == SQLITE_OK) {
        rc = repair();
        if (rc != SQLITE_OK) return rc;
        problem = integrityProblem(rc);
    }
    if (rc == SQLITE_OK && problem.isEmpty()) {
        rc = mendKeyValues(*this, errors_, messageName_,
                           [this](ErrorCode code, int result) { report(code, result); });
        if ((rc & 0xFF) != SQLITE_CORRUPT) return rc;
        problem = QStringLiteral("есть записи, которые не читаются");
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK && !isDamage(rc)) {
        report(ErrorCode::OpenError, rc);
        return rc;
    }
    if (rc == SQLITE_OK) rc = SQLITE_CORRUPT;
    QString text = storageErrorText(rc);
    if (!problem.isEmpty()) text += QStringLiteral(": ") + problem;
    // Nothing more is written into it until what can be read is saved.
    SqliteDamage::mark(path_, text);
    reportStorageError(errors_, ErrorCode::OpenError, messageName_, rc, def_, path_, text);
    return rc;
}
