// The dendrogram's tree model, layout, scale labels and page bands, checked
// against values worked by hand.
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"
#include "graphs/dendrogram/core/DendrogramTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace graphs;
namespace dendro = tavrel::dendro;

namespace {

// Four items drawn 1 2 3 4: {1,2} at 1, {3,4} at 2, all at 4.
dendro::DendrogramFile fourItems() {
    dendro::DendrogramFile f;
    f.title = "Four";
    f.rows.names = {"one", "two", "three", "four"};
    // The first two numbers are zero-based item indexes, each standing for the whole cluster that
    // holds that item by then, and the third is the fusion level. So {0, 2, 4.0} joins {1,2} with
    // {3,4}, not just the items 0 and 2.
    f.rows.fusions = {{0, 1, 1.0}, {2, 3, 2.0}, {0, 2, 4.0}};
    f.rows.order = {0, 1, 2, 3};
    return f;
}

std::vector<int> order(const DendrogramTree& t) {
    std::vector<int> items;
    // Items are numbered from 0 in the records and from 1 in the expected orders, so "3 4 1 2"
    // stands for the indexes 2, 3, 0, 1.
    for (const DendrogramItemRecord& r : t.rows())
        items.push_back(r.ItemIndex + 1);
    return items;
}

TEST(DendrogramTree, FlippingTheRootSwapsItsBranchesAndFlippingAgainRestoresThem) {
    DendrogramTree t;
    t.assign(fourItems());
    // The argument is a position in the fusion list, and the root is the last of the three, 2.
    ASSERT_TRUE(t.flip(2));
    EXPECT_EQ(order(t), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(t.rows()[0].Name, "three");
    EXPECT_EQ(t.fusions()[2].Flipped, 1);
    // Item 0 now stands in the third row, so its zero-based position is 2. The lookup must follow
    // the swap along with the rows.
    EXPECT_EQ(t.positionOf(0), 2);
    ASSERT_TRUE(t.flip(2));
    EXPECT_EQ(order(t), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t.fusions()[2].Flipped, 0);
    // An inner node turns only its own two rows.
    ASSERT_TRUE(t.flip(1));
    EXPECT_EQ(order(t), (std::vector<int>{1, 2, 4, 3}));
    // Only 0 to 2 are fusions here. An index past either end is refused with false.
    EXPECT_FALSE(t.flip(3));
    EXPECT_FALSE(t.flip(-1));
}

TEST(DendrogramTree, BranchesThatAreNotNeighboursAreNotSwapped) {
    dendro::DendrogramFile f = fourItems();
    // The rows read 1 3 2 4, so the branches of fusion 0 lie at positions 0 and 2 with a foreign
    // row between them. The flip must return false and leave the order as it was.
    f.rows.order = {0, 2, 1, 3}; // {1,2} split by 3
    DendrogramTree t;
    t.assign(f);
    EXPECT_FALSE(t.flip(0));
    EXPECT_EQ(order(t), (std::vector<int>{1, 3, 2, 4}));
}

TEST(DendrogramTree, NodesLieAtTheirFusionLevelsBetweenTheirBranches) {
    DendrogramTree t;
    t.assign(fourItems());
    EXPECT_FLOAT_EQ(t.largestDistance(), 4.0f);
    EXPECT_FLOAT_EQ(t.scaleDivisor(), 4.0f);
    DendrogramNodeGeometry g;
    g.leftMargin = 10;
    g.scaleLength = 200;
    g.rowOffset = 20;
    g.lineSpacing = 12;
    g.halfHeight = 5;
    std::vector<FusionSegment> seen;
    t.walkFusions(g, true, [&](std::size_t, const FusionSegment& s) { seen.push_back(s); });
    ASSERT_EQ(seen.size(), 3u);
    // Rows centred at 25, 37, 49, 61; levels 1, 2 and 4 of 4 over 200 px.
    EXPECT_EQ(seen[0].x, 60);
    EXPECT_EQ(seen[0].ya, 25);
    EXPECT_EQ(seen[0].yb, 37);
    EXPECT_EQ(seen[1].x, 110);
    EXPECT_EQ(seen[2].x, 210);
    // The root's arms start at the nodes of the two earlier fusions: x 60 and 110, at the middle
    // of their rows, (25 + 37) / 2 = 31 and (49 + 61) / 2 = 55. Its own node then lies at (31 +
    // 55) / 2 = 43.
    EXPECT_EQ(seen[2].xa, 60);
    EXPECT_EQ(seen[2].ya, 31);
    EXPECT_EQ(seen[2].xb, 110);
    EXPECT_EQ(seen[2].yb, 55);
    EXPECT_EQ(t.fusions()[2].NodeX, 210);
    EXPECT_EQ(t.fusions()[2].NodeY, 43);
    // Outer items: the first and last rows of each fused cluster.
    EXPECT_EQ(t.fusions()[2].EndA, 0);
    EXPECT_EQ(t.fusions()[2].EndB, 3);
    // EndA and EndB hold item indexes, not rows. The rows now hold the items 2, 3, 0, 1, so the
    // outer item of branch A is 1 at the bottom and that of branch B is 2 at the top. The ends are
    // read after a fresh walk over the new order.
    t.flip(2);
    t.walkFusions(g, true, [](std::size_t, const FusionSegment&) {});
    EXPECT_EQ(t.fusions()[2].EndA, 1);
    EXPECT_EQ(t.fusions()[2].EndB, 2);
}

TEST(DendrogramTree, AllFusionsAtZeroUseADivisorOfOneAndSitAtTheLeftEdge) {
    dendro::DendrogramFile f = fourItems();
    // With a largest distance of 0 the divisor falls back to 1, which avoids 0 / 0: each x is 7 +
    // 300 × 0 / 1 = 7.
    for (auto& fusion : f.rows.fusions)
        fusion.objective = 0.0;
    DendrogramTree t;
    t.assign(f);
    EXPECT_FLOAT_EQ(t.scaleDivisor(), 1.0f);
    DendrogramNodeGeometry g;
    g.leftMargin = 7;
    g.scaleLength = 300;
    t.walkFusions(g, false, [](std::size_t, const FusionSegment& s) { EXPECT_EQ(s.x, 7); });
}

// The mantissa keeps at most one decimal and drops a zero one. Halves round away from zero, so
// 1.25 gives 1.3, where printf's usual rounding to even would give 1.2. 9.96 rounds up to 10 and
// carries into the exponent, giving 1E+01.
TEST(DendrogramScale, TickLabelsFollowTheScientificPattern) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},         {2.5f, "2.5E+00"},  {5.0f, "5E+00"},       {10.0f, "1E+01"},
                 {0.125f, "1.3E-01"}, {-3.0f, "-3E+00"},  {12345.0f, "1.2E+04"}, {1.0e-12f, "1E-12"},
                 {9.96f, "1E+01"},    {1.25f, "1.3E+00"}, {3.0e20f, "3E+20"},    {-0.0951f, "-9.5E-02"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDenFloat(c.value), c.text) << c.value;
    const auto labels = distanceTickLabels(10.0f, 10.0f);
    EXPECT_EQ(labels, (std::array<std::string, 5>{"0", "2.5E+00", "5E+00", "7.5E+00", "1E+01"}));
}

