/*
 * Lays out the bands of a report layout on pages. Each addDetail places the detail band under the
 * previous one in the detail area and opens a new page when it does not fit. Each new page first
 * gets the page header and the numbering item. finish adds the group footer after at least one
 * detail, closes the last page and moves the document out, so the composer is spent afterwards.
 * Text controls are measured through measure_ to size their boxes and to cut texts that overflow.
 */
#include "runtime/report/page_composer.h"

#include "runtime/report/value_text.h"

namespace {

// Slack for sums of millimetres, so rounding alone does not push a band onto the next page.
constexpr double kTolerance = 1e-6;

Qt::Alignment horizontalAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Centre:
            return Qt::AlignHCenter;
        case TextAlign::Right:
        // A decimal text is right-aligned in its box, and its fraction is later let past the right
        // edge.
        case TextAlign::Decimal:
            return Qt::AlignRight;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// The part of a number from its decimal point on, which decimal alignment
// lets stand beyond the box's right edge; empty for whole numbers and for
// anything that is not a number, such as a date.
QString fractionPart(const QString& text) {
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            // A second separator means the text is no plain number, as with a date: "-12.5" gives
            // ".5", while "01.02.03" gives nothing.
            if (point >= 0) return {};
            point = i;
        } else if (!c.isDigit() && c != u' ' && c != u'-') {
            return {};
        }
    }
    return point < 0 ? QString() : text.mid(point);
}

// Stored texts are blank-padded; the padding must not push centred or
// right-aligned text aside.
QString withoutTrailingBlanks(QString text) {
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == u' ')
        --length;
    text.truncate(length);
    return text;
}

double controlWidth(const TextControl& control, const TextMeasure::Measured& measured,
                    const QString& text) {
    // An explicit width wins. A Picture auto width counts the picture's characters at digit or
    // average width, so 8 digit places of 2 mm give 16 mm. Otherwise the box takes the text's own
    // width.
    if (control.width) return *control.width;
    const auto extent = ValueText::extent(control.picture);
    if (control.autoWidth == TextControl::AutoWidth::Picture && extent.characters > 0) {
        return extent.characters *
               (extent.digits ? measured.digitWidth() : measured.averageCharWidth());
    }
    return measured.width(text);
}

}  // namespace

PageComposer::PageComposer(const ReportLayout& layout) : layout_(layout) {
    document_.title = layout.title;
    document_.paper = layout.paper;
}

void PageComposer::addDetail() {
    // Counted before placing, so a countTotal control in the detail band shows its running number:
    // the third detail shows 3.
    ++count_;
    placeFlowing(layout_.detail);
}

ReportDocument PageComposer::finish() {
    // With no details no page is ever opened and closePage adds nothing, so the document has no
    // pages.
    if (count_ > 0 && layout_.groupFooter) placeFlowing(*layout_.groupFooter);
    closePage();
    document_.details = count_;
    return std::move(document_);
}

void PageComposer::closePage() {
    if (page_) document_.addPage(*page_);
    page_.reset();
}

void PageComposer::placeFlowing(const Band& band) {
    const QRectF& area = layout_.detailArea;
    const bool atTop = nextTop_ <= area.top() + kTolerance;
    // A band taller than the whole area still gets a page of its own.
    if (!page_ || (!atTop && nextTop_ + band.size.height() > area.bottom() + kTolerance)) {
        startPage();
    }
    placeBand(band, QPointF(area.left(), nextTop_));
    // The next band starts under this one even when this band ran past the area.
    nextTop_ += band.size.height();
}

void PageComposer::startPage() {
    closePage();
    page_ = Page{{}, layout_.underlay};
    nextTop_ = layout_.detailArea.top();
    // The page header stands at its own position, not in the flow of the detail area.
    if (layout_.pageHeader) placeBand(*layout_.pageHeader, layout_.pageHeader->pos);
    if (layout_.numbering) placeNumbering();
}

// The sheet numbers are known when the document is complete: the item
// carries the pattern, and a box wide enough for any number.
void PageComposer::placeNumbering() {
    const TextControl& control = *layout_.numbering;
    const auto& measured = measure_.font(control.font.value_or(layout_.font));
    // The box is as wide as the pattern text itself unless the control sets a width.
    const QRectF rect(control.pos + layout_.origin,
                      QSizeF(control.width.value_or(measured.width(control.text)),
                             control.height > 0 ? control.height : measured.lineHeight()));
    page_->items.emplace_back(TextItem{.rect = rect,
                                       .text = control.text,
                                       .font = measured.font,
                                       .align = horizontalAlignment(control.align),
                                       .color = measured.wanted.color,
                                       .numbering = true});
}

void PageComposer::placeBand(const Band& band, QPointF topLeft) {
    // The layout origin shifts every control, as it does in placeNumbering.
    const QPointF at = topLeft + layout_.origin;
    auto& items = page_->items;
    for (const ReportControl& control : band.controls) {
        if (const auto* text = std::get_if<TextControl>(&control)) {
            items.emplace_back(std::in_place_type<TextItem>, textItem(*text, at));
        } else if (const auto* box = std::get_if<BoxControl>(&control)) {
            items.emplace_back(std::in_place_type<BoxItem>, box->rect.translated(at), box->rounded,
                               box->color);
        } else if (const auto* line = std::get_if<LineControl>(&control)) {
            items.emplace_back(std::in_place_type<LineItem>, QLineF(line->from + at, line->to + at),
                               line->color);
        }
    }
}

QString PageComposer::controlText(const TextControl& control) const {
    if (control.countTotal) return ValueText::format(count_, control.picture);
    if (control.value) return ValueText::format(control.value(), control.picture);
    return control.text;
}

TextItem PageComposer::textItem(const TextControl& control, QPointF topLeft) {
    const auto& measured = measure_.font(control.font.value_or(layout_.font));
    // Blanks are stripped before measuring, so the width is that of the visible text.
    QString text = withoutTrailingBlanks(controlText(control));
    QRectF rect(topLeft + control.pos,
                QSizeF(controlWidth(control, measured, text),
                       control.height > 0 ? control.height : measured.lineHeight()));
    if (control.align == TextAlign::Decimal) {
        // Widened by the fraction's width, so the decimal point stands at the box's original right
        // edge and the fraction runs past it.
        rect.setRight(rect.right() + measured.width(fractionPart(text)));
    }
    // The box clips what does not fit; cut at the last whole character.
    if (measured.width(text) > rect.width() + kTolerance) {
        text = measured.fitting(text, rect.width());
    }
    return TextItem{.rect = rect,
                    .text = text,
                    .font = measured.font,
                    .align = horizontalAlignment(control.align),
                    .color = measured.wanted.color,
                    .opaque = control.opaque};
}
