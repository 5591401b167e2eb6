// The enabling rule of the main window's menus over many program states,
// and the geometry of the status panels and child windows.
#include "main/core/MenuState.h"
#include "main/core/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace app = tavrel::app;

namespace {

// Slot-state vector: which of Main, Second, Traits, Row, Column, Result are
// open, then the result window's unsaved flag.
app::MenuState state(const char* open, bool resultUnsaved = false) {
    app::MenuState s;
    for (int k = 0; k < 6; ++k)
        s.open[k] = open[k] == '1';
    s.resultUnsaved = resultUnsaved;
    s.anyChild = std::string(open).find('1') != std::string::npos;
    return s;
}

} // namespace

TEST(MenuState, EnabledItemsFollowTheOpenSlots) {
    struct Case {
        const char* open;
        bool unsaved;
        const char* item;
        bool enabled;
    };
    const Case cases[] = {
        // Nothing open: no closing, saving, printing or analysis of a matrix.
        {"000000", false, "CloseAll", false},
        {"000000", false, "Close", false},
        {"000000", false, "SaveAsMenu", false},
        {"000000", false, "EditMenu", false},
        {"000000", false, "ModifyMenu", false},
        {"000000", false, "GroupsMenu", false},
        {"000000", false, "RecordBatchCommand", true},
        {"000000", false, "AppendResults", false},
        // Main only.
        {"100000", false, "CloseMain", true},
        {"100000", false, "CloseSecond", false},
        {"100000", false, "SaveAsMain", true},
        {"100000", false, "SaveMain", false}, // not in edit mode
        {"100000", false, "GroupsMenu", true},
        {"100000", false, "ModifyMenu", true},
        {"100000", false, "UnmatchedMainSecond", false},
        {"100000", false, "GraphOrdination", false}, // needs the row graph file too
        {"100000", false, "ExportMain", true},
        {"100000", false, "ExportTraits", false},
        // Second only: data menus, but nothing that needs the main matrix.
        {"010000", false, "ModifyMenu", true},
        {"010000", false, "GroupsMenu", false},
        {"010000", false, "AdvisorMenu", false},
        // Main and second; main and traits.
        {"110000", false, "UnmatchedMainSecond", true},
        {"110000", false, "MultiplyMatrices", true},
        {"110000", false, "UnmatchedMainTraits", false},
        {"101000", false, "UnmatchedMainTraits", true},
        {"101000", false, "FindUnmatchedNames", true},
        // Graph files.
        {"100100", false, "GraphOrdination", true},
        {"000100", false, "GraphOrdination", false},
        {"000100", false, "AppendGraphFile", true},
        {"000010", false, "ToGraphRow", false},
        {"000010", false, "ToGraphCol", true},
        // Result: a fresh RESULT.TXT may be appended or saved as RESULT.TXT;
        // a named result file may be saved as itself.
        {"000001", true, "AppendResults", true},
        {"000001", true, "AppendResultsBtn", true},
        {"000001", true, "SaveAsResultTxt", true},
        {"000001", true, "SaveAsResult", false},
        {"000001", false, "AppendResults", false},
        {"000001", false, "SaveAsResult", true},
        {"000001", false, "SearchResults", true},
        {"000001", false, "CloseResult", true},
        {"000001", false, "CloseAll", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + (c.unsaved ? " unsaved " : " ") + c.item);
        const auto enabled = app::EnabledMenuItems(state(c.open, c.unsaved));
        ASSERT_TRUE(enabled.count(c.item));
        EXPECT_EQ(enabled.at(c.item), c.enabled);
    }
}

TEST(MenuState, EditingProjectBatchAndPrinterRules) {
    app::MenuState s = state("100000");
    s.editing[0] = true;
    auto e = app::EnabledMenuItems(s);
    EXPECT_TRUE(e.at("SaveMain"));
    EXPECT_TRUE(e.at("Save"));
    EXPECT_TRUE(e.at("EndEditingMain"));
    EXPECT_FALSE(e.at("EditMatrixMain"));
    EXPECT_FALSE(e.at("Print")); // no printer installed

    s.printer = true;
    s.project = true;
    s.projectIsV6 = true;
    s.batchRecording = true;
    e = app::EnabledMenuItems(s);
    EXPECT_TRUE(e.at("Print"));
    EXPECT_TRUE(e.at("CloseProject"));
    EXPECT_FALSE(e.at("SaveProject")); // a version-6 project is saved with Save As
    EXPECT_FALSE(e.at("NewBatchSet"));

    app::MenuState r = state("000001");
    r.resultChanged = true;
    EXPECT_TRUE(app::EnabledMenuItems(r).at("SaveResult"));
    r.resultUnsaved = true;
    EXPECT_FALSE(app::EnabledMenuItems(r).at("SaveResult"));
}

