// The window-free command table: finding and running commands by name,
// unknown names, commands without a handler, and the enabling and ticking
// rules, menus that follow their entries included.
#include "base/core/CommandTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app = tavrel::app;

namespace {

// The name doubles as the caption, as these tests never look at captions. An empty parent puts the
// entry at the top level.
app::Command entry(const std::string& parent, const std::string& name, app::CommandKind kind) {
    app::Command c;
    c.parent = parent;
    c.name = name;
    c.text = name;
    c.kind = kind;
    return c;
}

// Without a handler the entry can still be found by name, but running it answers NotAvailable.
app::Command item(const std::string& parent, const std::string& name, std::function<void()> handler = {}) {
    app::Command c = entry(parent, name, app::CommandKind::Item);
    c.handler = std::move(handler);
    return c;
}

} // namespace

TEST(CommandTable, RunsACommandByNameAndTellsUnknownAndUnbuiltApart) {
    app::CommandTable table;
    int runs = 0;
    table.add(item("", "Built", [&runs] { ++runs; }));
    table.add(item("", "NotBuilt"));

    EXPECT_EQ(table.run("Built"), app::CommandRun::Ran);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(table.run("NotBuilt"), app::CommandRun::NotAvailable);
    // Names are compared exactly: another case or a prefix is unknown.
    for (const char* unknown : {"Missing", "built", "Buil", ""})
        EXPECT_EQ(table.run(unknown), app::CommandRun::Unknown) << unknown;
    // Neither the command without a handler nor the unknown names may have reached the one handler
    // there is.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(table.find("Missing"), nullptr);
}

// Callers may hold on to the reference that add() returns, so growth must not move entries. A
// table that copied its entries to larger storage would leave this reference dangling after some
// of the 102 further additions.
TEST(CommandTable, EntriesKeepTheirOrderAndPlaceAsTheTableGrows) {
    app::CommandTable table;
    app::Command& first = table.add(entry("", "FileMenu", app::CommandKind::Menu));
    for (int k = 0; k < 100; ++k)
        table.add(item("FileMenu", "Item" + std::to_string(k)));
    table.add(entry("FileMenu", "", app::CommandKind::Separator));
    table.add(entry("FileMenu", "Choice", app::CommandKind::Radio));
    // The first entry has not moved.
    EXPECT_EQ(table.find("FileMenu"), &first);
    const std::vector<std::string> names = table.commandNames();
    ASSERT_EQ(names.size(), 101u); // items and radio items only
    EXPECT_EQ(names.front(), "Item0");
    EXPECT_EQ(names[99], "Item99");
    EXPECT_EQ(names.back(), "Choice");
    // One menu, 100 items, one separator and one radio entry make 103; the name list above leaves
    // out the menu and the separator.
    EXPECT_EQ(table.entries().size(), 103u);
}

TEST(CommandTable, AToolItemFindsItsCommand) {
    app::CommandTable table;
    app::Command c = item("", "Zoom");
    c.toolItem = 7;
    table.add(std::move(c));
    // This entry keeps the default toolItem. A lookup of 0 must not return it, though a plain
    // comparison of numbers might.
    table.add(item("", "NoButton"));
    ASSERT_NE(table.forToolItem(7), nullptr);
    EXPECT_EQ(table.forToolItem(7)->name, "Zoom");
    EXPECT_EQ(table.forToolItem(0), nullptr); // 0: no button
    EXPECT_EQ(table.forToolItem(8), nullptr);
}

// Three levels are nested here: File holds Save and Close, and Save holds SaveMain. A menu with
// enabledByItems is enabled when at least one of its entries is, so a state has to travel up from
// SaveMain through Save to File.
TEST(CommandTable, RulesEnableAndMenusFollowTheirEntries) {
    bool open = false, editing = false;
    app::CommandTable table;
    app::Command file = entry("", "File", app::CommandKind::Menu);
    file.enabledByItems = true;
    table.add(std::move(file));
    app::Command save = entry("File", "Save", app::CommandKind::Submenu);
    save.enabledByItems = true;
    table.add(std::move(save));
    app::Command saveMain = item("Save", "SaveMain");
    saveMain.enabled = [&] { return open && editing; };
    table.add(std::move(saveMain));
    app::Command close = item("File", "Close");
    close.enabled = [&] { return open; };
    table.add(std::move(close));
    table.add(item("", "Help")); // no rule: always enabled, not listed

    // The middle case separates the levels: open without editing disables SaveMain and so Save,
    // yet File stays enabled because Close is.
    const struct {
        bool open, editing;
        bool file, save, saveMain, close;
    } cases[] = {
        {false, false, false, false, false, false},
        {true, false, true, false, false, true},
        {true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        open = c.open;
        editing = c.editing;
        // Taken anew for each case, since the rules read the variables when they are called. The
        // map holds entries with a rule and menus that follow their entries; Help is neither, so
        // it has no key.
        const auto states = table.enabledStates();
        EXPECT_EQ(states.at("File"), c.file);
        EXPECT_EQ(states.at("Save"), c.save);
        EXPECT_EQ(states.at("SaveMain"), c.saveMain);
        EXPECT_EQ(states.at("Close"), c.close);
        EXPECT_EQ(states.count("Help"), 0u);
        // One entry at a time gives the same answers.
        EXPECT_EQ(table.isEnabled(*table.find("File")), c.file);
        EXPECT_EQ(table.isEnabled(*table.find("Save")), c.save);
        EXPECT_TRUE(table.isEnabled(*table.find("Help")));
    }
}

TEST(CommandTable, AMenuWithAnEntryWithoutARuleIsEnabled) {
    app::CommandTable table;
    app::Command menu = entry("", "Tools", app::CommandKind::Menu);
    menu.enabledByItems = true;
    table.add(std::move(menu));
    app::Command never = item("Tools", "Never");
    never.enabled = [] { return false; };
    table.add(std::move(never));
    // The only entry so far is disabled by its rule, so the menu is disabled too.
    EXPECT_FALSE(table.enabledStates().at("Tools"));
    // An entry without a rule counts as enabled, which is enough for the menu. The second query
    // must see this late addition rather than repeat its earlier answer.
    table.add(item("Tools", "Always"));
    EXPECT_TRUE(table.enabledStates().at("Tools"));
}

// The answer is an optional with three outcomes: ticked, not ticked, or no rule at all. Being
// checkable alone does not produce a tick state.
TEST(CommandTable, OnlyATickRuleTicks) {
    int zoom = 1;
    app::Command ruled = item("", "Zoom200");
    ruled.checkable = true;
    ruled.checked = [&zoom] { return zoom == 2; };
    app::Command unruled = item("", "Free");
    unruled.checkable = true;
    // An empty optional does not equal false, so this also checks that the rule gave an answer.
    EXPECT_EQ(app::CommandTable::isChecked(ruled), false);
    zoom = 2;
    EXPECT_EQ(app::CommandTable::isChecked(ruled), true);
    // Without a rule the item keeps its own tick.
    EXPECT_FALSE(app::CommandTable::isChecked(unruled).has_value());
}

// Adding a name twice is accepted, and running it reaches the entry added first. The separate
// counters show that the later handler is not called as well.
TEST(CommandTable, ASecondEntryOfANameDoesNotTakeTheNameOver) {
    app::CommandTable table;
    int first = 0, second = 0;
    table.add(item("", "Twice", [&first] { ++first; }));
    table.add(item("", "Twice", [&second] { ++second; }));
    EXPECT_EQ(table.run("Twice"), app::CommandRun::Ran);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}
