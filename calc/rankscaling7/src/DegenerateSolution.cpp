/*
 * Counts the tight clumps a configuration has collapsed into by looking for a sharp drop among the
 * sorted edges of its minimum spanning tree, and gives 0 when there is none.
 */
#include "rankscaling7/DegenerateSolution.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace rankscaling {

std::int32_t fusedClumps(const float* x, std::int32_t n, std::int32_t k) {
    if (n < FewestJudged)
        return 0;
    const std::size_t nn = static_cast<std::size_t>(n);
    auto distance2 = [&](std::size_t i, std::size_t j) {
        double d2 = 0.0;
        for (std::int32_t l = 0; l < k; ++l) {
            // Coordinates lie dimension by dimension: point i has its l-th at x[l * n + i].
            const float* c = x + static_cast<std::size_t>(l) * nn;
            const double d = static_cast<double>(c[i]) - c[j];
            d2 += d * d;
        }
        return d2;
    };
    // Prim's minimum spanning tree on the complete graph, O(n^2 k): the
    // squared lengths of its n - 1 edges.
    std::vector<double> reach(nn, std::numeric_limits<double>::infinity());
    std::vector<char> inTree(nn, 0);
    std::vector<double> edges;
    edges.reserve(nn - 1);
    std::size_t next = 0;
    for (std::size_t added = 0; added < nn; ++added) {
        const std::size_t u = next;
        inTree[u] = 1;
        // The starting point joins without an edge; its reach is still infinite.
        if (added > 0)
            edges.push_back(reach[u]);
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t v = 0; v < nn; ++v) {
            if (inTree[v])
                continue;
            reach[v] = std::min(reach[v], distance2(u, v));
            if (reach[v] < best) {
                best = reach[v];
                next = v;
            }
        }
    }
    std::sort(edges.begin(), edges.end(), std::greater<double>());
    // The longest edge is zero, so all points coincide.
    if (!(edges[0] > 0.0))
        return 1;
    // Squared, because the edges are squared lengths.
    const double gap2 = FusedGap * FusedGap;
    const std::size_t cuts = std::min(static_cast<std::size_t>(FewClumps - 1), edges.size());
    // Cutting the j longest edges leaves j + 1 clumps. Were FusedGap 10, squares 100, 90, 0.5 fail
    // at j = 1 (9000 > 100) and pass at j = 2 (50 <= 90), giving 3.
    for (std::size_t j = 1; j <= cuts; ++j) {
        const double held = j < edges.size() ? edges[j] : 0.0;
        if (held * gap2 <= edges[j - 1])
            return static_cast<std::int32_t>(j + 1);
    }
    return 0;
}

} // namespace rankscaling
