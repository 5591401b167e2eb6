/*
 * Checks how the preference picker turns stored codes into grid cells, and how a snapshot undoes
 * edits to the shared Session. The picker test is pure arithmetic on codes. The snapshot test sets
 * up grouping, takes the snapshot, changes several kinds of state and restores, using the returned
 * flag to tell whether the grouping had moved.
 */
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/PreferencePickerGrid.h"
#include "graphs/ordination/core/GraphPreferenceSnapshot.h"
#include "graphs/common/core/GraphState.h"
#include "session/core/Session.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(PreferencePickerGrid, TheCurrentValueIsSelectedAndInView) {
    struct Case {
        int code;
        PickerCell cell;
    };
    // Code / 32 gives the shape and code % 32 the size: 1000 is 31 * 32 + 8. The last two numbers
    // are the shape rounded down to a multiple of 8 and the size to a multiple of 6, so 31 and 8
    // give 24 and 6.
    const Case symbols[] = {
        {225, {7, 1, 0, 0}},    // the column factory symbol: shape 7, size 1
        {1000, {31, 8, 24, 6}}, // the centroid factory symbol: shape 31, size 8
        {3, {0, 3, 0, 0}},
        {9 * 32 + 17, {9, 17, 8, 12}},
    };
    for (const Case& c : symbols)
        EXPECT_EQ(PreferencePickerGrid::Symbol(c.code), c.cell) << c.code;
    EXPECT_EQ(PreferencePickerGrid::SymbolCode(31, 8), 1000);
    EXPECT_EQ(PreferencePickerGrid::Size(13), (PickerCell{0, 13, 0, 12}));
    // Colours split by 16 instead: 20 is 16 + 4, giving 4 and 1.
    EXPECT_EQ(PreferencePickerGrid::Color(20), (PickerCell{4, 1, 0, 0}));
    EXPECT_EQ(PreferencePickerGrid::Color(31), (PickerCell{15, 1, 0, 0}));
    EXPECT_EQ(PreferencePickerGrid::ColorNumber(4, 1), 20);
}

TEST(GraphPreferenceSnapshot, RestorePutsBackOptionsFontsShadesAndGrouping) {
    const TGraphOptions options = tavrel::app::Session::current().graphOptions();
    const GraphFontArray fonts = tavrel::app::Session::current().graphFonts();
    const auto shades = tavrel::app::Session::current().colorTables().shade;
    const TGraphOptionExtras extras = tavrel::app::Session::current().graphOptionExtras();
    GroupCodingState& g = tavrel::app::Session::current().coding();
    const auto list = g.groupVariableList;
    const int index = g.groupVariableIndex;
    // Two groups make both index 0 and the later index 1 valid.
    g.groupVariableList = std::vector<GroupVariable>(2);
    g.groupVariableIndex = 0;

    // Must follow the grouping setup, since index 0 is what Restore has to bring back.
    const GraphPreferenceSnapshot snapshot =
        GraphPreferenceSnapshot::Take(tavrel::app::Session::current().graph());
    tavrel::app::Session::current().graphOptions().SymbolsRow = 1000;
    tavrel::app::Session::current().graphOptions().LegendColorOrder[0] = 5; // an order dialog's change
    tavrel::app::Session::current().graphFonts()[FontAxisTitles].size = 40;
    tavrel::app::Session::current().colorTables().shade[0] = 0x123456;
    tavrel::app::Session::current().graphOptionExtras().Shades = 3;
    g.groupVariableIndex = 1;
    // True because the group index goes from 1 back to 0.
    EXPECT_TRUE(snapshot.Restore(tavrel::app::Session::current().graph()));
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), snapshot.options);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendColorOrder[0],
              options.LegendColorOrder[0]);
    EXPECT_EQ(tavrel::app::Session::current().graphFonts()[FontAxisTitles].size, fonts[FontAxisTitles].size);
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[0], shades[0]);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().Shades, extras.Shades);
    EXPECT_EQ(g.groupVariableIndex, 0);
    // Nothing changed: restoring says the grouping stayed.
    EXPECT_FALSE(snapshot.Restore(tavrel::app::Session::current().graph()));

    // The snapshot holds the test's own two groups, so the grouping found at the start is put back
    // by hand.
    g.groupVariableList = list;
    g.groupVariableIndex = index;
}
