// The axis model: which axes a file offers, the one-axis modes, rotations,
// reflections, min-to-max scaling and the titles, checked against values
// worked by hand.
#include "graphs/ordination/core/AxisModel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace graphs;

namespace {

TGraphRec axisPoint(float a1, float a2, float a3 = 0) {
    TGraphRec p;
    // Scores are the input and Coordinates what recompute writes; starting them equal lets a fresh
    // point serve as an unrotated, unscaled plot.
    p.Scores = {a1, a2, a3};
    p.Coordinates = p.Scores;
    return p;
}

// Rows (0,0) (2,1) (1,3) and, when asked, columns; the row set's ranges and
// means as the reader leaves them.
GraphPoints points(bool withColumns = false, int axes = 3) {
    GraphPoints g;
    g.axisCount = axes;
    g.sets[0].points = {axisPoint(0, 0, 0.5f), axisPoint(2, 1, -0.5f), axisPoint(1, 3, 0)};
    g.sets[0].scoreMin = {0, 0, -0.5f};
    g.sets[0].scoreMax = {2, 3, 0.5f};
    // Worked from the three rows: axis 1 (0+2+1)/3 = 1, axis 2 (0+1+3)/3 = 4/3, axis 3
    // (0.5-0.5+0)/3 = 0. A test that changes scores afterwards leaves these and the ranges stale.
    g.rowScoreMeans = {1, 4.0f / 3, 0};
    if (withColumns) {
        g.hasColumns = true;
        // The column set gets no score range here, so tests on columns depend on the row range.
        g.sets[1].points = {axisPoint(0.5f, 0.5f, 0.1f)};
    }
    return g;
}

} // namespace

TEST(AxisModel, PairsFollowTheFilesAxisCount) {
    struct Case {
        int axes;
        bool pair1, pair2, pair3;
    };
    for (const Case& c :
         {Case{1, false, false, false}, Case{2, true, false, false}, Case{3, true, true, true}}) {
        AxisModel m;
        m.startShowing(c.axes, 1);
        EXPECT_EQ(m.pairAvailable(1), c.pair1) << c.axes;
        EXPECT_EQ(m.pairAvailable(2), c.pair2) << c.axes;
        EXPECT_EQ(m.pairAvailable(3), c.pair3) << c.axes;
        // Choosing a pair or a rank axis reports whether the file has it: pair 3 plots axes 2 and
        // 3, so it needs three axes.
        EXPECT_EQ(m.choosePair(3), c.pair3);
        EXPECT_EQ(m.chooseRank(3), c.axes == 3);
    }
}

TEST(AxisModel, AOneAxisFileIsShownAloneInThePreferredMode) {
    AxisModel m;
    // The second argument picks the one-axis mode: 1 horizontal, 2 vertical, 3 against rank. The
    // same model is restarted for each, so a mode left from the previous start must not persist.
    m.startShowing(1, 1);
    EXPECT_EQ(m.mode(), OneAxisHorizontal);
    EXPECT_EQ(m.horizontalAxis(), 1);
    m.startShowing(1, 3);
    EXPECT_EQ(m.mode(), AxisAgainstRank);
    EXPECT_EQ(m.verticalTitle(), "Rank");
    m.startShowing(1, 2);
    EXPECT_EQ(m.mode(), OneAxisVertical);
    EXPECT_EQ(m.verticalAxis(), 1);
}

TEST(AxisModel, APairSurvivesOnlyWhereTheFileHasIt) {
    AxisModel m;
    m.startShowing(3, 1);
    ASSERT_TRUE(m.choosePair(3));
    m.startShowing(3, 1);
    EXPECT_EQ(m.currentPair(), 3);
    EXPECT_EQ(m.hiddenAxis(), 1);
    // With two axes pair 3 is gone, so the model falls back to pair 1, axes 1 and 2.
    m.startShowing(2, 1);
    EXPECT_EQ(m.currentPair(), 1);
    EXPECT_EQ(m.mode(), TwoAxes);
}

