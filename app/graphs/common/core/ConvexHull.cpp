/*
 * Finds the convex outline of point sets as lists of row indices into shared coordinate arrays.
 * Points are sorted by x, then an upper chain is built leftwards and a lower chain back to the
 * right, with isLeft deciding which corners stay. computeGroupHulls first sorts rows into groups
 * by code and then runs this for each group.
 */
#include "graphs/common/core/ConvexHull.h"

#include <utility>

namespace graphs {

// Positive when the third point lies left of the line from the first to the second, zero when on
// it: (0,0), (1,0), (0,1) gives 1. Widening before subtracting keeps single-precision rounding
// from misjudging nearly straight corners.
long double isLeft(float x0, float y0, float x1, float y1, float x2, float y2) {
    using L = long double;
    return (L(x1) - L(x0)) * (L(y2) - L(y0)) - (L(x2) - L(x0)) * (L(y1) - L(y0));
}

namespace {

// Exchange sort, descending by key, over positions [from, to].
template <typename Key>
void sortDescending(std::vector<std::int32_t>& p, std::size_t from, std::size_t to, Key key) {
    for (std::size_t i = from; i <= to; ++i)
        for (std::size_t j = i + 1; j <= to; ++j)
            if (key(p[j]) > key(p[i]))
                std::swap(p[i], p[j]);
}

} // namespace

std::vector<std::int32_t> convexHull(std::vector<std::int32_t> p, const float* x, const float* y) {
    std::vector<std::int32_t> hull;
    const std::size_t n = p.size();
    if (n < 2)
        return hull;
    auto byX = [x](std::int32_t i) { return x[i]; };
    auto byY = [y](std::int32_t i) { return y[i]; };
    // The order is descending, so minmin and minmax bound the points of largest x and maxmin and
    // maxmax those of smallest x. Within both runs y descends too, so p[0] is the upper right
    // corner and p[n - 1] the lower left.
    sortDescending(p, 0, n - 1, byX);
    std::size_t minmax = 0;
    while (minmax + 1 < n && x[p[minmax + 1]] == x[p[0]])
        ++minmax;
    sortDescending(p, 0, minmax, byY);
    std::size_t maxmin = n - 1;
    while (maxmin > 0 && x[p[maxmin - 1]] == x[p[n - 1]])
        --maxmin;
    sortDescending(p, maxmin, n - 1, byY);
    const std::size_t minmin = 0, maxmax = n - 1;

    // Points on one vertical line give just the two ends, not a closed ring.
    if (minmax == n - 1 && y[p[0]] != y[p[n - 1]])
        return {p[0], p[n - 1]};

    auto left = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        return isLeft(x[a], y[a], x[b], y[b], x[c], y[c]);
    };
    hull.reserve(n + 1);
    hull.push_back(p[minmin]);
    for (std::size_t i = minmax + 1; i <= maxmin && i < n; ++i) {
        // Points on or below the line between the upper corners cannot belong to the upper chain.
        // The end point p[maxmin] skips this test, as it must be added.
        if (i < maxmin && left(p[minmin], p[maxmin], p[i]) >= 0)
            continue;
        while (hull.size() >= 2 && left(hull[hull.size() - 2], hull.back(), p[i]) <= 0)
            hull.pop_back();
        hull.push_back(p[i]);
    }
    if (maxmax != maxmin)
        hull.push_back(p[maxmax]);
    const std::size_t b = hull.size();
    // The test comes before the decrement, so the body runs from maxmin - 1 down to minmax
    // inclusive, and the unsigned index is not used after it wraps.
    for (std::size_t i = maxmin; i-- > minmax;) {
        if (i > minmax && left(p[maxmax], p[minmax], p[i]) >= 0)
            continue;
        // b is the length of the finished upper chain; without that limit the lower chain could
        // remove its corners.
        while (hull.size() > b && hull.size() >= 2 && left(hull[hull.size() - 2], hull.back(), p[i]) <= 0)
            hull.pop_back();
        hull.push_back(p[i]);
    }
    if (minmax != minmin)
        hull.push_back(p[minmin]);
    if (minmax == n - 1)
        return hull; // all coincident: there and back
    // Rows sharing a corner's place would otherwise leave zero-length edges
    // (a ring that looks like a polygon but has fewer than three corners),
    // and the ring must close on the index it started from.
    auto same = [&](std::int32_t a, std::int32_t b) { return x[a] == x[b] && y[a] == y[b]; };
    std::size_t kept = 1;
    for (std::size_t i = 1; i < hull.size(); ++i)
        if (!same(hull[i], hull[kept - 1]))
            hull[kept++] = hull[i];
    hull.resize(kept);
    // The last corner may be another row at the starting place; it then takes the first index.
    // Points (1,1) and (0,0) end as three entries, there and back.
    if (hull.size() > 1 && same(hull.back(), hull.front()))
        hull.back() = hull.front();
    else if (hull.size() > 2)
        hull.push_back(hull.front());
    return hull;
}

GroupHulls computeGroupHulls(const std::vector<std::int32_t>& codes, const float* x, const float* y,
                             std::size_t rows) {
    GroupHulls g;
    g.members.resize(32);
    g.hulls.resize(32);
    // Rows with a code outside 0 to 31 join no group. The hull sorts its own copy, so members stay
    // in row order.
    for (std::size_t i = 0; i < rows && i < codes.size(); ++i)
        if (codes[i] >= 0 && codes[i] < 32)
            g.members[static_cast<std::size_t>(codes[i])].push_back(static_cast<std::int32_t>(i));
    for (std::size_t c = 0; c < 32; ++c)
        g.hulls[c] = convexHull(g.members[c], x, y);
    return g;
}

} // namespace graphs
