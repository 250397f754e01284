#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "register/register_catalog.h"
#include "runtime/expr/expression.h"
#include "runtime/storage/table_access.h"

// Certificates chosen to be printed many at once, as their stored positions
// in number order: by number, then stored position, those numbered 0 left
// out, as the register's number order lists them. A failed read has been
// reported by the table layer; the caller's error manager knows of it.
namespace RegisterSelection {

// Numbered from first to last, both included. Nothing when a page could
// not be read whole.
std::optional<std::vector<qint64>> numbered(TableAccess& certificates, qint64 first, qint64 last);

// Those the filter accepts; every certificate without one. Nothing when the
// table could not be read or damaged records were passed over.
std::optional<std::vector<qint64>> filtered(RegisterCatalog& catalog, const Expression* filter);

// Certificates picked one by one, put in number order; those no longer
// stored are left out.
std::vector<qint64> inNumberOrder(TableAccess& certificates, const std::vector<qint64>& positions);

}  // namespace RegisterSelection
