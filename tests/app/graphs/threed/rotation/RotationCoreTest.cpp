// Turning, zooming and naming points in the three-dimensional graph, and
// the rotary knob's geometry, against values worked by hand.
#include "graphs/threed/core/KnobGeometry.h"
#include "graphs/threed/core/Ordination3DRotation.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(Ordination3DRotation, StepsWrapWithoutVisitingAnEndTwice) {
    struct Case {
        int angle, direction, want;
    } cases[] = {
        {359, +1, 360}, {360, +1, 1},   {0, +1, 1},  {1, -1, 0},
        {0, -1, 359},   {360, -1, 359}, {45, 0, 45}, {180, -1, 179},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepOrdination3DAngle(c.angle, c.direction), c.want) << c.angle << " by " << c.direction;

    // A whole turn upwards from 359 comes back to 359 through 360 and 1.
    int a = 359;
    for (int i = 0; i < 360; ++i)
        a = StepOrdination3DAngle(a, +1);
    EXPECT_EQ(a, 359);
}

TEST(Ordination3DRotation, DragFoldsOneTurnOnly) {
    EXPECT_EQ(FoldDraggedAngle(360), 360);
    EXPECT_EQ(FoldDraggedAngle(-10), 350);
    EXPECT_EQ(FoldDraggedAngle(370), 10);
    // More than a turn in one move is folded once: still outside 0..360.
    EXPECT_EQ(FoldDraggedAngle(-400), -40);
    EXPECT_EQ(FoldDraggedAngle(800), 440);
}

TEST(Ordination3DRotation, ZoomStopsAtTheCentre) {
    EXPECT_NEAR_REL(ZoomedOffset(-2.95f, +1), -2.85, 1e-5);
    EXPECT_NEAR_REL(ZoomedOffset(-2.95f, -1), -3.05, 1e-5);
    EXPECT_EQ(ZoomedOffset(0.0f, +1), 0.0f);
    EXPECT_EQ(ZoomedOffset(-0.05f, +1), 0.0f);
    EXPECT_NEAR_REL(ZoomedOffset(0.0f, -1), -0.1, 1e-5);
}

TEST(Ordination3DRotation, QuadrantsFollowTheViewAndFlipUpsideDown) {
    struct Case {
        int horizontal, vertical, quadrant, labelQuadrant;
    } cases[] = {
        {45, 340, 0, 0},
        {90, 340, 0, 0},
        {91, 0, 1, 1},
        {180, 340, 1, 1},
        {181, 340, 2, 2},
        {270, 340, 2, 2},
        {271, 340, 3, 3},
        {360, 340, 3, 3},
        // Upside down (70 < vertical < 250) the label edges turn by 180.
        {45, 71, 0, 2},
        {45, 249, 0, 2},
        {200, 180, 2, 0},
        {45, 70, 0, 0},
        {45, 250, 0, 0},
    };
    for (const Case& c : cases) {
        int q = -1, lq = -1;
        GetOrdination3DQuadrant(c.horizontal, c.vertical, q, lq);
        EXPECT_EQ(q, c.quadrant) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(lq, c.labelQuadrant) << c.horizontal << "/" << c.vertical;
    }
    // At 0 each class keeps what it had.
    int q = 2, lq = 3;
    GetOrdination3DQuadrant(0, 340, q, lq);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(lq, 3);
    // Upside down at 180 the label angle is 0: it keeps its class too.
    GetOrdination3DQuadrant(180, 100, q, lq);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(lq, 3);
}

TEST(Ordination3DRotation, HitBoxIsEightPixelsEachWayBoundsIncluded) {
    // A point drawn at window (100.4, 49.6) in a 200-high box: screen (100, 150).
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{100, 150, true},  {92, 142, true},   {108, 158, true}, {91, 150, false},
                 {109, 150, false}, {100, 141, false}, {100, 159, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Ordination3DPointHit(100.4, 49.6, c.x, c.y, 200), c.hit) << c.x << "," << c.y;
}

TEST(Ordination3DRotation, TwoPointsMakeOneHintInTwoParts) {
    const std::string axes[3] = {"Axis 1", "Axis 2", "Axis 3"};
    const float a[3] = {0.5f, -1.25f, 123456.0f};
    const float b[3] = {0.000012345f, 2.0f, 0.0f};
    std::string hint;
    AppendHintPart(hint, Ordination3DPointHint("Plot1", axes, a));
    AppendHintPart(hint, Ordination3DPointHint("Plot2", axes, b));
    EXPECT_EQ(hint, "Plot1\rAxis 1: 0.5\rAxis 2: -1.25\rAxis 3: 1.2346E+05"
                    "\r\rPlot2\rAxis 1: 1.2345E-05\rAxis 2: 2\rAxis 3: 0");
}

TEST(Ordination3DRotation, HintTextsOfTheRotateAndSpeedControls) {
    EXPECT_EQ(RotatedDownHint(340), "Rotated down 20 degrees");
    EXPECT_EQ(RotatedUpHint(340), "Rotated up 340 degrees");
    EXPECT_EQ(RotatedRightHint(45), "Rotated right 45 degrees");
    EXPECT_EQ(RotatedLeftHint(45), "Rotated left 315 degrees");
    EXPECT_EQ(RotationSpeedHint(true, 2), "Faster continuous rotation\rCurrent delay: 40 milliseconds");
    EXPECT_EQ(RotationSpeedHint(false, 25), "Slower continuous rotation\rCurrent delay: 500 milliseconds");
}

TEST(KnobGeometry, AnglesToPositionsOnARangeOfAFullTurn) {
    // A 40 x 40 knob, centre (20, 20); positions with Min 0.
    struct Case {
        int x, y, angle, position;
    } cases[] = {
        {20, 2, 90, 180},   // top
        {38, 20, 0, 270},   // right
        {2, 20, 180, 90},   // left
        {20, 38, 270, 0},   // bottom
        {21, 38, -87, 357}, // just right of the bottom
        {38, 2, 45, 225},   // upper right
        {2, 38, 225, 45},   // lower left
    };
    for (const Case& c : cases) {
        const int angle = KnobMouseAngle(c.x, c.y, 40, 40);
        EXPECT_EQ(angle, c.angle) << c.x << "," << c.y;
        EXPECT_EQ(KnobPositionOfAngle(angle, 0, 1.0f), c.position) << c.x << "," << c.y;
    }
    EXPECT_EQ(KnobPositionOfAngle(90, 10, 1.0f), 190);
    EXPECT_EQ(KnobPositionOfAngle(90, 10, 0.0f), 10);
    EXPECT_EQ(KnobPointerAngle(0, 0, 1.0f), 270);
    EXPECT_EQ(KnobPointerAngle(180, 0, 1.0f), 90);
    EXPECT_EQ(KnobPointerAngle(360, 0, 1.0f), -90);
}

TEST(KnobGeometry, TheControlStaysSquare) {
    EXPECT_EQ(KnobSide(40, 60, 50), 60);
    EXPECT_EQ(KnobSide(60, 30, 60), 30);
    EXPECT_EQ(KnobSide(40, 60, 30), 60); // a grown side wins
    EXPECT_EQ(KnobSide(40, 40, 40), 40);
}
