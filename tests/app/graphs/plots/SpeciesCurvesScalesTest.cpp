// Axis ranges, tick intervals and the points each species-area curve joins.
#include "graphs/plots/core/SpeciesCurvesScales.h"

#include <gtest/gtest.h>

namespace {

using namespace graphs;

// Five rows: species means 2, 4, 5, 5.5, 6 with s.d. 0.5 (none on the last
// row), distance means 0.8 .. 0.
SpeciesAreaData fiveRows() {
    SpeciesAreaData d;
    const float means[] = {2, 4, 5, 5.5f, 6};
    const float dist[] = {0.8f, 0.5f, 0.3f, 0.1f, 0};
    for (int i = 0; i < 5; ++i) {
        TSpeciesAreaRow r;
        r.SpeciesMean = means[i];
        r.DistanceMean = dist[i];
        if (i < 4) {
            r.SpeciesUpper = means[i] + 1;
            r.SpeciesLower = means[i] - 1;
            r.HasSpeciesBand = true;
            r.DistanceUpper = dist[i] + 0.1f;
            r.DistanceLower = dist[i] - 0.1f;
            r.HasDistanceBand = true;
        }
        d.Rows.push_back(r);
    }
    d.LastBandRow = 3;
    d.SpeciesMeanMinimum = 2;
    d.SpeciesMeanMaximum = 6;
    d.SpeciesBandMinimum = 1;
    d.SpeciesBandMaximum = 6.5f;
    d.DistanceMeanMinimum = 0;
    d.DistanceMeanMaximum = 0.8f;
    d.DistanceBandMinimum = -0.1f;
    d.DistanceBandMaximum = 0.9f;
    return d;
}

TEST(SpeciesCurvesScales, BandsWidenTheAxisAndTicksRoundIt) {
    const SpeciesAreaData d = fiveRows();
    TSpeciesCurvesOptions o;
    SpeciesCurvesScales s = computeScales(d, o, {});
    // Band 1 .. 6.5, range 5.5: interval 1 (threshold 8), rounded to 1 .. 7.
    EXPECT_FLOAT_EQ(s.axis[SpeciesAxisSlot].minimum, 1);
    EXPECT_FLOAT_EQ(s.axis[SpeciesAxisSlot].maximum, 7);
    EXPECT_EQ(s.axis[SpeciesAxisSlot].count, 6);
    EXPECT_TRUE(s.axis[SpeciesAxisSlot].fixedLabels);
    o.SpeciesConfidencePlot = false;
    s = computeScales(d, o, {});
    EXPECT_FLOAT_EQ(s.axis[SpeciesAxisSlot].minimum, 2); // the exact means, rounded to ticks
    EXPECT_FLOAT_EQ(s.axis[SpeciesAxisSlot].maximum, 6);
    // Tick marks without labels: 8 intervals over the exact data range.
    o.TickLabels = false;
    s = computeScales(d, o, {});
    EXPECT_EQ(s.axis[SpeciesAxisSlot].count, 8);
    EXPECT_FLOAT_EQ(s.axis[SpeciesAxisSlot].interval, 0.5f);
    EXPECT_FALSE(s.axis[SpeciesAxisSlot].fixedLabels);
}

TEST(SpeciesCurvesScales, UserIntervalsExtendTheMaximumOrFallBack) {
    const SpeciesAreaData d = fiveRows();
    TSpeciesCurvesOptions o;
    SpeciesAreaRange r;
    r.UserRange = true;
    r.PlotMinimum[SubplotsAxis] = 1;
    r.PlotMaximum[SubplotsAxis] = 10;
    r.UserTickInterval[SubplotsAxis] = 4; // 9 / 4: three intervals, up to 13
    r.TickDecimals[SubplotsAxis] = 0;
    r.PlotMinimum[SpeciesAxisSlot] = 0;
    r.PlotMaximum[SpeciesAxisSlot] = 100;
    r.UserTickInterval[SpeciesAxisSlot] = 0.1f; // 1000 intervals: not labelled so
    r.TickDecimals[SpeciesAxisSlot] = 1;
    r.PlotMinimum[DistanceAxisSlot] = 0;
    r.PlotMaximum[DistanceAxisSlot] = 1;
    const SpeciesCurvesScales s = computeScales(d, o, r);
    EXPECT_FLOAT_EQ(s.axis[SubplotsAxis].maximum, 13);
    EXPECT_EQ(s.axis[SubplotsAxis].count, 3);
    const AxisScale& sp = s.axis[SpeciesAxisSlot];
    EXPECT_LE(sp.count, 200);
    EXPECT_GT(sp.interval, 0.1f);
    EXPECT_TRUE(sp.fixedLabels);
    EXPECT_FLOAT_EQ(sp.minimum + sp.count * sp.interval, sp.maximum);
    // No stored interval on the distance axis: the automatic choice, never a division by 0.
    EXPECT_GT(s.axis[DistanceAxisSlot].interval, 0);
}

TEST(SpeciesCurvesScales, PointsOutsideTheRangeAreSkippedAndBandsStopEarly) {
    SpeciesAreaData d = fiveRows();
    TSpeciesCurvesOptions o;
    SpeciesAreaRange r;
    r.UserRange = true;
    r.PlotMinimum[SubplotsAxis] = 1;
    r.PlotMaximum[SubplotsAxis] = 5;
    r.PlotMinimum[SpeciesAxisSlot] = 3;
    r.PlotMaximum[SpeciesAxisSlot] = 5.6f;
    r.PlotMinimum[DistanceAxisSlot] = 0;
    r.PlotMaximum[DistanceAxisSlot] = 1;
    o.TickLabels = false; // keep the exact ranges
    const SpeciesCurvesScales s = computeScales(d, o, r);
    const auto mean = curvePoints(d, s, SpeciesCurve::SpeciesMean);
    ASSERT_EQ(mean.size(), 3u); // 2 and 6 lie outside: 4, 5, 5.5 joined
    EXPECT_FLOAT_EQ(mean[0].k, 2);
    EXPECT_FLOAT_EQ(mean[2].k, 4);
    // The bands end at LastBandRow (row 3, k = 4): upper 3, 5, 6, 6.5 -> 3, 5.
    const auto upper = curvePoints(d, s, SpeciesCurve::SpeciesUpper);
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_FLOAT_EQ(upper[1].k, 2);
    EXPECT_EQ(curvePoints(d, s, SpeciesCurve::DistanceLower).size(), 4u); // 0.7 .. 0, within 0 .. 1
    d.NoDistanceCurve = true;
    EXPECT_TRUE(curvePoints(d, computeScales(d, o, r), SpeciesCurve::DistanceMean).empty());
    EXPECT_FALSE(computeScales(d, o, r).DistanceAxisShown);
}

} // namespace
