/*
 * Rounds the top of the stress axis up to a whole number of tick steps.
 */
#include "graphs/plots/core/StressAxis.h"

#include "graphs/common/core/TickIntervals.h"

#include <cmath>

namespace graphs {

StressAxis roundStressAxis(float maximum) {
    StressAxis a;
    // 32 takes step 5 and becomes 35 with 7 intervals.
    a.TickInterval = maximum >= 40.0f ? 10 : maximum >= 15.0f ? 5 : 2;
    a.Maximum = static_cast<float>(SafeCeil(maximum / static_cast<float>(a.TickInterval)) * a.TickInterval);
    a.IntervalCount = static_cast<int>(std::nearbyint(a.Maximum / static_cast<float>(a.TickInterval)));
    return a;
}

} // namespace graphs