TEST(AxisModel, SwapReversesThePlottedAxes) {
    AxisModel m;
    m.startShowing(3, 1);
    // Pair 2 plots axis 1 against axis 3; swapping exchanges those two and leaves axis 2 hidden.
    m.choosePair(2);
    m.setSwapped(true);
    EXPECT_EQ(m.horizontalAxis(), 3);
    EXPECT_EQ(m.verticalAxis(), 1);
    EXPECT_EQ(m.hiddenAxis(), 2);
}

TEST(AxisModel, RotationsWrapOnceWithinAFullTurn) {
    // rotate takes radians while rotation reports whole degrees, hence the division by 180/pi. Two
    // turns of 200 make 400, which wraps to 40; the negative case wraps to -40 and keeps its sign
    // instead of becoming 320.
    const double twoHundred = 200 / 57.2957795131;
    AxisModel m;
    m.startShowing(2, 1);
    m.rotate(twoHundred);
    m.rotate(twoHundred);
    EXPECT_EQ(m.rotation(1), 40);
    // Without this the negative turns would start from the 40 degrees already accumulated.
    m.clearRotation();
    m.rotate(-twoHundred);
    m.rotate(-twoHundred);
    EXPECT_EQ(m.rotation(1), -40);
}

TEST(AxisModel, AQuarterTurnIsClockwiseAboutTheRowCentre) {
    AxisModel m;
    m.startShowing(2, 1);
    m.rotate(90 / 57.2957795131);
    GraphPoints g = points(false, 2);
    // The row centre is the pivot, so moving it to (1, 1) keeps the expected coordinates whole.
    g.rowScoreMeans = {1, 1, 0};
    m.recompute(g, 0);
    // (2, 1) lies 1 right of the centre (1, 1); clockwise it goes 1 below.
    EXPECT_NEAR(g.sets[0].points[1].Coordinates[0], 1.0f, 1e-5f);
    EXPECT_NEAR(g.sets[0].points[1].Coordinates[1], 0.0f, 1e-5f);
    // The stored scores never change.
    EXPECT_EQ(g.sets[0].points[1].Scores[0], 2.0f);
}

TEST(AxisModel, ReflectionMirrorsWithinTheRowRangeOrNegatesAtZero) {
    AxisModel m;
    m.startShowing(3, 1);
    m.toggleReflection(1); // horizontal: axis 1
    GraphPoints g = points(true);
    m.recompute(g, 0);
    // Centre 1 is not near zero: x -> 0 + 2 - x, columns within the row range.
    EXPECT_FLOAT_EQ(g.sets[0].points[0].Coordinates[0], 2.0f);
    EXPECT_FLOAT_EQ(g.sets[0].points[1].Coordinates[0], 0.0f);
    // The column's score 0.5 becomes 0 + 2 - 0.5 = 1.5. Mirrored within its own one-point range it
    // would have stayed at 0.5.
    EXPECT_FLOAT_EQ(g.sets[1].points[0].Coordinates[0], 1.5f);
    EXPECT_FLOAT_EQ(m.centre()[0], 1.0f);
    // Centred at the origin the reflection negates.
    g.rowScoreMeans[0] = 0.005f;
    // Recomputing starts again from the scores: 2 becomes -2. Working from the mirrored
    // coordinate, now 0, would give 0.
    m.recompute(g, 0);
    EXPECT_FLOAT_EQ(g.sets[0].points[1].Coordinates[0], -2.0f);
    EXPECT_FLOAT_EQ(m.centre()[0], -0.005f);
}

TEST(AxisModel, RanksTieFromTheLastPointAndReflectionReversesThem) {
    AxisModel m;
    m.startShowing(3, 1);
    m.chooseRank(1);
    // Ranges and means are not filled in, so the ranks and their centre have to come from the
    // points themselves.
    GraphPoints g;
    g.axisCount = 3;
    g.sets[0].points = {axisPoint(5, 0), axisPoint(1, 0), axisPoint(5, 0), axisPoint(3, 0)};
    m.recompute(g, 0);
    // Captures g by reference, so each call reads the ranks left by the latest recompute. Rank
    // takes the vertical slot, index 1.
    auto rank = [&g](int i) { return g.sets[0].points[static_cast<size_t>(i)].Coordinates[1]; };
    EXPECT_EQ(rank(1), 0);
    EXPECT_EQ(rank(3), 1);
    EXPECT_EQ(rank(2), 2); // the later of the two equal scores ranks first
    EXPECT_EQ(rank(0), 3);
    EXPECT_FLOAT_EQ(m.centre()[1], 1.5f);
    // In rank mode direction 2 is the rank itself, so four points go from r to 3 - r.
    m.toggleReflection(2);
    m.recompute(g, 0);
    EXPECT_EQ(rank(1), 3);
    EXPECT_EQ(rank(0), 0);
}

