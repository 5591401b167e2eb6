// The run of detrendord7, callable in-process (the module's exported entry
// DETRENDORD7 calls it). Reads TAVREL7.OPT and WORK.QEL from the current
// folder and leaves RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH, the condensed
// copy of the matrix (DECO.FIL as the program asks) and TAVREL.ERR on
// failure.
#pragma once

namespace detrendord {

// threads: the threads the analysis and the randomization passes may use,
// the calling thread included; 0 takes the machine's cores (at most 8). The
// files written are the same for every number of threads.
void runDetrend(int threads = 0);

} // namespace detrendord
