// The program's sections of the settings file: factory values on a first
// start, the window defaults, the recent-file lists and the drive A rule.
#include "options/core/SettingsFile.h"

#include <gtest/gtest.h>

namespace app = tavrel::app;
using app::IniFile;

namespace {

// Only the number and the name are filled in; the paths start empty, so a path seen after a read
// can only come from the file. The loop runs to SlotCount, so the name table needs at least that
// many entries.
std::array<app::TChildParams, app::SlotCount> freshSlots() {
    std::array<app::TChildParams, app::SlotCount> slots{};
    const char* const names[6] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int k = 0; k < app::SlotCount; ++k) {
        slots[k].slotNumber = static_cast<std::uint8_t>(k);
        slots[k].name = names[k];
    }
    return slots;
}

// Stands in for the folder and file checks: every path counts as present, so nothing falls back
// because of what is on the disk.
bool always(const std::string&) {
    return true;
}
bool never(const std::string&) {
    return false;
}

} // namespace

TEST(SettingsFile, FirstStartGivesFactoryValuesAndTheDefaultLayout) {
    IniFile empty;
    app::ProgramSettings s;
    s.options.ReopenMaxFiles = 3; // must be replaced by the factory value
    auto slots = freshSlots();
    // The first pair is the screen, from which the main window's place is worked out; the second
    // is the client area that the slots share.
    app::readProgramSettings(empty, s, slots, {1920, 1080}, {1000, 600});
    EXPECT_EQ(s.options, app::ProgramOptionDefaults());
    // The comparison above would follow any change made in ProgramOptionDefaults; this line pins
    // the number itself.
    EXPECT_EQ(s.options.ReopenMaxFiles, 10);
    EXPECT_EQ(s.graphFileDisplay, 2);
    EXPECT_EQ(s.rowNamesCell, "A2");
    EXPECT_EQ(s.fonts.printerText.size, 8);
    EXPECT_EQ(s.fonts.screenMatrices.name, "Courier New");

    // Main window: maximized, normal size 2/3 of the screen, centred.
    EXPECT_EQ(s.mainWindow.state, 2);
    EXPECT_EQ(s.mainWindow.width, 1280);
    EXPECT_EQ(s.mainWindow.height, 720);
    // Centring halves what is left of the screen: (1920 - 1280) / 2 = 320 across and (1080 - 720)
    // / 2 = 180 down.
    EXPECT_EQ(s.mainWindow.left, 320);
    EXPECT_EQ(s.mainWindow.top, 180);

    // Slots in a 1000 x 600 client area: Main top-left quarter, Second and
    // Traits bottom-left, Row and Column top-right, Result bottom-right.
    struct Case {
        int slot, left, top, width, height;
    };
    // 1000 / 2 = 500 and 600 / 2 = 300 give the quarters. Slots 1 and 2 share one rectangle, and
    // so do 3 and 4, so those windows lie on top of each other.
    const Case cases[] = {{0, 0, 0, 500, 300},   {1, 0, 300, 500, 300}, {2, 0, 300, 500, 300},
                          {3, 500, 0, 500, 300}, {4, 500, 0, 500, 300}, {5, 500, 300, 500, 300}};
    for (const Case& c : cases) {
        // The checks below are shared by all slots; the trace puts the slot number into a failure
        // message.
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(slots[c.slot].left, c.left);
        EXPECT_EQ(slots[c.slot].top, c.top);
        EXPECT_EQ(slots[c.slot].width, c.width);
        EXPECT_EQ(slots[c.slot].height, c.height);
        EXPECT_TRUE(slots[c.slot].path.empty());
    }
    EXPECT_EQ(slots[0].defaultColWidth, 105);
    EXPECT_EQ(slots[0].defaultRowHeight, 20);
}

