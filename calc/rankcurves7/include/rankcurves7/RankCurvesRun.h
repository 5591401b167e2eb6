// One run of rankcurves7: the dominance-curve summary of every column of
// the main matrix.
#pragma once

namespace rankcurves {

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and WORK.QEL, writes RESULT.TXT, Domin.CSV and DOMIN.QEL and, on
// failure, TAVREL.ERR. Always returns normally.
void runRankCurves();

} // namespace rankcurves
