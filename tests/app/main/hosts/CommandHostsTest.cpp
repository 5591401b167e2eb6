#include "main/hosts/HostSet.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/commands/ToolsCommands.h"
#include "main/hosts/WindowHost.h"
#include "session/core/Session.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QDialog>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::FakeUi;
using testsupport::TempDir;

// The accessors return references to the members, so a path assigned to program between two
// commands is what the next command reads.
struct StandInSettings : ProgramSettingsHost {
    tavrel::app::ProgramSettings programSettings;
    tavrel::app::SharedSettings shared;
    QString program, batch;
    tavrel::app::ProgramSettings& settings() override { return programSettings; }
    tavrel::app::SharedSettings& sharedSettings() override { return shared; }
    const QString& programFolder() const override { return program; }
    const QString& batchFolder() const override { return batch; }
};

// The window accessors return null, so this host suits only code that needs nothing but the modal
// seam; a command that dereferences the menu bar's actions or the main window would crash here.
struct StandInWindows : WindowHost {
    std::function<int(QDialog&)> seam;
    QWidget* MainWindow() override { return nullptr; }
    QMdiArea* mdiArea() const override { return nullptr; }
    QAction* action(const QString&) const override { return nullptr; }
    QMenu* menu(const QString&) const override { return nullptr; }
    std::function<int(QDialog&)> ModalSeam() const override { return seam; }
};

struct StandInMenus : MenuRefresh {
    int refreshes = 0;
    void UpdateMenus() override { ++refreshes; }
    void UpdatePanels() override {}
    void UpdateProjectModified() override {}
    void UpdateReopenMenu() override {}
};

// One object serving several interfaces, as the main window does.
struct StandInMain : StandInWindows, StandInMenus {};

} // namespace

TEST(CommandHosts, HostSetTakesEachInterfaceFromOneObjectOrFromSeparateOnes) {
    StandInMain main;
    const HostSet<WindowHost, MenuRefresh> fromOne(main);
    // HostSet must hand out the base subobject of main itself, so addresses are compared, not
    // values.
    EXPECT_EQ(&fromOne.get<WindowHost>(), static_cast<WindowHost*>(&main));
    EXPECT_EQ(&fromOne.get<MenuRefresh>(), static_cast<MenuRefresh*>(&main));

    StandInWindows windows;
    StandInMenus menus;
    const HostSet<WindowHost, MenuRefresh> fromTwo(windows, menus);
    // The call goes through the set but the count is read from menus, which shows that the set
    // refers to the caller's object and holds no copy.
    fromTwo.get<MenuRefresh>().UpdateMenus();
    EXPECT_EQ(menus.refreshes, 1);
    EXPECT_EQ(&fromTwo.get<WindowHost>(), &windows);
}

TEST(CommandHosts, ModalWindowsGoThroughTheSeamAsItIsWhenShown) {
    StandInWindows windows;
    QDialog dialog;
    QDialog* seen = nullptr;
    windows.seam = [&seen](QDialog& d) {
        seen = &d;
        // 7 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so this result can only
        // have come from the seam.
        return 7;
    };
    EXPECT_EQ(windows.ExecModal(dialog), 7);
    EXPECT_EQ(seen, &dialog);
}

TEST(CommandHosts, ToolsCommandsOpenTheFoldersOfTheirSettingsHost) {
    FakeUi ui;
    platform::ScopedUi scoped{ui};
    TempDir program;
    StandInSettings settings;
    tavrel::app::AppFolders folders;
    settings.program = QString::fromStdString(program.path().string()) + QLatin1Char('/');
    ToolsCommands(settings, folders).ViewProgramFolderClick();
    ASSERT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(ui.openedUrls.front(), QUrl::fromLocalFile(settings.program));

    // This subfolder is never created. The path has no trailing slash, and the expected message
    // repeats it exactly as set.
    settings.program = QString::fromStdString((program.path() / "gone").string());
    ToolsCommands(settings, folders).ViewProgramFolderClick();
    // Still the one URL of the first command: a folder that does not exist gives a message and
    // opens nothing.
    EXPECT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(ui.lastMessage(), settings.program + QStringLiteral(" does not exist."));
}

// The folder commands show and set the folders they were given; the folders
// of the session in force are neither shown nor changed.
TEST(CommandHosts, ToolsCommandsShowAndSetTheFoldersTheyAreGiven) {
    FakeUi ui;
    platform::ScopedUi scoped{ui};
    TempDir work, data, chosen;
    StandInSettings settings;
    tavrel::app::Session session;
    // These differ from the folders given to the commands, so a command that read the session
    // would open another URL.
    session.folders().workFolder = (work.path() / "session-work").string();
    session.folders().userDataFolder = (work.path() / "session-data").string();
    // A copy, not a reference; otherwise the comparisons at the end would compare the session with
    // itself.
    const tavrel::app::AppFolders before = session.folders();
    tavrel::app::AppFolders folders;
    folders.workFolder = work.path().string() + "/";
    folders.userDataFolder = data.path().string() + "/";
    ToolsCommands tools(settings, folders);

    tools.ViewWorkFolderClick();
    tools.ViewUserDataFolderClick();
    ASSERT_EQ(ui.openedUrls.size(), 2);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(QString::fromStdString(folders.workFolder)));
    EXPECT_EQ(ui.openedUrls[1], QUrl::fromLocalFile(QString::fromStdString(folders.userDataFolder)));

    // The queued answer has no trailing slash; the command stores the chosen folder with one.
    ui.fileAnswers.push_back(QString::fromStdString(chosen.path().string()));
    tools.SetUserDataFolderClick();
    ASSERT_EQ(ui.fileCaptions, QStringList{QStringLiteral("Select Folder")});
    EXPECT_EQ(folders.userDataFolder, chosen.path().string() + "/");
    EXPECT_EQ(folders.lastFolder, folders.userDataFolder);
    EXPECT_EQ(session.folders().userDataFolder, before.userDataFolder);
    EXPECT_EQ(session.folders().lastFolder, before.lastFolder);
    EXPECT_EQ(session.folders().workFolder, before.workFolder);
}
