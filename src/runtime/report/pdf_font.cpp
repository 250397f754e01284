/*
 * Turns one report font face into the five PDF objects that embed it as a Type0 font with
 * Identity-H encoding. PdfFont::load accepts only TrueType faces whose style matches the request,
 * sized to one em in design units. show maps text to two-byte glyph codes and a width in em,
 * caching each character and recording each glyph used. objects rebuilds the TrueType file from
 * the face's tables and emits widths and a ToUnicode map from those recorded glyphs, so it belongs
 * after every show for the document.
 */
#include "runtime/report/pdf_font.h"

#include <QtEndian>
#include <algorithm>

#include "runtime/report/report_font.h"

namespace {

// The tables a PDF reader needs of an embedded TrueType font, and the ones
// that help other readers; those the face lacks are left out.
constexpr const char* kTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                   "hmtx", "loca", "maxp", "name", "post", "prep"};
constexpr int kHeadAdjustment = 8;  // where head keeps the file's checksum adjustment
// The adjustment stored in head is this value minus the checksum of the whole file, taken while
// the adjustment itself is zero.
constexpr quint32 kChecksumMagic = 0xB1B0AFBA;
constexpr int kCharactersPerBlock = 100;  // the most a bfchar block may hold

// Sums big-endian 32-bit words, wrapping on overflow; a trailing partial word is padded with zero
// bytes, so 5 bytes give two words, the second being the last byte shifted left by 24.
quint32 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | quint8(i + b < data.size() ? data[i + b] : 0);
        sum += word;
    }
    return sum;
}

void putBig16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void putBig32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// A signed big-endian value, or 0 when the data is too short, so a face without a head table gets
// a zero bounding box.
qint16 big16At(const QByteArray& data, int offset) {
    return data.size() >= offset + 2 ? qFromBigEndian<qint16>(data.constData() + offset) : 0;
}

// Writes the low 16 bits as four uppercase hex digits, most significant first; higher bits are
// dropped, e.g. 0x1A3 gives "01A3".
void putHex4(char* out, quint32 value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, value >>= 4)
        out[i] = kDigits[value & 0xF];
}

QByteArray hex4(quint32 value) {
    char digits[4];
    putHex4(digits, value);
    return QByteArray(digits, 4);
}

QByteArray number(double value) {
    return QByteArray::number(value, 'f', 3);
}

// A stream object, deflated.
QByteArray streamObject(int id, const QByteArray& data, const QByteArray& extra = {}) {
    // Level 6; FlateDecode reads the zlib stream that remains once the prefix is dropped.
    QByteArray deflated = qCompress(data, 6).mid(4);  // qCompress leads with the length
    return QByteArray::number(id) + " 0 obj\n<< /Length " + QByteArray::number(deflated.size()) +
           " /Filter /FlateDecode" + extra + " >>\nstream\n" + deflated + "\nendstream\nendobj\n";
}

QByteArray object(int id, const QByteArray& body) {
    return QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
}

// A PDF name made of the face's names: letters and digits only.
QByteArray postScriptName(const QRawFont& raw) {
    QByteArray name;
    const QString parts = raw.familyName() + u'-' + raw.styleName();
    // Non-ASCII characters and spaces are dropped, so family "Times New Roman" with style "Bold"
    // gives "TimesNewRoman-Bold".
    for (const QChar c : parts)
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-')) name += char(c.unicode());
    return name.isEmpty() ? QByteArray("Font") : name;
}

bool synthesized(const QFont& font, const QRawFont& raw) {
    const bool boldWanted = font.weight() >= QFont::DemiBold;
    const bool boldGiven = raw.weight() >= QFont::DemiBold;
    const bool italicWanted = font.style() != QFont::StyleNormal;
    const bool italicGiven = raw.style() != QFont::StyleNormal;
    // Boldness must match either way; an italic face given for upright text is not counted as
    // synthesized.
    return boldWanted != boldGiven || (italicWanted && !italicGiven);
}

}  // namespace