TEST(MenuState, ReopenPositionsFollowTheirHistories) {
    app::MenuState s;
    auto e = app::EnabledMenuItems(s);
    EXPECT_FALSE(e.at("Reopen"));
    s.historyCount[4] = 2; // traits matrix history
    e = app::EnabledMenuItems(s);
    EXPECT_TRUE(e.at("Reopen"));
    EXPECT_TRUE(e.at("ReopenTraits"));
    EXPECT_FALSE(e.at("ReopenMain"));
    EXPECT_FALSE(e.at("ReopenProject"));
}

TEST(MenuState, MenusEnabledByTheirEntriesFollowThem) {
    // Nothing open: no graph, no duplicate search; the stress chart alone
    // enables the Graph menu; the traits matrix alone its duplicate search
    // and, once edited, Save.
    app::MenuState s;
    auto e = app::EnabledMenuItems(s);
    EXPECT_FALSE(e.at("GraphMenu"));
    EXPECT_FALSE(e.at("FindDuplicateNames"));
    EXPECT_FALSE(e.at("Save"));
    s.stressChartPicture = true;
    EXPECT_TRUE(app::EnabledMenuItems(s).at("GraphMenu"));

    app::MenuState t = state("001000");
    e = app::EnabledMenuItems(t);
    EXPECT_TRUE(e.at("FindDuplicateNames"));
    EXPECT_TRUE(e.at("DuplicatesTraits"));
    EXPECT_FALSE(e.at("DuplicatesBoth"));
    EXPECT_FALSE(e.at("Save"));
    t.editing[2] = true;
    EXPECT_TRUE(app::EnabledMenuItems(t).at("Save"));
}

TEST(MainWindowLayout, PanelWidthsFollowTheFormula) {
    // W = 1000, B = 120: panels of (1000 - 120 - 4) div 6 = 146, 1-pixel
    // gaps, the last takes 1000 - 5 * 146 - 120 - 4 = 146.
    auto p = app::PanelLayout(1000, 120);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p[k].width, 146);
        EXPECT_EQ(p[k].left, k * 147);
    }
    EXPECT_EQ(p[5].left, 735);
    EXPECT_EQ(p[5].width, 146);

    // W = 803, B = 97: (803 - 101) div 6 = 117; the last 803 - 585 - 101 = 117.
    p = app::PanelLayout(803, 97);
    EXPECT_EQ(p[0].width, 117);
    EXPECT_EQ(p[5].width, 117);
    // W = 810: (810 - 101) div 6 = 118 (709 / 6); the last 810 - 590 - 101 = 119.
    p = app::PanelLayout(810, 97);
    EXPECT_EQ(p[4].width, 118);
    EXPECT_EQ(p[5].width, 119);
}

TEST(MainWindowLayout, MatricesShareTheLeftHalf) {
    auto halves = app::MatrixLayout(1001, 601, false);
    EXPECT_EQ(halves[0], (app::LayoutRect{0, 0, 500, 300}));
    EXPECT_EQ(halves[1], (app::LayoutRect{0, 300, 500, 301}));
    auto thirds = app::MatrixLayout(1001, 601, true);
    EXPECT_EQ(thirds[0], (app::LayoutRect{0, 0, 500, 200}));
    EXPECT_EQ(thirds[1], (app::LayoutRect{0, 200, 500, 200}));
    EXPECT_EQ(thirds[2], (app::LayoutRect{0, 400, 500, 201}));
    auto right = app::TextLayout(1001, 601);
    EXPECT_EQ(right[0], (app::LayoutRect{500, 0, 501, 300}));
    EXPECT_EQ(right[1], (app::LayoutRect{500, 300, 501, 301}));
}
