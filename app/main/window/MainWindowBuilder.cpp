/*
 * Fills an already constructed main window with its parts, most of them held by the window in
 * smart pointers. Build makes the command objects first, then the area for the slot windows, the
 * objects that work on slots and projects, the menus, and last what depends on the menus. Many
 * constructors take plain pointers or references to parts made before them, so a step moved
 * upwards can hand on a null pointer or dereference one. The callbacks given to the parts capture
 * the window by reference and look up its members only when they run, which lets them name parts
 * made later.
 */
#include "main/window/MainWindowBuilder.h"

#include "main/commands/AdvisorDispatch.h"
#include "main/batch/BatchCommands.h"
#include "main/transfer/DataTransferCommands.h"
#include "main/commands/EditCommands.h"
#include "main/commands/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/window/HintWindows.h"
#include "main/window/MainCommandsHost.h"
#include "main/window/MainMenuStates.h"
#include "main/window/MainWindowHosts.h"
#include "main/window/MainWindowMenuCommands.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/commands/ModifyMenus.h"
#include "main/commands/NameCommands.h"
#include "main/commands/PrintCommands.h"
#include "main/window/ReopenMenus.h"
#include "main/project/SlotStatusBar.h"
#include "main/commands/SlotWindowLayout.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/window/TMainForm.h"
#include "main/commands/ToolsCommands.h"
#include "main/transfer/WorkbookTransfers.h"
#include "base/CommandActions.h"
#include "base/RecentMenus.h"
#include "main/core/MainMenuTable.h"
#include "platform/HintLineBreaks.h"
#include "platform/TitleFit.h"
#include "session/core/Session.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace app = tavrel::app;

// Runs before anything else in Build, so these constructors receive a window that has no slot
// area, menus or status bar yet. They may keep the reference to it but must not reach for those
// parts.
void MainWindowBuilder::buildCommands(TMainForm& f) {
    f.commandsHost_ = std::make_unique<MainCommandsHost>(f);
    // Dereferences commandsHost_, so the host has to be made on the line before; buildMenus later
    // gives the same host to the Modify menus and the advisor.
    f.commands_ = std::make_unique<TAnalysisCommands>(f.runner_, f.slotServices_, *f.commandsHost_);
    f.editCommands_ = std::make_unique<EditCommands>(f);
    f.printCommands_ = std::make_unique<PrintCommands>(f);
    f.helpCommands_ = std::make_unique<HelpCommands>(f);
    f.toolsCommands_ = std::make_unique<ToolsCommands>(f, f.session_.folders());
    f.graphCommands_ = std::make_unique<GraphCommands>(f);
    f.transfers_ = std::make_unique<WorkbookTransfers>(f);
    // Shares the WorkbookTransfers object made just above, which the window goes on owning.
    f.transferCommands_ = std::make_unique<DataTransferCommands>(f, *f.transfers_);
    f.matrixEdit_ = std::make_unique<MatrixEditCommands>(f);
    f.batch_ = std::make_unique<BatchCommands>(f);
    f.nameCommands_ = std::make_unique<NameCommands>(f);
}

