/*
 * Checks that graph options, extras, fonts and toolbar lists survive being written as ini text and
 * read back. Most tests work on local objects: values go into an IniFile section, and the reader
 * fills fresh objects that are compared with the originals. The last test takes the whole path
 * instead, from the shared Session through a file on disk and back. Because it overwrites Session
 * preferences that other tests also see, it needs a guard that puts them back.
 */
#include "graphs/ordination/core/GraphOptionsFile.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ShadeTable.h"
#include "graphs/common/core/GraphState.h"
#include "base/core/IniFile.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace graphs;
using tavrel::app::IniFile;

namespace {

// Copies the preferences when constructed and writes them back in its destructor, so they return
// even when a failed ASSERT leaves the test early. Declare it before the first change to the
// Session, since it restores whatever it found at that moment.
struct RestorePreferences {
    TGraphOptions o = tavrel::app::Session::current().graphOptions();
    TGraphOptionExtras x = tavrel::app::Session::current().graphOptionExtras();
    GraphFontArray f = tavrel::app::Session::current().graphFonts();
    std::vector<int> t = CustomToolBarList();
    ColorTables c = tavrel::app::Session::current().colorTables();
    ~RestorePreferences() {
        tavrel::app::Session::current().graphOptions() = o;
        tavrel::app::Session::current().graphOptionExtras() = x;
        tavrel::app::Session::current().graphFonts() = f;
        CustomToolBarList() = t;
        tavrel::app::Session::current().colorTables() = c;
    }
};

} // namespace

TEST(GraphOptionsFile, EveryStoredValueRoundTrips) {
    TGraphOptions o;
    o.FrameType = 2;
    o.TickMarks = true;
    o.LabelEveryOtherTick = false;
    // A symbol code is shape * 32 + size, so this is shape 9 at size 4, stored as 292.
    o.SymbolsRow = 9 * 32 + 4;
    o.ColorSymbolsCol = 17;
    o.WeakAssociation = "0.25";
    o.LegendColorOrder[0] = 5;
    // Zero is a real entry here and must reach the file as "0"; a writer that skipped zeros would
    // fail the text check below.
    o.LegendColorOrder[5] = 0;
    o.HullBorderWeight = 3;
    o.ContourIncludeXR2 = false;
    TGraphOptionExtras x;
    x.SpeciesFrequency = 10;
    x.VariableCutoff = ".350";
    x.AxisScaling = 2;
    x.Shades = 5;
    GraphFontArray fonts = GraphFontDefaults();
    fonts[FontTickLabels] = {"Courier New", 9, 3};
    IniFile ini;
    writeGraphOptionsSection(ini, o, x, fonts);
    EXPECT_EQ(ini.readString(kGraphOptionsSection, "Legend Color Order 5"), "0");
    EXPECT_EQ(ini.readString(kGraphOptionsSection, "Tick Labels Name"), "Courier New");
    EXPECT_EQ(ini.readString(kGraphOptionsSection, "Tick Marks"), "1");

    IniFile reread;
    // Parsing the produced text into a second IniFile makes the values pass through their written
    // form, not just through the first object's memory.
    reread.parse(ini.text());
    TGraphOptions o2;
    TGraphOptionExtras x2;
    GraphFontArray f2 = GraphFontDefaults();
    readGraphOptionsSection(reread, o2, x2, f2);
    // The field no file stores keeps its own value on both sides.
    EXPECT_EQ(o2, o);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(f2, fonts);
}

TEST(GraphOptionsFile, OutOfRangeTableIndexesTakeFactoryValues) {
    IniFile ini;
    // 5000 would be shape 156 (156 * 32 + 8), beyond the table. The valid Tick Marks entry shows
    // that a rejected value falls back alone and the rest of the section is still read.
    ini.parse("[Graph Options]\nSymbols Row=5000\nGraph Color=9\nTick Marks=1\n");
    TGraphOptions o;
    TGraphOptionExtras x;
    GraphFontArray f = GraphFontDefaults();
    readGraphOptionsSection(ini, o, x, f);
    EXPECT_EQ(o.SymbolsRow, GraphOptionDefaults().SymbolsRow);
    EXPECT_EQ(o.GraphColor, GraphOptionDefaults().GraphColor);
    EXPECT_TRUE(o.TickMarks);
}

