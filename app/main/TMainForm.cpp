/*
 * Main window of the program: it owns the command objects, menus, status bar and MDI area and
 * passes requests on to them. Most methods only forward, so the behaviour lies in the object
 * called; what is kept here is the order of construction, start-up and shut-down, and the
 * refreshing of menus, panels and caption. The slot records in the session are the shared state:
 * windows, paths and histories are looked up there by slot number. Construction builds the parts,
 * the first show event runs the start-up, and the close event asks before shutting down.
 */
#include "main/TMainForm.h"

#include "base/ModalDialogs.h"

#include "main/AddInCommands.h"
#include "main/AdvisorDispatch.h"
#include "main/BatchCommands.h"
#include "main/DataTransferCommands.h"
#include "main/DendrogramCommands.h"
#include "main/EditCommands.h"
#include "main/GaugeProgressSink.h"
#include "main/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/HintWindows.h"
#include "main/MainCommandsHost.h"
#include "main/MainMenuBuilder.h"
#include "main/MainMenuStates.h"
#include "main/MainWindowHosts.h"
#include "main/MainWindowMenuCommands.h"
#include "main/MatrixEditCommands.h"
#include "main/MatrixRepair.h"
#include "main/ModifyCommands.h"
#include "main/ModifyMenus.h"
#include "main/NameCommands.h"
#include "main/PlotFileCommands.h"
#include "main/PreferencesCommands.h"
#include "main/PrintCommands.h"
#include "main/ReopenMenus.h"
#include "main/ScatterplotCommand.h"
#include "main/SlotStatusBar.h"
#include "main/SlotWindowLayout.h"
#include "main/SpeciesAreaCommands.h"
#include "main/TAnalysisCommands.h"
#include "main/TModifiedForm.h"
#include "main/TTextForm.h"
#include "main/ToolsCommands.h"
#include "main/TwoWayDendrogramCommands.h"
#include "main/WorkbookTransfers.h"
#include "main/core/MenuState.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "graphs/plots/TNMSChartForm.h"
#include "help/HelpService.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TNumberForm.h"
#include "platform/HintLineBreaks.h"
#include "platform/TitleFit.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace app = tavrel::app;
using platform::MsgButton;
using platform::MsgKind;

namespace {

// The session keeps std::string and Qt wants QString; this and the function below convert between
// them as UTF-8.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& t) {
    return t.toStdString();
}

} // namespace

// ---- Construction ---------------------------------------------------------------

std::optional<QStringList>& TMainForm::CommandLineFiles() {
    // An optional keeps "never set" apart from an empty list. The function-local static exists
    // without a window, so the list can be filled before the constructor passes it to the
    // start-up.
    static std::optional<QStringList> files;
    return files;
}

TMainForm::StartupPaths& TMainForm::startupPaths() {
    static StartupPaths paths;
    return paths;
}

