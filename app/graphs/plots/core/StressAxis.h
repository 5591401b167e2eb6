// The stress axis of the NMS scree plot: with tick marks its top is rounded
// up to a multiple of a step of 2, 5 or 10, chosen by the top itself, and
// the rounded top replaces the stored one, so that a later layout rounds it
// again with the step it then calls for (14.9 gives 16 by 2, then 20 by 5).
#pragma once

namespace graphs {

struct StressAxis {
    float Maximum = 0;     // the top of the axis after rounding
    int TickInterval = 0;  // 2, 5 or 10
    int IntervalCount = 0; // number of steps from 0 to the top
};

// One layout's rounding of `maximum` (the window's ScaleMaximum).
StressAxis roundStressAxis(float maximum);

} // namespace graphs
