// An independent agglomerative clustering for the tests: the combinatorial
// update of Lance & Williams (1967) on squared distances in double
// precision, with the full scan of the upper triangle and the tie rule
// (smallest first, then second group number).
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace testref {

struct RefFusion {
    int i = 0, j = 0;       // 1-based, i < j
    double d = 0.0;         // squared distance of the pair
    double objective = 0.0; // running sum of d/2
    double gap = 0.0;       // how far the runner-up pair lay above it (relative)
};

// Squared Euclidean distances between the rows of a row-major n x m table.
inline std::vector<double> squaredEuclidean(const std::vector<std::vector<double>>& rows) {
    const std::size_t n = rows.size();
    std::vector<double> d(n * n, 0.0);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            double s = 0.0;
            for (std::size_t v = 0; v < rows[a].size(); ++v)
                s += (rows[a][v] - rows[b][v]) * (rows[a][v] - rows[b][v]);
            d[a * n + b] = s;
        }
    return d;
}

inline std::vector<RefFusion> cluster(std::vector<double> D, int n, int method, double beta = -0.25) {
    const auto at = [&](int a, int b) -> double& {
        return D[static_cast<std::size_t>((a - 1) * n + (b - 1))];
    };
    std::vector<int> size(static_cast<std::size_t>(n) + 1, 1);
    std::vector<RefFusion> out;
    double objective = 0.0;
    for (int t = 1; t < n; ++t) {
        int bi = 0, bj = 0;
        double best = std::numeric_limits<double>::infinity(), second = best;
        for (int a = 1; a <= n; ++a) {
            if (!size[static_cast<std::size_t>(a)])
                continue;
            for (int b = a + 1; b <= n; ++b) {
                if (!size[static_cast<std::size_t>(b)])
                    continue;
                const double v = at(a, b);
                if (v < best) {
                    second = best;
                    best = v;
                    bi = a;
                    bj = b;
                } else if (v < second) {
                    second = v;
                }
            }
        }
        objective += best / 2.0;
        RefFusion f{bi, bj, best, objective,
                    std::isinf(second) ? 1.0 : (second - best) / std::max(second, 1e-300)};
        out.push_back(f);
        const double ni = size[static_cast<std::size_t>(bi)], nj = size[static_cast<std::size_t>(bj)];
        for (int k = 1; k <= n; ++k) {
            if (!size[static_cast<std::size_t>(k)] || k == bi || k == bj)
                continue;
            const double nk = size[static_cast<std::size_t>(k)];
            const double dik = at(bi, k), djk = at(bj, k), dij = best;
            double v = 0.0;
            switch (method) {
            case 1:
                v = std::min(dik, djk);
                break; // nearest neighbour
            case 2:
                v = std::max(dik, djk);
                break; // farthest neighbour
            case 3:
                v = dik / 2 + djk / 2 - dij / 4;
                break; // median (Gower 1967)
            case 4:
                v = (ni * dik + nj * djk) / (ni + nj);
                break; // group average
            case 5:    // centroid
                v = (ni * dik + nj * djk) / (ni + nj) - ni * nj * dij / ((ni + nj) * (ni + nj));
                break;
            case 6:
                v = ((nk + ni) * dik + (nk + nj) * djk - nk * dij) / (ni + nj + nk);
                break; // Ward
            case 7:
                v = (1 - beta) / 2 * (dik + djk) + beta * dij;
                break; // flexible beta
            case 8:
                v = (dik + djk) / 2;
                break; // McQuitty
            }
            at(bi, k) = v;
            at(k, bi) = v;
        }
        size[static_cast<std::size_t>(bi)] += size[static_cast<std::size_t>(bj)];
        size[static_cast<std::size_t>(bj)] = 0;
    }
    return out;
}

} // namespace testref
