/*
 * Draws every icon the program's windows use, each on the 32-unit grid from IconKit's shapes, and
 * names it by the file the windows ask for. A table pairs each requested name with its drawing
 * function. render gives each function a fresh transparent canvas, scales the painter so the
 * 32-unit drawing fills the requested size, and ends painting before returning. drawAll renders
 * the whole table at 32 pixels in table order, and drawApplication renders the application picture
 * at any size. fileNameFor turns a requested name into a PNG file name.
 */
#include "art/icons.h"

#include <QFileInfo>
#include <QFont>
#include <QPainterPath>
#include <QPen>

#include "art/icon_kit.h"

namespace Icons {

namespace {

using namespace IconKit;

// These helpers wrap a rectangle in a path, the form fillOutlined takes.
QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath rectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

void bar(QPainter& painter, const QRectF& rect) {
    // This is the stop bar of the first-page and last-page arrows.
    fillOutlined(painter, roundedRect(rect, 1), kBlue, kBlueDark);
}

void letter(QPainter& painter, const QRectF& area, const QString& text, const QColor& colour,
            int pixels) {
    // The pixel size is in the painter's units, so under render's scaling the glyph grows with the
    // icon.
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, text);
}

// The application: a certificate with the green veterinary cross.
void application(QPainter& p) {
    document(p, QRectF(3.5, 1.5, 20, 27));
    QPainterPath cross;
    // Winding fill followed by simplified() merges the two overlapping bars into one outline, so
    // no edges cross the middle of the cross.
    cross.setFillRule(Qt::WindingFill);
    cross.addRect(QRectF(18, 11, 7, 20));
    cross.addRect(QRectF(11.5, 17.5, 20, 7));
    cross = cross.simplified();
    // A 3-wide white stroke goes down first, and the 1.2 outline then covers its inner part. This
    // leaves a white border of about 0.9 units between the cross and the page under it.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(cross);
    fillOutlined(p, cross, kGreen, kGreenDark, 1.2);
}

// A database with a plug: a connection to a data folder.
void database(QPainter& p) {
    const QColor body(70, 140, 210);
    // Drums are drawn bottom first (tops at 18, 11, 4), so each upper drum's rounded base covers
    // the top of the one below.
    for (int disc = 2; disc >= 0; --disc) {
        const double top = 4 + disc * 7;
        QPainterPath drum;
        // Each drum has side walls from top + 3 to top + 9, the lower half of an ellipse as its
        // base, and the lower half of the top ellipse as its front rim. Only the topmost drum gets
        // the lid ellipse.
        drum.moveTo(3.5, top + 3);
        drum.lineTo(3.5, top + 9);
        drum.arcTo(QRectF(3.5, top + 6, 20, 6), 180, 180);
        drum.lineTo(23.5, top + 3);
        drum.arcTo(QRectF(3.5, top, 20, 6), 0, -180);
        fillOutlined(p, drum, body, kBlueDark);
    }
    QPainterPath lid;
    lid.addEllipse(QRectF(3.5, 4, 20, 6));
    fillOutlined(p, lid, body.lighter(135), kBlueDark);
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
    // A short cable leads to the green plug at the right, whose prongs run to x = 32, the canvas
    // edge.
    p.drawLine(QPointF(23, 24), QPointF(26, 24));
    fillOutlined(p, roundedRect(QRectF(24.5, 19.5, 6, 9), 1.5), kGreen, kGreenDark);
    p.setPen(QPen(kOutline, 1.5));
    p.drawLine(QPointF(30.5, 21.5), QPointF(32, 21.5));
    p.drawLine(QPointF(30.5, 26.5), QPointF(32, 26.5));
}

void printer(QPainter& p) {
    // The paper is drawn first, without lines, so the printer body drawn next hides everything of
    // it below y = 11.5.
    document(p, QRectF(8.5, 2.5, 15, 12), false);
    fillOutlined(p, roundedRect(QRectF(2.5, 11.5, 27, 13), 2.5), kGreyLight);
    p.fillRect(QRectF(5, 14, 22, 2), kGrey);
    // The lamp is drawn with no pen; the next fillOutlined sets its own pen again.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 20), 1.5, 1.5);
    fillOutlined(p, rectPath(QRectF(7.5, 20.5, 17, 9)), kPaper);
    p.setPen(QPen(kTextLine, 1));
    p.drawLine(QPointF(10, 24.5), QPointF(22, 24.5));
    p.drawLine(QPointF(10, 27.5), QPointF(19, 27.5));
}

void exitDoor(QPainter& p) {
    // The dark frame is the doorway. The leaf over it is a quadrilateral whose free edge (6.5 to
    // 31) is longer than its hinge edge (3.5 to 28.5), so the door looks opened outward.
    fillOutlined(p, rectPath(QRectF(3.5, 3.5, 14, 25)), QColor(90, 70, 60));
    QPainterPath leaf;
    leaf.moveTo(3.5, 3.5);
    leaf.lineTo(12.5, 6.5);
    leaf.lineTo(12.5, 31);
    leaf.lineTo(3.5, 28.5);
    leaf.closeSubpath();
    fillOutlined(p, leaf, kBrown);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(10.5, 17.5), 1.2, 1.2);
    // The shaft is stroked wide in dark green, then narrower in green on top, giving it an
    // outline. The head's apex is at x = 31.
    p.setPen(QPen(kGreenDark, 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 16), QPointF(24, 16));
    p.setPen(QPen(kGreen, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 16), QPointF(24, 16));
    QPainterPath head;
    head.moveTo(31, 16);
    head.lineTo(22, 8.5);
    head.lineTo(22, 23.5);
    head.closeSubpath();
    fillOutlined(p, head, kGreen, kGreenDark);
}

