/*
 * Checks how graph preferences travel between the session's live records, the sections of an
 * IniFile and files on disk. The tests that touch the session first save its state in a guard,
 * then change or reset the records, read a section or a whole file, and compare fields, fonts or
 * the text of all sections. Since that state is shared, the guard has to be made before the first
 * change. Readers replace a whole section: a key that is absent or out of range yields the factory
 * value, which many expected values here rely on. Smaller cases read into local records and need
 * no guard.
 */
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "base/core/IniFile.h"
#include "graphs/common/core/GraphState.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include "BuildPaths.h"

using namespace graphs;
using tavrel::app::IniFile;

namespace {

GraphState& sessionGraph() {
    return tavrel::app::Session::current().graph();
}

// Puts every current graph preference back after a test.
struct KeepAllGraphOptions {
    // The state is held as section text, not as copies of the records, so it leaves through the
    // writers and returns through the readers, and just what the sections carry is restored. Each
    // guard owns its text, which lets one be nested inside another.
    IniFile saved;
    KeepAllGraphOptions() { writeAllGraphSections(sessionGraph(), saved); }
    ~KeepAllGraphOptions() { readAllGraphSections(sessionGraph(), saved); }
};

// GraphDecimalSeparator() hands out a reference to the setting itself, so the guard copies the
// character when it is made and assigns it back at the end of the scope.
struct KeepDecimal {
    char saved = GraphDecimalSeparator();
    ~KeepDecimal() { GraphDecimalSeparator() = saved; }
};

// Lets a test state the exact keys of a section in memory, without a file on disk.
IniFile parsed(const std::string& text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}

// Changes one value of each kind in every record, so a round trip has
// something to carry.
void changeEveryRecord() {
    // Each value set here must be one the reader accepts, because a refused one would come back as
    // the factory value and fail the round trip. A symbol code, for example, may not exceed 1023
    // and its remainder by 32 may not exceed 17: 100 leaves 4, 40 leaves 8 and 49 leaves 17.
    tavrel::app::Session::current().graphOptions().FrameType = 2;
    tavrel::app::Session::current().graphOptions().HullBorderColor = 7;
    tavrel::app::Session::current().graphOptions().WeakAssociation = "0.25";
    tavrel::app::Session::current().graphOptions().LegendHillTopsOrder[31] = 0;
    tavrel::app::Session::current().graphOptionExtras().Shades = 5;
    tavrel::app::Session::current().graphFonts()[FontGroupCentroids] = {"Courier", 9, 3};
    tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = true;
    tavrel::app::Session::current().ordination3DOptions().JointPlotLabels = false;
    tavrel::app::Session::current().ordination3DOptions().ColorFrame = 2;
    tavrel::app::Session::current().ordination3DFonts()[7] = {"Times", 20, 1};
    tavrel::app::Session::current().scatterMatrixOptions().SymbolsScatterMatrix = 100;
    tavrel::app::Session::current().scatterMatrixOptions().YJitteringPercent = 9;
    tavrel::app::Session::current().scatterplotOptions().GroupCentroidsSymbol = 40;
    tavrel::app::Session::current().scatterplotOptions().QuadrantLabeling = true;
    tavrel::app::Session::current().scatterplotFonts()[6].style = 8;
    tavrel::app::Session::current().distributionsPlotOptions().GraphColor = 3;
    tavrel::app::Session::current().distributionsPlotOptions().ColorDistributionsLines = 11;
    // 0x00FF00 is 65280, more than a signed 16-bit integer holds, so a reader that cut this value
    // to 16 bits would break the round trip.
    tavrel::app::Session::current().dendrogramOptions().BoxDrawColor = 0x00FF00;
    tavrel::app::Session::current().dendrogramOptions().ClusterTitle = false;
    // The page count lies outside the dendrogram record, so comparing records does not cover it;
    // the tests check it by itself or through the snapshot.
    tavrel::app::Session::current().dendrogramPrintingPages() = 3;
    tavrel::app::Session::current().dendrogramFonts()[2].size = 7;
    tavrel::app::Session::current().speciesCurvesOptions().DistanceConfidenceColor = 9;
    tavrel::app::Session::current().speciesCurvesOptions().SpeciesStyle = 3;
    tavrel::app::Session::current().stressOptions().RandomizedSymbol = 49;
    tavrel::app::Session::current().stressOptions().RealDataSymbolColor = 12;
    // The space and the slashes have to survive as part of the value.
    tavrel::app::Session::current().boxplotOptions().StatisticsFile = "/data/box stats.txt";
    tavrel::app::Session::current().boxplotOptions().WhiskerCaps = false;
    tavrel::app::Session::current().boxplotOptions().InterquartileCutoff = "3.25";
    tavrel::app::Session::current().boxplotOptions().XJitteringPercent = 0;
    tavrel::app::Session::current().boxplotFonts()[0].name = "Helvetica";
}

// Each section's current record and fonts as one comparable text.
std::string snapshot() {
    // Writing into an empty file leaves the key order to the writers alone. Two snapshots can
    // therefore be compared as plain text, and a difference in any written value shows, fonts
    // included.
    IniFile ini;
    writeAllGraphSections(sessionGraph(), ini);
    return ini.text();
}

} // namespace

