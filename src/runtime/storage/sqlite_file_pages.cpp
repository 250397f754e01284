/*
 * Reads an SQLite file through a read-only memory mapping, page by page, without SQLite. load maps
 * the file, takes the page size and usable size from the header or guesses them, and derives the
 * page count. kind and cellCount check a page's b-tree header against its cell pointers. rows
 * decodes each leaf cell's varints, local payload and overflow chain through decodeFileRecord, and
 * children and leavesOf follow interior pages down to their leaves. Every overflow page of a row
 * read successfully is added to overflow_, so overflowPages grows as rows are read, and each walk
 * is bounded against loops.
 */
#include "runtime/storage/sqlite_file_pages.h"

#include <cstring>
#include <optional>

namespace {

// sizeof kMagic counts the terminating zero, so the comparisons check all 16 bytes the header
// string takes, its zero byte included.
constexpr char kMagic[] = "SQLite format 3";
constexpr int kSmallestPage = 512;
constexpr int kLargestPage = 65536;
// An overflow chain longer than this is a loop in a damaged file.
constexpr int kLongestChain = 100000;

// Reads 1 to 4 bytes as an unsigned big-endian number; for example 0x10 0x00 gives 4096. Nothing
// is bounds-checked here, so the caller must keep p + bytes inside the mapping.
quint32 bigEndian(const uchar* p, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

quint32 bigEndian(QByteArrayView bytes, qsizetype at, int size) {
    return bigEndian(reinterpret_cast<const uchar*>(bytes.data()) + at, size);
}

// A varint at p, within end; its length, or 0 when it runs past end.
int readVarint(const uchar* p, const uchar* end, qint64& value) {
    quint64 v = 0;
    // Each of the first eight bytes adds its low seven bits and continues while its top bit is
    // set; a ninth byte adds all eight bits. For example 0x81 0x00 reads as 128 with length 2.
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end) return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            value = static_cast<qint64>(v);
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            value = static_cast<qint64>(v);
            return i + 1;
        }
    }
    return 0;
}

int readVarint(QByteArrayView bytes, qsizetype at, qint64& value) {
    const auto* base = reinterpret_cast<const uchar*>(bytes.data());
    return readVarint(base + at, base + bytes.size(), value);
}

// The bytes a value of the serial type takes.
std::optional<qint64> valueSize(qint64 type) {
    // Serial types 0 to 9 are null, integers of 1, 2, 3, 4, 6 and 8 bytes, an 8-byte float, and
    // the constants 0 and 1, which take no bytes.
    static const int kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type >= 0 && type <= 9) return kIntegerSizes[type];
    // From 12 up, the length is (type - 12) / 2: type 23 is 5 bytes of text (odd), type 18 a
    // 3-byte blob (even).
    if (type >= 12) return (type - 12) / 2;
    return std::nullopt;  // 10 and 11 are reserved
}

// p must hold size bytes; decodeFileRecord checks this before calling.
FileValue decodeValue(qint64 type, const uchar* p, qint64 size) {
    FileValue value;
    if (type == 0) return value;
    if (type == 8 || type == 9) {
        value.type = FileValue::Integer;
        value.integer = type - 8;
    } else if (type == 7) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | p[i];
        value.type = FileValue::Real;
        // The eight big-endian bytes are assembled into an integer first and then copied bit for
        // bit into the double.
        std::memcpy(&value.real, &bits, sizeof bits);
    } else if (type <= 6) {
        // The first byte is sign-extended. With type 2, the bytes 0xFF 0xFE give -2, and type 1
        // with 0xFF gives -1.
        qint64 v = static_cast<qint8>(p[0]);  // signed, from the first byte
        for (qint64 i = 1; i < size; ++i)
            v = (v << 8) | p[i];
        value.type = FileValue::Integer;
        value.integer = v;
    } else {
        value.type = type % 2 == 0 ? FileValue::Blob : FileValue::Text;
        value.bytes = QByteArray(reinterpret_cast<const char*>(p), size);
    }
    return value;
}

}  // namespace

