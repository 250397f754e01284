#include "runtime/storage/paged_record_store.h"

int PagedRecordStore::read(const ReadRequest& request, std::vector<StoredRecord>& out) {
    if (request.key < 0) return readStored(request, out);
    if (request.after) return readAfter(request, out);
    const TableDef& table = def();
    const KeyColumn from =
        request.from ? keyColumn(*table.layout, table.keys[request.key].field, *request.from)
                     : KeyColumn{};
    if (from.isAbsent())
        return readRange(request.key, request.backward, nullptr, from, request.limit, request.skip,
                         out);
    return readRange(request.key, request.backward, request.backward ? "<=" : ">=", from,
                     request.limit, request.skip, out);
}
