#pragma once

#include "runtime/ui/control_set.h"

// How the certificate form's controls sit on the picture of the blank. The
// blank gives an entry 8 dialog units, the height of the window font, for
// 10-point text, and prints its small captions where the next line's box
// already begins:
// - entries and the status combo stand taller than their boxes and fill
//   only the box, in the colours the form gives, so every glyph is whole
//   (the top of Й, the tail of у) where the box stays;
// - a caption under a box shows on the box's fill where nothing is typed,
//   and stays itself wherever no box covers it; boxes lie above captions
//   and take their clicks.
namespace BlankLook {

void apply(ControlSet& controls);

// The mark of a value too wide for its place on the printed blank.
void markUnfit(QWidget* box, bool unfit);
bool isMarkedUnfit(const QWidget* box);

}  // namespace BlankLook
