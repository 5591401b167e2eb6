// The fuzzy set ordination run of setgradient, callable in-process (the
// module's exported entry SETGRADIENT calls it). Reads its inputs from the
// current folder and leaves RESULT.TXT, GRAPHROW.GPH, and TAVREL.ERR on
// failure.
#pragma once

namespace setgradient {

void runSetGradient();

} // namespace setgradient
