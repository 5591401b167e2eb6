// The main window's menu table: its shape, its keys, and its agreement with
// the enabling rule.
#include "main/core/MainMenuTable.h"
#include "main/core/MenuState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace app = tavrel::app;

// Checks the structure in a single pass over the entries in table order. What counts as a known
// parent depends on what has been passed so far, so the order of the steps inside the loop
// matters.
TEST(MainMenuTableTest, MenusAppearInMenuBarOrderAndEveryParentComesFirst) {
    std::vector<std::string> bar;
    // The first set holds the menus and submenus seen so far, the only valid parents; the second
    // holds the names used by all entries except separators.
    std::set<std::string> menus, names;
    for (const auto& entry : app::MainMenuTable().entries()) {
        const app::Command& e = *entry;
        if (e.kind == app::CommandKind::Menu) {
            EXPECT_TRUE(e.parent.empty());
            EXPECT_TRUE(e.helpTopic.has_value()) << e.name;
            bar.push_back(e.text);
        } else {
            // Fails both for a parent listed later and for a parent that is an ordinary command,
            // since commands never enter the set.
            EXPECT_TRUE(menus.count(e.parent))
                << "parent of " << e.name << " not listed before it: " << e.parent;
        }
        // Done after the parent check, so a submenu that names itself as its parent is caught.
        if (e.kind == app::CommandKind::Menu || e.kind == app::CommandKind::Submenu)
            menus.insert(e.name);
        // Separators are exempt and may repeat a name. For the rest, insert reports false in its
        // second member when the name is already taken.
        if (e.kind != app::CommandKind::Separator) {
            EXPECT_TRUE(names.insert(e.name).second) << "name used twice: " << e.name;
        }
    }
    // The texts are compared with their ampersands, so moving an access key to another letter
    // fails just as a changed order does.
    const std::vector<std::string> expected = {
        "&File",   "&Edit",   "&Advisor", "&Modify Data", "&Summary", "&Ordination", "&Graph",
        "G&roups", "&Traits", "T&ools",   "&Window",      "O&ptions", "&Help"};
    EXPECT_EQ(bar, expected);
}

TEST(MainMenuTableTest, ShortcutsAreTheDocumentedKeys) {
    // An empty key states that the entry must have no shortcut, as for PrintTraits. An entry
    // missing from this list is not checked against a fixed key, only for clashes below.
    const std::vector<std::pair<std::string, std::string>> keys = {{"OpenMain", "F7"},
                                                                   {"OpenSecond", "F8"},
                                                                   {"OpenTraits", "F9"},
                                                                   {"OpenGraphRow", "F10"},
                                                                   {"OpenGraphCol", "Shift+F10"},
                                                                   {"OpenResult", "F11"},
                                                                   {"SaveAsMain", "F5"},
                                                                   {"SaveAsSecond", "F6"},
                                                                   {"SaveAsTraits", "Ctrl+F6"},
                                                                   {"SaveAsGraphRow", "F2"},
                                                                   {"SaveAsGraphCol", "Ctrl+F2"},
                                                                   {"SaveAsResult", "F3"},
                                                                   {"PrintMain", "Shift+F5"},
                                                                   {"PrintSecond", "Shift+F6"},
                                                                   {"PrintTraits", ""},
                                                                   {"PrintGraphRow", "Shift+F2"},
                                                                   {"PrintGraphCol", ""},
                                                                   {"PrintResult", "Shift+F3"},
                                                                   {"SaveAll", "F12"},
                                                                   {"AppendResults", "F4"},
                                                                   {"PrintResultTxt", "Shift+F4"},
                                                                   {"Copy", "Ctrl+C"},
                                                                   {"SelectAll", "Ctrl+A"},
                                                                   {"SearchResults", "Ctrl+F"},
                                                                   {"Contents", "F1"}};
    std::set<std::string> used;
    for (const auto& [name, key] : keys) {
        const app::Command* e = app::FindMainMenuEntry(name);
        // Stops the test before the pointer is used on the next line.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->shortcut, key) << name;
    }
    // No key serves two commands.
    for (const auto& entry : app::MainMenuTable().entries()) {
        const app::Command& e = *entry;
        // Entries without a shortcut are skipped, as their empty strings would otherwise clash
        // with each other. Keys are compared as whole texts, so "F2" and "Ctrl+F2" are different.
        if (!e.shortcut.empty()) {
            EXPECT_TRUE(used.insert(e.shortcut).second) << e.shortcut << " twice, at " << e.name;
        }
    }
}

TEST(MainMenuTableTest, EveryNameTheEnablingRuleKnowsIsInTheTable) {
    app::MenuState all;
    // The loop variable is a reference so that the flags themselves are set, not copies.
    for (bool& o : all.open)
        o = true;
    // Only the names are used; whether an item is enabled plays no part. The check runs one way: a
    // table entry that the rule does not know goes unnoticed here.
    for (const auto& [name, enabled] : app::EnabledMenuItems(all)) {
        if (name == "AppendResultsBtn" || name == "AddInEntry")
            continue; // the status-bar button and the add-in entries are not in the table
        EXPECT_NE(app::FindMainMenuEntry(name), nullptr) << name;
    }
}

TEST(MainMenuTableTest, PerMatrixItemsFollowTheirMatrix) {
    struct Case {
        const char* open; // main, second, traits
        const char* name;
        bool enabled;
    };
    // The three digits are the open flags of main, second and traits. RandomSampleMainSecond needs
    // both of its matrices, so "100" disables it and "110" enables it, while FilteredBySecond is
    // enabled by "010" alone.
    const Case cases[] = {
        {"100", "TransformationsMain", true},
        {"100", "TransformationsSecond", false},
        {"001", "CategoricalToBinaryTraits", true},
        {"100", "RandomSampleMainSecond", false},
        {"110", "RandomSampleMainSecond", true},
        {"110", "ScatterplotMainSecond", true},
        {"010", "FilteredBySecond", true},
        {"100", "FilteredBySecond", false},
        {"100", "Graph2D", false},
        {"000", "DistributionsTraits", false},
        {"001", "DistributionsTraits", true},
        {"001", "ModifyMenu", true},
    };
    for (const Case& c : cases) {
        app::MenuState s;
        // Sets just the first three flags; the other slots keep their default state.
        for (int k = 0; k < 3; ++k)
            s.open[k] = c.open[k] == '1';
        // With at(), a name the rule does not know throws and fails the test, where operator[] on
        // a map would quietly add it as disabled.
        EXPECT_EQ(app::EnabledMenuItems(s).at(c.name), c.enabled) << c.open << " " << c.name;
    }
}
