// The settings sections of window places, the animated-GIF recorder, the
// deletion filters and the graph settings kept beside the graph sections:
// factory values on a first start, the write rules of each section, range
// checks, and every section written and read back unchanged.
#include "options/core/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include "BuildPaths.h"

namespace app = tavrel::app;
using app::IniFile;

namespace {

// The slots are needed only because the readers and writers take them; none of these tests looks
// at what ends up in them.
std::array<app::TChildParams, app::SlotCount> emptySlots() {
    std::array<app::TChildParams, app::SlotCount> slots{};
    const char* const names[6] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int k = 0; k < app::SlotCount; ++k) {
        slots[k].slotNumber = static_cast<std::uint8_t>(k);
        slots[k].name = names[k];
    }
    return slots;
}

// Used both as the folder check and as the file check. It ignores its argument, so no path in
// these tests is dropped as missing.
bool anySection(const std::string&) {
    return true;
}

// Each call starts from new settings, so nothing carries over between reads. The fixed screen of
// 1920 x 1080 and client area of 1000 x 600 make the factory places predictable.
app::ProgramSettings readProgram(const IniFile& ini) {
    app::ProgramSettings s;
    auto slots = emptySlots();
    app::readProgramSettings(ini, s, slots, {1920, 1080}, {1000, 600});
    return s;
}

// Reads the shared part into new settings. The slots filled on the way are thrown away, so slot
// histories cannot be checked through this helper.
app::SharedSettings readShared(const IniFile& ini) {
    app::SharedSettings sh;
    auto slots = emptySlots();
    app::readFoldersSection(ini, sh, slots, "/docs/", anySection, anySection);
    return sh;
}

} // namespace

