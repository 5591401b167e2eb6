/*
 * Builds TOrdination3DScene from a few points and checks both the numbers it keeps and the
 * primitives it sends to a RecordingSink. The sink stores each primitive with its colour and line
 * width, so tests can tell rows, columns and sticks apart by giving them different ones. Build has
 * to run first: it works out the axis ranges that ToGl and the ticks depend on. The input refers
 * to the point vectors by pointer, so they must outlive it.
 */
#include "RecordingSink.h"
#include "Tolerance.h"

#include "graphs/common/core/TickIntervals.h"
#include "graphs/threed/core/TOrdination3DScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace graphs;

namespace {

// The tests hand Coordinates to ToGl to find where a point was drawn; the scores are only kept
// equal to them.
TGraphRec point(float a1, float a2, float a3) {
    TGraphRec r;
    r.Coordinates = {a1, a2, a3};
    r.Scores = r.Coordinates;
    return r;
}

// Only the points: no frame, no ticks.
TOrdination3DOptions pointsOnly() {
    // With these parts off, every recorded primitive is a symbol or a stick, which the tests that
    // measure or count primitives rely on.
    TOrdination3DOptions o;
    o.BaseLine = o.ZAxis = o.CubeFrame = o.Backdrop = false;
    o.TickMarks = false;
    o.AxisTitles = false;
    return o;
}

// Starts inside out, so the first vertex sets both ends. Merging an extent that got no vertices
// changes nothing.
struct Extent {
    std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Extent extentOf(const RecordedPrimitive& p) {
    Extent e;
    for (const auto& v : p.vertices)
        for (int k = 0; k < 3; ++k) {
            e.lo[k] = std::min(e.lo[k], v[k]);
            e.hi[k] = std::max(e.hi[k], v[k]);
        }
    return e;
}

} // namespace

TEST(Ordination3DScene, ScoresMapOntoTheBoxWithAxisTwoReversedAndAxisThreeUp) {
    const std::vector<TGraphRec> rows = {point(0, 0, 0), point(2, 4, 10), point(1, 1, 5)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(pointsOnly(), in, sink));
    // Hand-worked: axis 1 0..2, axis 2 0..4 (reversed), axis 3 0..10.
    const GlPoint mid = scene.ToGl(rows[2].Coordinates);
    // The GL axes are axis 1, axis 3 and axis 2 in that order. For (1, 1, 5): axis 1 is halfway
    // and gives 0, axis 3 is halfway and gives 0, and axis 2 is a quarter along and reversed, 1 -
    // 2 * 1/4 = 0.5.
    EXPECT_NEAR(mid[0], 0.0f, 1e-6);
    EXPECT_NEAR(mid[1], 0.0f, 1e-6);
    EXPECT_NEAR(mid[2], 0.5f, 1e-6);
    const GlPoint lo = scene.ToGl(rows[0].Coordinates), hi = scene.ToGl(rows[1].Coordinates);
    EXPECT_EQ(lo, (GlPoint{-1.0f, -1.0f, 1.0f}));
    EXPECT_EQ(hi, (GlPoint{1.0f, 1.0f, -1.0f}));
    // The same box in units of 0 to 1000. Only Y runs backwards, matching the reversed axis 2.
    EXPECT_EQ(scene.X0, 0);
    EXPECT_EQ(scene.X1, 1000);
    EXPECT_EQ(scene.Y0, 1000);
    EXPECT_EQ(scene.Y1, 0);
    EXPECT_EQ(scene.Z1, 1000);
}

TEST(Ordination3DScene, SymbolSizeTenGivesCubesOfATenthOfAUnitAroundEachPoint) {
    const std::vector<TGraphRec> rows = {point(-3, 7, 0.5f), point(5, -2, 9)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    // A colour for each row is the only link from a recorded primitive back to the point it was
    // drawn for.
    in.rowColor = [](int row) { return row == 0 ? 0x0000FFu : 0x00FF00u; };
    // Every shape spans its half-size on each axis around the point.
    for (int shape : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(shape);
        TOrdination3DOptions o = pointsOnly();
        o.SymbolRow = static_cast<std::int16_t>(shape);
        o.SymbolRowSize = 10;
        o.WeightSymbols = 3;
        TOrdination3DScene scene;
        RecordingSink sink;
        ASSERT_TRUE(scene.Build(o, in, sink));
        // Every Begin has met its End; an unbalanced pair would be an error in real OpenGL.
        EXPECT_EQ(sink.open, 0);
        // Size 10 means an edge of 0.1, so 0.05 to each side of the point.
        for (float h : scene.SymbolHalfSize(10))
            EXPECT_NEAR(h, 0.05f, 1e-6);
        for (size_t i = 0; i < rows.size(); ++i) {
            const GlPoint c = scene.ToGl(rows[i].Coordinates);
            // A shape may be drawn as several primitives, so the extents of all those in the row's
            // colour are merged before measuring.
            Extent e;
            for (const auto& p : sink.primitives)
                if (p.color == (i == 0 ? 0x0000FFu : 0x00FF00u)) {
                    EXPECT_EQ(p.width, 3.0f);
                    const Extent pe = extentOf(p);
                    for (int k = 0; k < 3; ++k) {
                        e.lo[k] = std::min(e.lo[k], pe.lo[k]);
                        e.hi[k] = std::max(e.hi[k], pe.hi[k]);
                    }
                }
            for (int k = 0; k < 3; ++k) {
                // The full width and the middle are checked apart: a symbol of the right size in
                // the wrong place would pass the first check alone.
                EXPECT_NEAR(e.hi[k] - e.lo[k], 0.1f, 1e-5) << "axis " << k;
                EXPECT_NEAR((e.hi[k] + e.lo[k]) / 2, c[k], 1e-5) << "axis " << k;
            }
        }
    }
}

TEST(Ordination3DScene, AnAxisOfEqualValuesGetsTheSmallestTickRangeCentredOnThem) {
    const std::vector<TGraphRec> rows = {point(1, 0.25f, 2), point(2, 0.25f, 4), point(3, 0.25f, 1)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    {
        TOrdination3DScene scene;
        RecordingSink sink;
        ASSERT_TRUE(scene.Build(pointsOnly(), in, sink));
        // A range of zero would make the mapping divide by zero. The range is widened to about
        // 0.249992..0.250008 instead.
        EXPECT_NEAR_REL(scene.DataMax[1] - scene.DataMin[1], 1.6e-5, 1e-3);
        EXPECT_NEAR_REL((scene.DataMax[1] + scene.DataMin[1]) / 2, 0.25, 1e-6);
        // Index 2 is the GL axis that carries axis 2; the shared value sits in the middle of its
        // range, at 0.
        EXPECT_NEAR(scene.ToGl(rows[0].Coordinates)[2], 0.0f, 1e-3);
    }
    // With ticks, frame and backdrop too, nothing is divided by zero.
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(TOrdination3DOptions{}, in, sink));
    for (const auto& p : sink.primitives)
        for (const auto& v : p.vertices)
            for (float c : v)
                ASSERT_TRUE(std::isfinite(c));
}

TEST(Ordination3DScene, NothingIsBuiltWithoutPointsToPlotOrLabel) {
    const std::vector<TGraphRec> rows = {point(1, 2, 3), point(2, 3, 4)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    TOrdination3DOptions o;
    // Rows count as something to draw if they are plotted or labelled, so both must be off.
    // Columns are asked for, but the input has none.
    o.PlotPointsRow = o.LabelPointsRow = false;
    o.PlotPointsCol = true; // no column file
    TOrdination3DScene scene;
    RecordingSink sink;
    EXPECT_FALSE(scene.Build(o, in, sink));
    // Build has to decide this before its first primitive, so a refused build leaves the sink
    // untouched.
    EXPECT_TRUE(sink.primitives.empty());
}

TEST(Ordination3DScene, SticksReachTheFloorAndColumnSticksMarkItWithASecondSymbol) {
    const std::vector<TGraphRec> rows = {point(0, 0, 0), point(1, 1, 1)};
    const std::vector<TGraphRec> cols = {point(0.5f, 0.5f, 0.5f)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    in.columns = &cols;
    in.rowColor = [](int) { return 0x10u; };
    in.columnColor = 0x20u;
    TOrdination3DOptions o = pointsOnly();
    // Sticks without points still draw the symbols.
    o.PlotPointsRow = false;
    // Labels alone make the rows count as shown, so their sticks are still drawn.
    o.LabelPointsRow = true;
    o.PlotSticksRow = true;
    o.PlotSticksCol = true;
    o.SymbolRow = 4;
    o.SymbolCol = 0;
    // Line width 2 is how the loop below recognises a stick, so the symbols must be drawn with
    // another width.
    o.WeightStickLines = 2;
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(o, in, sink));
    int rowStars = 0, rowSticks = 0, colCubes = 0, colSticks = 0;
    for (const auto& p : sink.primitives) {
        if (p.width == 2.0f) {
            ASSERT_EQ(p.vertices.size(), 2u);
            // A stick's second vertex is its foot; index 1 is the upright GL axis, with the floor
            // at -1.
            EXPECT_NEAR(p.vertices[1][1], -1.0f, 1e-6); // the floor
            (p.color == 0x10u ? rowSticks : colSticks)++;
        } else if (p.color == 0x10u) {
            ++rowStars;
        } else if (p.color == 0x20u) {
            ++colCubes;
            // The first cube is at the point and the second at the foot of its stick. Its lowest
            // and highest y add up to -2, so its centre is at -1.
            if (colCubes == 2) {
                EXPECT_NEAR(extentOf(p).lo[1] + extentOf(p).hi[1], -2.0f, 1e-5);
            }
        }
    }
    // Two rows give two stars and two sticks. The single column point gives one stick but two
    // cubes, the extra one being the mark on the floor.
    EXPECT_EQ(rowStars, 2);
    EXPECT_EQ(rowSticks, 2);
    EXPECT_EQ(colCubes, 2);
    EXPECT_EQ(colSticks, 1);
}

TEST(Ordination3DScene, TickAnchorsFollowTheTicksAndTickTypeThreeHasMarksOfNoLength) {
    const std::vector<TGraphRec> rows = {point(0, 0, 0), point(1, 1, 1)};
    Ordination3DSceneInput in;
    in.rows = &rows;
    TOrdination3DOptions o;
    o.Backdrop = false;
    o.CubeFrame = false;
    o.TickType = 3;
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(o, in, sink));
    ASSERT_TRUE(scene.TickAnchorsReady);
    for (int a = 0; a < 3; ++a)
        ASSERT_GT(scene.TickCount[a], 0);
    // n intervals have n + 1 ticks. The anchor lists go by edge, not by axis: list 0 belongs to
    // axis 1, list 3 to axis 2 and list 4 to axis 3.
    EXPECT_EQ(scene.TickAnchors[0].size(), size_t(scene.TickCount[0] + 1));
    EXPECT_EQ(scene.TickAnchors[3].size(), size_t(scene.TickCount[1] + 1));
    EXPECT_EQ(scene.TickAnchors[4].size(), size_t(scene.TickCount[2] + 1));
    EXPECT_EQ(scene.TickTexts[0].front(), scene.EndTickTexts[0]);
    // The frame's lines: four floor edges, the upright axis, and one zero
    // length mark per tick and edge.
    const RecordedPrimitive& frame = sink.primitives.back();
    size_t zeroLength = 0;
    // Vertices are taken in pairs, each pair a separate line, and a mark of no length has two
    // equal ends.
    for (size_t v = 0; v + 1 < frame.vertices.size(); v += 2)
        zeroLength += frame.vertices[v] == frame.vertices[v + 1];
    // Axes 1 and 2 have marks on two edges each, the upright axis on one. With five intervals on
    // each axis that would be 12 + 12 + 6 = 30.
    EXPECT_EQ(zeroLength,
              size_t(2 * (scene.TickCount[0] + 1) + 2 * (scene.TickCount[1] + 1) + scene.TickCount[2] + 1));
    // The anchors of axis 1 on the near edge lie in front of the box's floor.
    for (const GlPoint& p : scene.TickAnchors[0]) {
        EXPECT_NEAR(p[1], -1.0f, 1e-6);
        EXPECT_GT(p[2], 1.0f);
    }
}

TEST(Ordination3DScene, UserTickIntervalsLayOutTheMarksEvenWithoutTickLabels) {
    const std::vector<TGraphRec> rows = {point(0, 0, 0), point(10, 10, 10)};
    // Ticks are switched on again but their labels are not, so only the user's intervals can cause
    // a layout.
    TOrdination3DOptions o = pointsOnly();
    o.TickMarks = true;
    o.TickLabels = false;
    struct Case {
        bool custom;
        std::array<std::string, 3> intervals;
        int count1;
        float interval1;
    };
    // 0..10 in steps of 2.5 is four intervals; without the user's
    // intervals and without labels no ticks are laid out.
    const Case cases[] = {{true, {"2.5", "", ""}, 4, 2.5f}, {false, {}, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        Ordination3DSceneInput in;
        in.rows = &rows;
        in.customTicks = c.custom;
        in.userTickIntervals = c.intervals;
        TOrdination3DScene scene;
        RecordingSink sink;
        ASSERT_TRUE(scene.Build(o, in, sink));
        EXPECT_EQ(scene.TickCount[0], c.count1);
        EXPECT_FLOAT_EQ(scene.TickInterval[0], c.interval1);
        // Four steps of 2.5 end exactly at 10, so the range is not stretched past the data in
        // either case.
        EXPECT_FLOAT_EQ(scene.DataMax[0], 10.0f);
    }
}
