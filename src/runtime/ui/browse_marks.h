#pragma once

#include <QtGlobal>
#include <optional>
#include <unordered_set>
#include <vector>

#include "runtime/storage/stored_record.h"
#include "runtime/ui/browse_source.h"

// The rows a user has marked in a browse list, besides the highlighted one,
// to act on them together: Ctrl+click marks or unmarks one row, Shift+click
// marks every row from the anchor (the row last clicked) to the one
// clicked, in the list's order, across pages. Rows are kept by their stored
// position, so they stay marked while the list pages on.
class BrowseMarks {
public:
    bool contains(qint64 position) const { return set_.count(position) > 0; }
    bool empty() const { return order_.empty(); }
    int count() const { return int(order_.size()); }
    // In the order they were marked.
    const std::vector<qint64>& positions() const { return order_; }

    void clear();
    // Marks or unmarks the row; it becomes the anchor.
    void toggle(const StoredRecord& row);
    void mark(const StoredRecord& row);
    void setAnchor(const StoredRecord& row) { anchor_ = row; }
    const std::optional<StoredRecord>& anchor() const { return anchor_; }
    // Marks the rows from the anchor to row, both included, as the source
    // orders them; without an anchor, row alone. The anchor stays.
    void extendTo(BrowseSource& source, const StoredRecord& row);

private:
    bool collect(BrowseSource& source, const StoredRecord& row, bool forward,
                 std::vector<qint64>& between);
    void add(qint64 position);

    std::vector<qint64> order_;
    std::unordered_set<qint64> set_;
    std::optional<StoredRecord> anchor_;
};