// With even sizes a half and a remainder are equal, so only odd sizes show which window gets the
// odd pixel.
TEST(SettingsFile, OddClientSizesSplitWithIntegerDivision) {
    IniFile empty;
    app::ProgramSettings s;
    auto slots = freshSlots();
    app::readProgramSettings(empty, s, slots, {1001, 767}, {801, 601});
    EXPECT_EQ(s.mainWindow.width, 667);  // 2 * 1001 / 3
    EXPECT_EQ(s.mainWindow.height, 511); // 2 * 767 / 3
    // The margin is taken from the truncated size: (1001 - 667) / 2 = 167, and below it (767 -
    // 511) / 2 = 128.
    EXPECT_EQ(s.mainWindow.left, 167);
    EXPECT_EQ(s.mainWindow.top, 128);
    // 801 / 2 truncates to 400, so the right-hand windows get 801 - 400 = 401. In the same way 601
    // splits into 300 above and 301 below.
    EXPECT_EQ(slots[0].width, 400);
    EXPECT_EQ(slots[0].height, 300);
    EXPECT_EQ(slots[1].height, 301); // the rest of the height
    EXPECT_EQ(slots[3].width, 401);  // the rest of the width
    // The lower window begins where the upper one ends, and 300 + 301 = 601 fills the height
    // without a gap or an overlap.
    EXPECT_EQ(slots[5].top, 300);
    EXPECT_EQ(slots[5].height, 301);
}

TEST(SettingsFile, HistoryPathsAreValuesSoCaseEqualsAndBracketsSurvive) {
    // Paths that would break or merge as key names.
    const std::vector<std::string> list = {"/data/Plots.qel", "/data/plots.qel", "/data/a=b.qel",
                                           "[odd]/x.qel", "/data/ spaced .qel"};
    IniFile ini;
    app::writeHistorySection(ini, "Main History", list);
    // The key is only a position, File0 onward. As keys, the first two paths would fall together,
    // since names are matched without regard to case.
    EXPECT_EQ(ini.readString("Main History", "File0"), "/data/Plots.qel");
    IniFile back;
    back.parse(ini.text());
    // The old entry must be gone afterwards: a read replaces the list and does not append to it.
    std::vector<std::string> read = {"stale"};
    app::readHistorySection(back, "main history", read);
    EXPECT_EQ(read, list);

    // Writing a shorter list leaves no entry of the longer one behind.
    app::writeHistorySection(ini, "Main History", {"/only.qel"});
    app::readHistorySection(ini, "Main History", read);
    EXPECT_EQ(read, std::vector<std::string>{"/only.qel"});
}

TEST(SettingsFile, OlderHistoryWithPathsAsKeysIsStillRead) {
    IniFile ini;
    // H1 stands before H0 and the last value has no number at all, so a reader that sorted by the
    // values would give another order.
    ini.parse("[Project History]\n/p/second.7prj=H1\n/p/first.7prj=H0\n/p/odd.7prj=whatever\n");
    std::vector<std::string> read;
    app::readHistorySection(ini, "Project History", read);
    // File order, as stored; the values are not looked at.
    EXPECT_EQ(read, (std::vector<std::string>{"/p/second.7prj", "/p/first.7prj", "/p/odd.7prj"}));
}

// The settings are changed before writing so that a key lost on the way would come back with a
// different value.
TEST(SettingsFile, ProgramSectionsRoundTrip) {
    app::ProgramSettings s;
    s.project = "/work/proj.7prj";
    s.options.SuppressOpeningMsg = true;
    s.options.AnalysisEndBeep = false;
    s.options.ReopenMaxFiles = 77; // taken as written: only the preferences dialog limits it
    s.graphFileDisplay = 7;
    s.splitVertically = false;
    // The order is width, height, top, left, state, so left reads back as 50. State 0 matters
    // here: a maximized window would not have its geometry written.
    s.mainWindow = {900, 700, 40, 50, 0};
    s.fonts.screenText = {"DejaVu Sans Mono", 12, 3};
    s.projectHistory = {"/a.7prj", "/b.7prj"};
    s.moduleHistory = {"/mods/Extra.so"};
    auto slots = freshSlots();
    slots[0].path = "/data/Community.qel";
    slots[0].width = 321;
    slots[0].defaultColWidth = 77;
    slots[5].path = "/data/results.txt";

    IniFile ini;
    app::writeProgramSettings(ini, s, slots);
    IniFile back;
    // Parsing the text again makes the test cover the written form, not just the values held in
    // memory.
    back.parse(ini.text());
    app::ProgramSettings r;
    // New slots without paths, so the paths checked below must have come out of the file.
    auto rs = freshSlots();
    app::readProgramSettings(back, r, rs, {1920, 1080}, {1000, 600});
    EXPECT_EQ(r.project, s.project);
    EXPECT_EQ(r.options, s.options);
    EXPECT_EQ(r.graphFileDisplay, 7);
    EXPECT_FALSE(r.splitVertically);
    EXPECT_EQ(r.mainWindow.state, 0);
    EXPECT_EQ(r.mainWindow.width, 900);
    EXPECT_EQ(r.mainWindow.left, 50);
    EXPECT_EQ(r.fonts.screenText, s.fonts.screenText);
    EXPECT_EQ(r.projectHistory, s.projectHistory);
    EXPECT_EQ(r.moduleHistory, s.moduleHistory);
    EXPECT_EQ(rs[0].path, "/data/Community.qel");
    EXPECT_EQ(rs[0].width, 321);
    EXPECT_EQ(rs[0].defaultColWidth, 77);
    EXPECT_EQ(rs[5].path, "/data/results.txt");
    EXPECT_EQ(back.readString("Tavrel Options", "AnalysisEndBeep"), "0");
}

