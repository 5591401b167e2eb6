// A command table bound to Qt actions: the items it makes (name, caption,
// keys, tick box), running a command from its item, from another action
// bound to it and by name, the answer of a command without a handler, an
// unknown name, and the enabling pass.
#include "base/CommandActions.h"

#include "FakeUi.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace app = tavrel::app;

namespace {

// Leaving out the handler or the enabling rule leaves that std::function empty, which is how the
// tests make a command that cannot run or that has no rule.
app::Command command(const char* name, const char* text, std::function<void()> handler = {},
                     std::function<bool()> enabled = {}) {
    app::Command c;
    c.name = name;
    c.text = text;
    c.handler = std::move(handler);
    c.enabled = std::move(enabled);
    return c;
}

} // namespace

// Adding to a menu makes one action, and looking it up by the command's name gives that same
// object. The counter shows that triggering the item and running by name reach one handler.
TEST(CommandActions, AnItemCarriesItsCommandAndRunsIt) {
    QWidget owner;
    QMenu menu(&owner);
    CommandActions actions;
    int runs = 0;
    // The handler holds a reference to the counter, so runs made through the moved command still
    // show up here.
    app::Command c = command("Zoom", "&Zoom", [&runs] { ++runs; });
    c.shortcut = "Ctrl+Z";
    actions.add(&menu, std::move(c), &owner);

    ASSERT_EQ(menu.actions().size(), 1);
    QAction* a = menu.actions().front();
    EXPECT_EQ(a, actions.action("Zoom"));
    EXPECT_EQ(a->objectName(), QStringLiteral("Zoom"));
    EXPECT_EQ(a->text(), QStringLiteral("&Zoom"));
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(a->isCheckable());
    a->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(actions.trigger("Zoom"), app::CommandRun::Ran);
    EXPECT_EQ(runs, 2);
}

TEST(CommandActions, AnUnknownNameRunsNothingAndBindsNothing) {
    // The fake is declared before the scope that installs it, so it is destroyed after that scope
    // has ended. Messages shown meanwhile are collected in ui.messages.
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    QWidget owner;
    CommandActions actions;
    int runs = 0;
    actions.add(nullptr, command("Known", "Known", [&runs] { ++runs; }), &owner);
    EXPECT_EQ(actions.trigger("Unknown"), app::CommandRun::Unknown);
    EXPECT_EQ(actions.action("Unknown"), nullptr);
    QAction other(QStringLiteral("Other"));
    // Binding to an unknown name returns null and connects nothing: triggering the action
    // afterwards neither runs the known command nor shows a message.
    EXPECT_EQ(actions.bind(&other, "Unknown", &owner), nullptr);
    other.trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
    // A command added without a menu has no item, but runs by name.
    EXPECT_EQ(actions.action("Known"), nullptr);
    EXPECT_EQ(actions.trigger("Known"), app::CommandRun::Ran);
    EXPECT_EQ(runs, 1);
}

// A command without a handler still gets an item, and using it gives an answer instead of silence.
// The item and the call by name each show the message, which makes two.
TEST(CommandActions, ACommandWithoutAHandlerSaysItIsNotAvailable) {
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    QWidget owner;
    QMenu menu(&owner);
    CommandActions actions;
    actions.add(&menu, command("Later", "Later"), &owner);
    actions.action("Later")->trigger();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("This command is not available in this version."));
    EXPECT_EQ(actions.trigger("Later"), app::CommandRun::NotAvailable);
    EXPECT_EQ(ui.messages.size(), 2);
    // A window may answer otherwise.
    int answers = 0;
    // The callback takes the place of the message and is not added to it: the answer count goes to
    // 1 while the messages stay at 2.
    actions.setNotAvailable([&answers] { ++answers; });
    actions.action("Later")->trigger();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ui.messages.size(), 2);
}

