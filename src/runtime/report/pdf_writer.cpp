/*
 * Writes a report document straight to PDF 1.4, text drawn with embedded fonts rather than through
 * a painter. write first loads a PdfFont for every document font and returns Unsupported if one
 * cannot be embedded or a text cannot be shown. It then streams the header and, page by page, a
 * deflated content stream and its page object, and ends with the font objects, resources, page
 * tree, catalog, info and cross-reference table. Object numbers are fixed in advance (four fixed,
 * five per face, two per page), so objects can be written out of number order while offsets_
 * records where each starts.
 */
#include "runtime/report/pdf_writer.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/report/pdf_font.h"
#include "runtime/report/report_font.h"

namespace PdfWriter {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// Page contents deflate fast: they are many and alike.
constexpr int kPageCompression = 1;
// Bezier handles that make a quarter circle.
constexpr double kKappa = 0.5522847498;

// Objects with fixed numbers; the fonts follow, then the pages.
enum : int { kCatalog = 1, kPageTree, kInfo, kResources, kFirstFont };

// Millimetres with three decimals, as few characters as they need.
void put(QByteArray& out, double value) {
    // Rounds to thousandths before splitting: -1.2304 becomes -1230 and is written "-1.23", 2.0 is
    // written "2", and -0.0004 rounds to zero and is written "0" without a sign.
    qint64 thousandths = std::llround(value * 1000);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    out += QByteArray::number(thousandths / 1000);
    int fraction = int(thousandths % 1000);
    if (fraction == 0) return;
    char digits[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                      char('0' + fraction % 10)};
    // Trailing zeros are cut; the fraction is nonzero here, so at least one digit follows the
    // point.
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.append(digits, length);
}

// Values are separated by spaces and followed by the operator and a newline, e.g. {1, 2.5} with
// "m" gives "1 2.5 m".
void put(QByteArray& out, std::initializer_list<double> values, const char* op) {
    for (const double value : values) {
        put(out, value);
        out += ' ';
    }
    out += op;
    out += '\n';
}

void putColor(QByteArray& out, const QColor& color, const char* op) {
    put(out, {color.redF(), color.greenF(), color.blueF()}, op);
}

// A PDF text string in UTF-16 for the document's title.
QByteArray textString(const QString& text) {
    // The byte order mark, then each UTF-16 unit as four hex digits; a character outside the basic
    // plane comes out as its two surrogate units.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex + '>';
}

// A report font as the pages use it: its face among the embedded ones, and
// the renderer's own metrics at its size, so that a text stands where the
// preview shows it. Millimetres.
struct FontUse {
    int face;
    double size;
    double ascent;
    double underline;  // below the baseline
    // Negated: Qt gives it as a distance above the baseline, and with the content's y axis
    // pointing down, adding the negative offset to the baseline lands above it.
    double strikeOut;
    double thickness;
};

FontUse useOf(const QFont& font, int face) {
    // Metrics come from the font sized in micrometres, as the painter draws it, then are divided
    // by kMicrometresPerMm.
    const QFont drawing = inMicrometres(font);
    const QFontMetricsF metrics(drawing);
    const auto mm = [](double micrometres) { return micrometres / kMicrometresPerMm; };
    return {face,
            mm(drawing.pixelSize()),
            mm(metrics.ascent()),
            mm(metrics.underlinePos()),
            -mm(metrics.strikeOutPos()),
            mm(metrics.lineWidth())};
}

// Holds the state of one write: the bytes written, each object's offset, the embedded faces and
// the colors already set in the current page's content.
class DocumentWriter {
public:
    DocumentWriter(const ReportDocument& document, QIODevice& out)
        : document_(document), out_(out) {}

    Result write();

private:
    bool loadFonts();
    bool putObject(int id, const QByteArray& text);
    bool writePage(int index);
    bool pageContent(const Page& page, QByteArray& content);
    bool putText(const TextItem& item, QByteArray& content);
    void putBox(const BoxItem& item, QByteArray& content);
    void putLine(const LineItem& item, QByteArray& content);
    void setFill(const QColor& color, QByteArray& content);
    void setStroke(const QColor& color, QByteArray& content);
    int fontOf(const QFont& font);
    bool finish();