// Many parts receive *this while the window is still being built, and later parts take raw
// pointers to earlier ones. Check both before moving a line in this constructor.
TMainForm::TMainForm(tavrel::app::Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), runner_(*this, session), commandsHost_(std::make_unique<MainCommandsHost>(*this)),
      commands_(std::make_unique<TAnalysisCommands>(runner_, *commandsHost_)),
      editCommands_(std::make_unique<EditCommands>(*this)), printCommands_(std::make_unique<PrintCommands>(*this)),
      helpCommands_(std::make_unique<HelpCommands>(*this)), toolsCommands_(std::make_unique<ToolsCommands>(*this, session.folders())),
      graphCommands_(std::make_unique<GraphCommands>(*this)),
      transfers_(std::make_unique<WorkbookTransfers>(*this)),
      transferCommands_(std::make_unique<DataTransferCommands>(*this, *transfers_)) {
    // These three must exist before SlotFileCommands and HintWindows are made below, since those
    // are handed their bare pointers. Ownership stays with the unique_ptr members here.
    matrixEdit_ = std::make_unique<MatrixEditCommands>(*this);
    batch_ = std::make_unique<BatchCommands>(*this);
    nameCommands_ = std::make_unique<NameCommands>(*this);
    setWindowTitle(QStringLiteral("Tavrel ") + programVersion());
    // Every dialog of the program at least as wide as its title.
    platform::TitleFit::install();
    // Tool tips break their lines at "\n" whatever their text was written with.
    platform::HintLineBreaks::install();
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    layout_ = std::make_unique<SlotWindowLayout>(mdi_, session_.slotTable());
    // The span views the array reopenMenus_, which buildMenus fills later; the entries need not be
    // set yet. The callback may safely run early, because UpdateMenus does nothing until
    // menuStates_ exists.
    reopen_ = std::make_unique<ReopenMenus>(settings_, shared_, session_.slotTable(), std::span<QMenu* const, 13>(reopenMenus_),
                                            [this] { UpdateMenus(); });
    slotFiles_ = std::make_unique<SlotFileCommands>(
        *this, SlotFileCommands::Parts{runner_, settings_, gauge_, mdi_, transfers_.get(), transferCommands_.get(),
                                       editCommands_.get(), matrixEdit_.get(), batch_.get()});
    hints_ = std::make_unique<HintWindows>(settings_.options, runner_, nameCommands_.get(), this);
    project_ = std::make_unique<ProjectCommands>(*this, runner_, settings_, shared_, transfers_.get());
    startup_ = std::make_unique<StartupSequence>(
        *this, StartupSequence::Parts{runner_, gauge_, mdi_, toolsCommands_.get(), slotFiles_.get(), ini_, settings_,
                                      shared_, programFolder_, batchFolder_, version6Folder_, graphFilesChoice_,
                                      ProjectModified, ClosingProgram, BusyFlag, PrinterAvailable, closed_,
                                      startupPaths(), CommandLineFiles()});
    // Has to follow the creation of reopen_, on which buildMenus calls OfferRemoval, and to
    // precede the lookups of actions by name in the final UpdateMenus.
    buildMenus();
    statusBar_ = std::make_unique<SlotStatusBar>(
        *statusBar(), session_.slotTable(), SlotStatusBar::Actions{[this](int slot) { APanelClick(slot); },
                                             [this](int slot, const QStringList& files) {
                                                 slotFiles_->HandleDroppedFiles(slot, files);
                                             },
                                             [this] { AppendResult(app::ResultSlot); },
                                             [this](const QString& name) { return action(name); }});
    menuStates_ = std::make_unique<MainMenuStates>(MainMenuStates::Parts{
        runner_, settings_, shared_, mdi_, this, PrinterAvailable, graphFilesChoice_, nmsChart_,
        [this](const QString& name) { return action(name); }});
    // wireHooks creates hosts_ and installHostSeams uses it, so these two calls cannot be swapped.
    wireHooks();
    installHostSeams();
    resize(800, 600);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
    });
    // First refresh, made once the status bar and menu states exist; before that both methods skip
    // their work.
    UpdatePanels();
    UpdateMenus();
}

TMainForm::~TMainForm() {
    // The session's records outlive this window, while the slot windows inside the MDI area are
    // destroyed with it. Clearing those pointers keeps the session from holding dangling ones.
    // Windows that are not in a subwindow keep their entry.
    for (app::TChildParams& slot : session_.slotRecords())
        if (slot.window && subWindowOf(dynamic_cast<QWidget*>(slot.window)))
            slot.window = nullptr;
    // The interfaces registered to this window; nothing may call them after
    // it is gone (its matrix windows close after this).
    hosts_.reset();
}

void TMainForm::GetRecording(const QString& module, int type) {
    batch_->GetRecording(module, type);
}

void TMainForm::Batch() {
    batch_->Batch();
}

void TMainForm::StopBatchTimer() {
    batch_->StopBatchTimer();
}

void TMainForm::FreeAbortForm() {
    batch_->FreeAbortForm();
}

