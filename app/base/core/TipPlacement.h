// Where a short note about an entry box goes: beside the box, on the
// screen, over none of the other controls of its window, so that it never
// hides the box the user reaches for next nor stands in the way of a click
// on it.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace tavrel::app {

// The place (global coordinates) of a note of `size` about the box at
// `box`, in the window whose frame is `window`, with the other controls of
// that window at `controls`, on `screen`. The first free place of: below
// the box, right of it, above it, left of it, then below, above, right of
// and left of the window. Where none is free, the place below the window.
QRect PlaceTipBeside(const QRect& box, const QSize& size, const std::vector<QRect>& controls,
                     const QRect& window, const QRect& screen);

} // namespace tavrel::app
