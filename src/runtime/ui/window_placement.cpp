/*
 * Restores and saves a window's place under a settings section (X, Y, Width, Height, Maximized),
 * working on the enclosing QMdiSubWindow when there is one. restore reads the numbers as 64-bit,
 * bounds them through keptToAreas to the union of the areas, and pulledOnto keeps that place if
 * enough of its top strip shows on one area, else fits it into the area nearest its centre. save
 * writes the normal geometry and syncs at once. fitIntoRoom separately keeps a shown frame inside
 * its MDI viewport or screen.
 */
#include "runtime/ui/window_placement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

namespace WindowPlacement {

namespace {

// How much of a window's top edge must show for the user to drag it.
constexpr int kGripWidth = 40;
// The grip is the strip along the top edge, at most this tall.
constexpr int kGripHeight = 20;

// const_cast lets save pass a const window yet get the frame type back.
QWidget* frameOf(const QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return const_cast<QWidget*>(window);
}

// The areas a window may lie in: the frame's MDI area, or the screens.
QList<QRect> areasFor(const QWidget* frame) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(frame))
        if (QMdiArea* area = sub->mdiArea()) return {area->viewport()->rect()};
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// The place the file says, kept to what the areas can show: a damaged or
// hand-edited file may hold numbers whose sums overflow.
QRect keptToAreas(qint64 x, qint64 y, qint64 width, qint64 height, const QList<QRect>& areas) {
    // With no screens the room is a QWIDGETSIZE_MAX square around the origin, so the clamps still
    // keep every value within int.
    QRect room(-QWIDGETSIZE_MAX / 2, -QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!areas.isEmpty()) {
        room = areas.front();
        for (const QRect& area : areas)
            room |= area;
    }
    // Size first, then position: x may run from room.left() - w, just off the left, to
    // room.right(). Example: room 1920 wide at 0, width 5000 gives w 1920, and x -10^12 gives
    // -1920.
    const int w = int(std::clamp<qint64>(width, 1, room.width()));
    const int h = int(std::clamp<qint64>(height, 1, room.height()));
    return QRect(int(std::clamp<qint64>(x, qint64(room.left()) - w, room.right())),
                 int(std::clamp<qint64>(y, qint64(room.top()) - h, room.bottom())), w, h);
}

// Zero inside the area; with right edge 1919 and point x 2000, dx is 81.
double distance(const QRect& area, QPoint point) {
    const int dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const int dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return std::hypot(dx, dy);
}

}  // namespace

QRect pulledOnto(const QRect& saved, const QList<QRect>& areas) {
    if (areas.isEmpty()) return saved;
    // Full width, at most kGripHeight high.
    const QRect grip(saved.topLeft(), QSize(saved.width(), std::min(saved.height(), kGripHeight)));
    for (const QRect& area : areas) {
        const QRect shown = area.intersected(grip);
        // At least kGripWidth pixels, or the whole width of a narrower window, must show on a
        // single area; for width 0 the isEmpty test refuses it.
        if (shown.width() >= std::min(kGripWidth, saved.width()) && !shown.isEmpty()) return saved;
    }
    const QRect nearest =
        *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
            // Nearest by distance from the window's centre; on a tie min_element keeps the earlier
            // area.
            return distance(a, saved.center()) < distance(b, saved.center());
        });
    return fittedInto(saved, nearest);
}

QRect fittedInto(const QRect& rect, const QRect& area) {
    // Size is bounded first so each clamp's upper end is never below its lower. Example: area
    // 0..1919, rect 800 wide at x 1500 gives x 1120.
    const QSize size = rect.size().boundedTo(area.size());
    const int x = std::clamp(rect.x(), area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(rect.y(), area.top(), area.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

void fitIntoRoom(QWidget* window) {
    QWidget* frame = frameOf(window);
    QRect room;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(frame); sub && sub->mdiArea())
        room = sub->mdiArea()->viewport()->rect();
    else if (frame->screen())
        room = frame->screen()->availableGeometry();
    // A frame with no screen or a maximized one is left as it is.
    if (!room.isEmpty() && !frame->isMaximized())
        frame->setGeometry(fittedInto(frame->geometry(), room));
}

bool restore(QWidget* window, const QString& section, QSize defaultSize, SettingsFile& settings) {
    QWidget* frame = frameOf(window);
    // Missing or non-numeric values give nullopt; 64 bits let oversized numbers parse and be
    // clamped rather than rejected.
    const auto number = [&](const char* key) {
        bool ok = false;
        const qint64 n = settings.value(section, QLatin1String(key)).toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    const QList<QRect> areas = areasFor(frame);
    const auto width = number("Width"), height = number("Height");
    // A nullopt compares less than 0, so a missing Width or Height means unsized.
    const bool sized = width > 0 && height > 0;
    if (sized)
        frame->resize(keptToAreas(0, 0, *width, *height, areas).size());
    else if (defaultSize.isValid())
        frame->resize(defaultSize);
    const auto x = number("X"), y = number("Y");
    // Placed only when both X and Y parse, using the frame's present size, whether restored or
    // default.
    if (x && y)
        frame->setGeometry(
            pulledOnto(keptToAreas(*x, *y, frame->width(), frame->height(), areas), areas));
    if (settings.value(section, QStringLiteral("Maximized")).toBool())
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    // True only when both a saved Width and Height were positive.
    return sized;
}

void save(const QWidget* window, const QString& section, SettingsFile& settings) {
    const QWidget* frame = frameOf(window);
    const bool maximized = frame->isMaximized();
    settings.setValue(section, QStringLiteral("Maximized"), maximized);
    // A maximized MDI child does not tell its normal place; the saved one stays.
    const QRect normal = frame->isWindow() ? frame->normalGeometry() : frame->geometry();
    // A maximized MDI child and an empty geometry write no place, so the one saved before stays.
    if (!(maximized && !frame->isWindow()) && !normal.isEmpty()) {
        settings.setValue(section, QStringLiteral("X"), normal.x());
        settings.setValue(section, QStringLiteral("Y"), normal.y());
        settings.setValue(section, QStringLiteral("Width"), normal.width());
        settings.setValue(section, QStringLiteral("Height"), normal.height());
    }
    // Each save is written at once; a write failure shows only through settings.problem().
    settings.sync();
}

}  // namespace WindowPlacement
