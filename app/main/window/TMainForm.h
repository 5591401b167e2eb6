// The program's main window: a multiple-document window whose children are
// the matrix and text windows of the six file slots, with the menus, the
// status-bar panel of each slot, the Reopen lists, start-up (folders,
// settings, options, reopening what was open at the last close) and
// shut-down (every child's close query, then the settings and the analysis
// options written). It owns the analysis runner and the slot services.
#pragma once

#include "main/runner/GaugeLoader.h"
#include "main/hosts/BatchRecorder.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/GraphFilesChoice.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/ResultFront.h"
#include "main/hosts/SlotClosing.h"
#include "main/hosts/SlotEditing.h"
#include "main/hosts/SlotQuestions.h"
#include "main/project/SlotServices.h"
#include "main/hosts/SlotOpening.h"
#include "main/project/ProjectCommands.h"
#include "main/commands/SlotFileCommands.h"
#include "main/window/StartupSequence.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/WorkHost.h"
#include "main/core/MenuState.h"
#include "base/core/IniFile.h"
#include "tavrel/ProgramVersion.h"
#include "options/core/SettingsRecords.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

#include <map>
#include <optional>
#include <memory>

namespace tavrel::app {
class MainMenuCommands;
struct MainMenuContext;
} // namespace tavrel::app

class QAction;
class QDialog;
class QMdiArea;
class QMenu;
class SlotPanel;
class TTextForm;

namespace tavrel::app {
class Session;
}

class AnalysisCommandsHost;
class CommandActions;
class MainWindowHosts;
class RunOutcomePresenter;
struct OutcomeWindows;
class BatchCommands;
class EditCommands;
class MatrixEditCommands;
class NameCommands;
class HelpCommands;
class HintWindows;
class SlotWindowLayout;
class ReopenMenus;
class SpeciesAreaCommands;
class PlotFileCommands;
class PrintCommands;
class ToolsCommands;
class GraphCommands;
class ModifyCommands;
class ModifyMenus;
class AdvisorDispatch;
class SlotStatusBar;
class MainMenuStates;
class TAnalysisCommands;
class DataTransferCommands;
class WorkbookTransfers;

namespace graphs {
class TNMSChartForm;
}

