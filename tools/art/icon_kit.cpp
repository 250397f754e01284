/*
 * Draws the shared pieces of the 32-unit icons onto a caller's QPainter: a transparent square
 * canvas, a painter set up on it, and shapes such as a folded page, a small list, a corner badge,
 * a pencil, arrows and office objects. Each shape takes its place and size in the painter's
 * current units, so a caller can scale the painter once and reuse every shape at any pixel size.
 * Most shapes draw through fillOutlined, which leaves its pen and brush set on the painter. A
 * later plain line or rectangle inherits that pen and brush unless it sets its own.
 */
#include "art/icon_kit.h"

#include <QPainterPath>
#include <QPen>

namespace IconKit {

QImage blankCanvas(int pixels) {
    // QImage leaves its pixels uninitialised, so filling with transparent is what gives each icon
    // a clear background.
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

void startPainting(QPainter& painter, QImage& canvas) {
    // The caller owns both the painter and the canvas. The canvas must outlive the painting, and
    // the painter must be ended before the image is used, as the icon renderer does.
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

void fillOutlined(QPainter& painter, const QPainterPath& shape, const QColor& fill,
                  const QColor& outline, double width) {
    // The outline is centred on the path, so with the default width of 1 half of it lies outside
    // the shape. The pen and brush stay set after the call.
    painter.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(shape);
}

void document(QPainter& painter, const QRectF& page, bool withLines) {
    // The fold is 30% of the width, cut off the top-right corner along a diagonal. For example, a
    // 20-wide page folds 6 units in and 6 down.
    const double fold = page.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    fillOutlined(painter, sheet, kPaper);

    // The turned-down flap is a right triangle filling the cut corner, shaded and outlined over
    // the sheet's diagonal.
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    fillOutlined(painter, corner, kPaperShade);

    if (!withLines) return;
    painter.setPen(QPen(kTextLine, 1));
    // Text lines start 3 below the fold and repeat every 3 units while they stay above bottom − 2,
    // inset 3 from each side. For the page (3.5, 1.5, 20, 27) that gives six lines, from y = 10.5
    // to 25.5, running from x = 6.5 to 20.5.
    for (double y = page.top() + fold + 3; y < page.bottom() - 2; y += 3) {
        painter.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    }
}

void recordList(QPainter& painter, const QRectF& area) {
    QPainterPath frame;
    frame.addRect(area);
    fillOutlined(painter, frame, kPaper);
    // Rows are 4 units tall. The heading and highlight fills are inset half a unit and made one
    // unit narrower, so they stay inside the 1-wide frame outline.
    const double row = 4;
    painter.fillRect(QRectF(area.left() + 0.5, area.top() + 0.5, area.width() - 1, row),
                     kBlue.lighter(150));
    // The highlighted record is the third row, two row heights below the top, so one plain row
    // lies between it and the heading.
    painter.fillRect(QRectF(area.left() + 0.5, area.top() + 0.5 + 2 * row, area.width() - 1, row),
                     QColor(0, 208, 104));
    painter.setPen(QPen(kGreyLight, 1));
    // Row rules start under the heading and stop short of the bottom. For the area (1.5, 2.5, 24,
    // 21) they fall at y = 7, 11, 15 and 19, with the heading fill covering 3 to 7 and the
    // highlight 11 to 15.
    for (double y = area.top() + row + 0.5; y < area.bottom() - 1; y += row) {
        painter.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
    }
    // A single column divider stands at 38% of the width.
    painter.drawLine(QPointF(area.left() + area.width() * 0.38, area.top() + 1),
                     QPointF(area.left() + area.width() * 0.38, area.bottom() - 1));
    // The frame is stroked again last so it draws over the ends of the rules and fills. The brush
    // is cleared first so the rows stay visible.
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

void badge(QPainter& painter, QPointF centre, double radius, const QColor& colour, Symbol symbol) {
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Symbol strokes reach 0.52 of the radius from the centre, staying inside the disc; with
    // radius 8 a plus is 8.32 units across. The white pen and empty brush set here remain on the
    // painter.
    const double a = radius * 0.52;
    const QPointF x(a, 0);
    const QPointF y(0, a);
    switch (symbol) {
        case Symbol::Plus:
            painter.drawLine(centre - x, centre + x);
            painter.drawLine(centre - y, centre + y);
            break;
        case Symbol::Minus:
            painter.drawLine(centre - x, centre + x);
            break;
        case Symbol::Cross:
            painter.drawLine(centre - x - y, centre + x + y);
            painter.drawLine(centre - x + y, centre + x - y);
            break;
        // The back arrow is the horizontal stroke plus a chevron. Its tip is the stroke's left
        // end, and its arms end 0.1·a left of the centre and 0.9·a above and below it.
        case Symbol::Back:
            painter.drawLine(centre - x, centre + x);
            painter.drawPolyline(
                QPolygonF({centre - x * 0.1 - y * 0.9, centre - x, centre - x * 0.1 + y * 0.9}));
            break;
    }
}

void pencil(QPainter& painter, QPointF point, double length) {
    // save and restore confine the translate and rotate, and the pens and brushes set by
    // fillOutlined, to the pencil.
    painter.save();
    painter.translate(point);
    // In local units the pencil runs along +x from its point at the origin. Because y grows
    // downward, the −45° turn sends +x up and to the right on screen.
    painter.rotate(-45);
    const double w = 3;
    QPainterPath body;
    // Along its length, the wooden tip runs from 0 to 6, the body from 6 to length − 3, and the
    // eraser takes the last 3 units, all 6 wide. For length 24 the body spans 6 to 21.
    body.addRect(QRectF(6, -w, length - 9, 2 * w));
    fillOutlined(painter, body, kYellow);
    QPainterPath eraser;
    eraser.addRect(QRectF(length - 3, -w, 3, 2 * w));
    fillOutlined(painter, eraser, QColor(236, 140, 150));
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(6, -w);
    tip.lineTo(6, w);
    tip.closeSubpath();
    fillOutlined(painter, tip, QColor(238, 210, 170));
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(2.2, -1.1);
    lead.lineTo(2.2, 1.1);
    lead.closeSubpath();
    fillOutlined(painter, lead, kOutline);
    painter.restore();
}

void triangle(QPainter& painter, QPointF apex, double width, double height, bool pointsUp) {
    // With pointsUp the base lies height units below the apex, since y grows downward; otherwise
    // it lies above.
    const double dy = pointsUp ? height : -height;
    QPainterPath shape;
    shape.moveTo(apex);
    shape.lineTo(apex.x() + width / 2, apex.y() + dy);
    shape.lineTo(apex.x() - width / 2, apex.y() + dy);
    shape.closeSubpath();
    fillOutlined(painter, shape, kBlue, kBlueDark);
}

void magnifier(QPainter& painter, QPointF centre, double radius) {
    // The handle begins 0.7·r along each axis from the centre, about 0.99·r away, which is on the
    // rim. It is drawn before the lens so the lens hides its inner cap.
    const QPointF handleStart = centre + QPointF(radius, radius) * 0.7;
    painter.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart, handleStart + QPointF(radius, radius) * 0.75);
    // The brown core is narrower and starts one unit further out. The dark stroke under it
    // therefore shows as an outline and as an end cap at the lens.
    painter.setPen(QPen(kBrown, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart + QPointF(1, 1), handleStart + QPointF(radius, radius) * 0.75);
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(QColor(200, 226, 250));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree: this is a 70° highlight starting at 100°, on the
    // upper left of a circle 0.6·r in radius.
    painter.drawArc(QRectF(centre - QPointF(radius, radius) * 0.6, QSizeF(radius, radius) * 1.2),
                    100 * 16, 70 * 16);
}

void funnel(QPainter& painter, const QRectF& area) {
    // The stem is twice neck, 28% of the width, and the cone narrows to it at half height. The
    // stem's right side stops 2 units short of the bottom, slanting its end. For (3.5, 4.5, 25,
    // 24) the stem spans x 12.5 to 19.5 and the waist is at y 16.5.
    const double neck = area.width() * 0.14;
    const double cx = area.center().x();
    const double waist = area.top() + area.height() * 0.5;
    QPainterPath shape;
    shape.moveTo(area.topLeft());
    shape.lineTo(area.topRight());
    shape.lineTo(cx + neck, waist);
    shape.lineTo(cx + neck, area.bottom() - 2);
    shape.lineTo(cx - neck, area.bottom());
    shape.lineTo(cx - neck, waist);
    shape.closeSubpath();
    fillOutlined(painter, shape, kBlue.lighter(130), kBlueDark);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(area.left() + 3, area.top() + 2.5),
                     QPointF(area.right() - 3, area.top() + 2.5));
}

void diskette(QPainter& painter, const QRectF& area) {
    QPainterPath body;
    // The top-right corner is cut by 15% of the width. The shutter spans the middle half across
    // and 34% down, with a dark window in it.
    const double cut = area.width() * 0.15;
    body.moveTo(area.topLeft());
    body.lineTo(area.right() - cut, area.top());
    body.lineTo(area.right(), area.top() + cut);
    body.lineTo(area.bottomRight());
    body.lineTo(area.bottomLeft());
    body.closeSubpath();
    fillOutlined(painter, body, kBlue, kBlueDark);
    const double w = area.width();
    const double h = area.height();
    QPainterPath shutter;
    shutter.addRect(QRectF(area.left() + w * 0.25, area.top(), w * 0.5, h * 0.34));
    fillOutlined(painter, shutter, kGreyLight, kBlueDark);
    painter.fillRect(QRectF(area.left() + w * 0.55, area.top() + h * 0.06, w * 0.12, h * 0.22),
                     kBlueDark);
    QPainterPath label;
    // The label fills the lower 48%, inset 16% on each side, and carries two text lines at 68% and
    // 84% of the height.
    label.addRect(QRectF(area.left() + w * 0.16, area.top() + h * 0.52, w * 0.68, h * 0.48));
    fillOutlined(painter, label, kPaper, kBlueDark);
    painter.setPen(QPen(kTextLine, 1));
    painter.drawLine(QPointF(area.left() + w * 0.26, area.top() + h * 0.68),
                     QPointF(area.left() + w * 0.74, area.top() + h * 0.68));
    painter.drawLine(QPointF(area.left() + w * 0.26, area.top() + h * 0.84),
                     QPointF(area.left() + w * 0.74, area.top() + h * 0.84));
}

void folder(QPainter& painter, const QRectF& area) {
    const double w = area.width();
    const double h = area.height();
    QPainterPath back;
    // The back panel carries a tab over the first 35% of the width, sloping down to the body at
    // 45%.
    back.moveTo(area.left(), area.top() + h * 0.15);
    back.lineTo(area.left() + w * 0.35, area.top() + h * 0.15);
    back.lineTo(area.left() + w * 0.45, area.top() + h * 0.3);
    back.lineTo(area.right(), area.top() + h * 0.3);
    back.lineTo(area.bottomRight());
    back.lineTo(area.bottomLeft());
    back.closeSubpath();
    fillOutlined(painter, back, kYellow.darker(115), kBrown);
    QPainterPath front;
    front.moveTo(area.left() + w * 0.12, area.top() + h * 0.45);
    // The front panel's top edge reaches 8% of the width past the right side, then slants back to
    // the bottom-right corner so the folder looks tipped open. For (15.5, 16.5, 15, 13) it reaches
    // x = 31.7, still inside a 32 canvas.
    front.lineTo(area.right() + w * 0.08, area.top() + h * 0.45);
    front.lineTo(area.right(), area.bottom());
    front.lineTo(area.left(), area.bottom());
    front.closeSubpath();
    fillOutlined(painter, front, kYellow, kBrown);
}

}  // namespace IconKit
