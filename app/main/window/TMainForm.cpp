/*
 * Acts as the hub of the main window: menu clicks, slot panels, runs and window events arrive here
 * and are mostly passed on to helper objects for files, projects, batches, graphs and start-up.
 * The helpers work on shared state, above all the session's slot records, the runner and the
 * program settings. The constructor registers callbacks with the runner, then has the builder set
 * up the window, then refreshes panels and menus. The first show event runs the start-up sequence;
 * the close event asks its questions first and shuts down after approval. Commands that change a
 * slot or a choice finish by refreshing the menus, so that these match the new state.
 */
#include "main/window/TMainForm.h"
#include "base/StdText.h"

#include "base/CommandActions.h"
#include "base/ModalDialogs.h"

#include "main/commands/AddInCommands.h"
#include "main/commands/AdvisorDispatch.h"
#include "main/batch/BatchCommands.h"
#include "main/transfer/DataTransferCommands.h"
#include "main/commands/EditCommands.h"
#include "main/commands/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/window/MainCommandsHost.h"
#include "main/window/MainWindowMenuCommands.h"
#include "main/commands/NameCommands.h"
#include "main/commands/PrintCommands.h"
#include "main/commands/ToolsCommands.h"
#include "main/transfer/WorkbookTransfers.h"
#include "main/commands/DendrogramCommands.h"
#include "main/window/HintWindows.h"
#include "main/window/MainMenuStates.h"
#include "main/window/RunOutcomePresenter.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/commands/ScatterplotCommand.h"
#include "base/FileChecks.h"
#include "main/window/MainWindowBuilder.h"
#include "main/core/MainMenuTable.h"
#include "main/window/MainWindowHosts.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/commands/MatrixRepair.h"
#include "main/commands/ModifyCommands.h"
#include "main/commands/ModifyMenus.h"
#include "main/commands/PlotFileCommands.h"
#include "main/commands/PreferencesCommands.h"
#include "main/window/ReopenMenus.h"
#include "main/project/SlotStatusBar.h"
#include "main/commands/SlotWindowLayout.h"
#include "main/commands/SpeciesAreaCommands.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "main/runner/TAskUseTempForm.h"
#include "matrix/TMatrixForm.h"
#include "main/commands/TwoWayDendrogramCommands.h"
#include "main/core/MenuState.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "graphs/plots/TNMSChartForm.h"
#include "help/HelpService.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TNumberForm.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

namespace app = tavrel::app;
using platform::MsgButton;
using platform::MsgKind;

namespace {

using stdtext::q;
using stdtext::s;

} // namespace

// ---- Construction ---------------------------------------------------------------

std::optional<QStringList>& TMainForm::CommandLineFiles() {
    // A function-local static exists from the first call, so the list can be filled before a
    // window is made. The optional keeps "never set" apart from "set to an empty list".
    static std::optional<QStringList> files;
    return files;
}

TMainForm::StartupPaths& TMainForm::startupPaths() {
    // One record shared by the whole process; it must be filled before the window first shows,
    // because start-up runs then.
    static StartupPaths paths;
    return paths;
}

// The callbacks registered here capture the window and read members such as transfers_ when they
// are called. They can therefore be set before the builder runs, but must not be called until it
// has finished.
TMainForm::TMainForm(tavrel::app::Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), runner_(session), slotServices_(*this, session, runner_),
      presenter_(
          std::make_unique<RunOutcomePresenter>(*this, session, runner_, slotServices_, outcomeWindows())) {
    runner_.SetProgramSettings(&settings_);
    // Both tests must pass for a slot to count as ready. EditedOK comes first, and when it fails
    // the file on disk is not looked at.
    runner_.SetEditCheck(
        [this](int slot) { return slotServices_.EditedOK(slot) && slotServices_.FileOnDiskOK(slot); });
    runner_.SetResultCheck([this] { return slotServices_.ModifiedOK(app::ResultSlot); });
    slotServices_.SetProgramSettings(&settings_);
    runner_.SetRunWindow(this, &gauge_);
    runner_.SetConversions([this] { return transfers_->DoExcelImport(app::MainSlot, false, true, false); },
                           [this](const QString& csv, const QString& workbook) {
                               return transfers_->DoExcelCsvToXls(csv, workbook);
                           },
                           [] { return WorkbookTransfers::NeedsSeparatorConversion(); },
                           [this](const QString& file) {
                               // The progress sink is made for this one conversion and reports
                               // through the window's shared gauge, so the gauge has to outlive
                               // the call.
                               GaugeProgressSink progress(gauge_);
                               return app::ConvertFileToLocalSeparators(file, progress);
                           });
    // Has to come before batch_ is used below, since that pointer is followed without a test.
    MainWindowBuilder::Build(*this);
    // A playing batch hands the output files to the same windows.
    const OutcomeWindows windows = outcomeWindows();
    // The entries are matched by position, so their order must stay the one the consumer's record
    // declares. Hints, dominance curves and distributions are not handed over to batch playback.
    batch_->PlaybackConsumer().SetWindows({windows.dendrogram, windows.twoWayDendrogram, windows.speciesArea,
                                           windows.stress, [this] { BringResultToFront(); }});
    UpdatePanels();
    UpdateMenus();
}