class TMainForm : public QMainWindow,
                  public WorkHost,
                  public MenuRefresh,
                  public ProgramSettingsHost,
                  public WindowHost,
                  public SlotOpening,
                  public SlotClosing,
                  public ResultFront,
                  public GraphFilesChoice,
                  public SlotEditing,
                  public SlotQuestions,
                  public BatchRecorder,
                  public CommandGroups,
                  public MainWindowCommands,
                  public SlotFileHost,
                  public ProjectHost,
                  public StartupHost {
    Q_OBJECT
  public:
    using StartupPaths = ::StartupPaths;
    static StartupPaths& startupPaths();
    // The files named on the command line, as the program's entry (or a
    // test) gives them; unset: none.
    static std::optional<QStringList>& CommandLineFiles();

    // The window works on the given session, which outlives it.
    explicit TMainForm(tavrel::app::Session& session, QWidget* parent = nullptr);
    tavrel::app::Session& session() { return session_; }
    ~TMainForm() override;

    // The version text shown in the caption and written into result blocks.
    static QString programVersion() { return QString::fromLatin1(tavrel::ProgramVersion); }

    // A module runs or a window loads its data; commands that start work
    // refuse while it is set. The one busy flag is the runner's.
    bool& Busy() override { return runner_.state().BusyFlag; }

    // The progress gauge: LoadGauge resets the abort state and loads the
    // module; when it cannot, the user is told why, the busy flag is cleared
    // and the result is false. The gauge's entries and its abort state
    // (GaugeAbortState) and UpdateDownloadActive are reached through gauge().
    bool LoadGauge() override { return gauge_.LoadGauge(&Busy()); }
    void UnloadGauge() override { gauge_.UnloadGauge(); }
    GaugeLoader& gauge() override { return gauge_; }

    // The program became the active application: bring a loaded gauge's
    // window to the front, where the user can reach its Cancel button.
    void AppActivate();

    TAnalysisRunner& runner() override { return runner_; }
    // The run-title dialog of the analyses, for the graph windows' statistics.
    bool GetDescription(const QString& caption) override;
    QMdiArea* mdiArea() const override { return mdi_; }
    const QString& programFolder() const override { return programFolder_; }
    const QString& batchFolder() const override { return batchFolder_; }
    tavrel::app::ProgramSettings& settings() override { return settings_; }
    tavrel::app::SharedSettings& sharedSettings() override { return shared_; }
    // Menu item by object name (null when there is none).
    QAction* action(const QString& name) const override;
    // Menu or submenu by object name (null when there is none).
    QMenu* menu(const QString& name) const override;
    SlotPanel* panel(int slot) const;
    QMenu* reopenMenu(int position) const { return reopenMenus_[position]; }

    // ---- Start-up and shut-down ---------------------------------------------
    // The start-up and shut-down sequences and the restoring of defaults.
    StartupSequence& startup() { return *startup_; }
    void LoadIniFiles() override;
    // Asks whether to save a modified project; false when cancelled.
    bool CkProjectModified() override;
    platform::MsgButton AskProjectModified() override;
    void KeepProjectChanges(platform::MsgButton answer) override;
    // The factory analysis options and graph preferences of the program
    // folder's DefaultAnalyses7.opt and DefaultGraphs7.ini.
    void RestoreAnalyses() override;
    void RestoreGraphs() override;
    void GettingStartedDialog() override;

    // Shows one of the main window's own modal windows and returns its
    // result. Empty: QDialog::exec. Tests answer the windows here, as no
    // one can click them in a headless run.
    static std::function<int(QDialog&)>& ModalRunner();
    std::function<int(QDialog&)> ModalSeam() const override { return ModalRunner(); }

    // ---- Slots -----------------------------------------------------------------
    // Opening, saving, closing and switching the slots' files.
    SlotFileCommands& slotFiles() { return *slotFiles_; }
    void APanelClick(int slot);
    void OpenAMatrix(int slot) override;
    void OpenAText(int slot) override;
    void ReOpenClick(int kind, const QString& path);
    void CloseAClick(int slot) override;
    void CloseAllFiles() override;
    bool SaveAs(int slot) override;
    bool AppendResult(int slot) override;

    // ---- Menus, panels, caption ---------------------------------------------
    void UpdateMenus() override;
    void UpdatePanels() override;
    void UpdateReopenMenu() override;
    void SetCaption() override;
    void UpdateProjectModified() override;
    void ArrangeMatrices() override;
    // The Window menu's arrangement of the slot windows.
    SlotWindowLayout& windowLayout() { return *layout_; }
    // The Reopen submenus' entries.
    ReopenMenus& reopen() { return *reopen_; }

    // ---- Matrix errors ---------------------------------------------------------
    // The Edit menu's repair command and the matrix window's popup item:
    // the matrix errors window for the slot and the repair chosen there.
    void RepairDataClick(int slot) override;
    void RepairEmptyDataCells(int slot) override;
    void GraphCheckClick(int choice);
    void SplitClick();

    // The number format of the matrix windows (their popup's "&Number
    // Format" and the preferences).
    void MatricesNumberFormat() override;
    ModifyCommands& modifyCommands();

    // The NMS stress chart window (made on first use, lives with the main
    // window) and the Graph menu's command that shows it.
    graphs::TNMSChartForm* NmsChart() override;
    // The species-area commands and their window (made on first use).
    SpeciesAreaCommands& speciesArea();
    // The NMS scree plot and distributions plot commands and their windows.
    PlotFileCommands& plotFiles();
    void NMSStressChartClick();

    // The open project has changes not yet saved.
    bool projectModified() const { return projectModified_; }
    void setProjectModified(bool modified) { projectModified_ = modified; }
    // An older project brought imported matrices; Save As then proposes
    // the project's name without its extension.
    bool projectHasImports() const { return projectHasImports_; }

    // ---- Projects ----------------------------------------------------------------
    // The project commands: new, open, save, save as, export, delete file.
    ProjectCommands& project() { return *project_; }
    void OpenAProject(const QString& file) override;
    // File > Save > Project: an older version's project goes through Save As.
    bool SaveProjectClick() override;
    bool OpenFilesDifferFromProject() override;
    // Files a later start of the program handed to this one.
    void OpenHandedFiles(const QStringList& files);

  signals:
    // The program begins to end (its closing questions are asked), or goes
    // on after all (true, then false); once it has closed it stays ending.
    void EndingChanged(bool ending);

  public:
    // ---- Slot services and run outcome ---------------------------------------------
    // The slot windows as the unsaved-file questions use them.
    bool SlotHasChangedCells(int slot) override;
    bool ResultTextChanged() override;
    void EndEditing(int slot) override;
    void CloseNmsChart() override;
    // The unsaved-file dialog and the offer of a temporary matrix, through
    // the modal seam.
    int ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) override;
    bool AskUseTemp(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat, int slot,
                    const QString& tempPath, const QString& question) override;
    SlotGuard& slotGuard() override { return slotServices_; }
    QWidget* MainWindow() override { return this; }
    QString ProjectPath() override { return QString::fromStdString(settings_.project); }
    int GetGraphFilesChoice() override { return graphFilesChoice_; }
    // Sets the choice without the menus' update (a command puts it back).
    void SetGraphFilesChoice(int choice) override;
    void BringResultToFront() override;
    void ShowHint(tavrel::app::RunHint hint) override;
    // "Matching Row Names Message" with the given lines (after a matrix
    // opened), and with its standing explanation (from the preferences).
    void MatchingNamesMsg(const QStringList& lines) override;
    void OpeningMatchingNamesMsg() override;
    // The kind of batch command a transfer asks to record, read by the runner.
    void SetRecordingType(int type) override;
    // The batch recorder, player and windows.
    BatchCommands& batchCommands() { return *batch_; }
    void GetRecording(const QString& module, int type) override;
    void Batch() override;

    // ---- Advisor step dispatch -------------------------------------------------
    // Starts the menu command of an advisor step code on the matrix its
    // hundreds name, exactly as the menu would; unlisted codes do nothing.
    void WizardTable(int code) override;

    // ---- Data transfers (File > Import, File > Export) -------------------------
    WorkbookTransfers& transfers() override { return *transfers_; }
    DataTransferCommands& transferCommands() { return *transferCommands_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Makes the window's parts and wires them together.
    friend class MainWindowBuilder;
    QWidget* subWindowOf(QWidget* child) const { return SlotFileCommands::subWindowOf(child); }
    bool ClosingApproved() const override { return closeApproved_; }
    bool WindowClosed() const override { return closed_; }
    // The project commands' services.
    void ClearAllHistories() override;
    void CollectSettings() override { startup_->collectSharedFromGlobals(); }
    bool& ProjectModifiedFlag() override { return projectModified_; }
    bool& ProjectHasImportsFlag() override { return projectHasImports_; }
    TTextForm* graphTextForm() const;
    // The windows that take up a run's outputs, for the outcome presenter.
    OutcomeWindows outcomeWindows();
    void BuildAddInMenu() override;

  public:
    // "This command is not available in this version."
    void notAvailable();
    EditCommands& editCommands() override { return *editCommands_; }
    AnalysisCommandsHost& commandsHost() override { return *commandsHost_; }
    MatrixEditCommands& matrixEditCommands() { return *matrixEdit_; }
    NameCommands& nameCommands() override { return *nameCommands_; }
    PrintCommands& printCommands() { return *printCommands_; }
    TAnalysisCommands& analysisCommands() override { return *commands_; }
    ToolsCommands& toolsCommands() { return *toolsCommands_; }
    GraphCommands& graphCommands() { return *graphCommands_; }
    HelpCommands& helpCommands() { return *helpCommands_; }

  private:
    tavrel::app::Session& session_;
    GaugeLoader gauge_;
    TAnalysisRunner runner_;
    // The unsaved-file questions, the temporary matrices' offer and the
    // result and error files, for the commands and the presenter.
    SlotServices slotServices_;
    // Applies what each run left: files into slots, hints, offers, menus.
    std::unique_ptr<RunOutcomePresenter> presenter_;
    // The commands the menu table's entries run, shared with the advisor.
    std::unique_ptr<tavrel::app::MainMenuCommands> menuCommands_;
    // What the menu table's rules read and its entries run on, and the
    // table bound to the menu bar's actions.
    std::unique_ptr<tavrel::app::MainMenuContext> menuContext_;
    std::unique_ptr<CommandActions> menuActions_;
    std::unique_ptr<AnalysisCommandsHost> commandsHost_;
    // The narrow interfaces this window implements for the matrix windows,
    // the slot guards, the Reopen menus and failed steps.
    friend class MainWindowHosts;
    std::unique_ptr<MainWindowHosts> hosts_;
    std::unique_ptr<TAnalysisCommands> commands_;
    std::unique_ptr<EditCommands> editCommands_;
    std::unique_ptr<MatrixEditCommands> matrixEdit_;
    std::unique_ptr<NameCommands> nameCommands_;
    std::unique_ptr<PrintCommands> printCommands_;
    std::unique_ptr<HelpCommands> helpCommands_;
    graphs::TNMSChartForm* nmsChart_ = nullptr;
    std::unique_ptr<SpeciesAreaCommands> speciesArea_;
    std::unique_ptr<PlotFileCommands> plotFiles_;
    std::unique_ptr<ToolsCommands> toolsCommands_;
    std::unique_ptr<GraphCommands> graphCommands_;
    std::unique_ptr<ModifyMenus> modifyMenus_;
    std::unique_ptr<AdvisorDispatch> advisor_;
    std::unique_ptr<WorkbookTransfers> transfers_;
    std::unique_ptr<DataTransferCommands> transferCommands_;
    std::unique_ptr<BatchCommands> batch_;
    std::unique_ptr<SlotFileCommands> slotFiles_;
    std::unique_ptr<ProjectCommands> project_;
    std::unique_ptr<StartupSequence> startup_;
    std::unique_ptr<HintWindows> hints_;
    std::unique_ptr<SlotWindowLayout> layout_;
    std::unique_ptr<ReopenMenus> reopen_;
    QMdiArea* mdi_ = nullptr;
    std::unique_ptr<SlotStatusBar> statusBar_;
    std::unique_ptr<MainMenuStates> menuStates_;
    QMenu* reopenMenus_[13] = {};
    QMenu* fileMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;

    QString programFolder_;
    QString batchFolder_;
    QString version6Folder_;
    tavrel::app::IniFile ini_;
    tavrel::app::ProgramSettings settings_;
    tavrel::app::SharedSettings shared_;
    int graphFilesChoice_ = 2;
    bool projectModified_ = false;
    bool projectHasImports_ = false;
    bool closingProgram_ = false;
    bool printerAvailable_ = false;
    bool shown_ = false;
    bool closed_ = false;
    bool closeApproved_ = false;
    bool arrangePending_ = false;
};