TEST(SettingsFile, MaximizedWindowKeepsItsLastNormalGeometryInTheFile) {
    IniFile ini;
    ini.parse("[Tavrel]\nWidth=640\nHeight=480\nTop=10\nLeft=20\nWindowState=0\n");
    app::ProgramSettings s;
    // The ones are sizes that must not reach the file. State 2 is maximized, and then only the
    // state is written.
    s.mainWindow = {1, 1, 1, 1, 2};
    auto slots = freshSlots();
    // Writing goes into the parsed file itself, so keys the writer passes over keep the values
    // they had.
    app::writeProgramSettings(ini, s, slots);
    // The default of -1 is no expected value, so a missing key cannot pass as a stored one.
    EXPECT_EQ(ini.readInteger("Tavrel", "WindowState", -1), 2);
    EXPECT_EQ(ini.readInteger("Tavrel", "Width", -1), 640);
    EXPECT_EQ(ini.readInteger("Tavrel", "Left", -1), 20);
}

TEST(SettingsFile, DriveARuleOnlyTouchesRealDriveLetters) {
    struct Case {
        const char* path;
        bool emptied;
    };
    // A path is emptied when it starts with the letter A in either case followed by a colon. The
    // lone "A" has no second character, and "1data" starts with a digit.
    const Case cases[] = {{"A:\\data\\x.qel", true},
                          {"a:/x.qel", true},
                          {"C:\\data\\x.qel", false},
                          {"\\\\server\\share\\x.qel", false},
                          {"/home/u/x.qel", false},
                          {"1data/x.qel", false},
                          {"A", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto slots = freshSlots();
        slots[1].path = c.path;
        IniFile ini;
        // The slots are changed as well as written: an emptied path is gone from memory too, not
        // only from the file.
        app::writeWindowFiles(ini, slots);
        EXPECT_EQ(slots[1].path.empty(), c.emptied);
        // The default "?" tells a File key that was written empty from one that was not written at
        // all.
        EXPECT_EQ(ini.readString("Second Window", "File", "?"), c.emptied ? "" : c.path);
    }
}

TEST(SettingsFile, SharedPartFallsBackForMissingFoldersAndFiles) {
    IniFile ini;
    ini.parse("[Folders]\nDefault Path=/last/\nUser Data Folder=/gone/\n"
              "[Dendrogram Window]\nFile=/gone/tree.den\n[Stress Window]\nFile=/kept/s.str\n"
              "[Matrix Format]\nCategory=2\nDecimal Digits=x\n"
              "[Result History]\nFile0=/r/one.txt\n[Save All History]\nFile0=/s/all\n");
    app::SharedSettings sh;
    auto slots = freshSlots();
    // Only "/gone/" is missing as a folder, and only paths that begin with "/kept/" exist as
    // files; rfind from position 0 is a test for the prefix.
    const auto folderExists = [](const std::string& f) { return f != "/gone/"; };
    const auto fileExists = [](const std::string& f) { return f.rfind("/kept/", 0) == 0; };
    app::readFoldersSection(ini, sh, slots, "/docs/Tavrel/", folderExists, fileExists);
    EXPECT_EQ(sh.defaultPath, "/last/");
    // The missing folder is replaced by the fallback passed to the reader, whereas a missing graph
    // file just becomes an empty name.
    EXPECT_EQ(sh.userDataFolder, "/docs/Tavrel/");
    EXPECT_EQ(sh.graphWindowFiles[0], "");
    EXPECT_EQ(sh.graphWindowFiles[3], "/kept/s.str");
    EXPECT_EQ(sh.matrixFormatCategory, 2);
    EXPECT_EQ(sh.matrixFormatDigits, 4); // not a number: the default
    // The result list belongs to slot 5, while the lists of the dialogs are kept in a map under
    // their section names.
    EXPECT_EQ(slots[5].history, std::vector<std::string>{"/r/one.txt"});
    EXPECT_EQ(sh.histories["Save All History"], std::vector<std::string>{"/s/all"});
    // The parsed text says nothing about clearing, so this is the factory value.
    EXPECT_TRUE(sh.clearHistories);
    EXPECT_EQ(app::DialogHistorySections().size(), 33u);

    // Written back and read again, the lists and settings come back.
    IniFile out;
    app::writeFoldersSection(out, sh, slots);
    app::SharedSettings again;
    auto slots2 = freshSlots();
    // With every path accepted this time, a difference can only come from writing or reading, not
    // from a fallback.
    app::readFoldersSection(out, again, slots2, "/docs/Tavrel/", always, always);
    EXPECT_EQ(again.defaultPath, "/last/");
    EXPECT_EQ(again.graphWindowFiles[3], "/kept/s.str");
    EXPECT_EQ(again.histories, sh.histories);
    EXPECT_EQ(slots2[5].history, slots[5].history);
    (void)never;
}

TEST(SettingsFile, AProjectKeepsItsOptionsPartAndRestoresTheSharedSettings) {
    const std::string optionsPart = "Tavrel options 7.04\r\nItem 1 label\r\n5\r\n";
    app::SharedSettings sh;
    sh.defaultPath = "/proj/data/";
    sh.userDataFolder = "/proj/";
    sh.histories["Batch Main Matrix History"] = {"/proj/a.qel", "/proj/A.qel"};
    // The opposite of what a file without this setting gives, so the check at the end proves that
    // it was stored.
    sh.clearHistories = false;
    sh.projectFolderOption = 1;
    auto slots = freshSlots();
    slots[0].path = "Community.qel"; // no folder: relative to the project folder
    slots[2].path = "A:\\traits.qel";
    slots[3].history = {"/proj/rows.gph"};

    IniFile project;
    // The options part is set before the sections are written, and it has to stay in front of them
    // unchanged.
    project.setPreamble(optionsPart);
    app::writeProjectSettings(project, sh, slots);
    EXPECT_EQ(slots[2].path, ""); // the drive A rule empties it in memory too
    const std::string text = project.text();
    EXPECT_EQ(text.substr(0, optionsPart.size()), optionsPart);
    // The slot files come first, before the shared part.
    EXPECT_LT(text.find("[Main Window]"), text.find("[Folders]"));

    IniFile back;
    back.parse(text);
    app::SharedSettings r;
    auto rs = freshSlots();
    app::readProjectSettings(back, r, rs, "/docs/", always, always);
    EXPECT_EQ(back.preamble(), optionsPart);
    // The name comes back without a folder added, so joining it to the project folder is not the
    // reader's work.
    EXPECT_EQ(rs[0].path, "Community.qel");
    EXPECT_EQ(rs[2].path, "");
    EXPECT_EQ(rs[3].history, slots[3].history);
    EXPECT_EQ(r.defaultPath, "/proj/data/");
    EXPECT_EQ(r.histories["Batch Main Matrix History"], sh.histories["Batch Main Matrix History"]);
    // Indexing the map adds an empty list for an unknown name, so this holds whether the reader
    // stores empty lists or leaves them out.
    EXPECT_TRUE(r.histories["Save All History"].empty());
    EXPECT_FALSE(r.clearHistories);
    EXPECT_EQ(r.projectFolderOption, 1);
}
