#pragma once

#include <QAbstractSpinBox>

// A spin box drops a key that would take it past its range, and puts its
// last value back when it is left with a number outside it; either way the
// user is told the range at the box rather than left to wonder. Left right
// after a dropped key, the box goes back to the value it had before the
// typing, rather than keep the rest of what was typed ("15" of "150"), and
// is marked refused.
namespace SpinRangeNotice {

void watch(QAbstractSpinBox* spin);
// "Допустимы значения от 5.0 до 100.0", in the box's own number format.
QString rangeText(const QAbstractSpinBox* spin);

}  // namespace SpinRangeNotice
