// The state of one clustering pass: the items' data, the squared-distance
// matrix and the group bookkeeping that the fusion cycles change.
#pragma once

#include "calc/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hierjoin {

struct ClusterState {
    std::int32_t n = 0; // items
    std::int32_t m = 0; // values per item

    // n x m values, column by column: item i (0-based), value v at i + v*n.
    calc::LargeVector<float> data;
    // Per item (1-based, index 0 unused): sum of its values; summed into the
    // survivor at every fusion by the centroid recomputation.
    std::vector<float> rowTotals;
    // Squared distances, the lower triangle packed column by column: column
    // c (1-based) holds D(c+1..n, c) one after the other. Half the memory of
    // the full matrix, and a row's entries right of the diagonal (read as
    // its column below it) stay contiguous for the closest-pair scans.
    // Left uninitialized by allocateDistances: every pair is written before
    // it is read, and clearing a triangle of 10,000 rows costs as much as a
    // tenth of the clustering.
    struct FreeTriangle {
        std::size_t bytes; // of the block it releases
        void operator()(float* p) const;
    };
    std::unique_ptr<float[], FreeTriangle> D;
    // D(i, k) for every k as the last fusion left it (1-based), so that the
    // closest-pair update reads the survivor's row contiguously.
    std::vector<float> updated;
    // 1-based; size 0 marks an item that no longer names a group.
    std::vector<std::int32_t> sizes;
    // 1-based next-item chain: the last member of a group holds minus its
    // own number.
    std::vector<std::int32_t> chain;
    // 1-based: number of fusions each item took part in.
    std::vector<std::int32_t> depth;
    // The items that still name a group (size > 0), in increasing order: the
    // fusion loops visit these alone instead of stepping over every retired
    // item (half of them on average), whose columns they would otherwise
    // still fetch.
    std::vector<std::int32_t> live;

    // Room for the n(n-1)/2 distances (not cleared); std::bad_alloc when
    // there is none.
    void allocateDistances();
    // Bytes of the distance triangle.
    std::size_t triangleBytes() const {
        const std::size_t nn = static_cast<std::size_t>(n);
        return nn * (nn - 1) / 2 * sizeof(float);
    }
    // Column c's entries below the diagonal: below(c)[r - c - 1] = D(r, c), r > c.
    float* below(std::int32_t c) { return D.get() + columnStart(c); }
    const float* below(std::int32_t c) const { return D.get() + columnStart(c); }
    // D(i, j), 1-based; 0 on the diagonal.
    float d(std::int32_t i, std::int32_t j) const {
        if (i == j)
            return 0.0f;
        return i > j ? below(j)[i - j - 1] : below(i)[j - i - 1];
    }
    // Sets D(i, j) = D(j, i), i != j.
    void set(std::int32_t i, std::int32_t j, float v) {
        if (i > j)
            below(j)[i - j - 1] = v;
        else
            below(i)[j - i - 1] = v;
    }
    std::size_t columnStart(std::int32_t c) const {
        const std::size_t k = static_cast<std::size_t>(c - 1);
        return k * static_cast<std::size_t>(n) - k * (k + 1) / 2;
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
        live.resize(static_cast<std::size_t>(n));
        for (std::int32_t k = 1; k <= n; ++k) {
            chain[static_cast<std::size_t>(k)] = -k;
            live[static_cast<std::size_t>(k - 1)] = k;
        }
    }
};

// Fresh memory is cleared by the system page by page at its first write,
// on the thread that writes it. Touching the distance triangle's pages on
// threads of their own while the input is read takes that clearing off the
// serial part of the run (with large pages, each 2 MiB page is cleared in a
// single fault, which would otherwise hold up every distance thread writing
// into it). The pages only get a zero written; nothing reads those values.
class PageWarmup {
  public:
    PageWarmup() = default;
    ~PageWarmup() { join(); }
    PageWarmup(const PageWarmup&) = delete;
    PageWarmup& operator=(const PageWarmup&) = delete;

    // Starts touching bytes from p on up to `threads` threads (too small a
    // block, or no thread to be had: nothing is done and the pages are
    // cleared where they are first written, as without this).
    void start(float* p, std::size_t bytes, unsigned threads);
    // Waits until every page is touched.
    void join();

  private:
    std::vector<std::thread> threads_;
};

} // namespace hierjoin
