// One run of packtest7: the nestedness test of the main matrix.
#pragma once

namespace packtest {

// Number of null matrices a test draws.
inline constexpr int NullMatrices = 9999;

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and WORK.QEL of the work folder, writes RESULT.TXT,
// DISCREPANCIES.TXT, SortedMatrix.QEL, NestRows.GPH and NestCols.GPH and, on
// failure, TAVREL.ERR. Always returns normally.
void runPackTest();

} // namespace packtest