// Whole records are compared with their defaults, and some fields also with plain numbers, because
// a changed default would otherwise pass unnoticed.
TEST(SettingsSections, FirstStartGivesTheFactoryValues) {
    const IniFile empty;
    const app::ProgramSettings s = readProgram(empty);
    for (const app::FloatingPlace& g : s.places.graphs) {
        EXPECT_EQ(g.width, 0);           // the designed size stands
        EXPECT_FALSE(g.top.has_value()); // centred when shown
        EXPECT_EQ(g.state, 0);
    }
    // Print preview: 2/3 of the screen height both ways, centred.
    EXPECT_EQ(s.places.printPreview, (app::WindowPlace{720, 720, 180, 600, 0}));
    EXPECT_EQ(s.places.wizard, (app::WizardPlace{1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(s.places.moreInfo.top.has_value());
    EXPECT_EQ(s.places.excelSimpleImport, app::WindowPlace{});
    EXPECT_EQ(s.animatedGif, graphs::DefaultAnimatedGifOptions());
    EXPECT_EQ(s.animatedGif.ViewerBackground, -16777201);
    EXPECT_TRUE(s.animatedGif.Continuous);
    EXPECT_EQ(s.animatedGif.Steps, 2);

    const app::SharedSettings sh = readShared(empty);
    EXPECT_EQ(sh.deleteFilters, app::TDeleteFilterOptions{});
    EXPECT_EQ(sh.graphs, graphs::TGraphSharedSettings{});
    EXPECT_TRUE(sh.graphs.TranslateAllAxes);
    EXPECT_EQ(sh.graphs.SaveType, 4);
    EXPECT_EQ(sh.envelopeCurves, graphs::TEnvelopeCurvesOptions{});
    EXPECT_EQ(sh.envelopeCurves.FileFormat, 1);
    // Other code indexes the section names by window number, so there must be exactly one name for
    // each window.
    EXPECT_EQ(app::GraphWindowSections().size(), std::size_t(app::GraphWindowCount));
}

TEST(SettingsSections, EverySectionRoundTrips) {
    app::ProgramSettings s;
    s.suppressFlexMsg = true;
    // Each window gets numbers of its own, so two sections mixed up would show. Window 6, for
    // example, gets the width 306.
    for (int g = 0; g < app::GraphWindowCount; ++g)
        s.places.graphs[g] = {300 + g, 200 + g, 10 + g, 20 + g, 0};
    // A maximized place loses its geometry in the file. The expected record is therefore set to
    // what a read without those keys gives, zero sizes and no top or left; otherwise the
    // comparison after the read would fail.
    s.places.graphs[app::StressWindow].state = 2;
    s.places.graphs[app::StressWindow].width = 0; // maximized: no geometry written
    s.places.graphs[app::StressWindow].height = 0;
    s.places.graphs[app::StressWindow].top.reset();
    s.places.graphs[app::StressWindow].left.reset();
    s.places.printPreview = {640, 480, 5, 6, 0};
    s.places.wizard = {7, 3, 11, 12, 500, 400};
    s.places.moreInfo.top = 33;
    s.places.moreInfo.left = 44;
    s.places.excelSimpleImport = {800, 600, 1, 2, 0};
    // Numbers have to stay inside the ranges the reader accepts, since one outside them would come
    // back as the factory value.
    s.animatedGif = {2, 1, 1, 4, 0, 20, false, true, true, 0x00FF00, "/pics/turn.gif"};
    auto slots = emptySlots();
    IniFile ini;
    app::writeProgramSettings(ini, s, slots);

    app::SharedSettings sh;
    sh.deleteFilters = {"pH", 4, "5.5", "Site", 1, "North", true, 1, "Site <> North"};
    sh.graphs = {1, 2, false, 6, "Habitat", "Region"};
    sh.envelopeCurves = {"/out/env.txt",      "/out/env.csv",      0, true, true,
                         {true, false, true}, {false, true, false}};
    // The shared part goes into the same file as the program part, so the test also shows that
    // neither write destroys the sections of the other.
    app::writeFoldersSection(ini, sh, slots);

    IniFile back;
    back.parse(ini.text());
    const app::ProgramSettings r = readProgram(back);
    EXPECT_TRUE(r.suppressFlexMsg);
    for (int g = 0; g < app::GraphWindowCount; ++g) {
        SCOPED_TRACE(app::GraphWindowSections()[static_cast<std::size_t>(g)]);
        EXPECT_EQ(r.places.graphs[g], s.places.graphs[g]);
    }
    EXPECT_EQ(r.places.printPreview, s.places.printPreview);
    EXPECT_EQ(r.places.wizard, s.places.wizard);
    EXPECT_EQ(r.places.moreInfo.top, 33);
    EXPECT_EQ(r.places.moreInfo.left, 44);
    EXPECT_EQ(r.places.excelSimpleImport, s.places.excelSimpleImport);
    EXPECT_EQ(r.animatedGif, s.animatedGif);

    const app::SharedSettings rs = readShared(back);
    EXPECT_EQ(rs.deleteFilters, sh.deleteFilters);
    EXPECT_EQ(rs.graphs, sh.graphs);
    EXPECT_EQ(rs.envelopeCurves, sh.envelopeCurves);

    // The keys are spelt as the file format has them.
    EXPECT_EQ(back.readString("Vectors", "Unit/Time"), "1");
    EXPECT_EQ(back.readString("Graphs", "Save Type"), "6");
    // The array keys count from 1: MA3 is the third element of {true, false, true}, and SA2 the
    // second of {false, true, false}.
    EXPECT_EQ(back.readString("Envelope Curves", "MA3"), "1");
    EXPECT_EQ(back.readString("Envelope Curves", "SA2"), "1");
    EXPECT_EQ(back.readString("Group Variables", "Scatterplot"), "Region");
    EXPECT_EQ(back.readString("Delete Filters", "Text Case"), "1");
    EXPECT_EQ(back.readString("Animated GIF", "GIF FileName"), "/pics/turn.gif");
    // 300 + 6, the width the loop above gave to window number 6.
    EXPECT_EQ(back.readString("Scatter Matrix", "Width"), "306");
    EXPECT_EQ(back.readString("Tavrel Options", "SuppressFlexMsg"), "1");
}

TEST(SettingsSections, StateDecidesWhatAPlaceWrites) {
    IniFile ini;
    ini.parse("[Print Preview]\nWidth=100\nHeight=90\nTop=1\nLeft=2\nWindowState=0\n"
              "[Boxplot]\nWidth=400\nHeight=300\nTop=3\nLeft=4\nWindowState=0\n");
    // Both places are read as normal windows first. The state and the width are then changed in
    // memory, so a 5 found in the file would betray a forbidden write.
    app::ProgramSettings s = readProgram(ini);
    s.places.printPreview.state = 1; // minimized: neither state nor geometry
    s.places.printPreview.width = 5;
    s.places.graphs[app::BoxplotWindow].state = 2; // maximized: the state only
    s.places.graphs[app::BoxplotWindow].width = 5;
    auto slots = emptySlots();
    // Written over the parsed file, so a key the writer skips still shows its old value.
    app::writeProgramSettings(ini, s, slots);
    // A minimized window leaves its whole section alone, so the stored state is still that of the
    // normal window.
    EXPECT_EQ(ini.readInteger("Print Preview", "WindowState", -1), 0);
    EXPECT_EQ(ini.readInteger("Print Preview", "Width", -1), 100);
    // Here the new state is stored, but the width below stays at 400, ready for when the window is
    // restored.
    EXPECT_EQ(ini.readInteger("Boxplot", "WindowState", -1), 2);
    EXPECT_EQ(ini.readInteger("Boxplot", "Width", -1), 400);
}

TEST(SettingsSections, ValuesOutsideTheirTablesTakeTheFactoryValue) {
    IniFile ini;
    ini.parse("[Animated GIF]\nSteps=9\nDirection=-1\nResolution=0\nDisplay Time=x\n"
              "[Delete Filters]\nNumeric Logic=6\nText Logic=1\nEvaluate List=2\n"
              "[Vectors]\nUnit/Time=5\nTranslation=3\n"
              "[Graphs]\nSave Type=0\n[Envelope Curves]\nFile Format=2\n");
    const app::ProgramSettings s = readProgram(ini);
    // Each key is judged by itself: 9 steps, direction -1 and the unreadable display time fall
    // back, while the valid resolution beside them is kept.
    EXPECT_EQ(s.animatedGif.Steps, 2);
    EXPECT_EQ(s.animatedGif.Direction, 0);
    EXPECT_EQ(s.animatedGif.Resolution, 0); // in range: kept
    EXPECT_EQ(s.animatedGif.DisplayTime, 50);
    const app::SharedSettings sh = readShared(ini);
    EXPECT_EQ(sh.deleteFilters.NumericLogic, 0);
    // A valid value between two bad ones: the fallback of one key does not reset the rest of the
    // section.
    EXPECT_EQ(sh.deleteFilters.TextLogic, 1);
    EXPECT_EQ(sh.deleteFilters.EvaluateList, 0);
    EXPECT_EQ(sh.graphs.RowGrouping, 1); // any member but 0 is "time"
    EXPECT_EQ(sh.graphs.VectorTranslation, 0);
    // Zero is a valid choice for some keys, such as Resolution, but not for this one, so it gives
    // way to the factory value 4.
    EXPECT_EQ(sh.graphs.SaveType, 4);
    EXPECT_EQ(sh.envelopeCurves.FileFormat, 1);
}

TEST(SettingsSections, ColoursSpelledUnsignedKeepTheirLow32Bits) {
    IniFile ini;
    ini.parse("[Animated GIF]\nViewer Background=4278190095\nDisplay Time=4294967306\n"
              "[Envelope Curves]\nFile Format=4294967296\n");
    const app::ProgramSettings s = readProgram(ini);
    // 4278190095 - 4294967296 = -16777201, the same 32 bits read as a signed number.
    EXPECT_EQ(s.animatedGif.ViewerBackground, -16777201);
    // 4294967306 is 4294967296 + 10, so 10 is what the low 32 bits hold.
    EXPECT_EQ(s.animatedGif.DisplayTime, 10);
    // The low 32 bits of 4294967296 are all zero. The result is 0 and not the factory value 1, so
    // the number is cut down before its range is checked.
    EXPECT_EQ(readShared(ini).envelopeCurves.FileFormat, 0);
}

namespace {

// The graph settings kept outside the graph preference sections, as text:
// "Animated GIF" from the program part, "Vectors", "Graphs", "Envelope
// Curves" and "Group Variables" from the shared part.
std::string graphSettingsText(const app::ProgramSettings& s, app::SharedSettings sh) {
    // The two parts are written to separate files, and only the wanted sections are then copied
    // out, so other settings do not affect the text.
    IniFile program;
    auto slots = emptySlots();
    app::writeProgramSettings(program, s, slots);
    IniFile shared;
    app::writeFoldersSection(shared, sh, slots);
    std::string text;
    // Keys are copied in stored order and spelling, each line ended by a bare line feed.
    // Reordering or renaming a key therefore changes the text, even if the values still read back
    // correctly.
    const auto add = [&text](const IniFile& ini, const char* section) {
        text += std::string("[") + section + "]\n";
        for (const std::string& key : ini.keys(section))
            text += key + "=" + ini.readString(section, key) + "\n";
    };
    add(program, "Animated GIF");
    for (const char* section : {"Vectors", "Graphs", "Envelope Curves", "Group Variables"})
        add(shared, section);
    return text;
}

std::string dataText(const char* name) {
    // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty
    // string, so the comparison fails instead of passing by accident.
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// These values belong together with graph_settings_changed.txt: changing one here means changing
// that file too.
void changeGraphSettings(app::ProgramSettings& s, app::SharedSettings& sh) {
    auto& g = s.animatedGif;
    g.Direction = 2;
    g.Horizontal = 1;
    g.Vertical = 1;
    g.Steps = 4;
    g.Resolution = 0;
    g.DisplayTime = 25;
    g.Continuous = false;
    g.Transparent = true;
    g.SaveBW = true;
    g.ViewerBackground = 0xFFFFFF;
    // The blank in the name shows that a value with spaces is written and read whole.
    g.GIFFileName = "/data/turn one.gif";
    sh.graphs.RowGrouping = 1;
    sh.graphs.VectorTranslation = 2;
    sh.graphs.TranslateAllAxes = false;
    sh.graphs.SaveType = 2;
    sh.graphs.OrdinationGroupVariableName = "Site";
    sh.graphs.ScatterplotGroupVariableName = "Block";
    auto& e = sh.envelopeCurves;
    e.FixFileName = "/data/env fix.txt";
    e.CSVFileName = "/data/env.csv";
    e.FileFormat = 0;
    e.MM = true;
    e.SM = true;
    // Different patterns in the two arrays, so that keys swapped between them would show in the
    // text.
    e.MA = {true, false, true};
    e.SA = {false, true, true};
}

} // namespace

// Byte for byte as the program wrote them before these records were
// described field by field.
TEST(SettingsSections, GraphSettingsKeepTheirText) {
    // Both records come from reading an empty file, so the first comparison covers the reader's
    // factory values as well as the writer.
    const IniFile empty;
    app::ProgramSettings s = readProgram(empty);
    app::SharedSettings sh = readShared(empty);
    EXPECT_EQ(graphSettingsText(s, sh), dataText("graph_settings_factory.txt"));
    changeGraphSettings(s, sh);
    const std::string changed = graphSettingsText(s, sh);
    EXPECT_EQ(changed, dataText("graph_settings_changed.txt"));
    // Read back, the changed values give the same text again.
    IniFile back;
    // The text holds sections of both parts, so this one file serves the program reader and the
    // shared reader; sections it lacks simply take their factory values.
    back.parse(changed);
    EXPECT_EQ(readProgram(back).animatedGif, s.animatedGif);
    EXPECT_EQ(readShared(back).graphs, sh.graphs);
    EXPECT_EQ(readShared(back).envelopeCurves, sh.envelopeCurves);
}