    // Each page takes two numbers after the fonts, content stream first; with two faces firstPage_
    // is 15, so page 0 uses 15 and 16.
    int pageObject(int index) const { return firstPage_ + 2 * index + 1; }

    const ReportDocument& document_;
    QIODevice& out_;
    // Counted even when a write falls short, since a short write ends the whole write as Failed.
    qint64 written_ = 0;
    // Indexed by object number; slot 0 stays for the free xref entry.
    std::vector<qint64> offsets_;
    std::vector<PdfFont> faces_;
    std::vector<FontUse> fonts_;  // of the document's fonts, in their order
    int firstPage_ = 0;
    int lastFont_ = -1;
    // The colors set so far in the current content stream, so repeated items emit no color
    // operator.
    std::optional<QColor> fill_;
    std::optional<QColor> stroke_;
    bool unsupported_ = false;  // a text its font cannot show
};

bool DocumentWriter::putObject(int id, const QByteArray& text) {
    // Grows to reach any id, so objects may be written in any order.
    if (size_t(id) >= offsets_.size()) offsets_.resize(size_t(id) + 1, 0);
    offsets_[size_t(id)] = written_;
    written_ += text.size();
    return out_.write(text) == text.size();
}

bool DocumentWriter::loadFonts() {
    for (const QFont& font : document_.fonts()) {
        std::optional<PdfFont> face = PdfFont::load(font);
        if (!face) return false;
        // Faces are matched by name, so one face used at two sizes is embedded once and both
        // FontUse entries point to it.
        const auto same = std::find_if(faces_.begin(), faces_.end(),
                                       [&](const PdfFont& f) { return f.name() == face->name(); });
        const int index = int(same - faces_.begin());
        if (same == faces_.end()) faces_.push_back(std::move(*face));
        fonts_.push_back(useOf(font, index));
    }
    // Two faces give 5 + 2*5 = 15.
    firstPage_ = kFirstFont + int(faces_.size()) * PdfFont::kObjects;
    return true;
}

int DocumentWriter::fontOf(const QFont& font) {
    const auto& known = document_.fonts();
    // The last match is tried first, then a linear search; -1 for a font outside the document's
    // list, which putText treats as text it cannot show.
    if (lastFont_ >= 0 && known[size_t(lastFont_)] == font) return lastFont_;
    for (int i = 0; i < int(known.size()); ++i)
        if (known[size_t(i)] == font) return lastFont_ = i;
    return -1;
}

Result DocumentWriter::write() {
    if (!loadFonts()) return Result::Unsupported;
    const QByteArray header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Offsets count the header's bytes.
    written_ = header.size();
    if (out_.write(header) != header.size()) return Result::Failed;
    for (int index = 0; index < document_.pageCount(); ++index) {
        // unsupported_ separates text that could not be shown, which makes the caller paint the
        // PDF instead, from a failed write.
        if (!writePage(index)) return unsupported_ ? Result::Unsupported : Result::Failed;
    }
    return finish() ? Result::Written : Result::Failed;
}

bool DocumentWriter::writePage(int index) {
    const Page page = document_.page(index);
    QByteArray content;
    content.reserve(32 * 1024);
    if (!pageContent(page, content)) {
        unsupported_ = true;
        return false;
    }
    // The fast compression level; mid(4) drops qCompress's four-byte length prefix.
    const QByteArray deflated = qCompress(content, kPageCompression).mid(4);
    const int contentId = firstPage_ + 2 * index;
    QByteArray stream = QByteArray::number(contentId) + " 0 obj\n<< /Length " +
                        QByteArray::number(deflated.size()) + " /Filter /FlateDecode >>\nstream\n";
    stream += deflated;
    stream += "\nendstream\nendobj\n";
    // Parent and Resources name the fixed objects 2 and 4; 210 mm of paper width gives 595.276
    // points.
    QByteArray pageObject = "<< /Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 ";
    put(pageObject, document_.paper.width() * kPointsPerMm);
    pageObject += ' ';
    put(pageObject, document_.paper.height() * kPointsPerMm);
    pageObject += "] /Contents " + QByteArray::number(contentId) + " 0 R >>";
    return putObject(contentId, stream) &&
           putObject(this->pageObject(index), QByteArray::number(this->pageObject(index)) +
                                                  " 0 obj\n" + pageObject + "\nendobj\n");
}

// Millimetres from the sheet's top-left corner, as the items are placed.
bool DocumentWriter::pageContent(const Page& page, QByteArray& content) {
    // Each page's stream starts with default colors, so the remembered ones are forgotten.
    fill_.reset();
    stroke_.reset();
    content += "q\n";
    const QByteArray scale = QByteArray::number(kPointsPerMm, 'f', 9);
    // Scales millimetres to points and flips y by the paper height, so (x, y) from the top-left
    // lands at (x·s, H − y·s); on 297 mm paper y = 0 maps to 841.89 points.
    content += scale + " 0 0 -" + scale + " 0 ";
    put(content, {document_.paper.height() * kPointsPerMm}, "cm");
    put(content, {kRuleWidthMm}, "w");
    // Square caps and miter joins, matching the painter's rule pen.
    content += "2 J 0 j\n";
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            if (!putText(*text, content)) return false;
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            putBox(*box, content);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            putLine(*line, content);
        }
    }
    content += "Q\n";
    return true;
}