// Changes the records, saves them to a real file, resets the session and reads the file back. The
// typed comparisons tell which record went wrong, and the snapshot covers what lies outside the
// records.
TEST(GraphSections, EverySectionRoundTripsThroughAFile) {
    KeepAllGraphOptions keep;
    // Starting from factory values makes the changes below the same whatever state the session was
    // in.
    ResetAllGraphOptions(sessionGraph());
    changeEveryRecord();
    // These are copies, not references, because the reset further down overwrites the session's
    // own records.
    const TGraphOptions graph = tavrel::app::Session::current().graphOptions();
    const TOrdination3DOptions threeD = tavrel::app::Session::current().ordination3DOptions();
    const TScatterMatrixOptions matrix = tavrel::app::Session::current().scatterMatrixOptions();
    const TScatterplotOptions scatter = tavrel::app::Session::current().scatterplotOptions();
    const TDistributionsPlotOptions distributions =
        tavrel::app::Session::current().distributionsPlotOptions();
    const TDendrogramOptions dendrogram = tavrel::app::Session::current().dendrogramOptions();
    const TSpeciesCurvesOptions species = tavrel::app::Session::current().speciesCurvesOptions();
    const TStressOptions stress = tavrel::app::Session::current().stressOptions();
    const TBoxplotOptions box = tavrel::app::Session::current().boxplotOptions();
    const std::string before = snapshot();

    testsupport::TempDir dir;
    const std::string path = dir.file("TAVREL7.ini").string();
    IniFile out;
    writeAllGraphSections(sessionGraph(), out);
    ASSERT_TRUE(out.save(path));
    ResetAllGraphOptions(sessionGraph());
    // Proves that the reset really removed the changes. Otherwise a read that did nothing would
    // pass every comparison below.
    ASSERT_NE(snapshot(), before);
    ASSERT_TRUE(ReadAllGraphOptions(sessionGraph(), path));
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), graph);
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions(), threeD);
    EXPECT_EQ(tavrel::app::Session::current().scatterMatrixOptions(), matrix);
    EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions(), scatter);
    EXPECT_EQ(tavrel::app::Session::current().distributionsPlotOptions(), distributions);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions(), dendrogram);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramPrintingPages(), 3);
    EXPECT_EQ(tavrel::app::Session::current().speciesCurvesOptions(), species);
    EXPECT_EQ(tavrel::app::Session::current().stressOptions(), stress);
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions(), box);
    EXPECT_EQ(snapshot(), before); // the fonts and the keys outside the records too
}

