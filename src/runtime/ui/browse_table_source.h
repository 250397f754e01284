#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "runtime/core/record_buffer.h"
#include "runtime/storage/table_access.h"
#include "runtime/ui/browse_source.h"

// The rows of one table in the order of one of its keys, or in stored order,
// read page by page through the table's access object. A range keeps only
// the rows whose key value equals one value; a filter keeps the rows it
// accepts, and pages are read on until they are full. The scroll bar's
// place of a row is its rank among the rows, counted on the key, so a
// fraction of the bar is that fraction of the rows whatever their values;
// a filter is left out of the count. Paging on from a row of known rank
// tells the rank of every row read, so moves need no counting.
class BrowseTableSource : public BrowseSource {
public:
    using Filter = std::function<bool(const RecordBuffer&)>;

    // key: index into the table's keys; -1 for stored order.
    BrowseTableSource(TableAccess& access, int key);

    // Key order only. A blank or zero value matches no row, as such rows are
    // not in the key.
    void limitTo(const QVariant& value);
    void setFilter(Filter filter) { filter_ = std::move(filter); }

    std::vector<StoredRecord> next(const StoredRecord* row, int count) override;
    std::vector<StoredRecord> prior(const StoredRecord* row, int count) override;
    // The key field in key order without a range.
    int locatorField() const override;
    std::vector<StoredRecord> from(const QVariant& value, int count) override;
    std::optional<StoredRecord> find(qint64 position) override;
    double fractionOf(const StoredRecord& row) override;
    std::optional<StoredRecord> rowNear(double fraction) override;
    qint64 changeStamp() override { return access_.dataVersion(); }

private:
    // Where the order stands among the records of its key, filter aside, as
    // of one stamp: the records before its first row, how many it holds, and
    // the ranks in it of the rows read lately.
    struct Span {
        qint64 stamp = 0;
        qint64 before = 0;
        qint64 count = 0;
        std::unordered_map<qint64, qint64> ranks;  // by stored position
    };

    ReadRequest request(const StoredRecord* row, bool backward) const;
    std::vector<StoredRecord> collect(ReadRequest request, int count, bool filtered);
    bool inRange(const StoredRecord& row);
    bool accepts(const StoredRecord& row);
    const RecordBuffer& decode(const StoredRecord& row);

    Span* span();
    std::optional<qint64> knownRank(const StoredRecord& row);
    // rows stand in the order one after another from firstRank on.
    void noteRanks(const std::vector<StoredRecord>& rows, qint64 firstRank);

    TableAccess& access_;
    int key_;
    std::optional<QVariant> range_;  // the value as the key holds it
    QVariant rangeValue_;            // the value as given, for reads
    Filter filter_;
    RecordBuffer scratch_;
    std::optional<Span> span_;
};