TEST(AxisModel, MinToMaxScalesToPercentAndAFlatAxisToZero) {
    AxisModel m;
    m.startShowing(3, 1);
    GraphPoints g = points();
    for (TGraphRec& p : g.sets[0].points)
        p.Scores[1] = 7; // every row level on axis 2
    // Mode 2 is min-to-max. The stored range of axis 2 still says 0 to 3, so a level axis must be
    // recognised from the scores; scaling 7 by the stale range would give about 233.
    m.recompute(g, 2);
    EXPECT_FLOAT_EQ(g.sets[0].points[0].Coordinates[0], 0.0f);
    EXPECT_FLOAT_EQ(g.sets[0].points[1].Coordinates[0], 100.0f);
    EXPECT_FLOAT_EQ(g.sets[0].points[2].Coordinates[0], 50.0f);
    // The row mean is scaled like a point: 1 within 0 to 2 is 50.
    EXPECT_FLOAT_EQ(m.centre()[0], 50.0f);
    for (const TGraphRec& p : g.sets[0].points)
        EXPECT_EQ(p.Coordinates[1], 0.0f);
    EXPECT_EQ(m.centre()[1], 0.0f);
}

TEST(AxisModel, OnlyVerticalScalesTheAxisItShows) {
    AxisModel m;
    m.startShowing(3, 1);
    m.chooseOnlyVertical(2);
    GraphPoints g = points();
    m.recompute(g, 2);
    EXPECT_FLOAT_EQ(g.sets[0].points[2].Coordinates[1], 100.0f); // score 3 of 0..3
    EXPECT_FLOAT_EQ(g.sets[0].points[1].Coordinates[1], 100.0f / 3);
    // Scaling this slot over its range of -0.5 to 0.5 would turn the score 0 into 50, so 0 shows
    // that no scaling was applied.
    EXPECT_EQ(g.sets[0].points[2].Coordinates[2], 0.0f); // the hidden horizontal axis
}

TEST(AxisModel, EachAxisKeepsItsOwnTitleAndRankHasOne) {
    AxisModel m;
    m.startShowing(3, 1);
    // A title belongs to the axis currently plotted there, here axis 1, so it returns whenever
    // axis 1 does.
    m.setHorizontalTitle("Moisture");
    m.choosePair(3); // 2 vs 3
    EXPECT_EQ(m.horizontalTitle(), "Axis 2");
    // Axis 3 is vertical in pair 3 and again in pair 2, which is why this title is still there
    // after the switch.
    m.setVerticalTitle("Elevation");
    m.choosePair(2); // 1 vs 3
    EXPECT_EQ(m.horizontalTitle(), "Moisture");
    EXPECT_EQ(m.verticalTitle(), "Elevation");
    m.chooseRank(1);
    m.setVerticalTitle("Order");
    EXPECT_EQ(m.rankTitle(), "Order");
    // The vertical title went to the rank; axis 2, which was never titled, keeps its default.
    EXPECT_EQ(m.title(2), "Axis 2");
}

TEST(AxisModel, PolarAnglesLieInAFullTurn) {
    struct Case {
        float x, y, angle;
    };
    // Angles run from 0 up to 2 pi, so straight down is 3 pi/2 rather than -pi/2, and the origin,
    // which has no direction, gets 0.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 1.5707964f}, Case{0, -1, 4.712389f},
                          Case{-1, 0, 3.1415927f}, Case{1, 1, 0.7853982f}, Case{-1, 1, 2.3561945f},
                          Case{-1, -1, 3.9269908f}, Case{1, -1, 5.497787f}}) {
        float r = 0, t = 0;
        ToPolar(r, t, c.x, c.y);
        EXPECT_NEAR(t, c.angle, 1e-6f) << c.x << "," << c.y;
        float x = 0, y = 0;
        FromPolar(x, y, r, t);
        EXPECT_NEAR(x, c.x, 1e-6f);
        EXPECT_NEAR(y, c.y, 1e-6f);
    }
}

