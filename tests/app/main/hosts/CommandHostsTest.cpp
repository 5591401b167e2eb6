#include "main/HostSet.h"
#include "main/MenuRefresh.h"
#include "main/ProgramSettingsHost.h"
#include "main/ToolsCommands.h"
#include "main/WindowHost.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QDialog>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::FakeUi;
using testsupport::TempDir;

struct StandInSettings : ProgramSettingsHost {
    tavrel::app::ProgramSettings programSettings;
    tavrel::app::SharedSettings shared;
    QString program, batch;
    tavrel::app::ProgramSettings& settings() override { return programSettings; }
    tavrel::app::SharedSettings& sharedSettings() override { return shared; }
    const QString& programFolder() const override { return program; }
    const QString& batchFolder() const override { return batch; }
};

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
    EXPECT_EQ(&fromOne.get<WindowHost>(), static_cast<WindowHost*>(&main));
    EXPECT_EQ(&fromOne.get<MenuRefresh>(), static_cast<MenuRefresh*>(&main));

    StandInWindows windows;
    StandInMenus menus;
    const HostSet<WindowHost, MenuRefresh> fromTwo(windows, menus);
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
    settings.program = QString::fromStdString(program.path().string()) + QLatin1Char('/');
    ToolsCommands(settings).ViewProgramFolderClick();
    ASSERT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(ui.openedUrls.front(), QUrl::fromLocalFile(settings.program));

    settings.program = QString::fromStdString((program.path() / "gone").string());
    ToolsCommands(settings).ViewProgramFolderClick();
    EXPECT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(ui.lastMessage(), settings.program + QStringLiteral(" does not exist."));
}
