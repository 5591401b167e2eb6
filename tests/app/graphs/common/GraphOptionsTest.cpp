/*
 * Pins a sample of the built-in graph options, extras and fonts, and checks that table indexes
 * outside their range are replaced by those values on reading. The second test parses an options
 * section from a string, so it needs no file, and passes it to readGraphOptionsSection, which
 * fills the options, extras and fonts together.
 */
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "base/core/IniFile.h"

#include <gtest/gtest.h>

using namespace graphs;
using tavrel::app::IniFile;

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
    GraphFontArray fonts;
    IniFile ini;
    ini.parse("[Graph Options]\n"
              "Symbols Row=1024\n"
              "Symbols Col=50\n" // size 18
              "Group Centroids Symbol=49\n"
              "Graph Color=7\n"
              "Color Joint Plots=32\n"
              "Color Vectors=-1\n"
              "Strong Color=99\n"
              "Legend Color Order 5=40\n"
              "Legend Symbol Order 31=-2\n"
              "Shades=1\n"
              "Gray Scale Index=4\n"
              "Starting Shade=300\n");
    // Each index above is out of range except the centroid symbol, 49, which must come through
    // unchanged.
    readGraphOptionsSection(ini, o, x, fonts);
    EXPECT_EQ(o.SymbolsRow, 3);
    EXPECT_EQ(o.SymbolsCol, 225);
    EXPECT_EQ(o.GroupCentroidsSymbol, 49); // 49 mod 32 = 17 is allowed
    EXPECT_EQ(o.GraphColor, 0);
    EXPECT_EQ(o.ColorJointPlots, 0);
    // The replacement is the field's own factory value, not simply 0: here 4, and for a legend
    // order entry its own position.
    EXPECT_EQ(o.ColorVectors, 4);
    EXPECT_EQ(o.StrongColor, 4);
    EXPECT_EQ(o.LegendColorOrder[5], 5);
    EXPECT_EQ(o.LegendSymbolOrder[31], 31);
    EXPECT_EQ(x.Shades, 8);
    EXPECT_EQ(x.GrayScaleIndex, 0);
    EXPECT_EQ(x.StartingShade, 50);
    // 49 leaves 17 after division by 32 and 50 leaves 18, so the limit lies between these two.
    EXPECT_TRUE(isValidSymbolCode(49));
    EXPECT_FALSE(isValidSymbolCode(50));
}
