// One run of constrained ordination (CCA, RDA or distance-based RDA) as the
// entry routine performs it: options, both matrices, the axes of the real
// data and of every randomization, the report and the graph files.
#pragma once

namespace constrord {

// Runs the analysis in the current (work) folder. Failures leave TAVREL.ERR.
void runConstrOrd();

} // namespace constrord
