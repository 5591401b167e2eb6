// The closest pair of groups: among equal smallest distances the pair with
// the smallest first group number and then the smallest second, i < j.
#pragma once

#include "hierjoin7/ClusterState.h"

#include <cstdint>
#include <vector>

namespace hierjoin {

// CLOSESTPAIR by the full scan of the upper triangle over groups, O(n^2) a
// call. Kept as the reference of the cached search. No pair: error 33,
// reported here.
std::int32_t CLOSESTPAIR(const ClusterState& s, std::int32_t& i, std::int32_t& j, float& d,
                         std::int32_t& status);

// The same pair from cached row minima: for every group r the smallest
// D(r, c) over groups c > r (the smallest c among ties). A fusion changes
// row i, the column entries D(r, i) and removes j, so only rows whose
// minimum involved i or j are scanned again: about O(n) a cycle, O(n^2) a
// clustering instead of O(n^3). Each row is read down its column (D is
// symmetric), so the scans run through contiguous memory.
class ClosestPairCache {
  public:
    // Builds the minima of all groups of s; s must outlive the cache's use.
    void reset(const ClusterState& s);
    // The pair CLOSESTPAIR would give. False when fewer than two groups (or
    // before reset).
    bool find(std::int32_t& i, std::int32_t& j, float& d) const;
    // After LINKUPDATE and MERGEGROUPS fused j into i.
    void fused(const ClusterState& s, std::int32_t i, std::int32_t j);

  private:
    void scanRow(const ClusterState& s, std::int32_t r);

    std::vector<std::int32_t> minCol_; // 1-based; 0 when no group follows r
    std::vector<float> minVal_;
    // The live groups of the state given to reset, which the cache follows
    // from then on.
    const std::vector<std::int32_t>* live_ = nullptr;
};

} // namespace hierjoin