bool TMainForm::GetDescription(const QString& caption) {
    return commands_->GetDescription(caption);
}

void TMainForm::AppActivate() {
    // When the program comes to the front during a run, the progress gauge gets the focus back. A
    // hidden main window or a gauge that is not loaded is left alone.
    if (isVisible() && gauge_.isLoaded())
        gauge_.focusTherm();
}

// An unknown name gives nullptr, whereas the menus_.at calls in buildMenus throw. Code that uses
// the result without a test relies on the name being in the built menus.
QAction* TMainForm::action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

SlotPanel* TMainForm::panel(int slot) const {
    return statusBar_->panel(slot);
}

QMenu* TMainForm::menu(const QString& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void TMainForm::RepairDataClick(int slot) {
    RepairEmptyDataCells(slot);
}

// The repair object lives for this one call and gets its dialog runner and window arranging from
// here. Panels and menus are refreshed whatever the outcome, as cells or windows may have changed.
void TMainForm::RepairEmptyDataCells(int slot) {
    MatrixRepair repair(runner_, *this);
    repair.execForm = [](TMatrixErrorForm& form) { return ModalDialogs::Exec(form); };
    repair.arrangeMatrices = [this] { ArrangeMatrices(); };
    repair.RepairEmptyDataCells(slot);
    UpdatePanels();
    UpdateMenus();
}

bool TMainForm::DoExcelImport(int slot) {
    return transfers_->DoExcelImport(slot, false, true, false);
}

bool TMainForm::DoExcelCsvToXls(const QString& csv, const QString& workbook) {
    return transfers_->DoExcelCsvToXls(csv, workbook);
}

bool TMainForm::NeedsSeparatorConversion() {
    return WorkbookTransfers::NeedsSeparatorConversion();
}

bool TMainForm::ConvertFileToLocalSeparators(const QString& file) {
    GaugeProgressSink progress(gauge_);
    // The app:: prefix is needed: without it the name would find this member function, which takes
    // one argument. The sink on the stack serves the gauge until the call returns.
    return app::ConvertFileToLocalSeparators(file, progress);
}

void TMainForm::notAvailable() {
    platform::ui().messageBox(MsgKind::Information,
                              QStringLiteral("This command is not available in this version."));
}

// The steps depend on each other: the builder binds entries to menuCommands_, the delete-rows
// menus need menus_, and the advisor needs both the commands and modifyMenus_.
void TMainForm::buildMenus() {
    menuCommands_ = MakeMainWindowMenuCommands(*this);
    MainMenuBuilder::Result built =
        MainMenuBuilder::Build(*menuBar(), *menuCommands_, [this] { notAvailable(); });
    actions_ = std::move(built.actions);
    menus_ = std::move(built.menus);
    fileMenu_ = menus_.at(QStringLiteral("FileMenu"));
    windowMenu_ = menus_.at(QStringLiteral("WindowMenu"));
    toolsMenu_ = menus_.at(QStringLiteral("ToolsMenu"));
    modifyMenus_ = std::make_unique<ModifyMenus>(runner_, *commandsHost_);
    modifyMenus_->connectDeleteRowsMenus(menus_);
    advisor_ = std::make_unique<AdvisorDispatch>(*menuCommands_, runner_, *commandsHost_, *modifyMenus_);
    // Opening one of these menus refreshes the states first, so they are right even if no earlier
    // change called UpdateMenus.
    connect(fileMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateMenus);
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateMenus);
    connect(menus_.at(QStringLiteral("EditMenu")), &QMenu::aboutToShow, this,
            [this] { editCommands_->EditClick(); });

    // The Reopen submenus: a right click on an entry offers its removal.
    for (int k = 0; k < 13; ++k)
        if (k != 1)
            reopenMenus_[k] = menus_.at(QString::fromLatin1(app::ReopenMenuKeys[k]));
    // Comes after the loop, because it works on the submenus just entered in reopenMenus_.
    reopen_->OfferRemoval();
    action(QStringLiteral("Import6Options"))->setVisible(false);
}

