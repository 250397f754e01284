#pragma once

#include <QImage>
#include <QSize>

// The front of the blank for the profile editor's first tab: the printed
// blank the print preview shows, its words and writing lines, with each
// value's line brought to the row of the X and Y boxes that place it, so the
// user sees which boxes belong to which line. The editor stretches the
// picture into AT(7, 20, 435, 405) of its dialog units; the picture has the
// box's proportions on a common screen (1.60 pixels a unit across, 1.54
// down), twice as fine.
namespace EditorFront {

inline constexpr QSize kSize{1392, 1248};

QImage draw();

}  // namespace EditorFront
