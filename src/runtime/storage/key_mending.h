#pragma once

#include <QString>
#include <functional>

#include "runtime/core/error_manager.h"
#include "runtime/storage/table_file.h"

// Key values written wrong beside sound records (by a tool, or another
// program) put records out of their order; the images say what they must
// be. Reports "Invalid Key" and sets them right in one transaction; a
// failure is told through report. A record that does not decode is left
// to the caller to tell (SQLITE_CORRUPT, nothing reported).
int mendKeyValues(TableFile& file, ErrorManager& errors, const QString& messageName,
                  const std::function<void(ErrorCode, int)>& report);