// A ruler with a cross-hair: calibration of print positions.
void ruler(QPainter& p) {
    p.save();
    // Rotating about the canvas centre lays the 38 × 10 ruler along the diagonal. restore comes
    // before the cross-hair so the cross-hair is drawn upright.
    p.translate(16, 16);
    p.rotate(-45);
    fillOutlined(p, roundedRect(QRectF(-19, -5, 38, 10), 1.5), kYellow);
    p.setPen(QPen(kOutline, 1));
    for (int i = 0; i < 9; ++i) {
        // Nine ticks fall every 3.75 units from −15 to 15. Even ticks are 5 long and reach the
        // ruler's middle; odd ones are 3 long.
        const double x = -15 + i * 3.75;
        p.drawLine(QPointF(x, -5), QPointF(x, i % 2 == 0 ? 0 : -2));
    }
    p.restore();
    p.setPen(QPen(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24.5, 24.5), 4.5, 4.5);
    p.drawLine(QPointF(24.5, 17.5), QPointF(24.5, 31.5));
    p.drawLine(QPointF(17.5, 24.5), QPointF(31.5, 24.5));
}

void envelope(QPainter& p) {
    fillOutlined(p, rectPath(QRectF(2.5, 7.5, 27, 18)), QColor(252, 248, 232));
    QPainterPath flap;
    // The flap is an open path. QPainter fills it as if closed, so the brush gives a triangle
    // while only the two sloping sides are stroked.
    flap.moveTo(2.5, 7.5);
    flap.lineTo(16, 18);
    flap.lineTo(29.5, 7.5);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(236, 228, 200));
    p.drawPath(flap);
    // Two lines from the bottom corners toward the middle form the lower folds, and the red square
    // is the stamp.
    p.drawLine(QPointF(2.5, 25.5), QPointF(12.5, 16));
    p.drawLine(QPointF(29.5, 25.5), QPointF(19.5, 16));
    p.fillRect(QRectF(23, 10, 4, 4), kRed);
}

void firstPage(QPainter& p) {
    // The triangle's apex at 10.5 leaves 2 units under the bar, which ends at 8.5; its base lies
    // at 26.5.
    bar(p, QRectF(6.5, 4.5, 19, 4));
    triangle(p, QPointF(16, 10.5), 20, 16, true);
}

void priorPage(QPainter& p) {
    // The lower triangle's apex (14.5) lies one unit above the upper one's base (15.5), so the
    // lower triangle, drawn second, covers that strip.
    triangle(p, QPointF(16, 3.5), 20, 12, true);
    triangle(p, QPointF(16, 14.5), 20, 12, true);
}

void priorRecord(QPainter& p) {
    // The same 20 × 15 triangle spans y 8.5 to 23.5 here and in nextRecord, pointing up here and
    // down there.
    triangle(p, QPointF(16, 8.5), 20, 15, true);
}

void nextRecord(QPainter& p) {
    triangle(p, QPointF(16, 23.5), 20, 15, false);
}

void nextPage(QPainter& p) {
    triangle(p, QPointF(16, 17.5), 20, 12, false);
    // This mirrors priorPage: the second triangle's base at 16.5 overlaps the first's tip at 17.5
    // and covers it.
    triangle(p, QPointF(16, 28.5), 20, 12, false);
}

void lastPage(QPainter& p) {
    // This mirrors firstPage, with the base at 5.5, the apex at 21.5 and the bar starting at 23.5.
    triangle(p, QPointF(16, 21.5), 20, 16, false);
    bar(p, QRectF(6.5, 23.5, 19, 4));
}

void locate(QPainter& p) {
    magnifier(p, QPointF(13, 13), 9);
}

