/*
 * Checks that a slot status bar passes clicks, drops and its append button on to callbacks, that
 * its captions and hints follow the slot table, and that opening a Delete Rows submenu sets the
 * deletion's target. The status bar tests share a fixture that records the callbacks over a slot
 * table borrowed from the test's session, so the session must outlive it. The menu test instead
 * builds a runner and slot services on its own session and reads the target back from the
 * commands. The slot number ties everything together: it picks the panel, the record and the Save
 * As item.
 */
#include "main/commands/ModifyMenus.h"
#include "main/project/SlotStatusBar.h"

#include "main/commands/ModifyCommands.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/project/SlotPanel.h"
#include "main/runner/TAnalysisRunner.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/AnalysisCommandsHost.h"
#include "session/core/Session.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace app = tavrel::app;

namespace {

// A status bar on a bare window showing the given slot table, its callbacks
// recorded, and the Save As menu items it captions.
struct Bar {
    explicit Bar(app::SlotTable& slotTable) : table(slotTable) {}
    app::SlotTable& table;
    QMainWindow window;
    std::vector<int> clicked;
    std::vector<std::pair<int, QStringList>> dropped;
    int appended = 0;
    std::map<QString, QAction*> actions;
    // Declared last because it is built from the window and the table, and its callbacks write to
    // the members above. Those are therefore constructed before the bar and destroyed after it.
    SlotStatusBar bar{*window.statusBar(),
                      table,
                      {[this](int slot) { clicked.push_back(slot); },
                       [this](int slot, const QStringList& files) { dropped.emplace_back(slot, files); },
                       [this] { ++appended; },
                       [this](const QString& name) {
                           // A name missing from the map gives null, so a test that registers no
                           // actions, like the first one, runs the bar without menu items.
                           const auto it = actions.find(name);
                           return it == actions.end() ? nullptr : it->second;
                       }}};
};

} // namespace

// A click on a panel, files dropped on it and the Append Results button
// reach the window's callbacks with the panel's own slot.
TEST(SlotStatusBar, PanelsAndButtonCallTheWindow) {
    app::Session session;
    Bar b{session.slotTable()};
    for (int slot = 0; slot < 6; ++slot) {
        SlotPanel* panel = b.bar.panel(slot);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->slot(), slot);
        // Gives the panel an area that contains the point (5, 5) used by the release.
        panel->resize(40, 12);
        // Only the release is sent, without a press before it, so the panel has to report its
        // click on the release alone.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &release);
    }
    // One entry for each slot in the order of the loop: a doubled, lost or misnumbered click
    // changes this list.
    EXPECT_EQ(b.clicked, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The signal is emitted by hand, so this covers the path from the panel's signal to the
    // callback, not the handling of a real drag.
    emit b.bar.panel(app::SecondSlot)->filesDropped(app::SecondSlot, {QStringLiteral("/data/a.qel")});
    ASSERT_EQ(b.dropped.size(), 1u);
    EXPECT_EQ(b.dropped[0].first, app::SecondSlot);
    EXPECT_EQ(b.dropped[0].second, QStringList{QStringLiteral("/data/a.qel")});

    EXPECT_EQ(b.bar.appendButton()->text(), QStringLiteral("F4 Append Results"));
    b.bar.appendButton()->click();
    EXPECT_EQ(b.appended, 1);
}

// Each panel shows its slot's name and file, its hint names where the file
// lies, and the Save As items are captioned with the slots' files.
TEST(SlotStatusBar, PanelsAndSaveAsItemsFollowTheSlotRecords) {
    app::Session session;
    Bar b{session.slotTable()};
    // Kept in slot order, because the checks below index the items by slot number.
    const char* const itemNames[6] = {"SaveAsMain",     "SaveAsSecond",   "SaveAsTraits",
                                      "SaveAsGraphRow", "SaveAsGraphCol", "SaveAsResult"};
    std::vector<std::unique_ptr<QAction>> items;
    for (const char* name : itemNames) {
        // The vector owns the actions; the fixture's map only borrows the pointers.
        items.push_back(std::make_unique<QAction>());
        b.actions[QString::fromLatin1(name)] = items.back().get();
    }
    // Three of the six slots get a file and the others stay empty, so both forms of caption are
    // checked.
    b.table.record(app::MainSlot).fileName = "community.qel";
    b.table.record(app::MainSlot).path = "/data/community.qel";
    b.table.record(app::RowSlot).fileName = "rows.gph";
    b.table.record(app::RowSlot).path = "/data/rows.gph";
    b.table.record(app::ResultSlot).fileName = "result.txt";
    b.table.record(app::ResultSlot).path = "/data/result.txt";
    // The records were changed directly, so this call is what brings the new names to the panels
    // and menu items.
    b.bar.UpdatePanels();

    const QString clickHint =
        QStringLiteral("Click to open a new file\nOr drag and drop a file from the file manager");
    struct Case {
        int slot;
        const char* panel;
        const char* hintPath; // empty: the slot has no file
        const char* item;
    };
    const Case cases[] = {
        {app::MainSlot, " Main:community.qel", "/data/community.qel\n", "Main: community.qel"},
        {app::SecondSlot, " Second:", "", "Second: "},
        {app::TraitsSlot, " Traits:", "", "Traits: "},
        {app::RowSlot, " Row:rows.gph", "/data/rows.gph\n", "Graph Row: rows.gph"},
        {app::ColumnSlot, " Column:", "", "Graph Col: "},
        {app::ResultSlot, " Result:result.txt", "/data/result.txt\n", "Result: result.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        EXPECT_EQ(b.bar.panel(c.slot)->text(), QString::fromLatin1(c.panel));
        // A filled slot puts its path on a line above the click hint, as "/data/community.qel" for
        // the main slot; an empty slot shows the click hint alone.
        EXPECT_EQ(b.bar.panel(c.slot)->toolTip(), QString::fromLatin1(c.hintPath) + clickHint);
        EXPECT_EQ(items[static_cast<std::size_t>(c.slot)]->text(), QString::fromLatin1(c.item));
    }
}

// Opening a Delete Rows submenu chooses the matrix the filtered deletion
// works on: main, second, traits, or main and second together.
TEST(ModifyMenus, DeleteRowsSubmenusChooseTheDeletionsMatrix) {
    app::Session session;
    testsupport::QuietMainWindow quietWindow;
    TAnalysisRunner runner{session};
    SlotServices slotServices{quietWindow, session, runner};
    AnalysisCommandsHost commandsHost;
    ModifyMenus modify(runner, slotServices, commandsHost);
    const char* const names[4] = {"DeleteRowsMain", "DeleteRowsSecond", "DeleteRowsTraits",
                                  "DeleteRowsMainSecond"};
    std::vector<std::unique_ptr<QMenu>> owned;
    std::map<QString, QMenu*> menus;
    for (const char* name : names) {
        owned.push_back(std::make_unique<QMenu>());
        menus[QString::fromLatin1(name)] = owned.back().get();
    }
    modify.connectDeleteRowsMenus(menus);
    // Starts from a value that no submenu stands for, so the first one opened must set the target
    // itself.
    modify.commands().DeleteRowsTarget() = -1;
    // Each number is both the position in names and the expected target, so 3 is
    // DeleteRowsMainSecond. The mixed order shows that the target depends on the submenu opened
    // and not on how many were opened before.
    for (int k : {2, 0, 3, 1}) {
        emit owned[static_cast<std::size_t>(k)]->aboutToShow();
        EXPECT_EQ(modify.commands().DeleteRowsTarget(), k) << names[k];
    }
}
