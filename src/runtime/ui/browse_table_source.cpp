#include "runtime/ui/browse_table_source.h"

#include <algorithm>
#include <cmath>

namespace {

// A filter may reject most rows: read on in growing chunks, so that a
// sparse filter costs few reads and a dense one reads little beyond the page.
constexpr int kMaxChunk = 4096;
// Ranks remembered before the memory starts afresh.
constexpr size_t kMaxRanks = 10000;

}  // namespace

BrowseTableSource::BrowseTableSource(TableAccess& access, int key)
    : access_(access), key_(key), scratch_(*access.def().layout) {}

void BrowseTableSource::limitTo(const QVariant& value) {
    RecordBuffer record(*access_.def().layout);
    record.setValue(access_.def().keys[key_].field, value);
    range_ = access_.keyValue(key_, record);
    rangeValue_ = value;
    span_.reset();
}

ReadRequest BrowseTableSource::request(const StoredRecord* row, bool backward) const {
    ReadRequest r;
    r.key = key_;
    r.backward = backward;
    if (row)
        r.after = *row;
    else if (range_)
        r.from = rangeValue_;
    return r;
}

std::vector<StoredRecord> BrowseTableSource::next(const StoredRecord* row, int count) {
    std::vector<StoredRecord> rows = collect(request(row, false), count, true);
    const std::optional<qint64> before = row ? knownRank(*row) : std::optional<qint64>(-1);
    if (before) noteRanks(rows, *before + 1);
    return rows;
}

std::vector<StoredRecord> BrowseTableSource::prior(const StoredRecord* row, int count) {
    std::vector<StoredRecord> rows = collect(request(row, true), count, true);
    const Span* s = row ? nullptr : span();
    const std::optional<qint64> after = row ? knownRank(*row)
                                        : s ? std::optional<qint64>(s->count)
                                            : std::nullopt;
    if (after) noteRanks(rows, *after - static_cast<qint64>(rows.size()));
    return rows;
}

std::vector<StoredRecord> BrowseTableSource::collect(ReadRequest request, int count,
                                                     bool filtered) {
    std::vector<StoredRecord> rows;
    if (count <= 0 || (range_ && !range_->isValid())) return rows;
    const bool filtering = filtered && filter_;
    // One more than asked shows where a range ends without a further read.
    request.limit = count + (range_ ? 1 : 0);
    bool more = true;
    while (more && static_cast<int>(rows.size()) < count) {
        std::vector<StoredRecord> chunk = access_.read(request);
        more = static_cast<int>(chunk.size()) == request.limit;
        if (more) {
            // The mark is taken before the rows are moved out of the chunk.
            request.after = chunk.back();
            request.from.reset();
            request.limit = std::min(request.limit * 2, kMaxChunk);
        }
        for (StoredRecord& row : chunk) {
            if (range_ && !inRange(row)) {
                more = false;  // past the range: nothing further can belong
                break;
            }
            if (filtering && !accepts(row)) continue;
            rows.push_back(std::move(row));
            if (static_cast<int>(rows.size()) == count) break;
        }
    }
    if (request.backward) std::reverse(rows.begin(), rows.end());
    return rows;
}

const RecordBuffer& BrowseTableSource::decode(const StoredRecord& row) {
    scratch_.setImage(row.image);
    return scratch_;
}

bool BrowseTableSource::inRange(const StoredRecord& row) {
    return access_.keyValue(key_, decode(row)) == *range_;
}

bool BrowseTableSource::accepts(const StoredRecord& row) {
    return !filter_ || filter_(decode(row));
}

int BrowseTableSource::locatorField() const {
    return key_ < 0 || range_ ? -1 : access_.def().keys[key_].field;
}

std::vector<StoredRecord> BrowseTableSource::from(const QVariant& value, int count) {
    if (locatorField() < 0) return next(nullptr, count);
    ReadRequest r = request(nullptr, false);
    r.from = value;
    return collect(r, count, true);
}

std::optional<StoredRecord> BrowseTableSource::find(qint64 position) {
    ReadRequest r;
    r.after = StoredRecord{position - 1, {}};
    r.limit = 1;
    std::vector<StoredRecord> rows = access_.read(r);
    if (rows.empty() || rows.front().position != position) return std::nullopt;
    const StoredRecord& row = rows.front();
    if (key_ >= 0 && !access_.keyValue(key_, decode(row)).isValid()) return std::nullopt;
    if ((range_ && !inRange(row)) || !accepts(row)) return std::nullopt;
    return row;
}

// The whole key is counted at once; a range lies between its first and
// last row.
BrowseTableSource::Span* BrowseTableSource::span() {
    const qint64 stamp = changeStamp();
    if (span_ && span_->stamp == stamp) return &*span_;
    span_.reset();
    qint64 before = 0;
    qint64 count = 0;
    if (!range_) {
        count = access_.countBefore(key_);
    } else {
        std::vector<StoredRecord> first = collect(request(nullptr, false), 1, false);
        std::vector<StoredRecord> last = collect(request(nullptr, true), 1, false);
        if (first.empty() || last.empty()) return nullptr;
        before = access_.countBefore(key_, &first.front());
        count = access_.countBefore(key_, &last.front()) + 1 - before;
    }
    if (before < 0 || count <= 0) return nullptr;
    span_ = Span{stamp, before, count, {}};
    return &*span_;
}

std::optional<qint64> BrowseTableSource::knownRank(const StoredRecord& row) {
    const Span* s = span();
    if (!s) return std::nullopt;
    const auto known = s->ranks.find(row.position);
    if (known == s->ranks.end()) return std::nullopt;
    return known->second;
}

// A filter leaves gaps between the rows it passes: their ranks stay unknown.
void BrowseTableSource::noteRanks(const std::vector<StoredRecord>& rows, qint64 firstRank) {
    Span* s = span();
    if (!s || filter_) return;
    if (s->ranks.size() + rows.size() > kMaxRanks) s->ranks.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        s->ranks[rows[i].position] = firstRank + static_cast<qint64>(i);
}

double BrowseTableSource::fractionOf(const StoredRecord& row) {
    const Span* s = span();
    if (!s || s->count < 2) return 0;
    std::optional<qint64> rank = knownRank(row);
    if (!rank) {
        const qint64 before = access_.countBefore(key_, &row);
        if (before < 0) return 0;
        rank = before - s->before;
        noteRanks({row}, *rank);
    }
    return std::clamp(double(*rank) / double(s->count - 1), 0.0, 1.0);
}

// The row of that rank is read by passing over the rows before it on the
// key, from the nearer end; a row the filter rejects gives way to the next
// one it accepts.
std::optional<StoredRecord> BrowseTableSource::rowNear(double fraction) {
    const Span* s = span();
    if (!s) return std::nullopt;
    const qint64 rank = std::llround(std::clamp(fraction, 0.0, 1.0) * double(s->count - 1));
    const bool fromEnd = rank > s->count / 2;
    ReadRequest r = request(nullptr, fromEnd);
    r.skip = fromEnd ? s->count - 1 - rank : rank;
    r.limit = 1;
    std::vector<StoredRecord> rows = access_.read(r);
    if (rows.empty()) return std::nullopt;
    noteRanks(rows, rank);
    if (!accepts(rows.front())) rows = next(&rows.front(), 1);
    // Past the last row the filter accepts: the last row there is.
    if (rows.empty()) rows = prior(nullptr, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}
