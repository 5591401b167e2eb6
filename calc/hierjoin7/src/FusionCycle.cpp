/*
 * Carries out one fusion: finds the closest pair, adds half its distance to the objective, updates
 * the distances, merges the groups and refreshes the cache.
 */
#include "hierjoin7/FusionCycle.h"

#include "hierjoin7/Linkage.h"

#include "calc/ErrorReport.h"

namespace hierjoin {

std::int32_t fuseClosest(ClusterState& s, ClosestPairCache& pairs, std::int32_t measure, std::int32_t method,
                         float& beta, float& objective, Fusion& fusion) {
    if (!pairs.find(fusion.i, fusion.j, fusion.d))
        return calc::ERRREPORT(33, 0, 0);
    // Sizes are taken here because the merge changes them and the caller records them afterwards.
    fusion.ni = s.sizes[static_cast<std::size_t>(fusion.i)];
    fusion.nj = s.sizes[static_cast<std::size_t>(fusion.j)];
    const float half = fusion.d / 2.0f;
    objective = objective + half;
    std::int32_t status = 0;
    if (LINKUPDATE(fusion.i, fusion.j, s, measure, method, beta, status) != 0)
        return status;
    MERGEGROUPS(s, fusion.i, fusion.j);
    pairs.fused(s, fusion.i, fusion.j);
    return 0;
}

} // namespace hierjoin
