#include "graphs/common/core/ConvexHull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

using namespace graphs;

namespace {

struct Pts {
    std::vector<float> x, y;
    std::vector<std::int32_t> all() const {
        std::vector<std::int32_t> m(x.size());
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = static_cast<std::int32_t>(i);
        return m;
    }
    std::vector<std::int32_t> hull() const { return convexHull(all(), x.data(), y.data()); }
};

} // namespace

TEST(ConvexHull, SquareWithCentreIsClosedCounterClockwiseRingFromTopRight) {
    // 0 (-1,-1), 1 (1,1), 2 (0,0), 3 (-1,1), 4 (1,-1)
    const Pts p{{-1, 1, 0, -1, 1}, {-1, 1, 0, 1, -1}};
    EXPECT_EQ(p.hull(), (std::vector<std::int32_t>{1, 3, 0, 4, 1}));
    EXPECT_TRUE(hullDrawable(p.hull()));
}

TEST(ConvexHull, DegenerateGroups) {
    struct Case {
        const char* name;
        Pts pts;
        std::vector<std::int32_t> hull;
    };
    const std::vector<Case> cases = {
        {"one point", {{2}, {3}}, {}},
        {"collinear: ends and back", {{0, 1, 2}, {0, 1, 2}}, {2, 0, 2}},
        {"same x: top and bottom", {{5, 5}, {1, 4}}, {1, 0}},
        {"same x, three points: top and bottom", {{5, 5, 5}, {1, 9, 4}}, {1, 0}},
        {"coincident", {{1, 1, 1}, {2, 2, 2}}, {0, 2, 0}},
        {"point on an edge dropped", {{0, 2, 1, 1}, {0, 0, 0, 2}}, {1, 3, 0, 1}},
        {"two rows on one corner: no zero-length edge", {{1, 1, 0, 0}, {0, 0, 0, 1}}, {0, 3, 2, 0}},
        {"a pair and a twin: not a polygon", {{1, 1, 0}, {0, 0, 0}}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        const auto h = c.pts.hull();
        EXPECT_EQ(h, c.hull) << c.name;
        EXPECT_FALSE(hullDrawable(h) && c.hull.size() < 4) << c.name;
    }
}

TEST(ConvexHull, AgreesWithBruteForceOnRandomGroups) {
    std::mt19937 rng(44);
    std::uniform_int_distribution<int> coord(-6, 6); // a coarse grid makes ties and collinear runs common
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 3 + trial % 25;
        Pts p;
        for (int i = 0; i < n; ++i) {
            p.x.push_back(static_cast<float>(coord(rng)));
            p.y.push_back(static_cast<float>(coord(rng)));
        }
        // Brute force: a place is a corner when it is an extreme point, i.e. not
        // inside or on an edge of a triangle or segment of other places.
        std::set<std::pair<float, float>> places;
        for (int i = 0; i < n; ++i)
            places.insert({p.x[i], p.y[i]});
        std::vector<std::pair<float, float>> v(places.begin(), places.end());
        // A place is a corner unless it lies in a closed triangle of three
        // other places (a degenerate triangle covers a segment); exact on
        // the small integer grid.
        auto cross = [](const std::pair<float, float>& o, const std::pair<float, float>& a,
                        const std::pair<float, float>& b) {
            return (a.first - o.first) * (b.second - o.second) - (b.first - o.first) * (a.second - o.second);
        };
        auto inTriangle = [&](const auto& q, const auto& a, const auto& b, const auto& c) {
            const float d1 = cross(a, b, q), d2 = cross(b, c, q), d3 = cross(c, a, q);
            const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            if (neg && pos)
                return false;
            if (cross(a, b, c) != 0)
                return true;
            // Degenerate: on one of the segments.
            auto onSegment = [](const auto& q, const auto& a, const auto& b) {
                return std::min(a.first, b.first) <= q.first && q.first <= std::max(a.first, b.first) &&
                       std::min(a.second, b.second) <= q.second && q.second <= std::max(a.second, b.second);
            };
            return onSegment(q, a, b) || onSegment(q, b, c) || onSegment(q, a, c);
        };
        std::set<std::pair<float, float>> corners;
        const std::size_t m = v.size();
        for (std::size_t qi = 0; qi < m; ++qi) {
            bool inside = false;
            for (std::size_t i = 0; i < m && !inside; ++i)
                for (std::size_t j = i; j < m && !inside; ++j)
                    for (std::size_t k = j; k < m && !inside; ++k)
                        if (i != qi && j != qi && k != qi)
                            inside = inTriangle(v[qi], v[i], v[j], v[k]);
            if (!inside)
                corners.insert(v[qi]);
        }
        const auto h = p.hull();
        if (corners.size() < 3) {
            EXPECT_FALSE(hullDrawable(h)) << "trial " << trial;
            continue;
        }
        std::string dump;
        for (int i = 0; i < n; ++i)
            dump += "(" + std::to_string(int(p.x[i])) + "," + std::to_string(int(p.y[i])) + ")";
        for (auto i : h)
            dump += " " + std::to_string(i);
        ASSERT_EQ(h.size(), corners.size() + 1) << "trial " << trial << dump;
        EXPECT_EQ(h.front(), h.back());
        std::set<std::pair<float, float>> got;
        for (std::size_t i = 0; i + 1 < h.size(); ++i)
            got.insert({p.x[h[i]], p.y[h[i]]});
        EXPECT_EQ(got, corners) << "trial " << trial;
        // Counter-clockwise: every turn is strictly to the left.
        for (std::size_t i = 0; i + 2 < h.size() + 1; ++i) {
            const auto a = h[i], b = h[(i + 1) % (h.size() - 1)], c = h[(i + 2) % (h.size() - 1)];
            EXPECT_GT(isLeft(p.x[a], p.y[a], p.x[b], p.y[b], p.x[c], p.y[c]), 0) << "trial " << trial;
        }
        // Starts at the rightmost point, the highest among equals.
        const float maxX = *std::max_element(p.x.begin(), p.x.end());
        float topY = -1e9f;
        for (int i = 0; i < n; ++i)
            if (p.x[i] == maxX)
                topY = std::max(topY, p.y[i]);
        EXPECT_EQ(p.x[h[0]], maxX);
        EXPECT_EQ(p.y[h[0]], topY);
    }
}

TEST(ConvexHull, GroupsGetTheirOwnHulls) {
    // Rows 0-3 a unit square in group 1, rows 4-5 a pair in group 0, row 6 alone in group 2.
    const std::vector<float> x{0, 1, 1, 0, 5, 6, 9};
    const std::vector<float> y{0, 0, 1, 1, 5, 6, 9};
    const std::vector<std::int32_t> codes{1, 1, 1, 1, 0, 0, 2};
    const GroupHulls g = computeGroupHulls(codes, x.data(), y.data(), x.size());
    EXPECT_EQ(g.members[1], (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g.hulls[1], (std::vector<std::int32_t>{2, 3, 0, 1, 2}));
    EXPECT_EQ(g.hulls[0].size(), 3u); // two points: there and back, not drawn
    EXPECT_TRUE(g.hulls[2].empty());
}

TEST(ConvexHull, BlendEndpoints) {
    // Transparency 35 is nearly opaque, 252 nearly invisible (white fill over black).
    EXPECT_EQ(blendHullChannel(255, 0, 35), 220);
    EXPECT_EQ(blendHullChannel(255, 0, 252), 3);
    EXPECT_EQ(blendHullChannel(200, 100, 143), 87 + 56);
}
