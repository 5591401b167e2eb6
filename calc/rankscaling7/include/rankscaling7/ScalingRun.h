// The whole scaling analysis behind the RANKSCALING7 entry: options and
// autopilot, dissimilarities, the passes of runs over the dimensionalities
// with real and randomized data, the tables, the recommendation, the final
// run and every output file. Runs in the current folder (the work folder).
#pragma once

#include <cstdint>

namespace rankscaling {

// Runs the analysis with as many worker threads as the machine has cores.
void runRankScaling();

// The same analysis with the given number of worker threads, which make
// the runs side by side; 1 or fewer computes every run on the calling
// thread. The results are the same, byte for byte, whatever the number.
void runRankScaling(std::int32_t workerThreads);

} // namespace rankscaling
