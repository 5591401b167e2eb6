#include "graphs/common/core/TGraphOptions.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(GraphOptions, FactoryValuesOfTheSection) {
    const TGraphOptions& f = GraphOptionDefaults();
    EXPECT_EQ(f.SymbolsRow, 3);
    EXPECT_EQ(f.SymbolsCol, 225);
    EXPECT_EQ(f.TickType, 1);
    EXPECT_EQ(f.QuantitativeMaxSymbolSize, 17);
    EXPECT_EQ(f.WeightStrong, 3);
    EXPECT_EQ(f.HillTransparency, 143);
    EXPECT_EQ(f.EnvelopeStdDev, "2.0");
    EXPECT_TRUE(f.ColorCode);
    EXPECT_FALSE(f.SymbolCode);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(f.LegendHillTopsOrder[i], i);
    EXPECT_EQ(GraphOptionExtraDefaults().VariableCutoff, ".200");
    EXPECT_EQ(GraphFontDefaults()[FontGraphTitle].size, 18);
    EXPECT_EQ(GraphFontDefaults()[FontScaleLabels].size, 10);
    EXPECT_STREQ(graphFontNames()[FontGroupCentroids], "Group Centroids");
}

TEST(GraphOptions, TableIndexesOutOfRangeTakeTheirFactoryValue) {
    TGraphOptions o;
    TGraphOptionExtras x;
    o.SymbolsRow = 1024;
    o.SymbolsCol = 50; // size 18
    o.GroupCentroidsSymbol = 49;
    o.GraphColor = 7;
    o.ColorJointPlots = 32;
    o.ColorVectors = -1;
    o.StrongColor = 99;
    o.LegendColorOrder[5] = 40;
    o.LegendSymbolOrder[31] = -2;
    x.Shades = 1;
    x.GrayScaleIndex = 4;
    x.StartingShade = 300;
    checkGraphOptionRanges(o, x);
    EXPECT_EQ(o.SymbolsRow, 3);
    EXPECT_EQ(o.SymbolsCol, 225);
    EXPECT_EQ(o.GroupCentroidsSymbol, 49); // 49 mod 32 = 17 is allowed
    EXPECT_EQ(o.GraphColor, 0);
    EXPECT_EQ(o.ColorJointPlots, 0);
    EXPECT_EQ(o.ColorVectors, 4);
    EXPECT_EQ(o.StrongColor, 4);
    EXPECT_EQ(o.LegendColorOrder[5], 5);
    EXPECT_EQ(o.LegendSymbolOrder[31], 31);
    EXPECT_EQ(x.Shades, 8);
    EXPECT_EQ(x.GrayScaleIndex, 0);
    EXPECT_EQ(x.StartingShade, 50);
    EXPECT_TRUE(isValidSymbolCode(49));
    EXPECT_FALSE(isValidSymbolCode(50));
}
