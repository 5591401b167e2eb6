// The principal coordinates run of princoords7, callable in-process (the
// module's exported entry PRINCOORDS7 calls it). Reads TAVREL7.OPT and
// WORK.QEL from the current folder and leaves RESULT.TXT, GRAPHROW.GPH,
// GRAPHCOL.GPH, the optional file of randomized eigenvalues and TAVREL.ERR
// on failure.
#pragma once

namespace princoords {

// threads: the threads the eigenanalysis and the randomization passes may
// use, the calling thread included; 0 takes the machine's cores (at most 8). The files written are
// the same for every number of threads.
void runPrincCoords(int threads = 0);

} // namespace princoords
