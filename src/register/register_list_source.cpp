/*
 * Serves a browse list from a precomputed list of register rows instead of a key of the table.
 * Every public call first runs update, which rebuilds the rows through makeRows_ when the table's
 * data version has moved. Pages are then fetched one record per row by stored position. A
 * position-to-index lookup is built lazily and dropped on each rebuild. The previous list stays in
 * before_, so a row that left the list can still be placed by its former neighbours.
 */
#include "register/register_list_source.h"

#include <algorithm>
#include <cmath>

#include "data/forma3.h"

RegisterListSource::RegisterListSource(TableAccess& certificates, MakeRows makeRows,
                                       bool numberOrder, std::function<bool()> incomplete)
    : certificates_(certificates),
      makeRows_(std::move(makeRows)),
      numberOrder_(numberOrder),
      incomplete_(std::move(incomplete)) {}

const RegisterListSource::Rows& RegisterListSource::rows() {
    update();
    return rows_;
}

void RegisterListSource::update() {
    const qint64 stamp = changeStamp();
    // stamp_ starts empty, so the first call always builds the rows.
    if (stamp_ == stamp) return;
    // The old rows are kept rather than dropped, so placeAfter and placeBefore can place a row the
    // new list lost.
    before_ = std::move(rows_);
    rows_ = makeRows_();
    indexed_ = false;
    dense_.clear();
    sparse_.clear();
    stamp_ = stamp;
}

// Positions are given out one after another, so the rows' positions span
// little more than their number: the index is a table over that span, made
// in milliseconds even for a million rows. A span far wider (most of a
// table deleted) takes a hash instead.
int RegisterListSource::indexOf(qint64 position) {
    if (!indexed_ && !rows_.empty()) {
        indexed_ = true;
        const auto [low, high] = std::minmax_element(
            rows_.begin(), rows_.end(),
            [](const RegisterRow& a, const RegisterRow& b) { return a.position < b.position; });
        lowest_ = low->position;
        const qint64 span = high->position - lowest_ + 1;
        // A dense table is used when the span is at most kDenseSpan positions per row. For
        // example, 1000 rows over positions 50..7049 span 7000, which is at most 8000, so they get
        // a 7000-entry table.
        if (span <= kDenseSpan * static_cast<qint64>(rows_.size())) {
            dense_.assign(span, -1);
            for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
                dense_[rows_[i].position - lowest_] = i;
        } else {
            sparse_.reserve(rows_.size());
            for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
                sparse_.emplace(rows_[i].position, i);
        }
    }
    if (!dense_.empty()) {
        const qint64 at = position - lowest_;
        return at >= 0 && at < std::ssize(dense_) ? dense_[at] : -1;
    }
    const auto it = sparse_.find(position);
    return it == sparse_.end() ? -1 : it->second;
}

int RegisterListSource::placeAfter(const StoredRecord& row) {
    if (const int index = indexOf(row.position); index >= 0) return index + 1;
    const auto old = std::find_if(before_.begin(), before_.end(),
                                  [&](const RegisterRow& r) { return r.position == row.position; });
    if (old == before_.end()) return 0;  // unknown: from the start, as a key read does
    // The first row after it in the old list that is still listed marks the place; if none
    // remains, the row stood after everything, so its place is the end.
    for (auto it = old + 1; it != before_.end(); ++it)
        if (const int index = indexOf(it->position); index >= 0) return index;
    return static_cast<int>(rows_.size());
}

int RegisterListSource::placeBefore(const StoredRecord& row) {
    if (const int index = indexOf(row.position); index >= 0) return index;
    const auto old = std::find_if(before_.begin(), before_.end(),
                                  [&](const RegisterRow& r) { return r.position == row.position; });
    if (old == before_.end()) return 0;  // unknown: nothing before it
    // Walks back from the row to its nearest old predecessor that is still listed, and places the
    // row just after that one.
    for (auto it = old; it != before_.begin();)
        if (const int index = indexOf((--it)->position); index >= 0) return index + 1;
    return 0;
}

std::optional<StoredRecord> RegisterListSource::readAt(qint64 position) {
    ReadRequest request;
    // Asks for one record following position - 1 and keeps it only if it has that very position,
    // so a record deleted since the rows were made reads as nothing rather than as its successor.
    request.after = StoredRecord{position - 1, {}};
    request.limit = 1;
    std::vector<StoredRecord> rows = certificates_.read(request);
    if (rows.empty() || rows.front().position != position) return std::nullopt;
    return std::move(rows.front());
}

std::vector<StoredRecord> RegisterListSource::read(int first, int end) {
    std::vector<StoredRecord> result;
    // The bounds are clipped to the list, so prior may pass a negative first. Rows that no longer
    // read are skipped, so a page can come back shorter than asked.
    for (int i = std::max(first, 0); i < std::min<int>(end, rows_.size()); ++i)
        if (std::optional<StoredRecord> row = readAt(rows_[i].position))
            result.push_back(std::move(*row));
    return result;
}

std::vector<StoredRecord> RegisterListSource::next(const StoredRecord* row, int count) {
    update();
    const int first = row ? placeAfter(*row) : 0;
    return read(first, first + count);
}

std::vector<StoredRecord> RegisterListSource::prior(const StoredRecord* row, int count) {
    update();
    const int end = row ? placeBefore(*row) : static_cast<int>(rows_.size());
    return read(end - count, end);
}

int RegisterListSource::locatorField() const {
    return numberOrder_ ? FR3::NFORM : -1;
}

std::vector<StoredRecord> RegisterListSource::from(const QVariant& value, int count) {
    update();
    if (!numberOrder_) return read(0, count);
    const qint64 number = value.toLongLong();
    // In number order the rows are sorted by number, so a binary search finds the first row whose
    // number is at least value.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), number,
                                     [](const RegisterRow& r, qint64 n) { return r.number < n; });
    const int first = static_cast<int>(at - rows_.begin());
    return read(first, first + count);
}

std::optional<StoredRecord> RegisterListSource::find(qint64 position) {
    update();
    if (indexOf(position) < 0) return std::nullopt;
    return readAt(position);
}

double RegisterListSource::fractionOf(const StoredRecord& row) {
    update();
    const int index = indexOf(row.position);
    // A row not in the list, or a list of fewer than two rows, reports 0; this also avoids
    // dividing by zero.
    if (index < 0 || rows_.size() < 2) return 0;
    return static_cast<double>(index) / static_cast<double>(rows_.size() - 1);
}

std::optional<StoredRecord> RegisterListSource::rowNear(double fraction) {
    update();
    if (rows_.empty()) return std::nullopt;
    // For example, fraction 0.5 over 101 rows gives index 50. Fractions outside 0..1 are clamped
    // to the first or last row.
    const auto index = std::lround(std::clamp(fraction, 0.0, 1.0) * double(rows_.size() - 1));
    return readAt(rows_[index].position);
}
