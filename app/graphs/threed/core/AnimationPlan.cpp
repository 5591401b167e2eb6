/*
 * Turns the recording options into a frame count and signed angle steps, and moves an angle by one
 * such step around the circle.
 */
#include "graphs/threed/core/AnimationPlan.h"

#include <algorithm>
#include <array>

namespace graphs {

AnimationPlan MakeAnimationPlan(const TAnimatedGifOptions& options) {
    static constexpr std::array<int, 5> frames{18, 24, 36, 72, 360};
    AnimationPlan plan;
    plan.Frames = frames[static_cast<std::size_t>(std::clamp<int>(options.Steps, 0, 4))];
    // Every count in the table divides 360, so the steps come out whole: 20, 15, 10, 5 or 1
    // degrees.
    plan.StepDegrees = 360 / plan.Frames;
    const int direction = std::clamp<int>(options.Direction, 0, 2);
    if (direction == 0 || direction == 2)
        plan.Horizontal = options.Horizontal == 1 ? -plan.StepDegrees : plan.StepDegrees;
    if (direction == 1 || direction == 2)
        plan.Vertical = options.Vertical == 1 ? -plan.StepDegrees : plan.StepDegrees;
    return plan;
}

int AnimationStartAngle(int degrees) {
    return degrees < 0 ? degrees + 360 : degrees;
}

int AdvanceAnimationAngle(int angle, int step) {
    angle += step;
    // 355 plus 10 gives 365 and so 5; 5 minus 10 gives -5 and so 355.
    if (angle > 360)
        angle -= 360;
    if (angle < 0)
        angle += 360;
    return angle;
}

} // namespace graphs
