#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

// Composed pages: plain lists of items placed in millimetres from the
// sheet's top-left corner, ready for any paint device.

// A text's box is its rect: the text cell's top stands on the box's top
// and the text is aligned across the box.
struct TextItem {
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    bool opaque = false;
    // The text is a pattern for the sheet's number and the number of
    // sheets ("Лист %1 из %2"), known only when the document is complete.
    bool numbering = false;
};

struct BoxItem {
    QRectF rect;
    bool rounded = false;
    QColor color = Qt::black;
};

struct LineItem {
    QLineF line;
    QColor color = Qt::black;
};

using PageItem = std::variant<TextItem, BoxItem, LineItem>;

// Width of box outlines and lines.
inline constexpr double kRuleWidthMm = 0.2;
// Corner radius of rounded boxes, at most half the shorter side.
inline constexpr double kCornerRadiusMm = 2;

struct Page {
    std::vector<PageItem> items;
    QImage underlay;  // the blank, for the preview only
};

// A composed report. A list report runs to thousands of pages, so each page
// is kept packed (its items in a compact binary form, compressed; fonts and
// blank pictures once for the document) and unpacked when it is drawn.
class ReportDocument {
public:
    QString title;
    QSizeF paper{210, 297};
    int details = 0;

    int pageCount() const { return int(pages_.size()); }
    // The page with its numbering filled in.
    Page page(int index) const;
    void addPage(const Page& page);
    bool hasUnderlay() const { return !underlays_.empty(); }
    // Every font the pages' texts use.
    const std::vector<QFont>& fonts() const { return fonts_; }
    // Bytes the packed pages take.
    qint64 packedSize() const;

private:
    struct Packed {
        QByteArray data;
        int underlay = -1;
    };

    int fontIndex(const QFont& font);
    int underlayIndex(const QImage& underlay);

    std::vector<Packed> pages_;
    std::vector<QFont> fonts_;
    std::vector<QImage> underlays_;
};