// Writes one section into a file that already has keys, then another into an empty file, and
// compares the order of the keys. Existing keys must be updated in place, so that a user's own
// arrangement and unknown keys survive a save.
TEST(GraphSections, WritersKeepTheFileOrderAndOtherSections) {
    KeepAllGraphOptions keep;
    ResetAllGraphOptions(sessionGraph());
    // A file whose box plot keys stand in another order, with a foreign key
    // and another section.
    IniFile ini = parsed("[Boxplot Options]\nWeight Box Frame=1\nMy Key=x\nStatistics File=a\n"
                         "[Other]\nkeep=yes\n");
    // Differs from the 1 in the file, so the write has to replace that value while its key stays
    // first.
    tavrel::app::Session::current().boxplotOptions().WeightBoxFrame = 3;
    writeSection(ini, tavrel::app::Session::current().boxplotOptions(),
                 tavrel::app::Session::current().boxplotFonts());
    const std::vector<std::string> keys = ini.keys(kBoxplotSection);
    // Stops the test before the indexes 0 to 3 below could run past the end of the list.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], "Weight Box Frame");
    EXPECT_EQ(keys[1], "My Key");
    EXPECT_EQ(keys[2], "Statistics File");
    // New keys follow in reading order: the record, then the fonts.
    EXPECT_EQ(keys[3], "Measure Of Spread");
    EXPECT_EQ(keys.back(), "Text Labels Style");
    EXPECT_EQ(ini.readString(kBoxplotSection, "Weight Box Frame"), "3");
    EXPECT_EQ(ini.readString("Other", "keep"), "yes");

    // A fresh section is written in reading order, "Printing Pages" between
    // the dendrogram record and its fonts.
    IniFile fresh;
    // The page count is passed as an argument rather than taken from the session; its value does
    // not matter here, just where its key lands.
    writeDendrogramSection(fresh, tavrel::app::Session::current().dendrogramOptions(),
                           tavrel::app::Session::current().dendrogramFonts(), 2);
    const std::vector<std::string> d = fresh.keys(kDendrogramSection);
    EXPECT_EQ(d.front(), "Cluster Title");
    const auto pages = std::find(d.begin(), d.end(), "Printing Pages");
    // Must hold before the neighbours are looked at, since the end iterator may not be
    // dereferenced.
    ASSERT_NE(pages, d.end());
    EXPECT_EQ(*(pages - 1), "Box Draw Color");
    EXPECT_EQ(*(pages + 1), "Cluster Title Name");
}

// Fills the records with changed values before reading a sparse source, so a value left over from
// before the read would show up as a difference.
TEST(GraphSections, AMissingKeyOrSectionGivesTheFactoryValueNotThePreviousOne) {
    KeepAllGraphOptions keep;
    changeEveryRecord();
    // Only "Frame Type" in the file: everything else of the section,
    // fonts and keys outside the record included, is factory.
    readGraphOptionsSection(
        parsed("[Graph Options]\nFrame Type=1\n"), tavrel::app::Session::current().graphOptions(),
        tavrel::app::Session::current().graphOptionExtras(), tavrel::app::Session::current().graphFonts());
    // The full expected record is the factory one with a single field changed. Comparing it whole
    // also shows that earlier changes, such as the hull border colour 7, are gone.
    TGraphOptions expected = GraphOptionDefaults();
    expected.FrameType = 1;
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), expected);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras(), GraphOptionExtraDefaults());
    EXPECT_EQ(tavrel::app::Session::current().graphFonts(), GraphFontDefaults());

    // An option file of the scatterplot opened by the ordination graph
    // resets the whole "Graph Options" section.
    tavrel::app::Session::current().graphOptions().FrameType = 2;
    // The key stands under another section's name, so its 1 is not taken up, and the 2 set just
    // before gives way to the factory value.
    readGraphOptionsSection(
        parsed("[Scatterplot Options]\nFrame Type=1\n"), tavrel::app::Session::current().graphOptions(),
        tavrel::app::Session::current().graphOptionExtras(), tavrel::app::Session::current().graphFonts());
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), GraphOptionDefaults());

    // A file without font keys gives every font its factory values.
    changeEveryRecord();
    readSection(parsed("[Boxplot Options]\nBox Width=55\n"), tavrel::app::Session::current().boxplotOptions(),
                tavrel::app::Session::current().boxplotFonts());
    EXPECT_EQ(tavrel::app::Session::current().boxplotFonts(), fontDefaults<TBoxplotOptions>());
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxWidth, 55);
    // The changes set this switch to false, so true can come only from the factory value of the
    // missing key.
    EXPECT_TRUE(tavrel::app::Session::current().boxplotOptions().WhiskerCaps);

    // A missing file gives factory values in every section.
    changeEveryRecord();
    testsupport::TempDir dir;
    // The directory is new and empty, so this path names no file. What counts is the state left in
    // the session, which is checked below.
    ReadAllGraphOptions(sessionGraph(), dir.file("none.ini").string());
    IniFile factory;
    {
        // The inner guard saves the state the read has just produced, and its end puts that state
        // back once the factory text is written. Without this block the snapshot below would see
        // the reset session and compare factory values with themselves.
        KeepAllGraphOptions inner;
        ResetAllGraphOptions(sessionGraph());
        writeAllGraphSections(sessionGraph(), factory);
    }
    EXPECT_EQ(snapshot(), factory.text());
    EXPECT_EQ(tavrel::app::Session::current().dendrogramPrintingPages(), 1);
}