void TMainForm::wireHooks() {
    hosts_ = std::make_unique<MainWindowHosts>(*this);
    hosts_->registerWindowHosts();
}

void TMainForm::installHostSeams() { hosts_->registerRunErrorHost(); }

SpeciesAreaCommands& TMainForm::speciesArea() {
    // Made at first use and then kept, so a file given to SetSpeciesAreaFile and a later reopening
    // reach the same object. plotFiles follows the same pattern.
    if (!speciesArea_)
        speciesArea_ = std::make_unique<SpeciesAreaCommands>(*this);
    return *speciesArea_;
}

void TMainForm::SetSpeciesAreaFile(const QString& path) {
    speciesArea().SetSpeciesAreaFile(path);
}

PlotFileCommands& TMainForm::plotFiles() {
    if (!plotFiles_)
        plotFiles_ = std::make_unique<PlotFileCommands>(*this);
    return *plotFiles_;
}

void TMainForm::SetStressFile(const QString& path) {
    plotFiles().SetStressFile(path);
}

void TMainForm::ShowDistributions(const QString& path) {
    plotFiles().ShowDistributions(path);
}

graphs::TNMSChartForm* TMainForm::NmsChart() {
    // The chart form is also made on first demand. CloseNmsChart merely hides it, so the pointer
    // stays valid and the same form can be shown again.
    if (!nmsChart_) {
        nmsChart_ = new graphs::TNMSChartForm(this);
        nmsChart_->Help = [] { help::HelpService::show(help::NmsStressChart); };
    }
    return nmsChart_;
}

void TMainForm::NMSStressChartClick() {
    // NmsChart() creates the form if needed, which is why nmsChart_ can be used directly below.
    // Without a picture there is nothing to show.
    if (!NmsChart()->HasPicture())
        return;
    nmsChart_->show();
    nmsChart_->raise();
}

ModifyCommands& TMainForm::modifyCommands() {
    return modifyMenus_->commands();
}

void TMainForm::MatricesNumberFormat() {
    TNumberForm form(
        session_.slotTable(), session_.cellNumberFormat(), [this] { UpdateProjectModified(); }, this);
    ModalDialogs::Exec(form);
}

int TMainForm::ExecAskUseTemp(QDialog& form) {
    return ModalDialogs::Exec(form);
}

void TMainForm::WizardTable(int code) {
    advisor_->WizardTable(code);
}

int TMainForm::ShowModifiedForm(const app::ModifiedDialogText& text) {
    TModifiedForm form(text, this);
    const int result = ModalDialogs::Exec(form);
    // Closing the form with Esc gives 0, QDialog::Rejected. It is reported as 2, so callers never
    // receive 0; other results pass through unchanged.
    return result == 0 ? 2 : result;
}

void TMainForm::CloseNmsChart() {
    if (nmsChart_)
        nmsChart_->hide();
}