std::optional<std::vector<FileValue>> decodeFileRecord(QByteArrayView payload) {
    const auto* p = reinterpret_cast<const uchar*>(payload.data());
    const uchar* end = p + payload.size();
    qint64 headerSize = 0;
    int used = readVarint(p, end, headerSize);
    // The header size counts its own varint, so it can be no shorter than that varint and no
    // longer than the payload.
    if (used == 0 || headerSize < used || headerSize > payload.size()) return std::nullopt;
    std::vector<qint64> types;
    // Serial types are read only up to the header's end; a varint crossing it rejects the record.
    for (const uchar* t = p + used; t < p + headerSize;) {
        qint64 type = 0;
        const int n = readVarint(t, p + headerSize, type);
        if (n == 0) return std::nullopt;
        types.push_back(type);
        t += n;
    }
    std::vector<FileValue> values;
    const uchar* body = p + headerSize;
    for (const qint64 type : types) {
        const std::optional<qint64> size = valueSize(type);
        // A reserved type or a value longer than the bytes left rejects the whole record.
        if (!size || *size > end - body) return std::nullopt;
        values.push_back(decodeValue(type, body, *size));
        body += *size;
    }
    // The body must end exactly at the payload's end. For example, 03 01 0F 2A 68 decodes to the
    // integer 42 and the text "h", using all five bytes.
    if (body != end) return std::nullopt;
    return values;
}

// An empty file maps to null and still loads, with zero pages. findPageSize must run before the
// page count is derived from the size.
bool SqliteFilePages::load(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    size_ = file_.size();
    data_ = file_.map(0, size_);
    if (!data_ && size_ > 0) return false;
    findPageSize();
    pageCount_ = size_ / pageSize_;
    // expectedPages_ never falls below the pages present, because the header's count only raises
    // it.
    expectedPages_ = pageCount_;
    // The page count of the header holds when written by a version that
    // also wrote its change counter, which it matches.
    if (size_ >= 100 && std::memcmp(data_, kMagic, sizeof kMagic) == 0 &&
        bigEndian(data_ + 92, 4) == bigEndian(data_ + 24, 4))
        expectedPages_ = std::max<qint64>(pageCount_, bigEndian(data_ + 28, 4));
    return true;
}

// The page size is read from header offset 16, where 1 stands for 65536, and the reserved bytes
// from offset 20. The size must be a power of two from 512 to 65536 that leaves more than 480
// usable bytes; for example 4096 with 0 reserved gives usable 4096. Any other header falls back to
// a guess that assumes no reserved bytes.
void SqliteFilePages::findPageSize() {
    if (size_ >= 100 && std::memcmp(data_, kMagic, sizeof kMagic) == 0) {
        int size = static_cast<int>(bigEndian(data_ + 16, 2));
        if (size == 1) size = kLargestPage;
        const int reserved = data_[20];
        if (size >= kSmallestPage && size <= kLargestPage && (size & (size - 1)) == 0 &&
            reserved < size - 480) {
            pageSize_ = size;
            usable_ = size - reserved;
            return;
        }
    }
    pageSize_ = usable_ = bestGuessedPageSize();
}

// Tries every power of two from 512 to 65536 on a probe that borrows data_ and leaves its own
// QFile unopened. Page 1 is left out because its header sits at offset 100.
int SqliteFilePages::bestGuessedPageSize() const {
    int best = 4096;
    qint64 bestCount = -1;
    for (int size = kSmallestPage; size <= kLargestPage; size *= 2) {
        SqliteFilePages probe;
        probe.data_ = data_;
        probe.size_ = size_;
        probe.pageSize_ = probe.usable_ = size;
        probe.pageCount_ = size_ / size;
        qint64 readable = 0;
        for (qint64 page = 2; page <= probe.pageCount_; ++page)
            readable += probe.kind(page) != Kind::Unreadable;
        // Readable pages weighed by their size: small sizes also find
        // "pages" inside the real ones.
        if (readable * size > bestCount) {
            bestCount = readable * size;
            best = size;
        }
    }
    return best;
}

QByteArrayView SqliteFilePages::page(qint64 number) const {
    // Pages are numbered from 1. A trailing partial page is beyond pageCount_, and an out-of-range
    // number gives an empty view that callers treat as unreadable.
    if (number < 1 || number > pageCount_) return {};
    return {reinterpret_cast<const char*>(data_) + (number - 1) * pageSize_, pageSize_};
}

