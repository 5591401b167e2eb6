// The arithmetic of one fusion cycle: the closest pair, the objective
// function, the distance update and the merge.
#pragma once

#include "hierjoin7/ClosestPair.h"
#include "hierjoin7/ClusterState.h"

#include <cstdint>

namespace hierjoin {

struct Fusion {
    std::int32_t i = 0, j = 0;   // survivor and absorbed group, i < j
    std::int32_t ni = 0, nj = 0; // their sizes before the fusion
    float d = 0;                 // squared distance of the pair
};

// Fuses the closest pair (cached search), adds d/2 to the objective (the
// half rounded to single precision before the sum), updates D by the
// method (LINKUPDATE) and merges the chains. Returns the status (33, 60,
// reported here).
std::int32_t fuseClosest(ClusterState& s, ClosestPairCache& pairs, std::int32_t measure, std::int32_t method,
                         float& beta, float& objective, Fusion& fusion);

} // namespace hierjoin
