// The fuzzy set ordination run of setgradient, callable in-process (the
// module's exported entry SETGRADIENT calls it). Reads its inputs from the
// current folder and leaves RESULT.TXT, GRAPHROW.GPH, and TAVREL.ERR on
// failure.
#pragma once

namespace setgradient {

// threads: the threads the randomization test may use, the calling thread
// included; 0 chooses by the size of the work. The files are the same for
// any number.
void runSetGradient(int threads = 0);

} // namespace setgradient