// ---- Start-up ---------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown; the start-up must run just
    // once.
    if (shown_)
        return;
    // Set before the start-up runs, so that another show event arriving during it returns above
    // instead of starting a second one.
    shown_ = true;
    // The folders are settled when the window first shows, so that a window
    // made only to host a service (the gauge, a test) leaves the user's
    // folders alone.
    startup_->FormCreate();
    // If FormShow returns false the program is to end. closeApproved_ skips the closing question,
    // and the timer puts off close() until this show event has finished. closeEvent still calls
    // FormClose.
    if (!startup_->FormShow()) {
        closeApproved_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

std::function<int(QDialog&)>& TMainForm::ModalRunner() {
    // Handed out by reference, so assigning to it replaces the runner that ModalDialogs holds.
    return ModalDialogs::Runner();
}

void TMainForm::LoadIniFiles() {
    startup_->LoadIniFiles();
}

bool TMainForm::CkProjectModified() {
    return startup_->CkProjectModified();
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
    if (!closed_) {
        // The question is skipped once closing is approved, either by the start-up or by an
        // earlier close event. A refusal ignores the event and the window stays open with nothing
        // shut down.
        if (!closeApproved_ && !startup_->FormCloseQuery()) {
            event->ignore();
            return;
        }
        closeApproved_ = true;
        startup_->FormClose();
    }
    event->accept();
}

// ---- Slots: opening -----------------------------------------------------------------

void TMainForm::APanelClick(int slot) {
    // Slots up to TraitsSlot hold matrices and those above it hold texts; ReOpenClick relies on
    // the same numbering.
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

bool TMainForm::AppendResult(int slot) {
    return slotFiles_->AppendResult(slot);
}

// kind is either a slot number, for a matrix or text file, or one of the Recent codes for projects
// and graphs. A missing file is reported before any slot is touched.
void TMainForm::ReOpenClick(int kind, const QString& path) {
    if (!QFileInfo::exists(path)) {
        platform::ui().messageBox(MsgKind::Error, path + QStringLiteral(" not found"));
        return;
    }
    if (kind >= app::MainSlot && kind <= app::TraitsSlot) {
        // Both questions come before the record is changed, so they still concern the file now in
        // the slot, and a refusal leaves its path and history as they were. Text slots below ask
        // only ModifiedOK.
        if (!runner_.EditedOK(kind) || !runner_.ModifiedOK(kind))
            return;
        app::TChildParams& r = session_.slotTable().record(kind);
        // OpenAMatrix receives nothing but the slot number, so the new path has to be in the
        // record before it is called. The text branch does the same for OpenAText.
        r.path = s(path);
        app::AddToRecentList(kind, r.history, path);
        OpenAMatrix(kind);
    } else if (kind >= app::RowSlot && kind <= app::ResultSlot) {
        if (!runner_.ModifiedOK(kind))
            return;
        app::TChildParams& r = session_.slotTable().record(kind);
        r.path = s(path);
        app::AddToRecentList(kind, r.history, path);
        OpenAText(kind);
    } else if (kind == app::RecentProject) {
        OpenAProject(path);
        return;
    } else if (kind == app::RecentSpeciesAreaCurves) {
        speciesArea().ReopenClick(path);
    } else if (kind == app::RecentNmsScree) {
        plotFiles().ReopenStress(path);
    } else if (kind == app::RecentDistributions) {
        plotFiles().ReopenDistributions(path);
    } else if (kind == app::RecentDendrogram) {
        // Each DendrogramCommands object lasts for one statement. What the first call opens must
        // therefore be kept outside the object for the second to find it; the two-way branch works
        // alike.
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

bool TMainForm::SaveAProject() {
    return project_->SaveAProject();
}

void TMainForm::ClearAllHistories() {
    PreferencesCommands(*this).ClearAllHistories();
}

// ---- Slots: closing -------------------------------------------------------------------

void TMainForm::CloseAllFiles() {
    // CloseAClick returns nothing, so the loop goes on to the remaining slots even if one of them
    // stays open.
    for (int slot = 0; slot < app::SlotCount; ++slot)
        CloseAClick(slot);
}

// ---- Slots: saving ----------------------------------------------------------------------

// ---- Menus, panels and layout -------------------------------------------------------------

void TMainForm::UpdateMenus() {
    // May be called while the constructor is still running, so menuStates_ and the status bar are
    // both tested.
    if (menuStates_)
        menuStates_->UpdateMenus(toolsMenu_, statusBar_ ? statusBar_->appendButton() : nullptr, editCommands_.get());
}

void TMainForm::UpdatePanels() {
    if (statusBar_)
        statusBar_->UpdatePanels();
}

void TMainForm::UpdateReopenMenu() {
    reopen_->UpdateReopenMenu();
}

void TMainForm::SetCaption() {
    QString caption = QStringLiteral("Tavrel ") + programVersion();
    // With a changed project the title reads "Tavrel", the version, " - Project: " and the name,
    // then " - Modified". Without a project neither addition appears.
    if (!settings_.project.empty()) {
        caption += QStringLiteral(" - Project: ") + q(app::FileTitle(settings_.project));
        if (ProjectModified)
            caption += QStringLiteral(" - Modified");
    }
    setWindowTitle(caption);
}

void TMainForm::UpdateProjectModified() {
    // Marks the project as changed, but only if one is open; with no project name the flag is
    // cleared.
    ProjectModified = !settings_.project.empty();
    SetCaption();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (statusBar_)
        statusBar_->FormResize();
    // The slot windows follow a new size of the main window, once the
    // resizing has settled.
    if (shown_ && !closed_ && !arrangePending_ && !isMinimized()) {
        // One queued call serves all resize events that arrive before it runs: ten events in a row
        // give one arrangement.
        arrangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before arranging, so a resize caused by the arrangement itself can queue
            // another call.
            arrangePending_ = false;
            // Tested again because the window may have been closed between queueing and running.
            if (!closed_)
                layout_->ArrangeClick();
        });
    }
}

void TMainForm::ArrangeMatrices() {
    layout_->ArrangeMatrices();
}

void TMainForm::GraphCheckClick(int choice) {
    // The choice is stored first, because the menus and the text window's layout are then brought
    // into line with it. SetGraphFilesChoice does the same without refreshing the menus.
    graphFilesChoice_ = choice;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

void TMainForm::SplitClick() {
    // SplitDirection returns a reference to a setting of the class rather than of one window. It
    // flips between 0 and 1, and any other value becomes 0.
    TTextForm::SplitDirection() = TTextForm::SplitDirection() == 0 ? 1 : 0;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

// ---- Runner host ---------------------------------------------------------------------------

bool TMainForm::ResultTextChanged() {
    // An empty result slot, or one whose window is not a TTextForm, makes the cast give null and
    // counts as unchanged.
    auto* t = dynamic_cast<TTextForm*>(session_.slotTable().record(app::ResultSlot).window);
    return t && t->TextChanged(0);
}

void TMainForm::BringResultToFront() {
    // showNormal brings a minimised window back to size before it is raised. With no result window
    // this step is skipped, but the menus are still refreshed.
    if (QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(session_.slotTable().record(app::ResultSlot).window))) {
        sub->showNormal();
        sub->raise();
    }
    // The result's unsaved state has just changed: Append and Save As follow.
    UpdateMenus();
}

int TMainForm::GetGraphFilesChoice() {
    return graphFilesChoice_;
}

void TMainForm::SetGraphFilesChoice(int choice) {
    graphFilesChoice_ = choice;
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

void TMainForm::EndEditing(int slot) {
    matrixEdit_->EndEditing(slot);
}

bool TMainForm::SlotHasChangedCells(int slot) {
    // Looks at the open matrix window, not at the record; a slot without a TMatrixForm answers
    // false.
    auto* m = dynamic_cast<app::TMatrixForm*>(session_.slotTable().record(slot).window);
    return m && m->Modified();
}

bool TMainForm::HintSuppressed(Hint hint) {
    return hints_->HintSuppressed(hint);
}

void TMainForm::ShowHint(Hint hint) {
    hints_->ShowHint(hint);
}

void TMainForm::MatchingNamesMsg(const QStringList& lines) {
    hints_->MatchingNamesMsg(lines);
}

void TMainForm::OpeningMatchingNamesMsg() {
    hints_->OpeningMatchingNamesMsg();
}

void TMainForm::ShowDominanceCurves() {
    ScatterplotCommand(*this).ShowDominanceCurves();
}

void TMainForm::SetDendrogramFile(const QString& path) {
    // Does just the opening half of what ReOpenClick does for a dendrogram; no
    // ClusterDendogramClick follows. SetTwoWayDendrogramFile below is its counterpart.
    DendrogramCommands(*this).OpenDendrogram(path);
}

void TMainForm::SetTwoWayDendrogramFile(const QString& path) {
    TwoWayDendrogramCommands(*this).OpenTwoWayDendrogram(path);
}
