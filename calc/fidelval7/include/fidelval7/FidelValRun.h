// One run of fidelval7: indicator species analysis of the main matrix's
// columns against groups of its rows, plain or blocked, with the Monte Carlo
// test of each column's maximum.
#pragma once

namespace fidelval {

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and work matrices of the work folder, writes RESULT.TXT and, on
// failure, TAVREL.ERR. Always returns normally.
void runFidelVal();

} // namespace fidelval
