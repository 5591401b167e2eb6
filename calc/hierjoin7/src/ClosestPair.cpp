#include "hierjoin7/ClosestPair.h"

#include "calc/ErrorReport.h"

#include <algorithm>
#include <limits>

namespace hierjoin {

std::int32_t CLOSESTPAIR(const ClusterState& s, std::int32_t& i, std::int32_t& j, float& d,
                         std::int32_t& status) {
    status = 0;
    const std::int32_t n = s.n;
    std::int32_t first = 0;
    for (std::int32_t k = 2; k <= n && first == 0; ++k)
        if (s.sizes[static_cast<std::size_t>(k)] > 0)
            first = k;
    if (first == 0) {
        status = calc::ERRREPORT(33, 0, 0);
        return status;
    }
    i = 1;
    j = first;
    d = s.d(1, first);
    for (std::int32_t a = 1; a < n; ++a) {
        if (s.sizes[static_cast<std::size_t>(a)] <= 0)
            continue;
        for (std::int32_t b = a + 1; b <= n; ++b) {
            if (s.sizes[static_cast<std::size_t>(b)] <= 0)
                continue;
            const float v = s.d(a, b);
            if (v < d) {
                d = v;
                i = a;
                j = b;
            }
        }
    }
    return status;
}

void ClosestPairCache::scanRow(const ClusterState& s, std::int32_t r) {
    // Row r right of the diagonal, read as column r below it, at the live
    // groups after r.
    const float* col = s.below(r) - r - 1; // col[c] = D(c, r), c > r
    const std::int32_t* end = s.live.data() + s.live.size();
    const std::int32_t* c = std::upper_bound(s.live.data(), end, r);
    std::int32_t best = 0;
    float bestVal = std::numeric_limits<float>::infinity();
    if (c != end) {
        best = *c;
        bestVal = col[*c];
        for (++c; c != end; ++c) {
            const float v = col[*c];
            if (v < bestVal) {
                best = *c;
                bestVal = v;
            }
        }
    }
    minCol_[static_cast<std::size_t>(r)] = best;
    minVal_[static_cast<std::size_t>(r)] = bestVal;
}

void ClosestPairCache::reset(const ClusterState& s) {
    live_ = &s.live;
    minCol_.assign(static_cast<std::size_t>(s.n) + 1, 0);
    minVal_.assign(static_cast<std::size_t>(s.n) + 1, std::numeric_limits<float>::infinity());
    for (const std::int32_t r : s.live)
        scanRow(s, r);
}

bool ClosestPairCache::find(std::int32_t& i, std::int32_t& j, float& d) const {
    // Rows in increasing order with a strict comparison: the first row
    // holding the smallest value wins, and within it the first column, as in
    // the full scan. Only live rows hold a column.
    std::int32_t best = 0;
    float bestVal = 0.0f;
    if (!live_)
        return false;
    for (const std::int32_t r : *live_) {
        const std::size_t at = static_cast<std::size_t>(r);
        if (minCol_[at] == 0)
            continue;
        if (best == 0 || minVal_[at] < bestVal) {
            best = r;
            bestVal = minVal_[at];
        }
    }
    if (best == 0)
        return false;
    i = best;
    j = minCol_[static_cast<std::size_t>(best)];
    d = bestVal;
    return true;
}

void ClosestPairCache::fused(const ClusterState& s, std::int32_t i, std::int32_t j) {
    minCol_[static_cast<std::size_t>(j)] = 0;
    minVal_[static_cast<std::size_t>(j)] = std::numeric_limits<float>::infinity();
    const float* rowI = s.updated.data();
    for (const std::int32_t r : s.live) {
        if (r >= j)
            break;
        if (r == i)
            continue;
        std::int32_t& mc = minCol_[static_cast<std::size_t>(r)];
        float& mv = minVal_[static_cast<std::size_t>(r)];
        if (r > i) { // rows between i and j see j vanish only
            if (mc == j)
                scanRow(s, r);
            continue;
        }
        const float v = rowI[r]; // D(r, i), changed by the update
        if (mc == j) {
            scanRow(s, r);
        } else if (mc == i) {
            if (v <= mv)
                mv = v;
            else
                scanRow(s, r);
        } else if (v < mv || (v == mv && i < mc)) {
            mc = i;
            mv = v;
        }
    }
    scanRow(s, i);
}

} // namespace hierjoin