std::optional<PdfFont> PdfFont::load(const QFont& font) {
    const QFont drawing = inMicrometres(font);
    QRawFont raw = QRawFont::fromFont(drawing);
    // glyf and loca mark TrueType outlines, the only kind fontFile can repackage.
    if (!raw.isValid() || raw.fontTable("glyf").isEmpty() || raw.fontTable("loca").isEmpty() ||
        synthesized(font, raw))
        return std::nullopt;
    // At a pixel size of unitsPerEm, advances come in design units; lookUp divides them by
    // unitsPerEm to get em.
    raw.setPixelSize(raw.unitsPerEm());
    return PdfFont(raw);
}

PdfFont::PdfFont(const QRawFont& raw) : raw_(raw), name_(postScriptName(raw)) {}

PdfFont::Glyph PdfFont::lookUp(QChar c) const {
    quint32 index = 0;
    int count = 1;
    // The default Glyph has index 0, the missing glyph, so a character without a glyph, or with an
    // index too large for a two-byte code, reads as missing.
    if (!raw_.glyphIndexesForChars(&c, 1, &index, &count) || count != 1 || index > 0xFFFF)
        return {};
    QPointF advance;
    raw_.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics);
    Glyph glyph{quint16(index), advance.x() / raw_.unitsPerEm()};
    putHex4(glyph.hex, index);
    return glyph;
}

std::optional<PdfFont::Shown> PdfFont::show(const QString& text) {
    Shown shown;
    shown.hex.reserve(text.size() * 4);
    for (const QChar c : text) {
        if (c.isSurrogate()) return std::nullopt;
        auto known = glyphs_.constFind(c.unicode());
        if (known == glyphs_.cend()) {
            // Misses are cached too, so a repeated missing character fails at once; try_emplace
            // keeps the first character mapped to a glyph, and ToUnicode reports that one.
            // Characters before a failing one stay recorded.
            known = glyphs_.insert(c.unicode(), lookUp(c));
            if (known->index != 0) used_.try_emplace(known->index, known->advance, c.unicode());
        }
        if (known->index == 0) return std::nullopt;
        shown.hex.append(known->hex, 4);
        shown.width += known->advance;
    }
    return shown;
}

// The face's tables put together again as a TrueType file.
QByteArray PdfFont::fontFile() const {
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    // Tables follow kTables order, which ascends by tag as the table directory expects.
    for (const char* tag : kTables) {
        QByteArray data = raw_.fontTable(tag);
        if (data.isEmpty()) continue;
        // Zeroed so the head checksum, and later the file checksum, are taken without the
        // adjustment.
        if (qstrcmp(tag, "head") == 0 && data.size() >= kHeadAdjustment + 4)
            data.replace(kHeadAdjustment, 4, QByteArray(4, '\0'));
        tables.emplace_back(tag, data);
    }
    const auto count = quint16(tables.size());
    // The directory's search fields come from the largest power of two not above the count: 13
    // tables give power 8, log2 3, 128 and 13*16-128 = 80.
    quint16 power = 1;
    quint16 log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    putBig32(file, 0x00010000);
    putBig16(file, count);
    putBig16(file, quint16(power * 16));
    putBig16(file, log2);
    putBig16(file, quint16(count * 16 - power * 16));
    // Data starts after the 12-byte header and 16 bytes per entry, 220 for 13 tables; each table
    // starts on a 4-byte boundary, so a 54-byte head advances the offset by 56.
    quint32 offset = 12 + 16 * count;
    int headAt = -1;
    for (const auto& [tag, data] : tables) {
        file += tag;
        putBig32(file, checksum(data));
        putBig32(file, offset);
        putBig32(file, quint32(data.size()));
        if (tag == "head") headAt = int(offset);
        offset += quint32((data.size() + 3) & ~3);
    }
    for (const auto& [tag, data] : tables) {
        file += data;
        file += QByteArray((4 - data.size() % 4) % 4, '\0');
    }
    if (headAt >= 0) {
        char bytes[4];
        qToBigEndian(quint32(kChecksumMagic - checksum(file)), bytes);
        file.replace(headAt + kHeadAdjustment, 4, QByteArray(bytes, 4));
    }
    return file;
}