void MainWindowBuilder::Build(TMainForm& f) {
    buildCommands(f);
    f.setWindowTitle(QStringLiteral("Tavrel ") + TMainForm::programVersion());
    // Every dialog of the program at least as wide as its title.
    platform::TitleFit::install();
    // Tool tips break their lines at "\n" whatever their text was written with.
    platform::HintLineBreaks::install();
    // The window is the Qt parent and so deletes the area. The layout, slot file and start-up
    // objects below copy this pointer, so it has to be set before they are made.
    f.mdi_ = new QMdiArea(&f);
    f.mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f.mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f.setCentralWidget(f.mdi_);
    app::SlotTable& table = f.session_.slotTable();
    f.layout_ = std::make_unique<SlotWindowLayout>(f.mdi_, table);
    // The span is a view of the window's own array of 13 menu pointers, not a copy. The array is
    // filled only in buildMenus, and the entries become visible through the span then.
    f.reopen_ =
        std::make_unique<ReopenMenus>(f.settings_, f.shared_, table,
                                      std::span<QMenu* const, 13>(f.reopenMenus_), [&f] { f.UpdateMenus(); });
    // The pointers taken with get() are fixed at this moment. Replacing one of these command
    // objects later would leave SlotFileCommands with a dangling pointer.
    f.slotFiles_ = std::make_unique<SlotFileCommands>(
        f, SlotFileCommands::Parts{f.runner_, f.slotServices_, f.settings_, f.gauge_, f.mdi_,
                                   f.transfers_.get(), f.transferCommands_.get(), f.editCommands_.get(),
                                   f.matrixEdit_.get(), f.batch_.get()});
    f.hints_ = std::make_unique<HintWindows>(f.settings_.options, f.runner_, f.nameCommands_.get(), &f);
    f.project_ = std::make_unique<ProjectCommands>(f, f.runner_, f.slotServices_, f.settings_, f.shared_,
                                                   f.transfers_.get());
    // Needs slotFiles_ from the step above and toolsCommands_ from buildCommands.
    f.startup_ = std::make_unique<StartupSequence>(f, StartupSequence::Parts{f.runner_,
                                                                             f.slotServices_,
                                                                             f.gauge_,
                                                                             f.mdi_,
                                                                             f.toolsCommands_.get(),
                                                                             f.slotFiles_.get(),
                                                                             f.ini_,
                                                                             f.settings_,
                                                                             f.shared_,
                                                                             f.programFolder_,
                                                                             f.batchFolder_,
                                                                             f.version6Folder_,
                                                                             f.graphFilesChoice_,
                                                                             f.projectModified_,
                                                                             f.closingProgram_,
                                                                             f.Busy(),
                                                                             f.printerAvailable_,
                                                                             f.closed_,
                                                                             TMainForm::startupPaths(),
                                                                             TMainForm::CommandLineFiles()});
    // Has to come after reopen_ is made, since it calls OfferRemoval on it, and before
    // menuStates_, which dereferences the menu table and context it creates.
    buildMenus(f);
    f.statusBar_ = std::make_unique<SlotStatusBar>(
        *f.statusBar(), table,
        SlotStatusBar::Actions{
            [&f](int slot) { f.APanelClick(slot); },
            [&f](int slot, const QStringList& files) { f.slotFiles_->HandleDroppedFiles(slot, files); },
            [&f] { f.AppendResult(app::ResultSlot); }, [&f](const QString& name) { return f.action(name); }});
    // The printer flag, graph files choice and chart pointer are bound as references, so the
    // enabling rules see their later values. A chart opened after this point is found without
    // building the states again.
    f.menuStates_ = std::make_unique<MainMenuStates>(MainMenuStates::Parts{
        f.runner_, f.settings_, f.shared_, f.mdi_, &f, f.printerAvailable_, f.graphFilesChoice_, f.nmsChart_,
        [&f](const QString& name) { return f.action(name); }, *f.menuActions_, *f.menuContext_});
    // The interfaces this window serves to the matrix windows, Save As, the
    // Reopen menus and, separately, the display of failed steps.
    f.hosts_ = std::make_unique<MainWindowHosts>(f);
    // From here on, calls through the global interfaces reach this window, so its commands and
    // menus have to be in place first.
    f.hosts_->registerWindowHosts();
    f.hosts_->registerRunErrorHost();
    f.resize(800, 600);
    // With the window as the context object, Qt drops the connection when the window is destroyed,
    // and the lambda cannot run on a window that is gone. Other state changes, such as the program
    // becoming inactive, are ignored.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &f,
                     [&f](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             f.AppActivate();
                     });
}

// Works from the commands outwards: the command object, the context that points to it, the table
// entries that use the context, and then the menu bar built from them. The window keeps the
// command object and the context, as the context holds only a plain pointer to the commands.
void MainWindowBuilder::buildMenus(TMainForm& f) {
    f.menuCommands_ = MakeMainWindowMenuCommands(f);
    f.menuContext_ = std::make_unique<app::MainMenuContext>();
    f.menuContext_->commands = f.menuCommands_.get();
    // Items without a rule keep what the window sets (the Options menu
    // while a matrix is edited, Copy after the active window).
    f.menuActions_ = std::make_unique<CommandActions>(CommandActions::Unruled::LeftToWindow);
    f.menuActions_->setNotAvailable([&f] { f.notAvailable(); });
    // The entries must be in the table before the menu bar is built from it on the next line.
    app::AddMainMenuEntries(f.menuActions_->table(), *f.menuContext_);
    CommandActions::Built built = f.menuActions_->buildMenuBar(*f.menuBar(), &f);
    f.actions_ = std::move(built.actions);
    f.menus_ = std::move(built.menus);
    // The menus are found by their key in the table. A key renamed there but not here makes at()
    // throw during start-up instead of leaving a null menu.
    f.fileMenu_ = f.menus_.at(QStringLiteral("FileMenu"));
    f.windowMenu_ = f.menus_.at(QStringLiteral("WindowMenu"));
    f.toolsMenu_ = f.menus_.at(QStringLiteral("ToolsMenu"));
    f.modifyMenus_ = std::make_unique<ModifyMenus>(f.runner_, f.slotServices_, *f.commandsHost_);
    f.modifyMenus_->connectDeleteRowsMenus(f.menus_);
    // Takes a reference to modifyMenus_, so it follows it.
    f.advisor_ = std::make_unique<AdvisorDispatch>(f.menuActions_->table(), f.runner_, *f.commandsHost_,
                                                   *f.modifyMenus_);
    // States are brought up to date just before the menu opens, so that it shows the current ones
    // even if no command has refreshed them.
    QObject::connect(f.fileMenu_, &QMenu::aboutToShow, &f, &TMainForm::UpdateMenus);
    QObject::connect(f.windowMenu_, &QMenu::aboutToShow, &f, &TMainForm::UpdateMenus);
    QObject::connect(f.menus_.at(QStringLiteral("EditMenu")), &QMenu::aboutToShow, &f,
                     [&f] { f.editCommands_->EditClick(); });

    // The Reopen submenus: a right click on an entry offers its removal.
    for (int k = 0; k < 13; ++k)
        if (k != 1)
            f.reopenMenus_[k] = f.menus_.at(QString::fromLatin1(app::ReopenMenuKeys[k]));
    // Only now are the entries of reopenMenus_ set. Position 1 was passed over in the loop, so 12
    // of the 13 have a menu, and MainWindowHosts::reopenMenu gives null for that same position.
    f.reopen_->OfferRemoval();
    f.action(QStringLiteral("Import6Options"))->setVisible(false);
}
