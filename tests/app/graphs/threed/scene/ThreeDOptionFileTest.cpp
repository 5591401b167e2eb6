/*
 * Writes the factory 3D options and fonts to a preferences file and checks the result from both
 * ends. The session's two records are first set to their defaults and written through the graph
 * state. The file is then opened as a plain ini file, to compare its key names, their order and a
 * few values without going through the reader of the preferences. Last, changed values are
 * overwritten by reading the same file back. The session outlives the test, so its own records are
 * copied at the start and put back at the end.
 */
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/GraphState.h"
#include "base/core/IniFile.h"
#include "session/core/Session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace graphs;

TEST(ThreeDOptionFile, FactoryFileHoldsTheSectionsKeysInReadingOrder) {
    // Plain auto drops the reference that the accessor returns, so these are real copies. With
    // auto& the restore at the end would assign the factory values to themselves.
    const auto saved = tavrel::app::Session::current().ordination3DOptions();
    const auto savedFonts = tavrel::app::Session::current().ordination3DFonts();
    tavrel::app::Session::current().ordination3DOptions() = recordDefaults<TOrdination3DOptions>();
    tavrel::app::Session::current().ordination3DFonts() = fontDefaults<TOrdination3DOptions>();
    const std::string path = (std::filesystem::temp_directory_path() / "tavrel_factory3d.op3").string();
    // The second pair of parentheses is needed: the preprocessor would otherwise split the macro
    // argument at the comma between the two template arguments.
    ASSERT_TRUE((writeStatePreferences<&GraphState::ordination3DOptions, &GraphState::ordination3DFonts>(
        tavrel::app::Session::current().graph(), path)));
    tavrel::app::IniFile ini;
    ASSERT_TRUE(ini.load(path));
    // The order of this list is part of the check. A new option has to be entered at the place
    // where it is written, not simply added at the end; 65 option keys come before the font keys.
    std::vector<std::string> expected = {"Label Points Row",
                                         "Label Points Col",
                                         "Plot Points Row",
                                         "Plot Points Col",
                                         "Plot Sticks Row",
                                         "Plot Sticks Col",
                                         "Color Symbols Row",
                                         "Color Symbols Col",
                                         "Graph Title",
                                         "Axis Titles",
                                         "Tick Marks",
                                         "Tick Labels",
                                         "Label Every Other Tick",
                                         "Print BW",
                                         "Save BW",
                                         "Copy BW",
                                         "Gray Scale",
                                         "Color Code",
                                         "Show Legend",
                                         "Show Legend Frame",
                                         "Transparent Legends",
                                         "Show Hints",
                                         "Transparent Gif",
                                         "Weight Symbols",
                                         "Weight Frame",
                                         "Weight Legend Frame",
                                         "Weight Vectors",
                                         "Weight Grids",
                                         "Weight Joint Plots",
                                         "Weight Column Lines",
                                         "Weight Stick Lines",
                                         "Tick Type",
                                         "Color Frame",
                                         "Color Grids",
                                         "Color Vectors",
                                         "Color Joint Plots",
                                         "Color Column Lines",
                                         "ThreeD Color",
                                         "Labels From",
                                         "Base Line",
                                         "Z Axis",
                                         "Cube Frame",
                                         "Backdrop",
                                         "Rotation Delay",
                                         "Continuous Labeling",
                                         "Label One Axis Side",
                                         "Adjustable Labels",
                                         "ThreeD Labels",
                                         "3D Dials",
                                         "Symbol Row",
                                         "Symbol Col",
                                         "Symbol Row Size",
                                         "Symbol Col Size",
                                         "Color Code Vectors",
                                         "Successional Arrow Symbol",
                                         "Joint Plot Arrow Symbol",
                                         "Column Lines Arrow Symbol",
                                         "Successional Arrow Size",
                                         "Joint Plot Arrow Size",
                                         "Column Lines Arrow Size",
                                         "Successional Arrowheads",
                                         "Joint Plot Arrowheads",
                                         "Column Lines Arrowheads",
                                         "Joint Plot Center Cross",
                                         "Joint Plot Labels"};
    // Each font adds three keys, so eight fonts give 24 and the whole section has 89. The suffix
    // keeps a font's keys apart from the option of the same name: "Graph Title" is the switch,
    // "Graph Title Size" belongs to the font.
    for (const char* font : {"Graph Title", "Row Labels", "Column Labels", "Axis Titles", "Joint Plot Labels",
                             "Tick Labels", "Legend Labels", "Text Labels"})
        for (const char* part : {" Name", " Size", " Style"})
            expected.push_back(std::string(font) + part);
    // Comparing the vectors as a whole catches a missing key, an extra one and two that changed
    // places.
    EXPECT_EQ(ini.keys(kOrdination3DSection), expected);
    // Factory values as written.
    EXPECT_EQ(ini.readInteger(kOrdination3DSection, "Color Frame", -1), 31);
    // The fallback -1 is none of the numbers expected here, so a key that is not found cannot pass
    // for a stored value.
    EXPECT_EQ(ini.readInteger(kOrdination3DSection, "Symbol Col", -1), 4);
    EXPECT_EQ(ini.readString(kOrdination3DSection, "Tick Labels Name"), "Arial");
    EXPECT_EQ(ini.readInteger(kOrdination3DSection, "Graph Title Size", -1), 18);
    // Read back over changed values, the file restores the factory record.
    tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 9;
    // One value of each record is changed, so the read has to bring back the options and the
    // fonts; 30 must become 12 again.
    tavrel::app::Session::current().ordination3DFonts()[5].size = 30;
    ASSERT_TRUE((readStatePreferences<&GraphState::ordination3DOptions, &GraphState::ordination3DFonts>(
        tavrel::app::Session::current().graph(), path)));
    // The whole option record is compared, not just the changed size, so a key that is written but
    // read into the wrong member shows up here if the two values differ.
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions(), recordDefaults<TOrdination3DOptions>());
    EXPECT_EQ(tavrel::app::Session::current().ordination3DFonts()[5].size, 12);
    std::remove(path.c_str());
    // Done after the last read, which would otherwise write the factory values over the restored
    // ones.
    tavrel::app::Session::current().ordination3DOptions() = saved;
    tavrel::app::Session::current().ordination3DFonts() = savedFonts;
}
