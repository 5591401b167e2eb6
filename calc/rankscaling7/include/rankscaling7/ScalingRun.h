// The whole scaling analysis behind the RANKSCALING7 entry: options and
// autopilot, dissimilarities, the passes of runs over the dimensionalities
// with real and randomized data, the tables, the recommendation, the final
// run and every output file. Runs in the current folder (the work folder).
#pragma once

namespace rankscaling {

void runRankScaling();

} // namespace rankscaling
