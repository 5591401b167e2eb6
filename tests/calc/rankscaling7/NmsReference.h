// Test-side double-precision reference of NMS stress: distances of a
// configuration, the pool-adjacent-violators fit in the order of the
// dissimilarities with the primary or secondary treatment of ties, and
// Kruskal's stress formula 1. Written independently of the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace nmsref {

// Configuration n x k, column by column.
inline double distance(const std::vector<double>& x, int n, int k, int i, int j) {
    double s = 0.0;
    for (int l = 0; l < k; ++l) {
        const double d = x[static_cast<std::size_t>(i + l * n)] - x[static_cast<std::size_t>(j + l * n)];
        s += d * d;
    }
    return std::sqrt(s);
}

// Weighted pool-adjacent-violators: the non-decreasing fit of y with weights w.
inline std::vector<double> pav(const std::vector<double>& y, const std::vector<double>& w) {
    struct Block {
        double sum, weight;
        std::size_t count;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < y.size(); ++i) {
        blocks.push_back({y[i] * w[i], w[i], 1});
        while (blocks.size() > 1) {
            const Block& b = blocks.back();
            const Block& a = blocks[blocks.size() - 2];
            if (a.sum / a.weight <= b.sum / b.weight)
                break;
            Block merged{a.sum + b.sum, a.weight + b.weight, a.count + b.count};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    std::vector<double> fit;
    for (const Block& b : blocks)
        fit.insert(fit.end(), b.count, b.sum / b.weight);
    return fit;
}

// Stress formula 1 of configuration x against dissimilarities delta of the
// pairs (i > j, packed row by row: (1,0), (2,0), (2,1), ... 0-based).
// tieMode 1: distances within a tie may take any order (sorted ascending
// before the fit); 2: a tie block is fitted by one value.
inline double stress(const std::vector<double>& x, int n, int k, const std::vector<float>& delta,
                     int tieMode) {
    struct Pair {
        double delta, d;
    };
    std::vector<Pair> pairs;
    std::size_t p = 0;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j)
            pairs.push_back({delta[p++], distance(x, n, k, i, j)});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.delta != b.delta ? a.delta < b.delta : a.d < b.d;
    });
    std::vector<double> y, w;
    std::vector<std::size_t> sizes;
    for (std::size_t a = 0; a < pairs.size();) {
        std::size_t b = a;
        while (b < pairs.size() && pairs[b].delta == pairs[a].delta)
            ++b;
        if (tieMode == 2) {
            double s = 0.0;
            for (std::size_t c = a; c < b; ++c)
                s += pairs[c].d;
            y.push_back(s / static_cast<double>(b - a));
            w.push_back(static_cast<double>(b - a));
            sizes.push_back(b - a);
        } else {
            for (std::size_t c = a; c < b; ++c) {
                y.push_back(pairs[c].d);
                w.push_back(1.0);
                sizes.push_back(1);
            }
        }
        a = b;
    }
    const std::vector<double> fit = pav(y, w);
    double e = 0.0, dd = 0.0;
    std::size_t q = 0;
    for (std::size_t blk = 0; blk < sizes.size(); ++blk)
        for (std::size_t c = 0; c < sizes[blk]; ++c, ++q) {
            e += (pairs[q].d - fit[blk]) * (pairs[q].d - fit[blk]);
            dd += pairs[q].d * pairs[q].d;
        }
    return std::sqrt(e / dd);
}

} // namespace nmsref
