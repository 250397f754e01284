/*
 * Picks the stored positions of certificates for a print of many, in one of three ways: a range of
 * numbers read page by page along key K2, the catalog's filter verdicts in its number order, or
 * positions picked by hand sorted by their numbers.
 */
#include "register/register_selection.h"

#include <algorithm>

#include "data/forma3.h"
#include "register/register_orders.h"

namespace RegisterSelection {

namespace {

constexpr int kPageSize = 500;

}  // namespace

std::optional<std::vector<qint64>> numbered(TableAccess& certificates, qint64 first, qint64 last) {
    std::vector<qint64> positions;
    RecordBuffer record(FR3::layout());
    ReadRequest request;
    request.key = FR3::K2;
    // Starting at 1 keeps certificates numbered 0 or below out of any range.
    request.from = QVariant(std::max<qint64>(first, 1));
    request.limit = kPageSize;
    for (;;) {
        const std::vector<StoredRecord> page = certificates.read(request);
        // A failed page drops everything gathered so far.
        if (certificates.lastResult() != SQLITE_OK) return std::nullopt;
        for (const StoredRecord& stored : page) {
            record.setImage(stored.image);
            // Read along the number key, the first number past last ends the range.
            if (record.integer(FR3::NFORM) > last) return positions;
            positions.push_back(stored.position);
        }
        // A short page means the key has no more records.
        if (int(page.size()) < request.limit) return positions;
        request.from.reset();
        // The next page continues after the last record read, rather than from a number.
        request.after = page.back();
    }
}

std::optional<std::vector<qint64>> filtered(RegisterCatalog& catalog, const Expression* filter) {
    if (!catalog.update(false, filter) || catalog.incomplete()) return std::nullopt;
    std::vector<qint64> positions;
    for (const RegisterRow& row : RegisterOrders::byNumber(catalog))
        positions.push_back(row.position);
    return positions;
}

std::vector<qint64> inNumberOrder(TableAccess& certificates, const std::vector<qint64>& positions) {
    std::vector<RegisterRow> rows;
    // fetch moves the buffer and the position; both are saved here and put back after the loop.
    RecordBuffer saved = certificates.record();
    const qint64 savedPosition = certificates.position();
    for (const qint64 position : positions)
        if (certificates.fetch(position))
            rows.push_back({position, certificates.record().integer(FR3::NFORM)});
    // The buffer is the register's highlighted certificate: it stays so.
    certificates.record() = saved;
    certificates.setPosition(savedPosition);
    // Equal numbers are ordered by stored position, so the order is the same every time.
    std::sort(rows.begin(), rows.end(), [](const RegisterRow& a, const RegisterRow& b) {
        return a.number != b.number ? a.number < b.number : a.position < b.position;
    });
    std::vector<qint64> sorted;
    for (const RegisterRow& row : rows)
        sorted.push_back(row.position);
    return sorted;
}

}  // namespace RegisterSelection
