// One run of constrained ordination (CCA, RDA or distance-based RDA) as the
// entry routine performs it: options, both matrices, the axes of the real
// data and of every randomization, the report and the graph files.
#pragma once

namespace constrord {

// Runs the analysis in the current (work) folder. Failures leave TAVREL.ERR.
// threads: worker threads for the randomized runs, the calling thread
// included; 0 chooses by the size of the work. The files written do not
// depend on it.
void runConstrOrd(int threads = 0);

} // namespace constrord