// Reads symbol codes into local records, one section at a time. A code is accepted when it is at
// most 1023 and its remainder by 32 is at most 17; a refused code is replaced by that field's own
// factory code, which differs between records.
TEST(GraphSections, SymbolCodesOutsideTheirBoundsComeBackAsTheFactoryCode) {
    struct Case {
        const char* value;
        std::int16_t expected;
    };
    // 1024 is above 1023; 50 mod 32 is 18; 49 mod 32 is 17; 65585 is 49 in
    // its low 16 bits; a text that is no number is the factory value too.
    for (const Case& c :
         {Case{"1024", 3}, Case{"50", 3}, Case{"49", 49}, Case{"65585", 49}, Case{"-5", 3}, Case{"abc", 3}}) {
        // Names the value in the failure message, as the cases share one assertion.
        SCOPED_TRACE(c.value);
        TGraphOptions o;
        TGraphOptionExtras x;
        GraphFontArray f;
        readGraphOptionsSection(parsed(std::string("[Graph Options]\nSymbols Row=") + c.value + "\n"), o, x,
                                f);
        EXPECT_EQ(o.SymbolsRow, c.expected);
    }
    TScatterMatrixOptions m;
    FontsOf<TScatterMatrixOptions> mf;
    readSection(parsed("[Scatter Matrix Options]\nSymbols Scatter Matrix=1050\n"), m, mf);
    // 1050 fails both rules: it exceeds 1023, and its remainder by 32 is 26.
    EXPECT_EQ(m.SymbolsScatterMatrix, 193);
    TDistributionsPlotOptions d;
    FontsOf<TDistributionsPlotOptions> df;
    readSection(parsed("[Distributions Plot Options]\nSymbols=82\n"), d,
                df); // 82 mod 32 = 18
    EXPECT_EQ(d.Symbols, 225);
    TStressOptions s;
    FontsOf<TStressOptions> sf;
    readSection(parsed("[Stress Options]\nRandomized Symbol=2000\nReal Data Symbol=17\n"), s, sf);
    // 2000 leaves 16 when divided by 32, which would be a valid symbol, so the upper bound alone
    // refuses it.
    EXPECT_EQ(s.RandomizedSymbol, 225);
    // 17 is the highest remainder accepted, so this code is kept as read.
    EXPECT_EQ(s.RealDataSymbol, 17);
    // The scatterplot's row symbol: 1023 is symbol 31, which does not exist.
    TScatterplotOptions sp;
    FontsOf<TScatterplotOptions> spf;
    readSection(parsed("[Scatterplot Options]\nSymbols Row=1023\n"), sp, spf);
    EXPECT_EQ(sp.SymbolsRow, 3);
}

