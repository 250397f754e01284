#include "runtime/report/page_renderer.h"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>

#include "runtime/core/output_file.h"
#include "runtime/report/glyph_cache.h"
#include "runtime/report/pdf_writer.h"
#include "runtime/report/report_font.h"

namespace PageRenderer {

namespace {

constexpr int kPdfDpi = 1200;
constexpr double kMmPerInch = 25.4;

// Items are drawn in micrometres: the painter scales them to the device.
QPointF um(QPointF mm) {
    return mm * kMicrometresPerMm;
}
QRectF um(const QRectF& mm) {
    return {um(mm.topLeft()), um(mm.bottomRight())};
}

QPen rulePen(const QColor& color) {
    return QPen(color, kRuleWidthMm * kMicrometresPerMm, Qt::SolidLine, Qt::SquareCap,
                Qt::MiterJoin);
}

void drawText(QPainter& painter, const TextItem& item, GlyphCache& glyphs) {
    const QRectF rect = um(item.rect);
    if (item.opaque) painter.fillRect(rect, Qt::white);
    if (item.text.isEmpty()) return;
    painter.setFont(glyphs.use(item.font));
    painter.setPen(item.color);
    thread_local GlyphCache::Run run;
    if (!glyphs.glyphs(item.text, run)) {
        // Top of the box is the top of the text cell, as a report line sits
        // on the blank's line below it; the box does not clip (the composer
        // has cut what does not fit across, and descenders may pass a tight
        // box).
        painter.drawText(rect,
                         int(item.align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                         item.text);
        return;
    }
    double x = rect.left();
    if (item.align & Qt::AlignRight)
        x = rect.right() - run.width;
    else if (item.align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - run.width) / 2;
    QGlyphRun glyphRun;
    glyphRun.setRawFont(glyphs.rawFont());
    glyphRun.setGlyphIndexes(run.indexes);
    glyphRun.setPositions(run.positions);
    glyphRun.setUnderline(item.font.underline());
    glyphRun.setStrikeOut(item.font.strikeOut());
    painter.drawGlyphRun(QPointF(x, rect.top() + glyphs.ascent()), glyphRun);
}

void drawBox(QPainter& painter, const BoxItem& item) {
    painter.setPen(rulePen(item.color));
    painter.setBrush(Qt::NoBrush);
    const QRectF rect = um(item.rect);
    if (!item.rounded) {
        painter.drawRect(rect);
        return;
    }
    const double radius =
        std::min(kCornerRadiusMm, std::min(item.rect.width(), item.rect.height()) / 2);
    painter.drawRoundedRect(rect, radius * kMicrometresPerMm, radius * kMicrometresPerMm);
}

void drawLine(QPainter& painter, const LineItem& item) {
    painter.setPen(rulePen(item.color));
    painter.drawLine(um(item.line.p1()), um(item.line.p2()));
}

// The whole sheet: a printer's margins must not move what is placed from
// the paper's edge (a printer's layout in its standard mode refuses margins
// narrower than the printer's and keeps them).
QPageLayout pageLayout(const ReportDocument& document) {
    const QPageSize size(document.paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString cannotWrite(const QString& fileName, const QString& reason) {
    return QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(fileName, reason);
}

// Paints pages [first, last] (0-based) copies times.
bool paintPages(QPagedPaintDevice& device, const ReportDocument& document, int first, int last,
                int copies) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int index = first; index <= last; ++index) {
            if (!firstPage && !device.newPage()) return false;
            firstPage = false;
            paint(painter, document.page(index), document.paper);
        }
    }
    return painter.end();
}

// Through the painter: for fonts the PDF of our own making cannot embed.
QString paintPdf(const ReportDocument& document, const QString& fileName) {
    OutputFile file(fileName);
    if (!file.open()) return file.error();
    QPdfWriter writer(&file);
    writer.setResolution(kPdfDpi);
    writer.setPageLayout(pageLayout(document));
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("vetdocs"));
    const int last = document.pageCount() - 1;
    if (!paintPages(writer, document, 0, last, 1) && file.error().isEmpty())
        return cannotWrite(fileName, QStringLiteral("страницы не нарисованы"));
    return file.commit() ? QString() : file.error();
}

// The PDF of our own making; nothing when its fonts do not allow it.
std::optional<QString> writeOwnPdf(const ReportDocument& document, const QString& fileName) {
    OutputFile file(fileName);
    if (!file.open()) return file.error();
    const PdfWriter::Result result = PdfWriter::write(document, file);
    if (result == PdfWriter::Result::Unsupported) return std::nullopt;
    if (result == PdfWriter::Result::Written && file.commit()) return QString();
    return file.error().isEmpty() ? cannotWrite(fileName, QStringLiteral("ошибка записи"))
                                  : file.error();
}

}  // namespace

void paint(QPainter& painter, const Page& page, QSizeF paper, bool withUnderlay) {
    const QPaintDevice& device = *painter.device();
    const double perMicrometre = 1 / (kMmPerInch * kMicrometresPerMm);
    painter.save();
    painter.scale(device.logicalDpiX() * perMicrometre, device.logicalDpiY() * perMicrometre);
    if (withUnderlay && !page.underlay.isNull()) {
        painter.drawImage(um(QRectF(QPointF(), paper)), page.underlay);
    }
    thread_local GlyphCache glyphs;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            drawText(painter, *text, glyphs);
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            drawBox(painter, *box);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            drawLine(painter, *line);
        }
    }
    painter.restore();
}

QImage image(const Page& page, QSizeF paper, int dpi, bool withUnderlay) {
    const QSize pixels = (paper * dpi / kMmPerInch).toSize();
    QImage picture(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / kMmPerInch * 1000);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter, page, paper, withUnderlay);
    return picture;
}

// Written aside and put in place when complete: a failure leaves an
// earlier file of the name as it was.
QString writePdf(const ReportDocument& document, const QString& fileName) {
    if (const auto written = writeOwnPdf(document, fileName)) return *written;
    return paintPdf(document, fileName);
}

void preparePrinter(const ReportDocument& document, QPrinter& printer) {
    printer.setPageLayout(pageLayout(document));
    printer.setDocName(document.title);
}

QString print(const ReportDocument& document, QPrinter& printer) {
    preparePrinter(document, printer);
    const int count = document.pageCount();
    int first = 0;
    int last = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    // Where the printer system cannot make copies itself, send each one.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    if (!paintPages(printer, document, first, last, copies)) {
        return QStringLiteral("Не удалось напечатать на принтере \"%1\".")
            .arg(printer.printerName());
    }
    return {};
}

}  // namespace PageRenderer