namespace {

// Pearson r (or, with `covariance`, the covariance) of the rows'
// coordinates on `axis` with `values`, on the test side.
double rowCorrelation(const GraphPoints& g, int axis, const std::vector<float>& values,
                      bool covariance = false) {
    // Values are matched to rows by index, so there must be at least as many values as points.
    const auto& pts = g.sets[0].points;
    const double n = static_cast<double>(pts.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        mx += pts[i].Coordinates[static_cast<size_t>(axis - 1)];
        my += values[i];
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const double dx = pts[i].Coordinates[static_cast<size_t>(axis - 1)] - mx, dy = values[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // The correlation needs spread in both inputs, since a flat one makes the divisor zero. The n
    // cancels there, but the covariance has to divide by it.
    return covariance ? sxy / n : sxy / std::sqrt(sxx * syy);
}

} // namespace

TEST(AxisModel, RotationByAVariablePutsItsVectorAlongThePairsFirstAxis) {
    const std::vector<float> variable{1, 2, 7};
    struct Case {
        bool swapped;
        bool reflectHorizontal;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        GraphPoints g = points();
        AxisModel m;
        m.startShowing(3, 1);
        m.setSwapped(c.swapped);
        if (c.reflectHorizontal)
            m.toggleReflection(1);
        // Puts any swap or reflection into the coordinates first, so that the covariances describe
        // the axes as plotted.
        m.recompute(g, 0);
        // Covariances turn with the axes like a point's coordinates; correlations do not, being
        // divided by each axis's own spread. Unreflected they are 1/3 and 29/9, a vector about 84
        // degrees from axis 1.
        m.rotateToVariable(static_cast<float>(rowCorrelation(g, 1, variable, true)),
                           static_cast<float>(rowCorrelation(g, 2, variable, true)));
        m.recompute(g, 0);
        // Whole degrees: the vector is within half a degree of axis 1.
        EXPECT_GT(rowCorrelation(g, 1, variable), 0.0) << c.swapped << c.reflectHorizontal;
        // A vector pointing the opposite way would pass this too, so the sign on axis 1 is checked
        // as well.
        EXPECT_LT(std::fabs(rowCorrelation(g, 2, variable)), 0.01) << c.swapped << c.reflectHorizontal;
    }
}

TEST(AxisModel, RotationByAVariableWithoutCorrelationTurnsNothing) {
    AxisModel m;
    m.startShowing(2, 1);
    // A zero vector has no direction to turn to; the returned angle and the stored rotation both
    // stay 0.
    EXPECT_EQ(m.rotateToVariable(0, 0), 0);
    EXPECT_EQ(m.rotation(1), 0);
}

// Biplot tips follow the points' scale: rows 0..2 on axis 1 put a tip at
// 1.5 on 75 and one at -1 on -50; the flat axis 2 puts every tip on 0;
// without "Min to max" tips stay as they are.
TEST(AxisModel, TipsTakeThePointsMinToMaxScale) {
    AxisModel m;
    m.startShowing(3, 1);
    GraphPoints g = points();
    for (TGraphRec& p : g.sets[0].points)
        p.Scores[1] = 7;
    // The tip scale is set by the latest recompute, so this has to come before scaledAsPoints.
    m.recompute(g, 2);
    EXPECT_FLOAT_EQ(m.scaledAsPoints(1, 1.5f), 75.0f);
    // Tips beyond the rows' range are extrapolated, not clamped to 0 and 100.
    EXPECT_FLOAT_EQ(m.scaledAsPoints(1, -1.0f), -50.0f);
    EXPECT_EQ(m.scaledAsPoints(2, 0.3f), 0.0f);
    m.recompute(g, 1);
    EXPECT_FLOAT_EQ(m.scaledAsPoints(1, 1.5f), 1.5f);
}