// One command drives two actions here, the item made for it and a button bound to it, and a pass
// must bring both in line with the command's rules.
TEST(CommandActions, TheEnablingPassFollowsTheRulesOfEveryBoundAction) {
    QWidget owner;
    // The button lives in a second menu, so that the pass limited to the first one at the end can
    // be told from a full pass.
    QMenu menu(&owner), other(&owner);
    CommandActions actions;
    // The rules read these variables by reference. Changing one shows on the actions only after
    // the next refresh().
    bool allowed = false, ticked = false;
    int runs = 0;
    app::Command c = command(
        "Rotate", "&Rotate", [&runs] { ++runs; }, [&allowed] { return allowed; });
    c.checkable = true;
    c.checked = [&ticked] { return ticked; };
    actions.add(&menu, std::move(c), &owner);
    actions.add(&menu, command("Free", "&Free"), &owner);
    // A tool-bar button of the window's own runs the same command.
    QAction* button = other.addAction(QStringLiteral("R"));
    // The item gets its tick box from the command's checkable flag; for the button the test sets
    // it directly. bind() hands back the action it was given when the name is known.
    button->setCheckable(true);
    ASSERT_EQ(actions.bind(button, "Rotate", &owner), button);

    QAction* item = actions.action("Rotate");
    EXPECT_TRUE(item->isCheckable());
    // Switched off by hand so that the first pass has something to undo: by default, an item
    // without a rule is enabled again.
    actions.action("Free")->setEnabled(false);
    // The steps change the two rules separately, so a mix-up of enabling and ticking would show in
    // the last one. That step also leaves the command allowed for the trigger that follows.
    const struct { bool allowed, ticked; } steps[] = {{false, false}, {true, true}, {true, false}};
    for (const auto& step : steps) {
        allowed = step.allowed;
        ticked = step.ticked;
        actions.refresh();
        for (QAction* a : {item, button}) {
            EXPECT_EQ(a->isEnabled(), step.allowed);
            EXPECT_EQ(a->isChecked(), step.ticked);
        }
        // An item without a rule is enabled by the pass.
        EXPECT_TRUE(actions.action("Free")->isEnabled());
    }
    button->trigger();
    // Only the button has been triggered so far; the refreshes, which change ticks, must not have
    // run the handler.
    EXPECT_EQ(runs, 1);
    // A pass over one menu leaves the other's actions alone.
    allowed = false;
    // The rule now says no, but only the item in this menu is brought up to date. The button keeps
    // the enabled state from the last full pass.
    actions.refresh(&menu);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

// In this mode a pass touches only items that have a rule. Both start disabled: Paste is enabled
// again because its rule says yes, while Copy stays as the window left it.
TEST(CommandActions, AWindowMayKeepTheStateOfItemsWithoutARule) {
    QWidget owner;
    QMenu menu(&owner);
    CommandActions actions(CommandActions::Unruled::LeftToWindow);
    actions.add(&menu, command("Copy", "&Copy"), &owner);
    actions.add(&menu, command("Paste", "&Paste", {}, [] { return true; }), &owner);
    actions.action("Copy")->setEnabled(false);
    actions.action("Paste")->setEnabled(false);
    actions.refresh();
    EXPECT_FALSE(actions.action("Copy")->isEnabled());
    EXPECT_TRUE(actions.action("Paste")->isEnabled());
}

// Entries go into the table first, with their rules and handlers, and the menu bar is then built
// from them in one call. The result gives access to the menus and actions by command name.
TEST(CommandActions, AMenuBarIsBuiltFromTheTableInItsOrder) {
    QWidget owner;
    QMenuBar bar(&owner);
    CommandActions actions;
    app::CommandTable& table = actions.table();
    bool open = false;
    int choice = 0;
    // Returns a pointer to the entry inside the table, so that the lines below can fill in its
    // rules. This relies on entries staying in place while more are added.
    const auto add = [&table](const char* parent, const char* name, const char* text, app::CommandKind kind) {
        app::Command c;
        c.parent = parent;
        c.name = name;
        c.text = text;
        c.kind = kind;
        return &table.add(std::move(c));
    };
    add("", "FileMenu", "&File", app::CommandKind::Menu)->helpTopic = 1004;
    add("FileMenu", "Open", "&Open", app::CommandKind::Item)->enabled = [&open] { return !open; };
    add("FileMenu", "", "", app::CommandKind::Separator);
    app::Command* recent = add("FileMenu", "Recent", "&Recent", app::CommandKind::Submenu);
    // Recent has no rule of its own and takes its state from its entries. Its only one, Close, is
    // enabled while something is open, so Recent follows that.
    recent->enabledByItems = true;
    add("Recent", "Close", "&Close", app::CommandKind::Item)->enabled = [&open] { return open; };
    for (int k = 0; k < 2; ++k) {
        app::Command* c = add("FileMenu", k == 0 ? "Rows" : "Columns", k == 0 ? "&Rows" : "&Columns",
                              app::CommandKind::Radio);
        // The index is captured by value, since the loop variable is gone when the rule runs; the
        // choice is captured by reference, so both entries share it. Rows stands for 0 and Columns
        // for 1.
        c->checked = [&choice, k] { return choice == k; };
        c->handler = [&choice, k] { choice = k; };
    }
    add("Orphan", "Lost", "Lost", app::CommandKind::Item); // its menu is not in the table
    const CommandActions::Built built = actions.buildMenuBar(bar, &owner);

    // Only FileMenu has an empty parent and a place on the bar; the orphan does not add a menu of
    // its own.
    ASSERT_EQ(bar.actions().size(), 1);
    QMenu* file = built.menus.at(QStringLiteral("FileMenu"));
    EXPECT_EQ(file->property("helpTopic").toInt(), 1004);
    QStringList texts;
    // Lists the direct entries only, with a bar for the separator. Close is absent because it
    // belongs to the Recent submenu.
    for (QAction* a : file->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(texts, (QStringList{"&Open", "|", "&Recent", "&Rows", "&Columns"}));
    EXPECT_EQ(built.actions.count(QStringLiteral("Lost")), 0u);

    // Open and Recent have opposite rules, so each pass must switch one on and the other off.
    for (bool state : {false, true}) {
        open = state;
        actions.refresh();
        EXPECT_EQ(built.actions.at(QStringLiteral("Open"))->isEnabled(), !state);
        EXPECT_EQ(built.actions.at(QStringLiteral("Recent"))->isEnabled(), state);
    }
    // The radio items are one group, ticked by their rule.
    QAction* columns = built.actions.at(QStringLiteral("Columns"));
    ASSERT_NE(columns->actionGroup(), nullptr);
    EXPECT_EQ(columns->actionGroup(), built.actions.at(QStringLiteral("Rows"))->actionGroup());
    // Triggering runs the handler, which sets the choice to 1; the refresh then reads the rules
    // again and must agree with that choice.
    columns->trigger();
    EXPECT_EQ(choice, 1);
    actions.refresh();
    EXPECT_TRUE(columns->isChecked());
    EXPECT_FALSE(built.actions.at(QStringLiteral("Rows"))->isChecked());
}

// The step list records the order of calls. The menu item runs beforeMenuRun and then the handler,
// while an action attached with bind() goes straight to the handler, which gives press, run, run.
TEST(CommandActions, AMenuItemDoesWhatTheCommandAsksOfItFirst) {
    QWidget owner;
    QMenu menu(&owner);
    CommandActions actions;
    std::vector<std::string> steps;
    app::Command c = command("Hull", "&Hull", [&steps] { steps.push_back("run"); });
    c.beforeMenuRun = [&steps] { steps.push_back("press"); };
    actions.add(&menu, std::move(c), &owner);
    QAction button(QStringLiteral("H"));
    actions.bind(&button, "Hull", &owner);
    actions.action("Hull")->trigger();
    button.trigger(); // the button is pressed already
    EXPECT_EQ(steps, (std::vector<std::string>{"press", "run", "run"}));
}
