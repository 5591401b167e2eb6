// How a recording turns the view: frames per turn, step per frame and the
// wrapping of the two angles, worked by hand from the recorder's choices.
#include "graphs/threed/core/AnimationPlan.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(AnimationPlan, StepsDirectionAndSenseGiveFramesAndIncrements) {
    struct Case {
        int steps, direction, horizontal, vertical;
        int frames, degrees, h, v;
    } cases[] = {
        {0, 0, 0, 0, 18, 20, 20, 0},  // left only
        {1, 0, 1, 0, 24, 15, -15, 0}, // right
        {2, 1, 0, 0, 36, 10, 0, 10},  // up only
        {3, 1, 0, 1, 72, 5, 0, -5},   // down
        {4, 2, 1, 1, 360, 1, -1, -1}, // both, right and down decrease
        {2, 2, 0, 0, 36, 10, 10, 10}, // both, left and up increase
        {9, -1, 0, 0, 360, 1, 1, 0},  // a bad file: nearest choices
    };
    for (const Case& c : cases) {
        TAnimatedGifOptions o;
        o.Steps = static_cast<std::int16_t>(c.steps);
        o.Direction = static_cast<std::int16_t>(c.direction);
        o.Horizontal = static_cast<std::int16_t>(c.horizontal);
        o.Vertical = static_cast<std::int16_t>(c.vertical);
        const AnimationPlan p = MakeAnimationPlan(o);
        EXPECT_EQ(p.Frames, c.frames) << c.steps;
        EXPECT_EQ(p.StepDegrees, c.degrees) << c.steps;
        EXPECT_EQ(p.Horizontal, c.h) << c.steps << ' ' << c.direction;
        EXPECT_EQ(p.Vertical, c.v) << c.steps << ' ' << c.direction;
        EXPECT_EQ(p.Frames * p.StepDegrees, 360);
    }
}

TEST(AnimationPlan, AnglesWrapWithoutLosingAFullTurn) {
    EXPECT_EQ(AnimationStartAngle(-90), 270);
    EXPECT_EQ(AnimationStartAngle(-360), 0);
    EXPECT_EQ(AnimationStartAngle(45), 45);
    struct Case {
        int angle, step, want;
    } cases[] = {{350, 10, 360}, {355, 10, 5}, {0, -10, 350}, {5, -5, 0}, {360, 1, 1}, {180, 0, 180}};
    for (const Case& c : cases)
        EXPECT_EQ(AdvanceAnimationAngle(c.angle, c.step), c.want) << c.angle << '+' << c.step;
    // A full turn of 36 steps comes back to the start.
    int a = 0;
    for (int i = 0; i < 36; ++i)
        a = AdvanceAnimationAngle(a, 10);
    EXPECT_EQ(a % 360, 0);
}
