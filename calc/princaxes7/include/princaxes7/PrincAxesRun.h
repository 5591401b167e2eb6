// The principal components run of princaxes7, callable in-process (the
// module's exported entry PRINCAXES7 calls it). Reads TAVREL7.OPT and
// WORK.QEL from the current folder and leaves RESULT.TXT, GRAPHROW.GPH,
// GRAPHCOL.GPH, the optional prediction-equations and randomization files,
// and TAVREL.ERR on failure.
#pragma once

namespace princaxes {

void runPrincAxes();

} // namespace princaxes
