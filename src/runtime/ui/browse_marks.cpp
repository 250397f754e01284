/*
 * Keeps marked rows as stored positions in a vector, in marking order, and a set for lookup, so
 * each position is added once. toggle and mark move the anchor. extendTo reads the source in
 * chunks from the anchor toward the row, forward first and then backward, and marks every row it
 * passes.
 */
#include "runtime/ui/browse_marks.h"

#include <algorithm>

namespace {

// Rows asked of the source per read while collect walks from the anchor; a chunk shorter than this
// means the order has ended without reaching the row.
constexpr int kChunk = 500;

}  // namespace

void BrowseMarks::clear() {
    order_.clear();
    set_.clear();
}

void BrowseMarks::add(qint64 position) {
    if (set_.insert(position).second) order_.push_back(position);
}

void BrowseMarks::mark(const StoredRecord& row) {
    add(row.position);
    anchor_ = row;
}

void BrowseMarks::toggle(const StoredRecord& row) {
    anchor_ = row;
    if (set_.erase(row.position) == 0) {
        add(row.position);
        return;
    }
    order_.erase(std::find(order_.begin(), order_.end(), row.position));
}

void BrowseMarks::extendTo(BrowseSource& source, const StoredRecord& row) {
    if (!anchor_ || anchor_->position == row.position) {
        add(row.position);
        if (!anchor_) anchor_ = row;
        return;
    }
    std::vector<qint64> between{anchor_->position};
    // A failed search leaves the rows it passed in between, so between is reset to the anchor
    // alone. When neither direction reaches the row, only the anchor and the row are marked.
    if (!collect(source, row, true, between)) {
        between.assign(1, anchor_->position);
        if (!collect(source, row, false, between)) between.assign(1, anchor_->position);
    }
    between.push_back(row.position);
    for (const qint64 position : between)
        add(position);
}

// The rows after (or before) the anchor up to row; false when row is not
// that way.
bool BrowseMarks::collect(BrowseSource& source, const StoredRecord& row, bool forward,
                          std::vector<qint64>& between) {
    StoredRecord from = *anchor_;
    for (;;) {
        const std::vector<StoredRecord> chunk =
            forward ? source.next(&from, kChunk) : source.prior(&from, kChunk);
        for (const StoredRecord& r : chunk) {
            if (r.position == row.position) return true;
            between.push_back(r.position);
        }
        if (int(chunk.size()) < kChunk) return false;
        from = chunk.back();
    }
}
