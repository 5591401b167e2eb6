// The scatterplot matrix's choice limits and panel layout against
// hand-worked sizes, scales and offsets; jitter stays inside the panel.
#include "graphs/data/core/TScatterMatrixRecord.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

using graphs::TScatterMatrixJitter;
using graphs::TScatterMatrixRecord;
using graphs::TScatterMatrixVariable;

TEST(ScatterMatrixRecord, ThreeToTwentyVariablesAreAccepted) {
    struct Case {
        int n;
        const char* message;
    } cases[] = {
        {2, "You selected 2 variables.\rSelect between 3 and 20 variables to plot."},
        {3, ""},
        {20, ""},
        {21, "You selected 21 variables.\rSelect between 3 and 20 variables to plot."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TScatterMatrixRecord::SelectionMessage(c.n), c.message) << c.n;
}

namespace {

TScatterMatrixRecord threeVariables() {
    TScatterMatrixRecord r;
    r.VariableCount = 3;
    r.Variables.resize(3);
    r.Variables[0].Values = {2, 12, 7};
    r.Variables[1].Values = {5, 5, 5}; // all equal
    r.Variables[2].Values = {-1, 0, 1};
    for (auto& v : r.Variables)
        TScatterMatrixRecord::SetExtremes(v);
    return r;
}

} // namespace

TEST(ScatterMatrixRecord, PanelsScalesAndOffsets) {
    TScatterMatrixRecord r = threeVariables();
    std::mt19937 rng(7);
    // 618 × 1000 client, tool bar 30, no title: min(600, 952) = 600, three
    // panels of 200. Symbol size 1 and frame 2 leave 200 − 2 − 2 − 12 = 184
    // pixels for each range.
    const int none[2] = {0, 0};
    r.Layout(618, 1000, 30, 0, 2, 1, none, rng);
    EXPECT_EQ(r.PanelSize, 200);
    EXPECT_EQ(r.GridSize, 600);
    const TScatterMatrixVariable& a = r.Variables[0];
    EXPECT_NEAR_REL(a.Scale, 18.4, 1e-6);                           // 184 / 10
    EXPECT_EQ(a.Offset, 28);                                        // round(2 × 18.4) − 1 − 2 − 6
    EXPECT_EQ(TScatterMatrixRecord::Position(a, 0, 0, false), 9);   // the minimum: s + W + 6
    EXPECT_EQ(TScatterMatrixRecord::Position(a, 1, 0, false), 193); // the maximum: 9 + 184
    // All equal: scale 0, every point at the lowest position.
    const TScatterMatrixVariable& b = r.Variables[1];
    EXPECT_EQ(b.Scale, 0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(TScatterMatrixRecord::Position(b, k, 1, false), 9);
    // The smaller side decides: a wide window keeps square panels.
    r.Layout(2000, 348, 30, 0, 2, 1, none, rng);
    EXPECT_EQ(r.PanelSize, 100); // (348 − 30 − 18) div 3
}

// Each axis is jittered by its own percentage of the range: 5 % across
// (range 10 -> up to 0.5) and 20 % up (up to 2), and stays inside the panel.
TEST(ScatterMatrixRecord, EachAxisJittersByItsOwnPercentInsideThePanel) {
    TScatterMatrixRecord r = threeVariables();
    std::mt19937 rng(11);
    const int percent[2] = {5, 20};
    r.Layout(618, 1000, 30, 0, 2, 1, percent, rng);
    const TScatterMatrixVariable& a = r.Variables[0];
    const struct {
        int axis;
        double scale, amount;
    } cases[] = {{0, 184.0 / 10.5, 0.5}, {1, 184.0 / 12.0, 2.0}};
    for (const auto& c : cases) {
        const TScatterMatrixJitter& jit = a.Jitter[c.axis];
        ASSERT_EQ(jit.Values.size(), 3u);
        EXPECT_NEAR_REL(jit.Scale, c.scale, 1e-6);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_GE(jit.Values[k], a.Values[k]);
            EXPECT_LT(jit.Values[k], a.Values[k] + c.amount);
            const int p = TScatterMatrixRecord::Position(a, k, c.axis, true);
            EXPECT_GE(p, 9);
            EXPECT_LE(p, 193);
        }
    }
    // A new layout draws new jitter; an axis at 0 % is not jittered.
    const std::vector<double> before = a.Jitter[0].Values;
    const int acrossOnly[2] = {5, 0};
    r.Layout(618, 1000, 30, 0, 2, 1, acrossOnly, rng);
    EXPECT_NE(r.Variables[0].Jitter[0].Values, before);
    EXPECT_TRUE(r.Variables[0].Jitter[1].Values.empty());
    EXPECT_EQ(TScatterMatrixRecord::Position(r.Variables[0], 1, 1, true), 193);
}