// Reads one bad value per row through the full set of sections and looks at the field it belongs
// to. The expected number is the factory value of that field, so a changed factory value has to be
// changed here as well.
TEST(GraphSections, TableIndexesOutOfRangeFallBackToTheirFactoryValue) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        // Called after the section has been read, so it must look up the field in the session at
        // that moment and not hold a value taken when the table was built.
        std::function<std::int64_t()> read; // reads the section and returns the field
        std::int64_t expected;
    };
    // Turns a field accessor into a reader of the session's graph record. The fields may have
    // different integer types, so the result is widened to 64 bits to compare with one expected
    // type. The accessor is captured by copy and stays valid inside the table.
    auto graph = [](auto field) {
        return [field] {
            return static_cast<std::int64_t>(field(tavrel::app::Session::current().graphOptions()));
        };
    };
    // Several values lie just past the last valid one: 32 for a colour, whose top index 31 is the
    // factory value of the 3D frame colour, and 3 for a frame type. Others are negative or far too
    // large. The legend order rows show that an element falls back to its own position, 7 for
    // element 7 and 3 for element 3.
    const std::vector<Case> cases = {
        {"Graph Options", "Color Symbols Row", "32", graph([](auto& o) { return o.ColorSymbolsRow; }), 4},
        {"Graph Options", "Weak Color", "-1", graph([](auto& o) { return o.WeakColor; }), 0},
        {"Graph Options", "Weight Strong", "99", graph([](auto& o) { return o.WeightStrong; }), 3},
        {"Graph Options", "Labels From", "3", graph([](auto& o) { return o.LabelsFrom; }), 0},
        {"Graph Options", "Graph Color", "4", graph([](auto& o) { return o.GraphColor; }), 0},
        {"Graph Options", "Group Centroids Symbol", "2000",
         graph([](auto& o) { return o.GroupCentroidsSymbol; }), 1000},
        {"Graph Options", "Legend Color Order 7", "32", graph([](auto& o) { return o.LegendColorOrder[7]; }),
         7},
        {"Graph Options", "Legend Symbol Order 3", "-2",
         graph([](auto& o) { return o.LegendSymbolOrder[3]; }), 3},
        {"Ordination 3D Options", "Labels From", "9",
         [] { return std::int64_t(tavrel::app::Session::current().ordination3DOptions().LabelsFrom); }, 0},
        {"Ordination 3D Options", "Color Frame", "40",
         [] { return std::int64_t(tavrel::app::Session::current().ordination3DOptions().ColorFrame); }, 31},
        {"Scatterplot Options", "Group Centroids Symbol", "1042",
         [] {
             // 1042 is above 1023 and leaves 18 when divided by 32, so it is refused on both
             // counts.
             return std::int64_t(tavrel::app::Session::current().scatterplotOptions().GroupCentroidsSymbol);
         },
         1000},
        {"Scatterplot Options", "Labels From", "7",
         [] { return std::int64_t(tavrel::app::Session::current().scatterplotOptions().LabelsFrom); }, 0},
        {"Species Curves Options", "Species Style", "5",
         [] { return std::int64_t(tavrel::app::Session::current().speciesCurvesOptions().SpeciesStyle); }, 0},
        {"Species Curves Options", "Species Color", "100",
         [] { return std::int64_t(tavrel::app::Session::current().speciesCurvesOptions().SpeciesColor); },
         24},
        {"Stress Options", "Weight Frame", "11",
         [] { return std::int64_t(tavrel::app::Session::current().stressOptions().WeightFrame); }, 2},
        {"Dendrogram Options", "Matrix Coding Color", "32",
         [] { return std::int64_t(tavrel::app::Session::current().dendrogramOptions().MatrixCodingColor); },
         0},
        {"Boxplot Options", "Measure Of Spread", "3",
         [] { return std::int64_t(tavrel::app::Session::current().boxplotOptions().MeasureOfSpread); }, 0},
        {"Boxplot Options", "Outlier Color", "33",
         [] { return std::int64_t(tavrel::app::Session::current().boxplotOptions().OutlierColor); }, 4},
        {"Distributions Plot Options", "Frame Type", "3",
         [] { return std::int64_t(tavrel::app::Session::current().distributionsPlotOptions().FrameType); },
         0},
    };
    KeepAllGraphOptions keep;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        // Sections absent from the text are reset to factory values, so nothing from the previous
        // row carries over into this one.
        readAllGraphSections(sessionGraph(),
                             parsed(std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n"));
        EXPECT_EQ(c.read(), c.expected);
    }
    // Toolbar items outside the table are dropped.
    readAllGraphSections(sessionGraph(), parsed("[ToolBar Buttons]\n0=5\n1=25\n2=-1\n3=9\n"));
    // 25 and -1 are left out and the others close up in order. A refused item does not end the
    // list, since 9 comes after both.
    EXPECT_EQ(CustomToolBarList(), (std::vector<int>{5, 9}));
}

