/*
 * Packs each composed page into a byte stream of tagged items, compresses it with qCompress, and
 * keeps it with the index of its underlay picture; page() uncompresses the stream and reads the
 * items back. Fonts and underlays are held once in document lists and referred to by index. Packer
 * and Unpacker must agree on the order and width of every field, item by item, for the stream to
 * read back. Numbering texts stay patterns in the stream and are filled in when a page is read.
 */
#include "runtime/report/page.h"

#include "runtime/core/cp1251.h"

#include <cstring>
#include <optional>
#include <type_traits>

namespace {

// A page packs in about a millisecond and shrinks to a fifth: a report of
// thousands of pages stays small in memory.
constexpr int kCompression = 6;

// Written as one byte before each item's fields.
enum class Kind : quint8 { Text, Box, Line };

enum TextFlag : quint8 { Opaque = 1, Numbering = 2 };

// Plain values one after another, in the machine's own byte order: the
// bytes never leave the process.
class Packer {
public:
    template <typename T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(const QRectF& rect) {
        put(rect.x());
        put(rect.y());
        put(rect.width());
        put(rect.height());
    }
    void put(const QColor& color) { put(color.rgba()); }
    // Report texts are nearly all of the code page's characters: a byte
    // each; anything else keeps its two.
    void put(const QString& text) {
        if (const std::optional<QByteArray> narrow = Cp1251::encode(text)) {
            // The header is the length times two, with its low bit marking the width: 5 characters
            // give 10 when narrow and 11 when stored as UTF-16.
            put(quint32(text.size()) << 1);
            bytes_.append(*narrow);
            return;
        }
        put(quint32(text.size()) << 1 | 1);
        bytes_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

class Unpacker {
public:
    explicit Unpacker(const QByteArray& bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    template <typename T>
    T take() {
        T value;
        std::memcpy(&value, bytes_.constData() + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    QRectF rect() {
        const double x = take<double>();
        const double y = take<double>();
        const double w = take<double>();
        const double h = take<double>();
        return {x, y, w, h};
    }
    QColor color() { return QColor::fromRgba(take<QRgb>()); }
    QString text() {
        const auto header = take<quint32>();
        const auto length = qsizetype(header >> 1);
        if (!(header & 1)) {
            // The length counts characters, and a narrow text takes one byte for each.
            const QString text = Cp1251::decode(bytes_.constData() + at_, length);
            at_ += length;
            return text;
        }
        QString text(reinterpret_cast<const QChar*>(bytes_.constData() + at_), length);
        // A wide text takes two bytes per UTF-16 unit.
        at_ += length * 2;
        return text;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

// Only the horizontal alignment is kept, as 0 for left, 1 for centre and 2 for right; right wins
// when both flags are set.
quint8 alignCode(Qt::Alignment align) {
    if (align & Qt::AlignRight) return 2;
    if (align & Qt::AlignHCenter) return 1;
    return 0;
}

Qt::Alignment alignOf(quint8 code) {
    return code == 2 ? Qt::AlignRight : code == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

int ReportDocument::fontIndex(const QFont& font) {
    // Searches from the newest font, the one likeliest to repeat; equal fonts share one index,
    // which is written as a quint16.
    for (int i = int(fonts_.size()) - 1; i >= 0; --i)
        if (fonts_[size_t(i)] == font) return i;
    fonts_.push_back(font);
    return int(fonts_.size()) - 1;
}

int ReportDocument::underlayIndex(const QImage& underlay) {
    // A null image means no underlay, stored as -1. Images are matched by cacheKey, so copies of
    // one image share an entry while separate images with equal pixels do not.
    if (underlay.isNull()) return -1;
    for (int i = 0; i < int(underlays_.size()); ++i)
        if (underlays_[size_t(i)].cacheKey() == underlay.cacheKey()) return i;
    underlays_.push_back(underlay);
    return int(underlays_.size()) - 1;
}

void ReportDocument::addPage(const Page& page) {
    Packer packer;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            packer.put(Kind::Text);
            packer.put(text->rect);
            packer.put(quint16(fontIndex(text->font)));
            packer.put(alignCode(text->align));
            packer.put(quint8((text->opaque ? Opaque : 0) | (text->numbering ? Numbering : 0)));
            packer.put(text->color);
            packer.put(text->text);
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            packer.put(Kind::Box);
            packer.put(box->rect);
            packer.put(quint8(box->rounded));
            packer.put(box->color);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            packer.put(Kind::Line);
            // A line is packed as the rect from its first end to its second; QRectF keeps negative
            // sizes, so topLeft and bottomRight give both ends back.
            packer.put(QRectF(line->line.p1(), line->line.p2()));
            packer.put(line->color);
        }
    }
    QByteArray packed = qCompress(packer.bytes(), kCompression);
    packed.squeeze();  // compression leaves the whole input's room allocated
    pages_.push_back({std::move(packed), underlayIndex(page.underlay)});
}

Page ReportDocument::page(int index) const {
    // at throws for an index outside the pages.
    const Packed& packed = pages_.at(size_t(index));
    Page page;
    if (packed.underlay >= 0) page.underlay = underlays_[size_t(packed.underlay)];
    const QByteArray bytes = qUncompress(packed.data);
    Unpacker in(bytes);
    while (!in.atEnd()) {
        switch (in.take<Kind>()) {
            case Kind::Text: {
                TextItem text;
                text.rect = in.rect();
                text.font = fonts_[in.take<quint16>()];
                text.align = alignOf(in.take<quint8>());
                const auto flags = in.take<quint8>();
                text.opaque = flags & Opaque;
                text.numbering = flags & Numbering;
                text.color = in.color();
                text.text = in.text();
                // %1 becomes the 1-based sheet number and %2 the page count at reading time: index
                // 2 of 10 pages fills in 3 and 10.
                if (text.numbering) text.text = text.text.arg(index + 1).arg(pageCount());
                page.items.emplace_back(std::move(text));
                break;
            }
            case Kind::Box: {
                BoxItem box;
                box.rect = in.rect();
                box.rounded = in.take<quint8>() != 0;
                box.color = in.color();
                page.items.emplace_back(box);
                break;
            }
            case Kind::Line: {
                const QRectF ends = in.rect();
                page.items.emplace_back(
                    LineItem{QLineF(ends.topLeft(), ends.bottomRight()), in.color()});
                break;
            }
        }
    }
    return page;
}

qint64 ReportDocument::packedSize() const {
    // Only the compressed page bytes count; fonts and underlay images are left out.
    qint64 size = 0;
    for (const Packed& packed : pages_)
        size += packed.data.size();
    return size;
}
