/*
 * Finds the texts of a composed document whose glyphs reach outside the area a printer can print,
 * and words the warning about them. outside builds the printable rectangle from the paper minus
 * the margins, widened by a small tolerance. It then measures each non-blank text through Extents,
 * which caches font metrics per font, and keeps the page (from 1) and text of each that does not
 * fit wholly inside. notice turns that list into the message, naming at most kNamed values and
 * counting the rest.
 */
#include "runtime/report/printable_area.h"

#include <QFontMetricsF>
#include <QHash>

#include "runtime/report/report_font.h"

namespace PrintableArea {

namespace {

// Widens the printable rectangle on every side, so a text ending on the margin within rounding is
// not reported.
constexpr double kTolerance = 0.01;  // mm
// With 13 texts outside, 10 are named and the notice adds "и ещё 3".
constexpr int kNamed = 10;

// Where a text's glyphs stand: its width across the box as aligned, from
// the top of its cell down to its descent.
class Extents {
public:
    // The width is the advance of the whole string, scaled down from the metrics' units by
    // kMicrometresPerMm. The height is the font's line height, not the box's. Right alignment puts
    // the text's right edge on the box's, and centring splits the slack: 12 mm of text in a 20 mm
    // box starts 4 mm in. Any other alignment starts at the box's left edge.
    QRectF of(const TextItem& item) {
        const QFontMetricsF& metrics = metricsOf(item.font);
        const double width = metrics.horizontalAdvance(item.text) / kMicrometresPerMm;
        const double height = metrics.height() / kMicrometresPerMm;
        double x = item.rect.left();
        if (item.align & Qt::AlignRight)
            x = item.rect.right() - width;
        else if (item.align & Qt::AlignHCenter)
            x = item.rect.left() + (item.rect.width() - width) / 2;
        return {x, item.rect.top(), width, height};
    }

private:
    // Fonts repeat across thousands of items, so each QFont is measured once, from the font
    // inMicrometres returns.
    const QFontMetricsF& metricsOf(const QFont& font) {
        auto known = metrics_.find(font);
        if (known == metrics_.end())
            known = metrics_.insert(font, QFontMetricsF(inMicrometres(font)));
        return *known;
    }

    QHash<QFont, QFontMetricsF> metrics_;
};

// One decimal with a comma: 4.23 becomes "4,2".
QString millimetres(double value) {
    return QString::number(value, 'f', 1).replace(u'.', u',');
}

}  // namespace

std::vector<Outside> outside(const ReportDocument& document, const QMarginsF& margins) {
    std::vector<Outside> found;
    // Without margins everything is printable, so nothing is measured.
    if (margins.isNull()) return found;
    const QRectF printable = QRectF(QPointF(), document.paper)
                                 .marginsRemoved(margins)
                                 .adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    Extents extents;
    for (int index = 0; index < document.pageCount(); ++index) {
        for (const PageItem& item : document.page(index).items) {
            const auto* text = std::get_if<TextItem>(&item);
            // Other items and texts that are blank after trimming draw nothing that could be cut.
            if (!text || text->text.trimmed().isEmpty()) continue;
            // The whole extent must fit. The same value outside on several pages is listed once
            // for each page.
            if (!printable.contains(extents.of(*text))) found.push_back({index + 1, text->text});
        }
    }
    return found;
}

QString notice(const std::vector<Outside>& outside, const QString& printer,
               const QMarginsF& margins) {
    // An empty result tells the caller there is nothing to warn about.
    if (outside.empty()) return {};
    QString text = QStringLiteral(
                       "Принтер «%1» не печатает у краёв листа (слева %2 мм, сверху %3 мм, "
                       "справа %4 мм, снизу %5 мм). Туда попадают значения:\n")
                       .arg(printer, millimetres(margins.left()), millimetres(margins.top()),
                            millimetres(margins.right()), millimetres(margins.bottom()));
    for (size_t i = 0; i < outside.size() && i < kNamed; ++i)
        text += QStringLiteral("  лист %1: «%2»\n").arg(outside[i].page).arg(outside[i].text);
    if (outside.size() > kNamed)
        text += QStringLiteral("  и ещё %1\n").arg(outside.size() - kNamed);
    text += QStringLiteral(
        "Они будут обрезаны или не напечатаются. Поправьте настройку печати или сдвиг формы.");
    return text;
}

}  // namespace PrintableArea
