// The functional diversity run of traitdiversity7, callable in-process (the
// module's exported entry TRAITDIVERSITY7 calls it). Reads TAVREL7.OPT,
// WORK.QEL and WORK3.QEL from the current folder and leaves RESULT.TXT, the
// output files the options name, and TAVREL.ERR on failure.
#pragma once

namespace traitdiversity {

// threads: the threads Rao's Q may use, the calling thread included; 0
// chooses by the size of the work. The files are the same for any number.
void runTraitDiversity(int threads = 0);

} // namespace traitdiversity
