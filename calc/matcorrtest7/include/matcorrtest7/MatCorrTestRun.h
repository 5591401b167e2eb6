// One run of matcorrtest7: the Mantel test (asymptotic or randomization),
// the partial Mantel test with a control matrix, or the comparison of two
// ordinations from two graph files, chosen by the options file.
#pragma once

namespace matcorrtest {

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and inputs of the work folder, writes RESULT.TXT and, on failure,
// TAVREL.ERR. Always returns normally.
void runMatCorrTest();

} // namespace matcorrtest
