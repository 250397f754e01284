/*
 * Routes each read request to one of three queries, and runs pass() as a series of short
 * stored-order reads.
 */
#include "runtime/storage/paged_record_store.h"

namespace {

// Number of records per page in pass(); a page shorter than this ends the walk.
constexpr int kPassPage = 250;

}  // namespace

int PagedRecordStore::read(const ReadRequest& request, std::vector<StoredRecord>& out) {
    // A negative key asks for stored order.
    if (request.key < 0) return readStored(request, out);
    if (request.after) return readAfter(request, out);
    const TableDef& table = def();
    const KeyColumn from =
        request.from ? keyColumn(*table.layout, table.keys[request.key].field, *request.from)
                     : KeyColumn{};
    // With no start value, or one whose key column is absent, the read covers every record the key
    // holds, from its first.
    if (from.isAbsent())
        return readRange(request.key, request.backward, nullptr, from, request.limit, request.skip,
                         out);
    return readRange(request.key, request.backward, request.backward ? "<=" : ">=", from,
                     request.limit, request.skip, out);
}

int PagedRecordStore::pass(qint64 after, qint64 last, const std::vector<int>& /*fields*/,
                           const Visit& visit) {
    ReadRequest request;
    request.after = StoredRecord{after, {}};
    request.limit = kPassPage;
    bool damaged = false;
    for (;;) {
        std::vector<StoredRecord> page;
        const int rc = readStored(request, page);
        // A damaged record does not stop the walk; kRecordDamaged is remembered and returned when
        // the walk ends.
        if (rc != SQLITE_OK && rc != kRecordDamaged) return rc;
        damaged = damaged || rc == kRecordDamaged;
        for (const StoredRecord& record : page) {
            if (record.position > last) return damaged ? kRecordDamaged : SQLITE_OK;
            visit(record);
        }
        if (static_cast<int>(page.size()) < kPassPage) return damaged ? kRecordDamaged : SQLITE_OK;
        // The next page starts after the last position read; for example, if a page ended at
        // position 250, the next read starts after 250.
        request.after = StoredRecord{page.back().position, {}};
    }
}
