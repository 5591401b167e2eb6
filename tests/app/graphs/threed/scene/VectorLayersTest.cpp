/*
 * Checks the lines that the 3D scene draws over its points: joint plot vectors, row grids, manual
 * series and their arrowheads. The cutoff, the vector end and the arrowhead are tested by direct
 * calls, the rest by building a scene into a recording sink and picking out primitives by line
 * width. For that to work each layer under test has its own width, and the frame parts are
 * switched off. Expected positions are in GL units, where x follows axis 1, y axis 3 and z the
 * reverse of axis 2.
 */
#include "RecordingSink.h"

#include "graphs/ordination/core/JointPlotList.h"
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/threed/core/Ordination3DJointPlot.h"
#include "graphs/threed/core/Ordination3DVectorLayers.h"
#include "graphs/threed/core/TOrdination3DScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using namespace graphs;

namespace {

TGraphRec layerPoint(float a1, float a2, float a3) {
    TGraphRec r;
    r.Coordinates = {a1, a2, a3};
    r.Scores = r.Coordinates;
    return r;
}

// The four weights differ on purpose: symbols 1, vectors 2, joint plot 3, grids 4. The tests tell
// the layers apart by these widths alone, so two equal weights would mix their primitives.
// Arrowheads and the centre cross are off because they would add to the counts.
TOrdination3DOptions linesOnly() {
    TOrdination3DOptions o;
    o.BaseLine = o.ZAxis = o.CubeFrame = o.Backdrop = false;
    o.TickMarks = false;
    o.AxisTitles = false;
    o.PlotPointsRow = true;
    o.JointPlotCenterCross = false;
    o.JointPlotArrowheads = false;
    o.SuccessionalArrowheads = false;
    o.WeightSymbols = 1;
    o.WeightJointPlots = 3;
    o.WeightGrids = 4;
    o.WeightVectors = 2;
    return o;
}

// The primitives drawn at `width` (the symbols are drawn at width 1).
std::vector<RecordedPrimitive> drawnAt(const RecordingSink& sink, float width) {
    // Comparing floats with == works here because the widths are small whole numbers, which a
    // float holds exactly.
    std::vector<RecordedPrimitive> out;
    for (const auto& p : sink.primitives)
        if (p.width == width)
            out.push_back(p);
    return out;
}

bool same(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::fabs(a[0] - b[0]) < 1e-5f && std::fabs(a[1] - b[1]) < 1e-5f && std::fabs(a[2] - b[2]) < 1e-5f;
}

// The row whose GL position is `v`, -1 when none.
int rowAt(const TOrdination3DScene& scene, const std::vector<TGraphRec>& rows,
          const std::array<float, 3>& v) {
    // The first match wins, so rows at the same place would all be reported as the lowest index;
    // the grid test gives each row its own place.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (same(scene.ToGl(rows[i].Coordinates), v))
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(Ordination3DJointPlot, TheCutoffComparesTheLengthOfTheSignedSquaredCorrelations) {
    struct Case {
        std::array<float, 3> r;
        const char* cutoff;
        bool shown;
    };
    // Hand-worked: (0.6, 0, 0) gives (0.36, 0, 0); (0.5, -0.5, 0.5) gives
    // (0.25, -0.25, 0.25) of length 0.25 x sqrt(3) = 0.4330.
    const Case cases[] = {
        {{0.6f, 0, 0}, ".360", true},        {{0.6f, 0, 0}, ".361", false},
        {{0, -0.6f, 0}, ".360", true},       {{0, 0, 0.6f}, ".361", false},
        {{0.5f, -0.5f, 0.5f}, ".433", true}, {{0.5f, -0.5f, 0.5f}, ".434", false},
        {{0, 0, 0}, ".000", true},           {{0.1f, 0, 0}, ".011", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        float cutoff = 0;
        ASSERT_TRUE(ParseJointPlotCutoff(c.cutoff, '.', cutoff));
        Ordination3DJointPlot jp;
        jp.List.records.resize(1);
        jp.List.records[0].r = c.r;
        // With a single record the return value and the record's flag must agree. The zero vector
        // at .000 shows that a length equal to the cutoff is kept.
        EXPECT_EQ(jp.Find3DCutoffs(cutoff), c.shown);
        EXPECT_EQ(jp.List.records[0].shown, c.shown);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(jp.RSigned[0][k], c.r[k] * std::fabs(c.r[k]));
    }
}

TEST(Ordination3DJointPlot, AComputedVectorEndsAtItsScaledDirectionWithAxisTwoReversed) {
    // Origin (0.1, 0.2, 0.3), signed (0.36, 0.25, -0.16), 50 %: x 0.1 + 0.18,
    // up 0.2 - 0.08 (axis 3), depth 0.3 - 0.125 (axis 2 reversed).
    const auto end = Ordination3DJointPlot::VectorEnd({0.1f, 0.2f, 0.3f}, {0.36f, 0.25f, -0.16f}, 50);
    EXPECT_NEAR(end[0], 0.28f, 1e-6);
    EXPECT_NEAR(end[1], 0.12f, 1e-6);
    EXPECT_NEAR(end[2], 0.175f, 1e-6);
}

TEST(Ordination3DVectorLayers, TheJointPlotDrawsTheShownVectorsFromTheRowCentroid) {
    const std::vector<TGraphRec> rows = {layerPoint(0, 0, 0), layerPoint(2, 4, 10)};
    Ordination3DJointPlot jp;
    jp.List.records.resize(3);
    jp.List.records[0].r = {0.6f, 0, 0};
    jp.List.records[1].r = {0.1f, 0, 0}; // below the cutoff
    jp.List.records[2].r = {0, 0.5f, -0.5f};
    float cutoff = 0;
    ASSERT_TRUE(ParseJointPlotCutoff(".200", '.', cutoff));
    // Has to run before the scene is built: it sets the shown flags and fills RSigned. The lengths
    // are 0.36, 0.01 and 0.354, so at .200 the middle record drops out, yet the result is true.
    ASSERT_TRUE(jp.Find3DCutoffs(cutoff));
    Ordination3DSceneInput in;
    in.rows = &rows;
    in.rowCentroid = {1, 2, 5}; // the middle of the box: GL (0, 0, 0)
    in.jointPlot = &jp;
    in.jointPlotColor = 0x0000FF;
    in.jointPlotScaling = 100;
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(linesOnly(), in, sink));
    const auto lines = drawnAt(sink, 3.0f);
    // The shown vectors share one primitive, with two vertices each: 0 and 1 are the first vector,
    // 2 and 3 the third record's.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, 0x0000FFu);
    ASSERT_EQ(lines[0].vertices.size(), 4u);
    EXPECT_TRUE(same(lines[0].vertices[0], {0, 0, 0}));
    EXPECT_TRUE(same(lines[0].vertices[1], {0.36f, 0, 0}));
    // Axis 2 at 0.25 goes into the screen (GL z down), axis 3 at -0.25 down.
    EXPECT_TRUE(same(lines[0].vertices[3], {0, -0.25f, -0.25f}));
}

TEST(Ordination3DVectorLayers, TheGridOfSixRowsInRunsOfThreeJoinsBothWays) {
    std::vector<TGraphRec> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(
            layerPoint(static_cast<float>(i % 3), static_cast<float>(i / 3), static_cast<float>(i)));
    // The input keeps pointers to the rows and to these lines, so both must stay alive until Build
    // returns.
    const auto lines = RowPattern::gridLines(6, 3);
    Ordination3DSceneInput in;
    in.rows = &rows;
    in.rowPatternLines = &lines;
    in.grid = true;
    // One colour for each row, starting at 1, so the colour of a segment tells which row it was
    // taken from.
    in.vectorColor = [](int row) { return static_cast<TColor>(row + 1); };
    TOrdination3DScene scene;
    RecordingSink sink;
    ASSERT_TRUE(scene.Build(linesOnly(), in, sink));
    // The set ignores the order in which segments are drawn but keeps their direction, since {0,
    // 1} and {1, 0} are different pairs.
    std::set<std::pair<int, int>> joined;
    for (const auto& p : drawnAt(sink, 4.0f)) {
        ASSERT_EQ(p.vertices.size(), 2u);
        const int from = rowAt(scene, rows, p.vertices[0]), to = rowAt(scene, rows, p.vertices[1]);
        // Each segment takes the colour of the row it ends at.
        EXPECT_EQ(p.color, static_cast<TColor>(to + 1));
        joined.insert({from, to});
    }
    // Two segments in each run of three rows make four, and three more join the runs, row i to row
    // i + 3.
    const std::set<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}};
    EXPECT_EQ(joined, expected);
}