// Sets a comma as separator, reads texts written with a point, and writes them back. Which fields
// are converted depends on how each is described: Flexibility is plain text and passes unchanged
// in both directions.
TEST(GraphSections, RealTextsUseTheLocaleSeparatorInMemoryAndThePointOnDisk) {
    KeepAllGraphOptions keep;
    // Declared after the other guard, so it is destroyed first. The original separator is then
    // back in place when the saved sections are read, and the real texts return in the form they
    // had before.
    KeepDecimal decimal;
    GraphDecimalSeparator() = ',';
    readGraphOptionsSection(parsed("[Graph Options]\nWeak Association=0.3\nFlexibility=8.2\n"
                                   "Variable Cutoff=.350\n"),
                            tavrel::app::Session::current().graphOptions(),
                            tavrel::app::Session::current().graphOptionExtras(),
                            tavrel::app::Session::current().graphFonts());
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().WeakAssociation, "0,3");
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().Flexibility,
              "8.2"); // held as text, no separator change
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VariableCutoff, ",350");
    tavrel::app::Session::current().graphOptions().Flexibility = "8,5";
    IniFile out;
    writeGraphOptionsSection(out, tavrel::app::Session::current().graphOptions(),
                             tavrel::app::Session::current().graphOptionExtras(),
                             tavrel::app::Session::current().graphFonts());
    EXPECT_EQ(out.readString(kGraphOptionsSection, "Weak Association"), "0.3");
    // The comma reaches the file as it stands, unlike that of the converted fields around it.
    EXPECT_EQ(out.readString(kGraphOptionsSection, "Flexibility"), "8,5");
    EXPECT_EQ(out.readString(kGraphOptionsSection, "Variable Cutoff"), ".350");

    // Box plot cutoffs are held to 8 characters after the separator change.
    readSection(parsed("[Boxplot Options]\nInterquartile Cutoff=1.2345678901\nSD Cutoff=2.5\n"),
                tavrel::app::Session::current().boxplotOptions(),
                tavrel::app::Session::current().boxplotFonts());
    // The point becomes a comma and the text is then cut, not rounded: "1,234567" has 8 characters
    // counting the separator, while rounding would have ended in 8.
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().InterquartileCutoff, "1,234567");
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().SDCutoff, "2,5");
    IniFile box;
    writeSection(box, tavrel::app::Session::current().boxplotOptions(),
                 tavrel::app::Session::current().boxplotFonts());
    EXPECT_EQ(box.readString(kBoxplotSection, "SD Cutoff"), "2.5");
}

