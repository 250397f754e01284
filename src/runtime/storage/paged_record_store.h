#pragma once

#include "runtime/storage/record_store.h"

// A store that reads a page in one of three ways, each one query: in stored
// order, after a record in key order, or from a key value on. read() picks
// the way a request asks for.
class PagedRecordStore : public RecordStore {
public:
    int read(const ReadRequest& request, std::vector<StoredRecord>& out) final;
    // Page by page in stored order: each page a short read, as other
    // stations may be waiting to write.
    int pass(qint64 after, qint64 last, const std::vector<int>& fields,
             const Visit& visit) override;
    bool passesInParts() const override { return true; }

private:
    virtual int readStored(const ReadRequest& request, std::vector<StoredRecord>& out) = 0;
    virtual int readAfter(const ReadRequest& request, std::vector<StoredRecord>& out) = 0;
    // The records of the key from bound on (op "<=" or ">=", or none for
    // every record the key holds), skip passed over first.
    virtual int readRange(int key, bool backward, const char* op, const KeyColumn& bound, int limit,
                          qint64 skip, std::vector<StoredRecord>& out) = 0;
};