// The session is held by reference and can outlive the window, while slot windows placed in the
// window's sub-windows go with it. Their pointers are cleared first, so that no slot record keeps
// the address of a deleted form. Records whose window has no sub-window are left alone.
TMainForm::~TMainForm() {
    for (app::TChildParams& slot : session_.slotRecords())
        if (slot.window && subWindowOf(dynamic_cast<QWidget*>(slot.window)))
            slot.window = nullptr;
    // The interfaces registered to this window; nothing may call them after
    // it is gone (its matrix windows close after this).
    hosts_.reset();
}

// Called from the constructor's initializer list, before the window is built. That works because
// the entries just store the window's address; nothing in them runs until a run delivers its
// output.
OutcomeWindows TMainForm::outcomeWindows() {
    // The windows are made on first use; each entry reaches them when a run
    // has left their file.
    OutcomeWindows windows;
    // The command object is a temporary made for this one call, so whatever must last beyond it
    // has to be kept elsewhere.
    windows.dendrogram = [this](const QString& path) { DendrogramCommands(*this).TakeUpRunDendrogram(path); };
    windows.twoWayDendrogram = [this](const QString& path) {
        TwoWayDendrogramCommands(*this).TakeUpRunTwoWayDendrogram(path);
    };
    windows.speciesArea = [this](const QString& path) { speciesArea().SetFile(path); };
    windows.stress = [this](const QString& path) { plotFiles().Stress().SetFile(path); };
    windows.dominanceCurves = [this] { ScatterplotCommand(*this).ShowDominanceCurves(); };
    windows.distributions = [this](const QString& path) { plotFiles().ShowDistributions(path); };
    windows.hintSuppressed = [this](app::RunHint hint) { return hints_->HintSuppressed(hint); };
    windows.showHint = [this](app::RunHint hint) { ShowHint(hint); };
    return windows;
}

// The cast gives null both for an empty slot and for a window that is not a matrix form, so either
// case counts as unchanged.
bool TMainForm::SlotHasChangedCells(int slot) {
    auto* m = dynamic_cast<app::TMatrixForm*>(session_.slotTable().record(slot).window);
    return m && m->Modified();
}

// Without a text form in the result slot the answer is false, as with an empty matrix slot above.
bool TMainForm::ResultTextChanged() {
    auto* t = dynamic_cast<TTextForm*>(session_.slotTable().record(app::ResultSlot).window);
    return t && t->TextChanged(0);
}

void TMainForm::EndEditing(int slot) {
    matrixEdit_->EndEditing(slot);
}

// The chart is hidden, not deleted, so NmsChart() can give the same window back later. Before its
// first use there is nothing to hide.
void TMainForm::CloseNmsChart() {
    if (nmsChart_)
        nmsChart_->hide();
}

// A dialog dismissed with Escape or its close box ends with 0, which is returned as 2, so callers
// handle a dismissal just like the form's own result 2. Other results, such as 1, pass through
// unchanged.
int TMainForm::ShowModifiedForm(const app::ModifiedDialogText& text) {
    TModifiedForm form(text, this);
    const int result = ModalDialogs::Exec(form);
    return result == 0 ? 2 : result;
}

// The unnamed number is required by the interface and has no effect here. The form is run through
// ModalDialogs::Exec, as the window's other dialogs are, so a replaced runner sees it too.
bool TMainForm::AskUseTemp(app::SlotTable& table, app::CellNumberFormatting& numberFormat, int,
                           const QString& tempPath, const QString& question) {
    return AskUseTempWithPreview(table, numberFormat, tempPath, question, this,
                                 [](QDialog& form) { return ModalDialogs::Exec(form); });
}

bool TMainForm::GetDescription(const QString& caption) {
    return commands_->GetDescription(caption);
}

// Brings the focus back to the progress gauge when the program is activated; with the window
// hidden or no gauge loaded it does nothing.
void TMainForm::AppActivate() {
    if (isVisible() && gauge_.isLoaded())
        gauge_.focusTherm();
}