// The widths of the glyphs used, runs of neighbouring indexes together.
QByteArray PdfFont::widths() const {
    QByteArray w = "[";
    // Starting at -2 makes glyph 0 open a run. Glyphs 3, 4 and 7 with advances 0.5, 0.6 and 0.25
    // em give "[3 [500.000 600.000] 7 [250.000]]"; none used gives "[]".
    int previous = -2;
    for (const auto& [index, use] : used_) {
        if (index != previous + 1)
            w += (previous >= 0 ? "] " : "") + QByteArray::number(index) + " [";
        else
            w += ' ';
        w += number(use.first * 1000);
        previous = index;
    }
    if (previous >= 0) w += ']';
    return w + ']';
}

QByteArray PdfFont::toUnicode() const {
    QByteArray map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint16, char16_t>> pairs;
    for (const auto& [index, use] : used_)
        pairs.emplace_back(index, use.second);
    // Pairs go out in glyph order, in blocks: 250 pairs give blocks of 100, 100 and 50.
    for (size_t first = 0; first < pairs.size(); first += kCharactersPerBlock) {
        const size_t end = std::min(pairs.size(), first + kCharactersPerBlock);
        map += QByteArray::number(qulonglong(end - first)) + " beginbfchar\n";
        for (size_t i = first; i < end; ++i)
            map += '<' + hex4(pairs[i].first) + "> <" + hex4(pairs[i].second) + ">\n";
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray PdfFont::descriptor(int fontFile) const {
    const QByteArray head = raw_.fontTable("head");
    const double scale = 1000.0 / raw_.unitsPerEm();
    // The four signed head values at offsets 36 to 42 become the bounding box, scaled from design
    // units to 1000 per em.
    const auto bbox = [&](int offset) {
        return QByteArray::number(qRound(big16At(head, offset) * scale));
    };
    const bool italic = raw_.style() != QFont::StyleNormal;
    // Descent is negated because the raw font gives it as a positive distance below the baseline.
    return "<< /Type /FontDescriptor /FontName /" + name_ + " /Flags " +
           QByteArray::number(italic ? 96 : 32) + " /FontBBox [" + bbox(36) + ' ' + bbox(38) + ' ' +
           bbox(40) + ' ' + bbox(42) + "] /ItalicAngle " + (italic ? "-12" : "0") + " /Ascent " +
           number(raw_.ascent() * scale) + " /Descent " + number(-raw_.descent() * scale) +
           " /CapHeight " + number(raw_.capHeight() * scale) + " /StemV 80 /FontFile2 " +
           QByteArray::number(fontFile) + " 0 R >>";
}

// Numbers run first to first+4: the Type0 font refers to the glyph font and the ToUnicode stream,
// the glyph font to the descriptor, the descriptor to the outlines; Length1 is the outlines' size
// before deflation.
std::vector<QByteArray> PdfFont::objects(int first) const {
    const int glyphFont = first + 1;
    const int descriptorId = first + 2;
    const int file = first + 3;
    const int unicode = first + 4;
    const QByteArray outlines = fontFile();
    return {
        object(first, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name_ +
                          " /Encoding /Identity-H /DescendantFonts [" +
                          QByteArray::number(glyphFont) + " 0 R] /ToUnicode " +
                          QByteArray::number(unicode) + " 0 R >>"),
        object(glyphFont,
               "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name_ +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                   " /FontDescriptor " +
                   QByteArray::number(descriptorId) + " 0 R /CIDToGIDMap /Identity /W " + widths() +
                   " >>"),
        object(descriptorId, descriptor(file)),
        streamObject(file, outlines, " /Length1 " + QByteArray::number(outlines.size())),
        streamObject(unicode, toUnicode()),
    };
}