TEST(Ordination3DVectorLayers, AManualSeriesGetsItsArrowheadOnlyAfterTwoSegments) {
    const std::vector<TGraphRec> rows = {layerPoint(0, 0, 0), layerPoint(1, 1, 1), layerPoint(2, 0, 2)};
    TOrdination3DOptions o = linesOnly();
    o.SuccessionalArrowheads = true;
    o.SuccessionalArrowSymbol = 1;
    for (const auto& series : {std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{0, 1, 2}}) {
        SCOPED_TRACE(series.size());
        const std::vector<std::vector<std::int32_t>> all = {series};
        Ordination3DSceneInput in;
        in.rows = &rows;
        in.manualSeries = &all;
        TOrdination3DScene scene;
        RecordingSink sink;
        ASSERT_TRUE(scene.Build(o, in, sink));
        const auto drawn = drawnAt(sink, 2.0f);
        const auto segments = std::count_if(drawn.begin(), drawn.end(), [](const RecordedPrimitive& p) {
            return p.kind == ScenePrimitive::Lines;
        });
        const auto heads = std::count_if(drawn.begin(), drawn.end(), [](const RecordedPrimitive& p) {
            return p.kind == ScenePrimitive::Triangles;
        });
        EXPECT_EQ(segments, static_cast<long>(series.size() - 1));
        // One arrowhead is made of three primitives, so 3 means a single head for the whole series
        // and not one for each segment.
        EXPECT_EQ(heads, series.size() == 2 ? 0 : 3);
    }
}

