// The score scalings of the 3D graph and its joint-plot ends in score
// units, against hand-worked values.
#include "RecordingSink.h"
#include "Tolerance.h"

#include "graphs/threed/core/Ordination3DJointPlot.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "graphs/threed/core/TOrdination3DScene.h"

#include <gtest/gtest.h>

using namespace graphs;

namespace {

TGraphRec scaledPoint(float a1, float a2, float a3) {
    TGraphRec r;
    r.Coordinates = {a1, a2, a3};
    r.Scores = r.Coordinates;
    return r;
}

} // namespace

TEST(Ordination3DScoreScaling, MinToMaxRunsEachAxisFromZeroToHundredOverBothListsAndTips) {
    std::vector<TGraphRec> rows = {scaledPoint(1, -2, 5), scaledPoint(3, 0, 5)};
    std::vector<TGraphRec> columns = {scaledPoint(2, 2, 5)};
    std::vector<JointPlotRecord> tips(1);
    tips[0].plottedTip = {2, -1, 7};
    Ordination3DScoreScaling::MinToMax(rows, &columns, &tips);
    // Axis 1 spans 1..3, axis 2 -2..2 (the column sets the top), axis 3 is
    // flat and goes to 0 everywhere, the tip with it.
    EXPECT_EQ(rows[0].Coordinates, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rows[1].Coordinates, (std::array<float, 3>{100, 50, 0}));
    EXPECT_EQ(columns[0].Coordinates, (std::array<float, 3>{50, 100, 0}));
    EXPECT_EQ(tips[0].plottedTip, (std::array<float, 3>{50, 25, 0}));
    // The stored scores are left alone.
    EXPECT_EQ(rows[1].Scores, (std::array<float, 3>{3, 0, 5}));
}

TEST(Ordination3DScoreScaling, ComputedJointPlotEndsComeBackInScoreUnits) {
    // A box of axis 1 0..4, axis 2 -1..1, axis 3 10..12 around the row
    // centroid (2, 0, 11), which sits at the GL origin.
    TOrdination3DScene scene;
    scene.DataMin = {0, -1, 10};
    scene.DataMax = {4, 1, 12};
    scene.AxisScale = {250, -500, 500};
    scene.AxisOffset = {0, -500, 5000};
    scene.JointPlotOrigin = scene.ToGl({2, 0, 11});
    ASSERT_NEAR(scene.JointPlotOrigin[0], 0.0f, 1e-6);

    Ordination3DJointPlot plot;
    plot.List.records.resize(2);
    plot.List.records[0].name = "pH";
    plot.List.records[1].name = "Elev";
    plot.RSigned = {{0.5f, 0.25f, -0.5f}, {-1.0f, 0.0f, 0.0f}};
    plot.List.records[1].shown = false; // below the cutoff: written all the same
    struct Case {
        int scaling;
        std::array<double, 3> first, second;
    };
    // A GL unit is half the range of each axis: 2, 1 and 1 score units.
    const Case cases[] = {
        {100, {3.0, 0.25, 10.5}, {0.0, 0.0, 11.0}},
        {200, {4.0, 0.5, 10.0}, {-2.0, 0.0, 11.0}},
        {50, {2.5, 0.125, 10.75}, {1.0, 0.0, 11.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaling);
        const std::vector<ScoreLine> ends = Ordination3DScoreScaling::JointPlotEnds(plot, scene, c.scaling);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].name, "pH");
        EXPECT_EQ(ends[1].name, "Elev");
        for (std::size_t a = 0; a < 3; ++a) {
            EXPECT_NEAR(ends[0].values[a], c.first[a], 1e-5);
            EXPECT_NEAR(ends[1].values[a], c.second[a], 1e-5);
        }
    }
}

TEST(Ordination3DScoreScaling, BiplotEndsAreThePlottedTips) {
    TOrdination3DScene scene;
    Ordination3DJointPlot plot;
    plot.List.biplot = true;
    plot.List.records.resize(1);
    plot.List.records[0].name = "Moist";
    plot.List.records[0].plottedTip = {0.75f, -1.5f, 2.0f};
    plot.RSigned = {{0.1f, 0.1f, 0.1f}};
    const std::vector<ScoreLine> ends = Ordination3DScoreScaling::JointPlotEnds(plot, scene, 100);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].values, (std::array<double, 3>{0.75, -1.5, 2.0}));
}

TEST(Ordination3DScoreScaling, ProportionOfMaxLabelsTheAxesInPercentOfTheLargestRange) {
    TOrdination3DOptions o;
    o.TickMarks = o.TickLabels = true;
    struct Case {
        std::vector<TGraphRec> rows;
        std::array<std::string, 6> ends; // axis 1 min, 2 min, 1 max, 2 max, 3 min, 3 max
        bool labelled;
    };
    const Case cases[] = {
        // Ranges 2, 4 and 10: axis 3 is 100 %, the others 20 % and 40 %.
        {{scaledPoint(-1, 3, 0), scaledPoint(1, 7, 10)}, {"0", "0", "20", "40", "0", "100"}, true},
        // Two equal largest ranges: no axis gets ticks.
        {{scaledPoint(0, 0, 0), scaledPoint(5, 5, 1)}, {}, false},
    };
    for (const Case& c : cases) {
        Ordination3DSceneInput in;
        in.rows = &c.rows;
        in.proportionOfMax = true;
        TOrdination3DScene scene;
        RecordingSink sink;
        ASSERT_TRUE(scene.Build(o, in, sink));
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_EQ(scene.LabelEveryTick[a], c.labelled);
        if (!c.labelled)
            continue;
        EXPECT_EQ(scene.EndTickTexts, c.ends);
        // The box keeps the data's own extent.
        EXPECT_FLOAT_EQ(scene.DataMin[0], -1.0f);
        EXPECT_FLOAT_EQ(scene.DataMax[1], 7.0f);
        EXPECT_EQ(scene.TickTexts[2].front(), "0");
        EXPECT_EQ(scene.TickTexts[2].back(), "100");
    }
}
