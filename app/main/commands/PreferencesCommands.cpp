/*
 * Runs the Preferences dialog and empties the remembered file-name histories. The dialog is given
 * the stored program options and a set of callbacks, through which it can show single messages,
 * open the font and number-format dialogs, refresh the matrix windows and rebuild the reopen menus
 * while it is still up. Clearing from the menu asks for confirmation first and also resets the
 * folders; ClearAllHistories does the clearing alone, without a question or a folder reset.
 */
#include "main/commands/PreferencesCommands.h"

#include "main/core/FileNameHistories.h"
#include "options/core/OptionValues.h"

#include "options/AnalysisCommandsHost.h"
#include "main/commands/SoftwareUpdateCommands.h"
#include "main/commands/EditCommands.h"
#include "main/commands/TMainOptionsForm.h"
#include "main/commands/TNMSScoresMsgForm.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "matrix/SlotRefusals.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

namespace {} // namespace

void PreferencesCommands::PreferencesClick() {
    app::ProgramOptions& options = program_.settings().options;
    // The live headings switch is copied into the options first, so the dialog starts from the
    // setting now in force rather than from an older stored value.
    options.ShowCellHeadings = app::ShowCellHeadings();
    TMainOptionsForm::Services services;
    services.showMessage[TMainOptionsForm::GettingStarted] = [this] { mainCommands_.GettingStartedDialog(); };
    services.showMessage[TMainOptionsForm::NMSScores] = [this, &options] {
        TNMSScoresMsgForm message(options.SuppressNMSScoresMsg, windows_.MainWindow());
        windows_.ExecModal(message);
    };
    const std::pair<int, tavrel::app::RunHint> hints[] = {
        {TMainOptionsForm::Ordination, tavrel::app::RunHint::Ordination},
        {TMainOptionsForm::Dendrogram, tavrel::app::RunHint::Dendrogram},
        {TMainOptionsForm::SpeciesAreaCurves, tavrel::app::RunHint::SpeciesArea},
        {TMainOptionsForm::NMSScreePlot, tavrel::app::RunHint::Stress}};
    // Each callback takes its own copy of the hint, because row and hint end with the loop while
    // the callbacks are called later from the dialog.
    for (const auto& [row, hint] : hints)
        services.showMessage[row] = [this, hint = hint] { mainCommands_.ShowHint(hint); };
    services.showMessage[TMainOptionsForm::MatchingRowNames] = [this] {
        mainCommands_.OpeningMatchingNamesMsg();
    };
    services.showMessage[TMainOptionsForm::SoftwareUpdates] = [this] {
        SoftwareUpdateCommands({program_, windows_, session_}).SoftwareUpdateDialog();
    };
    services.fonts = [this] { groups_.editCommands().ScreenPrinterFonts(); };
    services.numberFormat = [this] { mainCommands_.MatricesNumberFormat(); };
    services.setCellHeadings = [this](bool on) {
        app::ShowCellHeadings() = on;
        app::RefreshMatrixWindows(session_.slotTable());
    };
    // The limits go into ReopenOptions before the menus are rebuilt, so a changed count or path
    // style is in place when the entries are made.
    services.rebuildReopenMenus = [this, &options] {
        app::ReopenOptions().maxFiles = options.ReopenMaxFiles;
        app::ReopenOptions().showPaths = options.ReopenFilePaths;
        app::BuildReopenMenu(app::RecentProject, program_.settings().projectHistory);
        menus_.UpdateReopenMenu();
    };
    TMainOptionsForm dialog(options, std::move(services), windows_.MainWindow());
    windows_.ExecModal(dialog);
}

void PreferencesCommands::ClearFileHistoriesClick() {
    if (platform::ui().messageBox(platform::MsgKind::Confirmation,
                                  QStringLiteral("Clear all file name histories?"), QString(),
                                  platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::ClearHistories)) != platform::Yes)
        return;
    ClearAllHistories();
    app::AppFolders& folders = session_.folders();
    // userDataFolder is copied from lastFolder below, so this assignment has to come first.
    folders.lastFolder = folders.documentsFolder;
    folders.userDataFolder = folders.lastFolder;
    menus_.UpdateReopenMenu();
}

void PreferencesCommands::ClearAllHistories() {
    app::ClearFileNameHistories(program_.sharedSettings(), session_.slotRecords(), session_.options());
    groups_.commandsHost().DescriptionHistory().clear();
}