TEST(Ordination3DVectorLayers, AnArrowheadStandsBackFromItsTipByItsSize) {
    // Along GL x with size 10: base 0.13 behind the tip, half-width 0.05.
    RecordingSink sink;
    Ordination3DVectorLayers::DrawArrowhead(sink, false, 10, {0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(sink.primitives.size(), 3u);
    const auto& up = sink.primitives[1];
    EXPECT_EQ(up.kind, ScenePrimitive::LineStrip);
    // The outline is closed by repeating the tip, hence four vertices for a triangle. This one
    // spreads along y; the third primitive spreads along z.
    ASSERT_EQ(up.vertices.size(), 4u);
    EXPECT_TRUE(same(up.vertices[0], {1, 0, 0}));
    EXPECT_TRUE(same(up.vertices[1], {0.87f, 0.05f, 0}));
    EXPECT_TRUE(same(up.vertices[2], {0.87f, -0.05f, 0}));
    EXPECT_TRUE(same(up.vertices[3], {1, 0, 0}));
    // A zero-length line still gets a head of the same size.
    RecordingSink still;
    Ordination3DVectorLayers::DrawArrowhead(still, true, 10, {0.5f, 0, 0}, {0.5f, 0, 0});
    ASSERT_EQ(still.primitives.size(), 3u);
    EXPECT_EQ(still.primitives[2].kind, ScenePrimitive::Triangles);
    // Without a direction there is nothing to step back along, so the base stays at x 0.5 and only
    // the half-width of 0.05 remains.
    EXPECT_TRUE(same(still.primitives[2].vertices[1], {0.5f, 0, 0.05f}));
}
