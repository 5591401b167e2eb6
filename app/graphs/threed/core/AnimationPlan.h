// How a recording turns the three-dimensional graph: the number of frames
// for a full turn and the degrees both angles advance between frames.
#pragma once

#include "options/core/TAnimatedGifOptions.h"

namespace graphs {

struct AnimationPlan {
    int Frames = 36;
    int StepDegrees = 10;
    int Horizontal = 0; // added to the horizontal angle after each frame
    int Vertical = 0;   // added to the vertical angle after each frame
};

// Out-of-range settings (a hand-edited settings file) fall back to the
// nearest meaningful choice rather than to a division by zero.
AnimationPlan MakeAnimationPlan(const TAnimatedGifOptions& options);

// A start angle typed as -360..360: negatives count from 360.
int AnimationStartAngle(int degrees);

// One step of an angle: above 360 wraps down, below 0 wraps up; 360 itself
// stays (the view treats it as 0).
int AdvanceAnimationAngle(int angle, int step);

} // namespace graphs