void DocumentWriter::setFill(const QColor& color, QByteArray& content) {
    if (fill_ == color) return;
    fill_ = color;
    putColor(content, color, "rg");
}

void DocumentWriter::setStroke(const QColor& color, QByteArray& content) {
    if (stroke_ == color) return;
    stroke_ = color;
    putColor(content, color, "RG");
}

// The text cell's top on the box's top, aligned across the box, drawn
// without clipping: as the painter draws it.
bool DocumentWriter::putText(const TextItem& item, QByteArray& content) {
    // The white background is filled even when the text is empty.
    if (item.opaque) {
        setFill(Qt::white, content);
        put(content, {item.rect.x(), item.rect.y(), item.rect.width(), item.rect.height()}, "re f");
    }
    if (item.text.isEmpty()) return true;
    const int index = fontOf(item.font);
    // A font outside the list or a character the face lacks makes the whole write Unsupported.
    if (index < 0) return false;
    const FontUse& font = fonts_[size_t(index)];
    const std::optional<PdfFont::Shown> shown = faces_[size_t(font.face)].show(item.text);
    if (!shown) return false;
    // The width in em times the size in mm, used both for alignment and for the rules.
    const double width = shown->width * font.size;
    double x = item.rect.left();
    if (item.align & Qt::AlignRight)
        x = item.rect.right() - width;
    else if (item.align & Qt::AlignHCenter)
        x = item.rect.left() + (item.rect.width() - width) / 2;
    const double baseline = item.rect.top() + font.ascent;
    setFill(item.color, content);
    content += "BT /F" + QByteArray::number(font.face) + ' ';
    put(content, {font.size}, "Tf");
    // The -1 turns the glyphs upright again inside the flipped space, with the origin on the
    // baseline.
    put(content, {1, 0, 0, -1, x, baseline}, "Tm");
    content += '<' + shown->hex + "> Tj ET\n";
    // Rules are filled rectangles in the text's color, one line width thick, from the baseline
    // plus the offset.
    const auto rule = [&](double below) {
        put(content, {x, baseline + below, width, font.thickness}, "re f");
    };
    if (item.font.underline()) rule(font.underline);
    if (item.font.strikeOut()) rule(font.strikeOut);
    return true;
}

