// Where the note about an entry box goes: the first place beside the box
// (below, right, above, left) that covers no other control and lies on the
// screen, else outside the window.
#include "base/core/TipPlacement.h"

#include <gtest/gtest.h>

#include <vector>

using tavrel::app::PlaceTipBeside;
using tavrel::app::TipRect;

namespace {

// A dialog at (100, 100) of 300 x 200 on a screen of 1000 x 800, with a
// box at (200, 150) of 60 x 20 and a note of 150 x 18.
const TipRect screen{0, 0, 1000, 800};
const TipRect window{100, 100, 300, 200};
const TipRect box{200, 150, 60, 20};
constexpr int W = 150, H = 18;

} // namespace

TEST(TipPlacement, TheFirstFreePlaceBesideTheBox) {
    // Nothing near: below the box, two pixels off.
    EXPECT_EQ(PlaceTipBeside(box, W, H, {}, window, screen), (TipRect{200, 172, W, H}));
    // A box just below (the runs box under the seed box): right of the box.
    const TipRect below{200, 176, 60, 20};
    EXPECT_EQ(PlaceTipBeside(box, W, H, {below}, window, screen), (TipRect{262, 151, W, H}));
    // Below and right taken: above.
    const TipRect right{265, 150, 100, 20};
    EXPECT_EQ(PlaceTipBeside(box, W, H, {below, right}, window, screen), (TipRect{200, 130, W, H}));
    // All four sides taken: below the window.
    const TipRect above{120, 120, 250, 20};
    const TipRect left{110, 150, 80, 20};
    const TipRect place = PlaceTipBeside(box, W, H, {below, right, above, left}, window, screen);
    EXPECT_EQ(place, (TipRect{200, 302, W, H}));
    for (const TipRect& control : {below, right, above, left, box})
        EXPECT_FALSE(place.intersects(control));
}

TEST(TipPlacement, StaysOnTheScreen) {
    // A box at the screen's right edge: the note moves left, never over
    // the box, and never past the screen.
    const TipRect edgeBox{940, 150, 60, 20};
    const TipRect place = PlaceTipBeside(edgeBox, W, H, {}, TipRect{700, 100, 300, 200}, screen);
    EXPECT_TRUE(screen.contains(place));
    EXPECT_FALSE(place.intersects(edgeBox));
    EXPECT_EQ(place, (TipRect{850, 172, W, H}));
    // A box at the bottom of the screen: above it, not below.
    const TipRect lowBox{200, 785, 60, 14};
    const TipRect lowPlace = PlaceTipBeside(lowBox, W, H, {}, TipRect{100, 600, 300, 200}, screen);
    EXPECT_TRUE(screen.contains(lowPlace));
    EXPECT_FALSE(lowPlace.intersects(lowBox));
    EXPECT_EQ(lowPlace, (TipRect{200, 765, W, H}));
}