void select(QPainter& p) {
    const QPolygonF tick({{5, 17}, {13, 25}, {27, 7}});
    // The dark wide stroke goes first and the narrower green one over it, so the tick keeps a
    // 1.25-unit dark edge on each side.
    p.setPen(QPen(kGreenDark, 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

void insertRecord(QPainter& p) {
    // The three record icons share one list position, and the badge at (24, 24) with radius 7
    // overlaps the list's bottom-right corner.
    recordList(p, QRectF(1.5, 2.5, 24, 21));
    badge(p, QPointF(24, 24), 7, kGreen, Symbol::Plus);
}

void changeRecord(QPainter& p) {
    recordList(p, QRectF(1.5, 2.5, 24, 21));
    // The pencil from (12, 29) with length 24 ends about 17 units up and right, near (29, 12).
    pencil(p, QPointF(12, 29), 24);
}

void deleteRecord(QPainter& p) {
    recordList(p, QRectF(1.5, 2.5, 24, 21));
    badge(p, QPointF(24, 24), 7, kRed, Symbol::Cross);
}

// A clock with a turning arrow: the field's previous value.
void history(QPainter& p) {
    p.setPen(QPen(kBlueDark, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF dial(5, 5, 22, 22);
    // A clockwise 300° sweep from 120° ends at 180°, leaving a gap on the upper left where the
    // arrowhead sits.
    p.drawArc(dial, 120 * 16, -300 * 16);
    QPainterPath head;
    head.moveTo(2, 6.5);
    head.lineTo(11.5, 5);
    head.lineTo(5, 13.5);
    head.closeSubpath();
    fillOutlined(p, head, kBlueDark, kBlueDark);
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
    // The hands run from the centre (16, 16), one straight up and one to the lower right.
    p.drawLine(QPointF(16, 16), QPointF(16, 10));
    p.drawLine(QPointF(16, 16), QPointF(20.5, 19));
}

void question(QPainter& p) {
    p.setPen(QPen(kBlueDark, 1));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    // The text box is shifted 1 unit down from the canvas, which lowers the "?" within the disc.
    letter(p, QRectF(0, 1, 32, 32), QStringLiteral("?"), Qt::white, 22);
}

// Leave the certificate without saving it.
void leaveDocument(QPainter& p) {
    document(p, QRectF(4.5, 1.5, 19, 25));
    badge(p, QPointF(23, 23), 8, kRed, Symbol::Back);
}

void calendar(QPainter& p) {
    fillOutlined(p, rectPath(QRectF(3.5, 5.5, 25, 24)), kPaper);
    // The red header is inset half a unit inside the outline, and the rings run over it from y 3
    // to 8.
    p.fillRect(QRectF(4, 6, 24, 6), kRed);
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF day(6 + column * 5.5, 14 + row * 5, 3.5, 3);
            // The days form a 4 × 3 grid spaced 5.5 across and 5 down. The one in the second row
            // and third column, at (17, 19), is red.
            p.fillRect(day, row == 1 && column == 2 ? kRed : kGrey);
        }
    }
}

void documentPlus(QPainter& p) {
    document(p, QRectF(4.5, 1.5, 19, 25));
    badge(p, QPointF(23, 23), 8, kGreen, Symbol::Plus);
}

void documentEdit(QPainter& p) {
    document(p, QRectF(3.5, 1.5, 19, 25));
    // The page sits one unit left of the other document icons to make room for the pencil, which
    // runs from (13, 30) to about (30.7, 12.3).
    pencil(p, QPointF(13, 30), 25);
}

void documentMinus(QPainter& p) {
    document(p, QRectF(4.5, 1.5, 19, 25));
    badge(p, QPointF(23, 23), 8, kRed, Symbol::Minus);
}

void saveQuery(QPainter& p) {
    funnel(p, QRectF(1.5, 2.5, 22, 22));
    // The diskette, or the folder in loadQuery, overlaps the funnel's stem at the lower right.
    diskette(p, QRectF(16.5, 16.5, 14, 14));
}

void loadQuery(QPainter& p) {
    funnel(p, QRectF(1.5, 2.5, 22, 22));
    folder(p, QRectF(15.5, 16.5, 15, 13));
}

void save(QPainter& p) {
    diskette(p, QRectF(3.5, 3.5, 25, 25));
}

void copy(QPainter& p) {
    document(p, QRectF(2.5, 1.5, 17, 22));
    // The second page, drawn later, covers the lower right of the first.
    document(p, QRectF(12.5, 8.5, 17, 22));
}

void paste(QPainter& p) {
    // The board comes first, then the clip over its top, then a page over the board's right side.
    fillOutlined(p, roundedRect(QRectF(3.5, 4.5, 20, 25), 2), kBrown);
    fillOutlined(p, roundedRect(QRectF(8.5, 2.5, 10, 5), 1.5), kGreyLight);
    document(p, QRectF(13.5, 10.5, 16, 20));
}

void cut(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGreyLight);
    // Two blades cross near the pivot at (16, 17), with red rings as handles. The pivot dot is
    // drawn last, over both blades.
    p.drawPolygon(QPolygonF({{9, 2}, {12, 2}, {19, 20}, {16.5, 21.5}}));
    p.drawPolygon(QPolygonF({{23, 2}, {20, 2}, {13, 20}, {15.5, 21.5}}));
    p.setPen(QPen(kRed, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 25), 4.5, 4.5);
    p.drawEllipse(QPointF(21.5, 25), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(16, 17), 1.3, 1.3);
}

// A closed book with a question mark: the help file.
void helpBook(QPainter& p) {
    // The page block is drawn first, offset right and down. The cover drawn over it leaves 3 units
    // of pages showing on the right and 2 below.
    fillOutlined(p, rectPath(QRectF(8.5, 4.5, 20, 25)), kPaper);
    fillOutlined(p, roundedRect(QRectF(4.5, 2.5, 21, 25), 1.5), kBlue, kBlueDark);
    // A dark strip on the left edge forms the spine.
    p.fillRect(QRectF(5, 3, 3, 24), kBlueDark);
    letter(p, QRectF(7, 2, 19, 25), QStringLiteral("?"), Qt::white, 18);
}

void filter(QPainter& p) {
    funnel(p, QRectF(3.5, 4.5, 25, 24));
}

// Each entry holds a requested name, with its extension and case as written, and the function that
// draws its picture on the 32-unit grid.
struct Entry {
    const char* alias;
    void (*draw)(QPainter&);
};

// Names as the windows ask for them; the last six are the usual pictures
// of standard commands.
constexpr Entry kIcons[] = {
    {"vetdocs.png", application},
    {"adr1.ico", database},
    {"PRNFONT.ICO", printer},
    {"EXIT.ICO", exitDoor},
    {"Sch-ord.ico", ruler},
    {"PAPR.ICO", envelope},
    {"WAVCRFIRST.ICO", firstPage},
    {"WAVCRPRIOR.ICO", priorPage},
    {"WAVCRUP.ICO", priorRecord},
    {"WAFIND.ICO", locate},
    {"WAVCRDOWN.ICO", nextRecord},
    {"WAVCRNEXT.ICO", nextPage},
    {"WAVCRLAST.ICO", lastPage},
    {"WAMARK.ICO", select},
    {"WAINSERT.ICO", insertRecord},
    {"WACHANGE.ICO", changeRecord},
    {"WADELETE.ICO", deleteRecord},
    {"WADITTO.ICO", history},
    {"WAVCRHELP.ICO", question},
    {"FIND.ICO", leaveDocument},
    {"calendarn.ico", calendar},
    {"d_plus.ico", documentPlus},
    {"d_edit.ico", documentEdit},
    {"d_minus.ico", documentMinus},
    {"QkQBE.ico", saveQuery},
    {"QkLoad.ico", loadQuery},
    {"save.png", save},
    {"copy.png", copy},
    {"paste.png", paste},
    {"cut.png", cut},
    {"help.png", helpBook},
    {"filter.png", filter},
};

QImage render(void (*draw)(QPainter&), int pixels) {
    QImage canvas = blankCanvas(pixels);
    QPainter painter;
    startPainting(painter, canvas);
    // The drawings use a 32-unit grid, and scaling by pixels / 32 fits them to the canvas. The
    // double cast keeps fractions: 48 pixels gives 1.5 rather than 1.
    painter.scale(double(pixels) / kSize, double(pixels) / kSize);
    draw(painter);
    // Painting ends before the canvas is returned, so the image is complete when the caller gets
    // it.
    painter.end();
    return canvas;
}

}  // namespace

std::vector<Icon> drawAll() {
    std::vector<Icon> icons;
    // Each table entry is drawn at the grid's own 32 pixels, in table order.
    for (const Entry& entry : kIcons)
        icons.push_back({QString::fromLatin1(entry.alias), render(entry.draw, kSize)});
    return icons;
}

QImage drawApplication(int pixels) {
    // This is the same application picture, at any requested size.
    return render(application, pixels);
}

QString fileNameFor(const QString& alias) {
    // completeBaseName drops the directory and only the last suffix, keeping case: "EXIT.ICO"
    // gives "EXIT.png", and "vetdocs.png" stays "vetdocs.png".
    return QFileInfo(alias).completeBaseName() + QStringLiteral(".png");
}

}  // namespace Icons