// The number of cells when the page header and cell pointers hold
// together; -1 when they do not.
int SqliteFilePages::cellCount(QByteArrayView bytes, int offset) const {
    const auto type = static_cast<uchar>(bytes[offset]);
    const bool interior = type == 2 || type == 5;
    // Interior pages carry a 4-byte right-child pointer, so their cell pointers start at 12
    // instead of 8.
    const int headerSize = interior ? 12 : 8;
    const int cells = static_cast<int>(bigEndian(bytes, offset + 3, 2));
    int contentStart = static_cast<int>(bigEndian(bytes, offset + 5, 2));
    if (contentStart == 0) contentStart = kLargestPage;
    const int pointers = offset + headerSize;
    // The pointer array must end before the content area, and that area must start within the
    // usable bytes. For example, a leaf at offset 0 with 3 cells needs a content start of at least
    // 14.
    if (pointers + 2 * cells > contentStart || contentStart > usable_) return -1;
    for (int i = 0; i < cells; ++i) {
        const int cell = static_cast<int>(bigEndian(bytes, pointers + 2 * i, 2));
        // Every cell must start inside the content area and before the reserved tail.
        if (cell < contentStart || cell >= usable_) return -1;
    }
    return cells;
}

SqliteFilePages::Kind SqliteFilePages::kind(qint64 number) const {
    const QByteArrayView bytes = page(number);
    if (bytes.isEmpty()) return Kind::Unreadable;
    const int offset = headerOffset(number);
    Kind kind;
    // The page-type byte sits at the header offset, which is 100 on page 1. Any byte other than
    // 13, 5, 10 or 2 makes the page unreadable.
    switch (static_cast<uchar>(bytes[offset])) {
        case 13:
            kind = Kind::TableLeaf;
            break;
        case 5:
            kind = Kind::TableInterior;
            break;
        case 10:
            kind = Kind::IndexLeaf;
            break;
        case 2:
            kind = Kind::IndexInterior;
            break;
        default:
            return Kind::Unreadable;
    }
    return cellCount(bytes, offset) < 0 ? Kind::Unreadable : kind;
}

// The payload of a cell: its local part at `at` and the rest from its
// overflow chain.
bool SqliteFilePages::readPayload(QByteArrayView bytes, int at, qint64 size,
                                  QByteArray& payload) const {
    // At most usable - 35 bytes are kept locally. Beyond that, the local part is k, or least when
    // k is too large. For example, with usable 4096 a 5000-byte payload has least 489 and k = 489
    // + 4511 % 4092 = 908, so 908 bytes are local and 4092 come from one overflow page.
    const qint64 most = usable_ - 35;
    qint64 local = size;
    if (size > most) {
        const qint64 least = (usable_ - 12) * 32 / 255 - 23;
        const qint64 k = least + (size - least) % (usable_ - 4);
        local = k <= most ? k : least;
    }
    // The local bytes, plus the 4-byte first-overflow pointer when there is one, must fit within
    // the usable area.
    if (at + local + (local < size ? 4 : 0) > usable_) return false;
    payload = QByteArray(bytes.data() + at, local);
    qint64 next = local < size ? bigEndian(bytes, at + local, 4) : 0;
    std::set<qint64> chain;
    // Page 0 or an out-of-range number gives an empty view, so a chain that ends before the
    // payload is complete fails. A page met twice, or more than kLongestChain pages, also fails.
    while (payload.size() < size) {
        const QByteArrayView overflow = page(next);
        if (overflow.isEmpty() || !chain.insert(next).second || chain.size() > kLongestChain)
            return false;
        // Each overflow page starts with the next page's number, followed by up to usable - 4
        // bytes of payload.
        const qint64 take = std::min<qint64>(size - payload.size(), usable_ - 4);
        payload.append(overflow.data() + 4, take);
        next = bigEndian(overflow, 0, 4);
    }
    // Overflow pages are recorded only for payloads read completely; a broken chain adds nothing.
    overflow_.insert(chain.begin(), chain.end());
    return true;
}

