/*
 * Finds records whose key columns disagree with their images, then rewrites those columns in one
 * transaction and reports through errors and report.
 */
#include "runtime/storage/key_mending.h"

#include <vector>

#include "runtime/storage/storage_error.h"

int mendKeyValues(TableFile& file, ErrorManager& errors, const QString& messageName,
                  const std::function<void(ErrorCode, int)>& report) {
    std::vector<qint64> wrong;
    int rc = file.records().findWrongKeyValues(wrong);
    // Masking the low byte also catches extended corruption codes; corruption is returned without
    // any report.
    if ((rc & 0xFF) == SQLITE_CORRUPT) return rc;
    if (rc == SQLITE_OK && wrong.empty()) return SQLITE_OK;
    if (rc == SQLITE_OK) {
        errors.report(ErrorCode::InvalidKey, messageName, {});
        rc = file.isReadOnly() ? SQLITE_READONLY : file.begin();
        if (rc == SQLITE_OK) rc = file.records().rewriteKeyValues(wrong);
        if (rc == SQLITE_OK) rc = file.commit();
        if (rc == SQLITE_OK) return SQLITE_OK;
        if (!file.isReadOnly()) file.rollback();
    }
    // A busy file is reported as an open failure; any other failure, read-only included, as a key
    // not built.
    report(isBusy(rc) ? ErrorCode::OpenError : ErrorCode::KeyNotBuilt, rc);
    return rc;
}
