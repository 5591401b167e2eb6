// The fourth-corner run of traitenvlink, callable in-process (the module's
// exported entry TRAITENVLINK calls it). Reads TAVREL7.OPT,
// Traitenvlink.opt, WORK.CSV, WORK2.CSV and WORK3.CSV from the current
// folder and leaves RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH, and TAVREL.ERR
// on failure.
#pragma once

#include <cstdint>
#include <string>

namespace traitenvlink {

// The settings Traitenvlink.opt carries (lines 4, 6, 8, 10 and 12): random
// source (1 time of day, 2 the seed), seed, runs, model 1..6 and p
// adjustment 1..3. A line that is missing or not a number keeps the
// default (time of day, 999 runs, model 6, Benjamini-Hochberg).
struct LinkSettings {
    std::int32_t source = 1, seed = 0, runs = 999, model = 6, adjustment = 3;
};
LinkSettings parseLinkSettings(const std::string& text);

// threads: the threads the permutations may use, the calling thread
// included; 0 chooses by the size of the work. The files are the same for
// any number.
void runTraitEnvLink(int threads = 0);

} // namespace traitenvlink