std::vector<FileRow> SqliteFilePages::rows(qint64 number, int* damaged) const {
    std::vector<FileRow> result;
    // A page that is not a table leaf gives no rows and leaves *damaged untouched.
    if (kind(number) != Kind::TableLeaf) return result;
    const QByteArrayView bytes = page(number);
    const int offset = headerOffset(number);
    const int cells = cellCount(bytes, offset);
    int bad = 0;
    for (int i = 0; i < cells; ++i) {
        int at = static_cast<int>(bigEndian(bytes, offset + 8 + 2 * i, 2));
        qint64 size = 0, rowid = 0;
        // A leaf cell is the payload size varint, the rowid varint, then the payload. The varints
        // are read only within the usable bytes, so the reserved tail is never read as a cell.
        const int sizeBytes = readVarint(bytes.first(usable_), at, size);
        const int rowidBytes =
            sizeBytes ? readVarint(bytes.first(usable_), at + sizeBytes, rowid) : 0;
        QByteArray payload;
        std::optional<std::vector<FileValue>> values;
        // The payload size must be below 2^31 so that it fits a QByteArray and the int arithmetic
        // used later.
        if (rowidBytes && size >= 0 && size < (qint64(1) << 31) &&
            readPayload(bytes, at + sizeBytes + rowidBytes, size, payload))
            values = decodeFileRecord(payload);
        // A cell that fails any step is counted in bad and left out; the cells after it are still
        // read.
        if (!values) {
            ++bad;
            continue;
        }
        result.push_back({rowid, std::move(*values)});
    }
    if (damaged) *damaged = bad;
    return result;
}

std::vector<qint64> SqliteFilePages::children(qint64 number) const {
    std::vector<qint64> result;
    if (kind(number) != Kind::TableInterior) return result;
    const QByteArrayView bytes = page(number);
    const int offset = headerOffset(number);
    const int cells = cellCount(bytes, offset);
    for (int i = 0; i < cells; ++i) {
        // Each interior cell starts with its 4-byte left child. A cell pointer too close to the
        // usable end to hold one is skipped.
        const int at = static_cast<int>(bigEndian(bytes, offset + 12 + 2 * i, 2));
        if (at + 4 <= usable_) result.push_back(bigEndian(bytes, at, 4));
    }
    // The right-most child comes from header offset 8 and is appended last, so the children follow
    // key order.
    result.push_back(bigEndian(bytes, offset + 8, 4));
    return result;
}

// Walks depth-first on an explicit stack. The seen set stops cycles in a damaged tree, and any
// page that is neither a leaf nor an interior page adds nothing.
std::set<qint64> SqliteFilePages::leavesOf(qint64 root) const {
    std::set<qint64> leaves, seen;
    std::vector<qint64> pending{root};
    while (!pending.empty()) {
        const qint64 number = pending.back();
        pending.pop_back();
        if (!seen.insert(number).second) continue;
        if (kind(number) == Kind::TableLeaf) leaves.insert(number);
        for (const qint64 child : children(number))
            pending.push_back(child);
    }
    return leaves;
}

std::set<qint64> SqliteFilePages::freePages() const {
    std::set<qint64> free;
    if (size_ < 100 || std::memcmp(data_, kMagic, sizeof kMagic) != 0) return free;
    // The first trunk number sits at header offset 32. On each trunk, bytes 0 to 3 hold the next
    // trunk, bytes 4 to 7 the leaf count, and leaf numbers follow from byte 8.
    for (qint64 trunk = bigEndian(data_ + 32, 4); trunk != 0;) {
        const QByteArrayView bytes = page(trunk);
        // The walk stops at an unreadable page, at a trunk met twice, or at a leaf count larger
        // than the trunk can hold. Leaf numbers are taken without checking.
        if (bytes.isEmpty() || !free.insert(trunk).second) break;
        const qint64 leaves = bigEndian(bytes, 4, 4);
        if (leaves > (usable_ - 8) / 4) break;
        for (qint64 i = 0; i < leaves; ++i)
            free.insert(bigEndian(bytes, 8 + 4 * i, 4));
        trunk = bigEndian(bytes, 0, 4);
    }
    return free;
}
