#include "graphs/common/core/HullMembership.h"

#include <gtest/gtest.h>

using namespace graphs;

namespace {

// Pixels as given (the scale is 1, y already downwards); the hull worked on
// scores with y upwards, so the scores are the pixels with y negated.
struct Scene {
    std::vector<Pixel> pixels;
    std::vector<std::int32_t> codes;
    GroupHulls hulls() const {
        std::vector<float> x, y;
        for (const Pixel& p : pixels) {
            x.push_back(static_cast<float>(p.x));
            y.push_back(static_cast<float>(-p.y));
        }
        return computeGroupHulls(codes, x.data(), y.data(), pixels.size());
    }
    HullMembershipTable table(const std::vector<std::int32_t>& groups) const {
        return buildHullMembership(
            codes, groups, hulls(), [this](std::int32_t r) { return pixels[static_cast<std::size_t>(r)]; },
            pixels.size());
    }
};

} // namespace

TEST(HullMembership, PixelRegionExcludesRightAndBottomBorders) {
    const std::vector<Pixel> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        int x, y;
        bool in;
    } cases[] = {{0, 0, true},   {5, 5, true},   {9, 9, true},   {10, 5, false},
                 {5, 10, false}, {-1, 5, false}, {11, 11, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pixelInPolygon(square, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(HullMembership, RowsInsideHullsAndTheirIntersection) {
    // Group 0: a big square 0..20; group 1: a square 10..30 overlapping it;
    // group 2: two points only (no region). Row 9 lies in both squares'
    // overlap but belongs to group 2; row 10 lies in group 0's square only.
    const Scene s{{{0, 0},
                   {20, 0},
                   {20, 20},
                   {0, 20}, // rows 0-3, group 0
                   {10, 10},
                   {30, 10},
                   {30, 30},
                   {10, 30}, // rows 4-7, group 1
                   {50, 50}, // row 8, group 2
                   {15, 15}, // row 9, group 2
                   {5, 5}},  // row 10, group 1 (outside its own hull)
                  {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 1}};
    const HullMembershipTable t = s.table({0, 1, 2});
    // Row 10 (5,5) widens group 1's hull to the corners (5,5), (30,10),
    // (30,30), (10,30): it takes in row 2 (20,20) but not rows 1 (20,0) or
    // 3 (0,20). Row 4 (10,10) is inside group 0's square; rows 5 and 7 lie
    // beyond its right and bottom borders.
    const std::vector<std::vector<char>> expected = {{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0},
                                                     {1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
                                                     {0, 0, 1}, {1, 1, 1}, {1, 1, 0}};
    ASSERT_EQ(t.in.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(t.in[r], expected[r]) << "row " << r;
    EXPECT_EQ(hullIntersection(t, {0, 1}), (std::vector<char>{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(hullIntersection(t, {}), std::vector<char>(11, 0));
    EXPECT_EQ(hullIntersection(t, {2}), (std::vector<char>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}));
}

TEST(HullMembership, CsvOutputs) {
    const Scene s{{{0, 0}, {10, 0}, {0, 10}, {40, 40}}, {0, 0, 0, 1}};
    const HullMembershipTable t = s.table({0, 1});
    HullMembershipNames names;
    names.rowEntity = "Plot";
    names.groupVariable = "Grazing";
    names.rowNames = {"P1", "P2", "P3", "P4"};
    names.groupNames = {"No", "Yes"};
    names.rowGroupNames = {"No", "No", "No", "Yes"};
    EXPECT_EQ(membershipTableCsv(t, names),
              "Plot,Grazing,No,Yes\nP1,No,1,0\nP2,No,1,0\nP3,No,1,0\nP4,Yes,0,1\n");
    EXPECT_EQ(membershipMatrixCsv(hullIntersection(t, {0}), names, "Intersect"),
              "4,Plot\n1,Membership\n,C\n,Intersect\nP1,1\nP2,1\nP3,1\nP4,0\n");
}