// The font's keys begin with the full name of the switch, so a lookup that matched only the start
// of a key would mix them up. The local record and fonts leave the session alone.
TEST(GraphSections, ASwitchAndAFontOfTheSameNameDoNotInterfere) {
    TOrdination3DOptions o;
    FontsOf<TOrdination3DOptions> f;
    readSection(parsed("[Ordination 3D Options]\nJoint Plot Labels=0\nJoint Plot Labels Size=22\n"), o, f);
    EXPECT_FALSE(o.JointPlotLabels);
    EXPECT_EQ(f[4].size, 22);
    // Only the size was given, so the name of the same font comes from the factory values.
    EXPECT_EQ(f[4].name, "Arial");
}

// Writes the dendrogram options to a file, resets the session and reads them back, so the values
// checked can come only from that file.
TEST(GraphSections, DendrogramWindowsShareOneOptionFile) {
    KeepAllGraphOptions keep;
    testsupport::TempDir dir;
    const std::string path = dir.file("Graph7.op4").string();
    // Saved from the ordered matrix window, opened in the dendrogram window:
    // both use the one section.
    tavrel::app::Session::current().dendrogramOptions().WeightMatrixElement = 4;
    tavrel::app::Session::current().dendrogramPrintingPages() = 2;
    ASSERT_TRUE(WriteDendrogramOptions(sessionGraph(), path));
    ResetAllGraphOptions(sessionGraph());
    ASSERT_TRUE(ReadDendrogramOptions(sessionGraph(), path));
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().WeightMatrixElement, 4);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramPrintingPages(), 2);
    IniFile file;
    ASSERT_TRUE(file.load(path));
    EXPECT_TRUE(file.hasSection(kDendrogramSection));
    // The option file holds its own section and does not carry the ordination graph's settings
    // along.
    EXPECT_FALSE(file.hasSection(kGraphOptionsSection));
}

TEST(GraphSections, OptionFileTypesNameTheirSectionsAndFilters) {
    EXPECT_EQ(newGraphOptionFileName(GraphOptionFileKind::Scatterplot), "Graph7.op1");
    EXPECT_STREQ(graphOptionFileType(GraphOptionFileKind::Boxplot).filter,
                 "Boxplot option file (*.op9)|*.op9");
    EXPECT_STREQ(graphOptionFileType(GraphOptionFileKind::Ordination2D).section, "Graph Options");
    EXPECT_STREQ(graphOptionFileType(GraphOptionFileKind::ScatterMatrix).section, "Scatter Matrix Options");
    // A kind's number is its place in the table plus one, so a new kind has to be added at the
    // matching place in both.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(static_cast<int>(graphOptionFileTypes()[i].kind), i + 1);
}

// Compares the factory values in the program's file with those in the code, so a default changed
// in one place must be changed in the other too.
TEST(GraphSections, TheFactoryFileHoldsEverySectionWithFactoryValues) {
    IniFile file;
    ASSERT_TRUE(file.load(std::string(TAVREL_PROGRAM_DIR) + "/DefaultGraphs7.ini"));
    for (const GraphOptionFileType& t : graphOptionFileTypes())
        EXPECT_TRUE(file.hasSection(t.section)) << t.section;
    EXPECT_TRUE(file.hasSection(kToolBarSection));
    // Compared as text, so the trailing zero counts.
    EXPECT_EQ(file.readString(kBoxplotSection, "Interquartile Cutoff"), "1.50");
    EXPECT_EQ(file.readString(kStressSection, "Randomized Line Color"), "30");

    KeepAllGraphOptions keep;
    // Moves the records away from factory values first, so that the match below must come from
    // reading the file. A key absent from the file would also read as its factory value, so this
    // comparison detects wrong values rather than missing keys.
    changeEveryRecord();
    readAllGraphSections(sessionGraph(), file);
    IniFile factory;
    {
        // Restores what was read from the file once the factory text has been produced, so the
        // snapshot below still shows the file's values.
        KeepAllGraphOptions inner;
        ResetAllGraphOptions(sessionGraph());
        writeAllGraphSections(sessionGraph(), factory);
    }
    EXPECT_EQ(snapshot(), factory.text());
}
