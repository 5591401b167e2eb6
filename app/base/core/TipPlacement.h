// Where a short note about an entry box goes: beside the box, on the
// screen, over none of the other controls of its window, so that it never
// hides the box the user reaches for next nor stands in the way of a click
// on it.
#pragma once

#include <vector>

namespace tavrel::app {

// A rectangle in screen pixels: `left` and `top` inclusive, `width` and
// `height` pixels wide and high.
struct TipRect {
    int left = 0, top = 0, width = 0, height = 0;

    int right() const { return left + width; }  // exclusive
    int bottom() const { return top + height; } // exclusive
    bool intersects(const TipRect& other) const {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
    bool contains(const TipRect& other) const {
        return other.left >= left && other.top >= top && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    bool operator==(const TipRect&) const = default;
};

// The place of a note `width` x `height` about the box at `box`, in the
// window whose frame is `window`, with the other controls of that window
// at `controls`, on `screen`. The first free place of: below the box,
// right of it, above it, left of it, then below, above, right of and left
// of the window. Where none is free, the place below the window.
TipRect PlaceTipBeside(const TipRect& box, int width, int height, const std::vector<TipRect>& controls,
                       const TipRect& window, const TipRect& screen);

} // namespace tavrel::app
