// The principal components run of princaxes7, callable in-process (the
// module's exported entry PRINCAXES7 calls it). Reads TAVREL7.OPT and
// WORK.QEL from the current folder and leaves RESULT.TXT, GRAPHROW.GPH,
// GRAPHCOL.GPH, the optional prediction-equations and randomization files,
// and TAVREL.ERR on failure.
#pragma once

namespace princaxes {

// threads: the threads the randomization passes may use, the calling thread
// included; 0 chooses by the size of the work (the machine's cores, at most
// 8). The files written are the same for every number of threads.
void runPrincAxes(int threads = 0);

} // namespace princaxes