// Uses find instead of the index operator, so an unknown name gives null and adds no empty entry
// to the map.
QAction* TMainForm::action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

SlotPanel* TMainForm::panel(int slot) const {
    return statusBar_->panel(slot);
}

// Null for an unknown name, as with action(), so callers have to test the result.
QMenu* TMainForm::menu(const QString& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void TMainForm::RepairDataClick(int slot) {
    RepairEmptyDataCells(slot);
}

// The repair object lives for this call and gets its dialog runner and matrix layout as callbacks,
// which must be set before the repair starts. Panels and menus are refreshed whatever the outcome,
// because the slot may have changed.
void TMainForm::RepairEmptyDataCells(int slot) {
    MatrixRepair repair(runner_, slotServices_, *this, {this, &gauge_, settings_.options.AnalysisEndBeep});
    repair.execForm = [](TMatrixErrorForm& form) { return ModalDialogs::Exec(form); };
    repair.arrangeMatrices = [this] { ArrangeMatrices(); };
    repair.RepairEmptyDataCells(slot);
    UpdatePanels();
    UpdateMenus();
}

void TMainForm::notAvailable() {
    platform::ui().messageBox(MsgKind::Information,
                              QStringLiteral("This command is not available in this version."));
}

// Made on first use and kept afterwards, so a run's output and a later menu command reach the same
// object and the file it was given.
SpeciesAreaCommands& TMainForm::speciesArea() {
    if (!speciesArea_)
        speciesArea_ = std::make_unique<SpeciesAreaCommands>(*this);
    return *speciesArea_;
}

PlotFileCommands& TMainForm::plotFiles() {
    if (!plotFiles_)
        plotFiles_ = std::make_unique<PlotFileCommands>(*this);
    return *plotFiles_;
}

// Created on first request with this window as its parent, which is why a plain pointer is enough.
// Go through this method instead of the member, which is null until then.
graphs::TNMSChartForm* TMainForm::NmsChart() {
    if (!nmsChart_) {
        nmsChart_ = new graphs::TNMSChartForm(session_.outputSettings(), session_.folders(), this);
        nmsChart_->SetHelp([] { help::HelpService::show(help::NmsStressChart); });
    }
    return nmsChart_;
}

// The call to NmsChart() creates the chart if need be, so the member used below it is set. A chart
// that has no picture yet is not shown.
void TMainForm::NMSStressChartClick() {
    if (!NmsChart()->HasPicture())
        return;
    nmsChart_->ShowBeside(this);
}

ModifyCommands& TMainForm::modifyCommands() {
    return modifyMenus_->commands();
}

// The form gets a callback for marking the project modified, because it works on the slot table
// and the number format and has no access to the project state.
void TMainForm::MatricesNumberFormat() {
    TNumberForm form(
        session_.slotTable(), session_.cellNumberFormat(), [this] { UpdateProjectModified(); }, this);
    ModalDialogs::Exec(form);
}

void TMainForm::WizardTable(int code) {
    advisor_->WizardTable(code);
}

// ---- Start-up ---------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    // Set before start-up begins: Qt sends show events again, for instance after the window was
    // hidden, and a dialog opened during start-up can let further events in. Setting it later
    // could start the sequence twice.
    shown_ = true;
    // The folders are settled when the window first shows, so that a window
    // made only to host a service (the gauge, a test) leaves the user's
    // folders alone.
    startup_->FormCreate();
    if (!startup_->FormShow()) {
        // Start-up has failed, so closeEvent must not ask the closing questions. The close itself
        // is put off with a zero timer until this show event has been dealt with.
        closeApproved_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Returns a reference, so assigning to it replaces the way modal dialogs are run for the whole
// program.
std::function<int(QDialog&)>& TMainForm::ModalRunner() {
    return ModalDialogs::Runner();
}

void TMainForm::LoadIniFiles() {
    startup_->LoadIniFiles();
}

bool TMainForm::CkProjectModified() {
    return startup_->CkProjectModified();
}

platform::MsgButton TMainForm::AskProjectModified() {
    return startup_->AskProjectModified();
}

void TMainForm::KeepProjectChanges(platform::MsgButton answer) {
    startup_->KeepProjectChanges(answer);
}

void TMainForm::RestoreAnalyses() {
    startup_->RestoreAnalyses();
}

void TMainForm::RestoreGraphs() {
    startup_->RestoreGraphs();
}

void TMainForm::GettingStartedDialog() {
    startup_->GettingStartedDialog();
}

void TMainForm::BuildAddInMenu() {
    AddInCommands(*this).BuildMenu();
}

// ---- Shut-down ----------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event) {
    // When closed_ is already set, the event is accepted at once, without a second round of
    // questions or a second FormClose. Otherwise EndingChanged(true) goes out before the questions
    // and is taken back with false if the user keeps the program running.
    if (!closed_) {
        emit EndingChanged(true);
        if (!closeApproved_ && !startup_->FormCloseQuery()) {
            event->ignore();
            emit EndingChanged(false);
            return;
        }
        // Recorded before FormClose, so a close event that arrives during shut-down does not put
        // the questions again.
        closeApproved_ = true;
        startup_->FormClose();
        // The program ends with its main window: a window that lives apart
        // from it (the help window above all) closes too, or the process
        // would stay on, showing it, after Exit.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != this && other->isVisible())
                other->close();
    }
    event->accept();
}

// ---- Slots: opening -----------------------------------------------------------------

void TMainForm::APanelClick(int slot) {
    // Slots up to TraitsSlot hold matrices and the higher ones hold texts, so the slot number
    // alone decides which open command runs.
    if (slot > app::TraitsSlot)
        slotFiles_->OpenATextClick(slot);
    else
        slotFiles_->OpenAMatrixClick(slot);
}

void TMainForm::OpenAMatrix(int slot) {
    slotFiles_->OpenAMatrix(slot);
}

void TMainForm::OpenAText(int slot) {
    slotFiles_->OpenAText(slot);
}

void TMainForm::CloseAClick(int slot) {
    slotFiles_->CloseAClick(slot);
}

bool TMainForm::SaveAs(int slot) {
    return slotFiles_->SaveAs(slot);
}

void TMainForm::GetRecording(const QString& module, int type) {
    batch_->GetRecording(module, type);
}

void TMainForm::Batch() {
    batch_->Batch();
}

bool TMainForm::AppendResult(int slot) {
    return slotFiles_->AppendResult(slot);
}

void TMainForm::SetRecordingType(int type) {
    runner_.state().RecordingType = type;
}

// The kind is either a slot number or the number of a recent-file list without a slot. Checks that
// can refuse come first, and a slot's record is changed after they pass, so a cancelled reopen
// leaves the slot and its history as they were.
void TMainForm::ReOpenClick(int kind, const QString& path) {
    if (!QFileInfo::exists(path)) {
        platform::ui().messageBox(MsgKind::Error, path + QStringLiteral(" not found"));
        return;
    }
    // A file that cannot be opened (read-only, locked) is refused before the
    // slot's file is asked about: the slot stays as it was.
    if (kind >= app::MainSlot && kind <= app::ResultSlot && app::CheckFileWritable(path))
        return;
    if (kind >= app::MainSlot && kind <= app::TraitsSlot) {
        if (!slotServices_.EditedOK(kind) || !slotServices_.ModifiedOK(kind))
            return;
        // OpenAMatrix is given just the slot number, so the path has to be in the record before
        // the call.
        app::TChildParams& r = session_.slotTable().record(kind);
        r.path = s(path);
        app::AddToRecentList(session_.folders(), kind, r.history, path);
        OpenAMatrix(kind);
    } else if (kind >= app::RowSlot && kind <= app::ResultSlot) {
        // Text slots skip the EditedOK test that matrices go through; asking about unsaved changes
        // is enough here.
        if (!slotServices_.ModifiedOK(kind))
            return;
        app::TChildParams& r = session_.slotTable().record(kind);
        r.path = s(path);
        app::AddToRecentList(session_.folders(), kind, r.history, path);
        OpenAText(kind);
    } else if (kind == app::RecentProject) {
        // Returns directly and so skips the menu update at the end of this method.
        OpenAProject(path);
        return;
    } else if (kind == app::RecentSpeciesAreaCurves) {
        speciesArea().ReopenClick(path);
    } else if (kind == app::RecentNmsScree) {
        plotFiles().Stress().ReopenClick(path);
    } else if (kind == app::RecentDistributions) {
        plotFiles().ReopenDistributions(path);
    } else if (kind == app::RecentDendrogram) {
        DendrogramCommands(*this).OpenDendrogram(path);
        DendrogramCommands(*this).ClusterDendogramClick();
    } else if (kind == app::RecentTwoWayDendrogram) {
        TwoWayDendrogramCommands(*this).OpenTwoWayDendrogram(path);
        TwoWayDendrogramCommands(*this).TwoWayDendrogramClick();
    } else {
        notAvailable();
    }
    UpdateMenus();
}

// ---- Projects ------------------------------------------------------------------------

void TMainForm::OpenAProject(const QString& file) {
    project_->OpenAProject(file);
}

bool TMainForm::SaveProjectClick() {
    return project_->SaveProjectClick();
}

bool TMainForm::OpenFilesDifferFromProject() {
    return project_->OpenFilesDifferFromProject();
}

void TMainForm::OpenHandedFiles(const QStringList& files) {
    startup_->OpenHandedFiles(files);
}

void TMainForm::ClearAllHistories() {
    PreferencesCommands(*this).ClearAllHistories();
}

// ---- Slots: closing -------------------------------------------------------------------

void TMainForm::CloseAllFiles() {
    // CloseAClick reports no result, so the loop goes on to the next slot even if one stays open.
    // Callers that need all slots empty must check for themselves.
    for (int slot = 0; slot < app::SlotCount; ++slot)
        CloseAClick(slot);
}

// ---- Slots: saving ----------------------------------------------------------------------

// ---- Menus, panels and layout -------------------------------------------------------------

void TMainForm::UpdateMenus() {
    // The helper pointers are tested because a refresh can be asked for while the window is still
    // being built. Without a status bar the append button is passed as null.
    if (menuStates_)
        menuStates_->UpdateMenus(toolsMenu_, statusBar_ ? statusBar_->appendButton() : nullptr,
                                 editCommands_.get());
}

void TMainForm::UpdatePanels() {
    if (statusBar_)
        statusBar_->UpdatePanels();
}

void TMainForm::UpdateReopenMenu() {
    reopen_->UpdateReopenMenu();
}

// Put together afresh each time from the settings. With a project open and changed it reads
// "Tavrel", the version, " - Project: " and the title, then " - Modified"; without a project the
// last two parts are left out, whatever the modified flag says.
void TMainForm::SetCaption() {
    QString caption = QStringLiteral("Tavrel ") + programVersion();
    if (!settings_.project.empty()) {
        caption += QStringLiteral(" - Project: ") + q(app::FileTitle(settings_.project));
        if (projectModified_)
            caption += QStringLiteral(" - Modified");
    }
    setWindowTitle(caption);
}

// Marks the open project as changed instead of comparing anything. With no project open the flag
// becomes false, so there is nothing to ask about at the close.
void TMainForm::UpdateProjectModified() {
    projectModified_ = !settings_.project.empty();
    SetCaption();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (statusBar_)
        statusBar_->FormResize();
    // The slot windows follow a new size of the main window, once the
    // resizing has settled.
    if (shown_ && !closed_ && !arrangePending_ && !isMinimized()) {
        // The flag merges a burst of resize events into one layout: five events before the timer
        // fires give a single ArrangeClick.
        arrangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before arranging, so a later resize can schedule a new pass. closed_ is
            // tested again because the window may have closed while the timer was waiting.
            arrangePending_ = false;
            if (!closed_)
                layout_->ArrangeClick();
        });
    }
}