TEST(DendrogramPages, BandsCoverTheDrawingPageByPage) {
    // The height is rounded up so that no row of pixels is lost: 1000 / 3 gives 334, while 999
    // divides evenly. A count of 0 pages yields the whole height.
    EXPECT_EQ(pageBandHeight(1000, 3), 334);
    EXPECT_EQ(pageBandHeight(999, 3), 333);
    EXPECT_EQ(pageBandHeight(10, 0), 10);
    // Pages count from 1 and each band starts where the one before ends. The last one runs to
    // 1002, past the drawing's 1000, because the bands keep equal heights.
    const int expected[3][2] = {{0, 334}, {334, 668}, {668, 1002}};
    for (int page = 1; page <= 3; ++page) {
        const PageBand b = pageBand(1000, 3, page);
        EXPECT_EQ(b.top, expected[page - 1][0]);
        EXPECT_EQ(b.bottom, expected[page - 1][1]);
    }
}

TEST(DendrogramLayout, MarginsAndTreeTopFollowWhatIsShown) {
    DendrogramMetrics m;
    m.labelWidth = 50;
    m.labelHeight = 16;
    m.headerHeight = 20;
    m.tickLabelHeight = 14;
    m.titleHeight = 30;
    m.zeroTickWidth = 8;
    m.largestTickWidth = 40;
    m.hundredWidth = 24;
    TDendrogramOptions o;
    o.LineSpacing = 12;

    // Everything on: title, two scale blocks of 20 + (14 + 2 + 4) + 6.
    DendrogramLayout l = DendrogramLayout::compute(o, m, 400, 10, 0, false);
    EXPECT_EQ(l.leftMargin, 62);
    EXPECT_EQ(l.rightMargin, 26);
    EXPECT_EQ(l.treeTop, 6 + 42 + 46 + 46);
    EXPECT_EQ(l.scaleLength, 400 - 62 - 26);
    // Ten rows have nine spacings between them; the last row adds the label height of 16, and 6 is
    // left below.
    EXPECT_EQ(l.height, l.treeTop + 12 * 9 + 16 + 6);
    EXPECT_EQ(l.symbolRadius, 3); // (16 - 2) / 3 - 2 = 2, raised to 3

    // No labels, scales or title: everything at 6.
    o.RowLabels = o.DistanceScale = o.InformationScale = o.ClusterTitle = false;
    l = DendrogramLayout::compute(o, m, 400, 10, 0, false);
    EXPECT_EQ(l.leftMargin, 6);
    EXPECT_EQ(l.rightMargin, 6);
    EXPECT_EQ(l.treeTop, 6);
    // A shift of three rows moves the rows up above the tree top.
    l = DendrogramLayout::compute(o, m, 400, 10, 3, false);
    EXPECT_EQ(l.rowOffset, 6 - 36);

    // Symbols of a coded tree take their room left of the tree.
    o.RowLabels = true;
    o.SymbolCode = true;
    o.FontSizeControlled = false;
    o.SymbolSize = 5;
    // The scales and the title are still off from the step above, so the 62 comes back with the
    // row labels alone.
    l = DendrogramLayout::compute(o, m, 400, 10, 0, true);
    EXPECT_EQ(l.leftMargin, 62 + 16);
    EXPECT_TRUE(l.symbols);
}

} // namespace
