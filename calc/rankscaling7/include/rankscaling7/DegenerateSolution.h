// Degenerate NMS solutions. When the dissimilarities set a row or a group
// of rows apart from all others (every pair between them tied at the
// largest value), non-metric scaling can fuse the rest into a clump far
// from it: the ranks are then fitted almost as well in any number of
// dimensions, so the stress is low and does not fall as axes are added
// (Kruskal 1964; Shepard 1974; McCune & Grace 2002, ch. 16). Such a stress
// fits no structure of the data: a randomized run that ends there is not a
// configuration that beats the real data's.
#pragma once

#include <cstdint>

namespace rankscaling {

// A configuration is fused into clumps when cutting the few longest edges
// of its minimum spanning tree leaves clumps held together by edges at
// least FusedGap times shorter than the shortest edge cut: the clumps are
// points for all the configuration tells apart.
inline constexpr double FusedGap = 20.0;
// "A few": at most this many clumps.
inline constexpr std::int32_t FewClumps = 6;
// Fewer points than this are not judged: a handful of points in clumps
// fits the data's own groups as often as not.
inline constexpr std::int32_t FewestJudged = 10;

// The number of clumps (2..FewClumps) the n points of a k-dimensional
// configuration (x, n x k, column by column) are fused into, or 0 when
// they are not (or are fewer than FewestJudged). Points all in one place
// (no spread) are one clump: 1.
std::int32_t fusedClumps(const float* x, std::int32_t n, std::int32_t k);

} // namespace rankscaling