void DocumentWriter::putBox(const BoxItem& item, QByteArray& content) {
    setStroke(item.color, content);
    const QRectF& r = item.rect;
    if (!item.rounded) {
        put(content, {r.x(), r.y(), r.width(), r.height()}, "re S");
        return;
    }
    // Limited to half the shorter side, so a box 2 mm tall gets at most 1 mm.
    const double radius = std::min(kCornerRadiusMm, std::min(r.width(), r.height()) / 2);
    // How far each handle lies from its corner, so each corner is a quarter circle of the radius.
    const double k = radius * (1 - kKappa);
    // The path runs the top edge, right, bottom and left, then closes and strokes.
    put(content, {r.left() + radius, r.top()}, "m");
    put(content, {r.right() - radius, r.top()}, "l");
    put(content, {r.right() - k, r.top(), r.right(), r.top() + k, r.right(), r.top() + radius},
        "c");
    put(content, {r.right(), r.bottom() - radius}, "l");
    put(content,
        {r.right(), r.bottom() - k, r.right() - k, r.bottom(), r.right() - radius, r.bottom()},
        "c");
    put(content, {r.left() + radius, r.bottom()}, "l");
    put(content,
        {r.left() + k, r.bottom(), r.left(), r.bottom() - k, r.left(), r.bottom() - radius}, "c");
    put(content, {r.left(), r.top() + radius}, "l");
    put(content, {r.left(), r.top() + k, r.left() + k, r.top(), r.left() + radius, r.top()}, "c");
    content += "h S\n";
}

void DocumentWriter::putLine(const LineItem& item, QByteArray& content) {
    setStroke(item.color, content);
    put(content, {item.line.x1(), item.line.y1()}, "m");
    put(content, {item.line.x2(), item.line.y2()}, "l S");
}

bool DocumentWriter::finish() {
    // Fonts follow the pages because widths and ToUnicode hold only the glyphs the pages showed.
    for (size_t i = 0; i < faces_.size(); ++i) {
        const int first = kFirstFont + int(i) * PdfFont::kObjects;
        const std::vector<QByteArray> objects = faces_[i].objects(first);
        for (int k = 0; k < int(objects.size()); ++k)
            if (!putObject(first + k, objects[size_t(k)])) return false;
    }
    QByteArray resources = "4 0 obj\n<< /ProcSet [/PDF /Text] /Font <<";
    // Each face is /F plus its index, the names the content streams used, pointing to its Type0
    // font object.
    for (size_t i = 0; i < faces_.size(); ++i)
        resources += " /F" + QByteArray::number(qulonglong(i)) + ' ' +
                     QByteArray::number(kFirstFont + int(i) * PdfFont::kObjects) + " 0 R";
    resources += " >> >>\nendobj\n";
    QByteArray tree =
        "2 0 obj\n<< /Type /Pages /Count " + QByteArray::number(document_.pageCount()) + " /Kids [";
    for (int index = 0; index < document_.pageCount(); ++index)
        tree += QByteArray::number(pageObject(index)) + " 0 R ";
    tree += "] >>\nendobj\n";
    // Taken in UTC, which the trailing Z in the date marks.
    const QByteArray created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (!putObject(kResources, resources) || !putObject(kPageTree, tree) ||
        !putObject(kCatalog, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n") ||
        !putObject(kInfo, "3 0 obj\n<< /Title " + textString(document_.title) +
                              " /Creator (vetdocs) /Producer (vetdocs) /CreationDate (D:" +
                              created + "Z) >>\nendobj\n"))
        return false;

    const qint64 xref = written_;
    // Entry 0 heads the free list; each later entry is exactly 20 bytes: a ten-digit offset,
    // generation 00000, n, a space and a newline.
    QByteArray table =
        "xref\n0 " + QByteArray::number(qulonglong(offsets_.size())) + "\n0000000000 65535 f \n";
    for (size_t id = 1; id < offsets_.size(); ++id)
        table += QByteArray::number(offsets_[id]).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the position of the xref keyword, reached after every object.
    table += "trailer\n<< /Size " + QByteArray::number(qulonglong(offsets_.size())) +
             " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out_.write(table) == table.size();
}

}  // namespace

Result write(const ReportDocument& document, QIODevice& out) {
    return DocumentWriter(document, out).write();
}

}  // namespace PdfWriter
