/*
 * Tries eight places for the note in a fixed order and returns the first that fits the screen,
 * clears the box and overlaps none of the other controls. Each place is slid sideways onto the
 * screen first, so the overlap tests see the position that would be returned.
 */
#include "base/core/TipPlacement.h"

#include <algorithm>

namespace tavrel::app {

namespace {

constexpr int Gap = 2;

// `place` moved sideways into `screen` where it sticks out; false when it
// does not fit on the screen at all.
bool onScreen(TipRect& place, const TipRect& screen) {
    if (place.width > screen.width || place.top < screen.top || place.bottom() > screen.bottom())
        return false;
    // The width is known to fit, so both sides end up inside: on a screen from 0 to 1000, a 200
    // wide place at 900 moves to 800.
    if (place.right() > screen.right())
        place.left = screen.right() - place.width;
    if (place.left < screen.left)
        place.left = screen.left;
    return true;
}

} // namespace

TipRect PlaceTipBeside(const TipRect& box, int width, int height, const std::vector<TipRect>& controls,
                       const TipRect& window, const TipRect& screen) {
    const int besideBox = box.top + (box.height - height) / 2;
    const TipRect candidates[] = {
        {box.left, box.bottom() + Gap, width, height},
        {box.right() + Gap, besideBox, width, height},
        {box.left, box.top - Gap - height, width, height},
        {box.left - Gap - width, besideBox, width, height},
        {box.left, window.bottom() + Gap, width, height},
        {box.left, window.top - Gap - height, width, height},
        {window.right() + Gap, besideBox, width, height},
        {window.left - Gap - width, besideBox, width, height},
    };
    for (TipRect place : candidates) {
        if (!onScreen(place, screen) || place.intersects(box))
            continue;
        if (std::none_of(controls.begin(), controls.end(),
                         [&place](const TipRect& control) { return place.intersects(control); }))
            return place;
    }
    // The loop shifts copies, so this is the place below the window exactly as listed.
    return candidates[4];
}

} // namespace tavrel::app
