// One run of packtest7: the nestedness test of the main matrix.
#pragma once

namespace packtest {

// Number of null matrices a test draws.
inline constexpr int NullMatrices = 9999;

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and WORK.QEL of the work folder, writes RESULT.TXT,
// DISCREPANCIES.TXT, SortedMatrix.QEL, NestRows.GPH and NestCols.GPH and, on
// failure, TAVREL.ERR. Always returns normally. threads: the threads the
// null matrices may use, the calling thread included; 0 chooses by the
// size of the work. The files are the same for every number of threads.
void runPackTest(int threads = 0);

} // namespace packtest