void TMainForm::ArrangeMatrices() {
    layout_->ArrangeMatrices();
}

TTextForm* TMainForm::graphTextForm() const {
    return SlotFileCommands::graphTextForm(session_.slotTable());
}

// The choice is stored first, since the menu refresh and the text form's new layout both follow
// it. Without a graph text form just the menus change.
void TMainForm::GraphCheckClick(int choice) {
    graphFilesChoice_ = choice;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

// Sets the choice as GraphCheckClick does but leaves the menus alone, so a caller that needs them
// current must refresh them itself.
void TMainForm::SetGraphFilesChoice(int choice) {
    graphFilesChoice_ = choice;
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

void TMainForm::BringResultToFront() {
    auto* result = dynamic_cast<QWidget*>(session_.slotTable().record(app::ResultSlot).window);
    if (QWidget* sub = subWindowOf(result)) {
        // Restores a minimized sub-window before raising it; raising alone would leave it
        // minimized.
        sub->showNormal();
        sub->raise();
    }
    // The result's unsaved state has just changed: Append and Save As follow.
    UpdateMenus();
}

void TMainForm::SplitClick() {
    // The direction is reached through a static function, so it is one setting for all text forms
    // rather than one per window. It flips between 0 and 1, and a value other than 0 goes to 0.
    TTextForm::SplitDirection() = TTextForm::SplitDirection() == 0 ? 1 : 0;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

// ---- Runner host ---------------------------------------------------------------------------

void TMainForm::ShowHint(tavrel::app::RunHint hint) {
    // The showHint entry made in outcomeWindows() ends here as well, so hints after a run and
    // hints asked for directly share one path.
    hints_->ShowHint(hint);
}

void TMainForm::MatchingNamesMsg(const QStringList& lines) {
    hints_->MatchingNamesMsg(lines);
}

void TMainForm::OpeningMatchingNamesMsg() {
    hints_->OpeningMatchingNamesMsg();
}
