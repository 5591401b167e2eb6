// The graph preference sections as the settings file holds them, byte for
// byte: the factory values of every section, and a file in which nearly
// every value differs from the factory one. Both texts were written by the
// program before the option records were described field by field, so any
// drift in key names, key order, number formatting or sections shows here.
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "base/core/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include "BuildPaths.h"

using namespace graphs;
using tavrel::app::IniFile;

namespace {

std::string fileText(const std::string& name) {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string writtenText(const GraphState& g) {
    IniFile ini;
    writeAllGraphSections(g, ini);
    return ini.text();
}

struct KeepToolBar {
    std::vector<int> saved = CustomToolBarList();
    ~KeepToolBar() { CustomToolBarList() = saved; }
};

} // namespace

TEST(GraphSettingsGolden, FactoryValuesWriteTheFactorySections) {
    KeepToolBar keep;
    auto g = std::make_unique<GraphState>();
    ResetAllGraphOptions(*g);
    const std::string expected = fileText("settings_factory.ini");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(writtenText(*g), expected);
    // A fresh state holds the factory values before any file is read.
    EXPECT_EQ(writtenText(GraphState()), expected);
}

TEST(GraphSettingsGolden, ChangedFileReadsAndWritesBackUnchanged) {
    KeepToolBar keep;
    const std::string expected = fileText("settings_changed.ini");
    ASSERT_FALSE(expected.empty());
    IniFile in;
    in.parse(expected);
    auto g = std::make_unique<GraphState>();
    readAllGraphSections(*g, in);
    EXPECT_EQ(writtenText(*g), expected);
    // Every record took values other than the factory ones.
    const GraphState f;
    EXPECT_NE(g->graphOptions, f.graphOptions);
    EXPECT_NE(g->graphOptionExtras, f.graphOptionExtras);
    EXPECT_NE(g->graphFonts, f.graphFonts);
    EXPECT_NE(g->boxplotOptions, f.boxplotOptions);
    EXPECT_NE(g->dendrogramOptions, f.dendrogramOptions);
    EXPECT_NE(g->distributionsPlotOptions, f.distributionsPlotOptions);
    EXPECT_NE(g->ordination3DOptions, f.ordination3DOptions);
    EXPECT_NE(g->scatterMatrixOptions, f.scatterMatrixOptions);
    EXPECT_NE(g->scatterplotOptions, f.scatterplotOptions);
    EXPECT_NE(g->speciesCurvesOptions, f.speciesCurvesOptions);
    EXPECT_NE(g->stressOptions, f.stressOptions);
}

TEST(GraphSettingsGolden, EachSectionAloneWritesItsPartOfTheFile) {
    KeepToolBar keep;
    IniFile in;
    in.parse(fileText("settings_changed.ini"));
    auto g = std::make_unique<GraphState>();
    readAllGraphSections(*g, in);
    IniFile all;
    writeAllGraphSections(*g, all);
    for (const GraphOptionFileType& t : graphOptionFileTypes()) {
        IniFile one;
        one.parse("[" + std::string(t.section) + "]\n");
        for (const std::string& key : all.keys(t.section))
            one.writeString(t.section, key, all.readString(t.section, key));
        auto h = std::make_unique<GraphState>();
        readAllGraphSections(*h, one);
        IniFile back;
        writeAllGraphSections(*h, back);
        for (const std::string& key : all.keys(t.section))
            EXPECT_EQ(back.readString(t.section, key), all.readString(t.section, key))
                << t.section << ": " << key;
    }
}
