// The graph-window base on a window of its own: a command without a handler
// answers that it is not available and its tool-bar button stays disabled;
// a button follows its command's rule; the save dialog asks again after a
// reserved name and adds the default extension.
#include "base/core/FileUtils.h"
#include "graphs/common/GraphWindow.h"
#include "options/core/SettingsRecords.h"

#include "FakeUi.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Passed to the base constructor by every ProbeWindow; at namespace scope, it outlives the windows
// the tests create.
tavrel::app::AppFolders probeFolders;

// The place is built on the first call and the same object is returned after that, so whatever one
// window writes to it is still there for the next test's window.
tavrel::app::WindowPlace& probePreviewPlace() {
    static tavrel::app::WindowPlace place;
    return place;
}

// A window with two commands of its own: Built has a handler and a rule the test can switch,
// Missing has neither. Each gets a menu item and a tool-bar button, so both routes to a command
// can be compared.
class ProbeWindow : public graphs::GraphWindow {
  public:
    ProbeWindow() : graphs::GraphWindow(probeFolders, probePreviewPlace()) {
        auto* bar = new QMenuBar(this);
        QMenu* file = AddMenu(bar, QStringLiteral("&File"), "FileMenu");
        // The rule reads `allowed` when it is called, so a test that changes the flag calls
        // RefreshCommands() before looking at the button and the menu item.
        AddCommand(
            file, "Built", QStringLiteral("&Built"), [this] { ++runs; }, [this] { return allowed; });
        AddCommand(file, "Missing", QStringLiteral("&Missing"), {});
        AddHelpMenu(bar);
        auto* tools = new QToolBar(this);
        AddToolButton(tools, QStringLiteral("Built"), QStringLiteral("Built"), QStringLiteral("Built"));
        AddToolButton(tools, QStringLiteral("Missing"), QStringLiteral("Missing"), QStringLiteral("Missing"));
    }
    int runs = 0;
    bool allowed = true;
};

} // namespace

TEST(GraphWindowBase, ACommandWithoutHandlerSaysSoAndItsButtonStaysDisabled) {
    testsupport::FakeUi ui;
    // Declared between the fake and the window: on leaving the test the window goes first, then
    // this scope, then the fake.
    platform::ScopedUi scoped(ui);
    ProbeWindow w;
    // QAction::trigger() does nothing on a disabled action, so the message also proves that the
    // menu item stays enabled while its button does not.
    w.action(QStringLiteral("Missing"))->trigger();
    EXPECT_EQ(ui.lastMessage(), CommandActions::notAvailableText());
    EXPECT_FALSE(w.CommandButton(QStringLiteral("Missing"))->isEnabled());
    EXPECT_TRUE(w.CommandButton(QStringLiteral("Built"))->isEnabled());
    EXPECT_EQ(w.CommandButton(QStringLiteral("Built"))->property("command").toString(),
              QStringLiteral("Built"));
    // The button and the menu item follow the command's rule.
    const struct {
        bool allowed;
        // A running total, as `runs` is not reset between steps: the click on the disabled button
        // leaves 0, the next one makes it 1.
        int runsAfterClick;
    } steps[] = {{false, 0}, {true, 1}};
    for (const auto& step : steps) {
        w.allowed = step.allowed;
        w.RefreshCommands();
        EXPECT_EQ(w.CommandButton(QStringLiteral("Built"))->isEnabled(), step.allowed);
        EXPECT_EQ(w.action(QStringLiteral("Built"))->isEnabled(), step.allowed);
        w.CommandButton(QStringLiteral("Built"))->click();
        EXPECT_EQ(w.runs, step.runsAfterClick);
    }
    // Every Help item is built.
    for (const char* name :
         {"HelpContents", "HelpFaq", "HelpTechnicalSupport", "HelpInternetSupport", "HelpAbout"}) {
        const tavrel::app::Command* c = w.CommandTable().find(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(static_cast<bool>(c->handler)) << name;
    }
}

TEST(GraphWindowBase, TheSaveDialogAsksAgainAfterAReservedNameAndAddsTheExtension) {
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    const struct {
        // Their number is also the number of times the dialog must open: WORK.QEL answered with
        // Yes asks again and takes "mine", two openings; with Cancel it ends after one, with an
        // empty name.
        QStringList answers; // the save dialog's answers in turn
        QList<platform::MsgButton> reservedAnswers;
        QString chosen;
    } cases[] = {
        {{QStringLiteral("/tmp/x/curves")}, {}, QStringLiteral("/tmp/x/curves.spa")},
        {{QStringLiteral("/tmp/x/keep.txt")}, {}, QStringLiteral("/tmp/x/keep.txt")},
        {{QStringLiteral("/tmp/x/WORK.QEL"), QStringLiteral("/tmp/x/mine")},
         {platform::Yes},
         QStringLiteral("/tmp/x/mine.spa")},
        {{QStringLiteral("/tmp/x/WORK.QEL")}, {platform::Cancel}, QString()},
        {{QString()}, {}, QString()},
    };
    for (const auto& c : cases) {
        ui.fileAnswers.assign(c.answers.begin(), c.answers.end());
        ui.buttonAnswers.assign(c.reservedAnswers.begin(), c.reservedAnswers.end());
        // The captions pile up over the cases, so each case counts only those added since this
        // point.
        const auto asked = ui.fileCaptions.size();
        EXPECT_EQ(graphs::GraphWindow::AskSaveFileName(
                      QStringLiteral("Save Species-Area Curves As"), QString(),
                      QStringLiteral("Species-Area Curves file (*.spa)"), QStringLiteral("spa")),
                  c.chosen)
            << c.answers.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ui.fileCaptions.size() - asked, c.answers.size());
    }
}
