// Convex hulls around groups of plotted points, shared by the ordination
// graph and the scatterplot window: a monotone chain over the points sorted
// by x descending, so that a hull runs counter-clockwise (y upwards) from
// the rightmost point, the highest one among equals. Collinear points on an
// edge are dropped. A proper hull is a closed ring (its first entry
// repeated at the end); a group whose points share one x gives its top and
// bottom point only; coincident points give three entries of one place;
// fewer than two points give none.
#pragma once

#include <cstdint>
#include <vector>

namespace graphs {

// Positive when (x2, y2) lies left of the directed line from (x0, y0) to
// (x1, y1); worked in extended precision on single-precision scores.
long double isLeft(float x0, float y0, float x1, float y1, float x2, float y2);

// The hull of the points whose indices are in members (indices into x, y).
std::vector<std::int32_t> convexHull(std::vector<std::int32_t> members, const float* x, const float* y);

// Member and hull lists of every category 0..31 from the rows' category
// codes (codes outside 0..31 belong to no category).
struct GroupHulls {
    std::vector<std::vector<std::int32_t>> members, hulls;
};
GroupHulls computeGroupHulls(const std::vector<std::int32_t>& codes, const float* x, const float* y,
                             std::size_t rows);

// A hull needs at least three distinct corners (four entries) to be drawn.
inline bool hullDrawable(const std::vector<std::int32_t>& hull) {
    return hull.size() > 3;
}

// One colour channel of a filled hull blended over what lies beneath:
// opacity 255 - transparency, integer division per term.
inline int blendHullChannel(int fill, int under, int transparency) {
    return fill * (255 - transparency) / 255 + under * transparency / 255;
}

} // namespace graphs
