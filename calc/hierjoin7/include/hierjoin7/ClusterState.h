// The state of one clustering pass: the items' data, the squared-distance
// matrix and the group bookkeeping that the fusion cycles change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hierjoin {

struct ClusterState {
    std::int32_t n = 0; // items
    std::int32_t m = 0; // values per item

    // n x m values, column by column: item i (0-based), value v at i + v*n.
    std::vector<float> data;
    // Per item (1-based, index 0 unused): sum of its values; summed into the
    // survivor at every fusion by the centroid recomputation.
    std::vector<float> rowTotals;
    // Full n x n squared distances, both triangles; D(i, j) 1-based.
    std::vector<float> D;
    // 1-based; size 0 marks an item that no longer names a group.
    std::vector<std::int32_t> sizes;
    // 1-based next-item chain: the last member of a group holds minus its
    // own number.
    std::vector<std::int32_t> chain;
    // 1-based: number of fusions each item took part in.
    std::vector<std::int32_t> depth;

    float& d(std::int32_t i, std::int32_t j) {
        return D[static_cast<std::size_t>(i - 1) +
                 static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)];
    }
    float d(std::int32_t i, std::int32_t j) const {
        return D[static_cast<std::size_t>(i - 1) +
                 static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)];
    }
    // Column j of D (1-based): D(1..n, j), contiguous.
    float* column(std::int32_t j) {
        return D.data() + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n);
    }
    const float* column(std::int32_t j) const {
        return D.data() + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n);
    }
    float& x(std::int32_t item, std::int32_t v) { // 1-based item and value
        return data[static_cast<std::size_t>(item - 1) +
                    static_cast<std::size_t>(v - 1) * static_cast<std::size_t>(n)];
    }

    // Every item its own group: sizes 1, chain -k, depth 0.
    void startGroups() {
        const std::size_t count = static_cast<std::size_t>(n) + 1;
        sizes.assign(count, 1);
        chain.assign(count, 0);
        depth.assign(count, 0);
        sizes[0] = 0;
        for (std::int32_t k = 1; k <= n; ++k)
            chain[static_cast<std::size_t>(k)] = -k;
    }
};

} // namespace hierjoin