TEST(GraphOptionsFile, ToolBarSectionReadsInKeyOrderAndEmptyGivesFactoryList) {
    IniFile ini;
    EXPECT_EQ(readToolBarSection(ini), DefaultToolBarList());
    ini.parse("[ToolBar Buttons]\n0=7\n1=0\n2=0\n3=24\n4=99\n");
    // The repeated 0 is kept as an entry of its own, while 99 is dropped without ending in a
    // default list.
    EXPECT_EQ(readToolBarSection(ini), (std::vector<int>{7, 0, 0, 24}));
    writeToolBarSection(ini, {3, 4});
    // Five keys were there before; only two may remain, otherwise the old entries 2 and 3 would be
    // read back behind the new list.
    EXPECT_EQ(ini.keys(kToolBarSection), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(readToolBarSection(ini), (std::vector<int>{3, 4}));
}

TEST(GraphOptionsFile, ToolBarListsAreTheFixedOnes) {
    EXPECT_EQ(FullToolBarList().size(), 34u);
    EXPECT_EQ(FullToolBarList().front(), 1);
    EXPECT_EQ(FullToolBarList().back(), 24);
    EXPECT_EQ(DefaultToolBarList(), (std::vector<int>{2, 3,  4, 5,  6, 0,  8, 9,  10, 0,  13, 14,
                                                      0, 15, 0, 16, 0, 17, 0, 18, 0,  23, 0,  24}));
}

TEST(GraphOptionsFile, OptionFileRoundTripsAndKeepsOtherSections) {
    RestorePreferences restore;
    testsupport::TempDir dir;
    const std::string path = dir.file("Graph7.op2").string();
    {
        IniFile other;
        // The target file already holds an unrelated section, so the write has to merge into it
        // instead of replacing the file.
        other.writeString("Other", "keep", "yes");
        ASSERT_TRUE(other.save(path));
    }
    tavrel::app::Session::current().graphOptions().TickMarks = true;
    tavrel::app::Session::current().graphOptions().GraphColor = 2;
    tavrel::app::Session::current().graphOptionExtras().GrayScaleIndex = 1;
    tavrel::app::Session::current().graphOptionExtras().Shades = 4;
    tavrel::app::Session::current().graphFonts()[FontGraphTitle].size = 22;
    CustomToolBarList() = {2, 0, 24};
    // Taken by value, because the Session's own options are reset before the comparison.
    const TGraphOptions saved = tavrel::app::Session::current().graphOptions();
    ASSERT_TRUE(WriteGraphOptions(tavrel::app::Session::current().graph(), path));

    // Everything goes back to factory values first, so that the settings compared below have to
    // come from the file.
    tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
    tavrel::app::Session::current().graphOptionExtras() = GraphOptionExtraDefaults();
    tavrel::app::Session::current().graphFonts() = GraphFontDefaults();
    CustomToolBarList() = DefaultToolBarList();
    ASSERT_TRUE(ReadGraphOptions(tavrel::app::Session::current().graph(), path));
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), saved);
    EXPECT_EQ(tavrel::app::Session::current().graphFonts()[FontGraphTitle].size, 22);
    EXPECT_EQ(CustomToolBarList(), (std::vector<int>{2, 0, 24}));
    // The shade table follows the settings read: four red shades from 50 to 200.
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[0], shadeColor(1, 50));
    // With Shades at 4, index 3 holds the last shade, 200, and index 4 starts again at 50.
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[3], shadeColor(1, 200));
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[4], shadeColor(1, 50));
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("Other", "keep"), "yes");
}
