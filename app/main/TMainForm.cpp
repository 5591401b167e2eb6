#include "main/TMainForm.h"

#include "base/ModalDialogs.h"

#include "main/BatchCommands.h"
#include "main/TOpenDialogForm.h"
#include "main/TOperationForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "base/core/MakerWebSite.h"
#include "main/core/UpdateHandOver.h"

#include "graphs/ordination/TGraphMainForm.h"
#include "main/DataTransferCommands.h"
#include "main/EditCommands.h"
#include "main/GaugeProgressSink.h"
#include "main/WorkbookTransfers.h"
#include "main/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/HintWindows.h"
#include "main/SpeciesAreaCommands.h"
#include "main/PlotFileCommands.h"
#include "main/MainCommandsHost.h"
#include "main/MainWindowHosts.h"
#include "main/MainMenuBuilder.h"
#include "main/MainWindowMenuCommands.h"
#include "main/AddInCommands.h"
#include "main/ScatterplotCommand.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "main/MatrixEditCommands.h"
#include "main/NameCommands.h"
#include "main/PreferencesCommands.h"
#include "main/PrintCommands.h"
#include "main/ToolsCommands.h"
#include "main/ModifyCommands.h"
#include "main/TAnalysisCommands.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/ShadeTable.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "graphs/plots/TNMSChartForm.h"
#include "help/HelpService.h"
#include "main/DendrogramCommands.h"
#include "main/SettingsGlobals.h"
#include "main/ReopenMenus.h"
#include "main/SlotPanel.h"
#include "main/SlotWindowLayout.h"
#include "main/TAskUseTempForm.h"
#include "main/TGraphMsgForm.h"
#include "main/TMatchingNamesMsgForm.h"
#include "main/TModifiedForm.h"
#include "main/TTextForm.h"
#include "main/TwoWayDendrogramCommands.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/ChildFonts.h"
#include "main/core/FileAssociations.h"
#include "base/core/FileUtils.h"
#include "main/core/HintMessages.h"
#include "main/core/MainWindowLayout.h"
#include "main/core/MatchingNamesPause.h"
#include "main/core/OptionsFileStore.h"
#include "main/core/ProposedOpenFile.h"
#include "main/core/StartupFolders.h"
#include "main/MatrixRepair.h"
#include "matrix/SlotRefusals.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/TChildParams.h"
#include "options/core/AdvisorOptionsFile.h"
#include "options/core/DendrogramSpacingRule.h"
#include "options/core/SettingsFile.h"
#include "platform/FolderDialogText.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/HintLineBreaks.h"
#include "platform/TitleFit.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QAction>
#include <tuple>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgButton;
using platform::MsgKind;

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& t) {
    return t.toStdString();
}

QString slotPanelCaption(int slot) {
    static const char* const captions[6] = {" Main:", " Second:", " Traits:", "Row:", "Col:", " Result:"};
    return QString::fromLatin1(captions[slot]);
}

} // namespace

// ---- Construction ---------------------------------------------------------------

std::optional<QStringList>& TMainForm::CommandLineFiles() {
    static std::optional<QStringList> files;
    return files;
}

TMainForm::StartupPaths& TMainForm::startupPaths() {
    static StartupPaths paths;
    return paths;
}

TMainForm::TMainForm(tavrel::app::Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), runner_(*this, session), commandsHost_(std::make_unique<MainCommandsHost>(*this)),
      commands_(std::make_unique<TAnalysisCommands>(runner_, *commandsHost_)),
      editCommands_(std::make_unique<EditCommands>(*this)), printCommands_(std::make_unique<PrintCommands>(*this)),
      helpCommands_(std::make_unique<HelpCommands>(*this)), toolsCommands_(std::make_unique<ToolsCommands>(*this, session.folders())),
      graphCommands_(std::make_unique<GraphCommands>(*this)),
      transfers_(std::make_unique<WorkbookTransfers>(*this)),
      transferCommands_(std::make_unique<DataTransferCommands>(*this, *transfers_)) {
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
    layout_ = std::make_unique<SlotWindowLayout>(mdi_);
    reopen_ = std::make_unique<ReopenMenus>(settings_, shared_, std::span<QMenu* const, 13>(reopenMenus_),
                                            [this] { UpdateMenus(); });
    slotFiles_ = std::make_unique<SlotFileCommands>(
        *this, SlotFileCommands::Parts{runner_, settings_, gauge_, mdi_, transfers_.get(), transferCommands_.get(),
                                       editCommands_.get(), matrixEdit_.get(), batch_.get()});
    hints_ = std::make_unique<HintWindows>(settings_.options, runner_, nameCommands_.get(), this,
                                           [this](QDialog& dialog) { RunModal(dialog); });
    project_ = std::make_unique<ProjectCommands>(*this, runner_, settings_, shared_, transfers_.get());
    startup_ = std::make_unique<StartupSequence>(
        *this, StartupSequence::Parts{runner_, gauge_, mdi_, toolsCommands_.get(), slotFiles_.get(), ini_, settings_,
                                      shared_, programFolder_, batchFolder_, version6Folder_, graphFilesChoice_,
                                      ProjectModified, ClosingProgram, BusyFlag, PrinterAvailable, closed_,
                                      startupPaths(), CommandLineFiles()});
    buildMenus();
    buildStatusBar();
    wireHooks();
    installHostSeams();
    resize(800, 600);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
    });
    UpdatePanels();
    UpdateMenus();
}

TMainForm::~TMainForm() {
    for (app::TChildParams& slot : app::ChildParams())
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
    if (isVisible() && gauge_.isLoaded())
        gauge_.focusTherm();
}

QAction* TMainForm::action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TMainForm::menu(const QString& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void TMainForm::RepairDataClick(int slot) {
    RepairEmptyDataCells(slot);
}

void TMainForm::RepairEmptyDataCells(int slot) {
    MatrixRepair repair(runner_, *this);
    repair.execForm = [](TMatrixErrorForm& form) { return ModalDialogs::Exec(form); };
    repair.arrangeMatrices = [this] { ArrangeMatrices(); };
    repair.RepairEmptyDataCells(slot);
    UpdatePanels();
    UpdateMenus();
}

bool TMainForm::DoExcelImport() {
    return transfers_->DoExcelImport(false, true, false);
}

bool TMainForm::DoExcelCsvToXls(const QString& csv, const QString& workbook) {
    return transfers_->DoExcelCsvToXls(csv, workbook);
}

bool TMainForm::NeedsSeparatorConversion() {
    return WorkbookTransfers::NeedsSeparatorConversion();
}

bool TMainForm::ConvertFileToLocalSeparators(const QString& file) {
    GaugeProgressSink progress(gauge_);
    return app::ConvertFileToLocalSeparators(file, progress);
}

void TMainForm::notAvailable() {
    platform::ui().messageBox(MsgKind::Information,
                              QStringLiteral("This command is not available in this version."));
}

void TMainForm::buildMenus() {
    menuCommands_ = MakeMainWindowMenuCommands(*this);
    MainMenuBuilder::Result built =
        MainMenuBuilder::Build(*menuBar(), *menuCommands_, [this] { notAvailable(); });
    actions_ = std::move(built.actions);
    menus_ = std::move(built.menus);
    fileMenu_ = menus_.at(QStringLiteral("FileMenu"));
    windowMenu_ = menus_.at(QStringLiteral("WindowMenu"));
    toolsMenu_ = menus_.at(QStringLiteral("ToolsMenu"));
    connectModifyMenus();
    connect(fileMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateMenus);
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateMenus);
    connect(menus_.at(QStringLiteral("EditMenu")), &QMenu::aboutToShow, this,
            [this] { editCommands_->EditClick(); });

    // The Reopen submenus: a right click on an entry offers its removal.
    for (int k = 0; k < 13; ++k) {
        if (k == 1)
            continue;
        reopenMenus_[k] = menus_.at(QString::fromLatin1(app::ReopenMenuKeys[k]));
        reopenMenus_[k]->setContextMenuPolicy(Qt::CustomContextMenu);
        const int position = k;
        connect(reopenMenus_[k], &QWidget::customContextMenuRequested, this,
                [this, position](const QPoint& at) {
                    QMenu* menu = reopenMenus_[position];
                    QAction* entry = menu->actionAt(at);
                    if (!entry)
                        return;
                    const int index = static_cast<int>(menu->actions().indexOf(entry));
                    QMenu popup;
                    QAction* remove = popup.addAction(QStringLiteral("Remove From History"));
                    if (popup.exec(menu->mapToGlobal(at)) == remove)
                        RemoveFromHistory(position, index);
                });
    }
    action(QStringLiteral("Import6Options"))->setVisible(false);
}

void TMainForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    auto* strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("BottomPanel"));
    for (int k = 0; k < 6; ++k) {
        panels_[k] = new SlotPanel(k, slotPanelCaption(k), strip);
        panels_[k]->setObjectName(QString::fromLatin1(app::MenuSlotKeys[k]) + QStringLiteral("Panel"));
        connect(panels_[k], &SlotPanel::clicked, this, &TMainForm::APanelClick);
        connect(panels_[k], &SlotPanel::filesDropped, this, &TMainForm::HandleDroppedFiles);
    }
    appendBtn_ = new QPushButton(QStringLiteral("F4 Append Results"), strip);
    appendBtn_->setObjectName(QStringLiteral("AppendResultsBtn"));
    connect(appendBtn_, &QPushButton::clicked, this, [this] { AppendResult(app::ResultSlot); });
    strip->setMinimumHeight(appendBtn_->sizeHint().height());
    bar->addWidget(strip, 1);
}

void TMainForm::wireHooks() {
    hosts_ = std::make_unique<MainWindowHosts>(*this);
    hosts_->registerWindowHosts();
}

void TMainForm::installHostSeams() { hosts_->registerRunErrorHost(); }

SpeciesAreaCommands& TMainForm::speciesArea() {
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
    if (!nmsChart_) {
        nmsChart_ = new graphs::TNMSChartForm(this);
        nmsChart_->Help = [] { help::HelpService::show(help::NmsStressChart); };
    }
    return nmsChart_;
}

void TMainForm::NMSStressChartClick() {
    if (!NmsChart()->HasPicture())
        return;
    nmsChart_->show();
    nmsChart_->raise();
}

int TMainForm::ShowModifiedForm(const app::ModifiedDialogText& text) {
    TModifiedForm form(text, this);
    const int result = ModalDialogs::Exec(form);
    return result == 0 ? 2 : result;
}

void TMainForm::CloseNmsChart() {
    if (nmsChart_)
        nmsChart_->hide();
}

// ---- Start-up ---------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The folders are settled when the window first shows, so that a window
    // made only to host a service (the gauge, a test) leaves the user's
    // folders alone.
    startup_->FormCreate();
    if (!FormShow()) {
        closeApproved_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

std::function<int(QDialog&)>& TMainForm::ModalRunner() {
    return ModalDialogs::Runner();
}

int TMainForm::RunModal(QDialog& dialog) {
    return ModalDialogs::Exec(dialog);
}

bool TMainForm::FormShow() {
    return startup_->FormShow();
}

void TMainForm::ReadPreferences() {
    startup_->ReadPreferences();
}

bool TMainForm::WritePreferences() {
    return startup_->WritePreferences();
}

void TMainForm::LoadIniFiles() {
    startup_->LoadIniFiles();
}

bool TMainForm::CkProjectModified() {
    return startup_->CkProjectModified();
}

bool TMainForm::FormCloseQuery() {
    return startup_->FormCloseQuery();
}

void TMainForm::FormClose() {
    startup_->FormClose();
}

void TMainForm::RestoreAnalysisDefaultsClick() {
    startup_->RestoreAnalysisDefaultsClick();
}

void TMainForm::Import6OptionsClick() {
    startup_->Import6OptionsClick();
}

void TMainForm::RestoreGraphsDefaultsClick() {
    startup_->RestoreGraphsDefaultsClick();
}

void TMainForm::RestoreAnalyses() {
    startup_->RestoreAnalyses();
}

void TMainForm::RestoreGraphs() {
    startup_->RestoreGraphs();
}

bool TMainForm::ReadUpdateHandOverFile() {
    return startup_->ReadUpdateHandOverFile();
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
        if (!closeApproved_ && !FormCloseQuery()) {
            event->ignore();
            return;
        }
        closeApproved_ = true;
        FormClose();
    }
    event->accept();
}

// ---- Slots: opening -----------------------------------------------------------------

void TMainForm::APanelClick(int slot) {
    if (slot > app::TraitsSlot)
        OpenATextClick(slot);
    else
        OpenAMatrixClick(slot);
}

void TMainForm::OpenAMatrixClick(int slot) {
    slotFiles_->OpenAMatrixClick(slot);
}

void TMainForm::OpenATextClick(int slot) {
    slotFiles_->OpenATextClick(slot);
}

void TMainForm::OpenAMatrix(int slot) {
    slotFiles_->OpenAMatrix(slot);
}

void TMainForm::OpenAText(int slot) {
    slotFiles_->OpenAText(slot);
}

void TMainForm::HandleDroppedFiles(int slot, const QStringList& files) {
    slotFiles_->HandleDroppedFiles(slot, files);
}

void TMainForm::CloseAClick(int slot) {
    slotFiles_->CloseAClick(slot);
}

bool TMainForm::SaveAs(int slot) {
    return slotFiles_->SaveAs(slot);
}

void TMainForm::SaveAsClick(int tag) {
    slotFiles_->SaveAsClick(tag);
}

void TMainForm::SaveClick(int slot) {
    slotFiles_->SaveClick(slot);
}

bool TMainForm::AppendResult(int slot) {
    return slotFiles_->AppendResult(slot);
}

void TMainForm::ReOpenClick(int kind, const QString& path) {
    if (!QFileInfo::exists(path)) {
        platform::ui().messageBox(MsgKind::Error, path + QStringLiteral(" not found"));
        return;
    }
    if (kind >= app::MainSlot && kind <= app::TraitsSlot) {
        if (!runner_.EditedOK(kind) || !runner_.ModifiedOK(kind))
            return;
        app::TChildParams& r = app::SlotRecord(kind);
        r.path = s(path);
        app::AddToRecentList(kind, r.history, path);
        OpenAMatrix(kind);
    } else if (kind >= app::RowSlot && kind <= app::ResultSlot) {
        if (!runner_.ModifiedOK(kind))
            return;
        app::TChildParams& r = app::SlotRecord(kind);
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

void TMainForm::OpenProjectClick() {
    project_->OpenProjectClick();
}

void TMainForm::OpenAProject(const QString& file) {
    project_->OpenAProject(file);
}

void TMainForm::SaveProjectClick() {
    project_->SaveProjectClick();
}

void TMainForm::SaveProjectAsClick() {
    project_->SaveProjectAsClick();
}

bool TMainForm::SaveAProject() {
    return project_->SaveAProject();
}

bool TMainForm::SaveTheProject() {
    return project_->SaveTheProject();
}

void TMainForm::DeleteFileClick() {
    project_->DeleteFileClick();
}

void TMainForm::SaveAllClick() {
    project_->SaveAllClick();
}

void TMainForm::ExportProjectClick() {
    project_->ExportProjectClick();
}

QString TMainForm::PickProjectFile(const QString& title) {
    return project_->PickProjectFile(title);
}

void TMainForm::NewProjectClick() {
    project_->NewProjectClick();
}

bool TMainForm::SaveProjectAndImportedFiles() {
    return project_->SaveProjectAndImportedFiles();
}

void TMainForm::ClearAllHistories() {
    PreferencesCommands(*this).ClearAllHistories();
}

// ---- Slots: closing -------------------------------------------------------------------

void TMainForm::CloseAllFiles() {
    for (int slot = 0; slot < app::SlotCount; ++slot)
        CloseAClick(slot);
}

void TMainForm::CloseAllClick() {
    if (!settings_.project.empty()) {
        if (ProjectModified &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you want to save the project before closing files?"),
                                      QString(), platform::Yes | platform::No) == platform::Yes)
            SaveAProject();
        if (platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you also want to close the project?"), QString(),
                                      platform::Yes | platform::No) == platform::Yes) {
            settings_.project.clear();
            ProjectModified = false;
        }
        SetCaption();
    }
    CloseAllFiles();
}

// ---- Slots: saving ----------------------------------------------------------------------

// ---- Menus, panels and layout -------------------------------------------------------------

app::MenuState TMainForm::CurrentMenuState() {
    app::MenuState st;
    for (int k = 0; k < 6; ++k)
        st.open[k] = app::SlotRecord(k).window != nullptr;
    for (int k = 0; k < 3; ++k) {
        st.editing[k] = app::SlotRecord(k).editing;
        st.errors[k] = !app::MatrixErrorList()[k].empty();
    }
    st.resultUnsaved = app::SlotRecord(app::ResultSlot).modified;
    if (auto* t = dynamic_cast<TTextForm*>(app::SlotRecord(app::ResultSlot).window))
        st.resultChanged = t->TextChanged(0);
    st.project = !settings_.project.empty();
    st.projectIsV6 =
        QString::fromStdString(settings_.project).endsWith(QStringLiteral(".prj"), Qt::CaseInsensitive);
    st.batchRecording = runner_.state().BatchRecording;
    st.printer = PrinterAvailable;
    st.anyChild = !mdi_->subWindowList().isEmpty();
    st.historyCount[0] = static_cast<int>(settings_.projectHistory.size());
    for (int k = 0; k < 6; ++k)
        st.historyCount[k + 2] = static_cast<int>(app::SlotRecord(k).history.size());
    const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                   "Species Curves History", "Stress History", "Distributions History"};
    for (int k = 0; k < 5; ++k) {
        const auto it = shared_.histories.find(others[k]);
        st.historyCount[k + 8] = it == shared_.histories.end() ? 0 : static_cast<int>(it->second.size());
    }
    st.dendrogramKnown = !shared_.graphWindowFiles[0].empty();
    st.twoWayKnown = !shared_.graphWindowFiles[1].empty();
    st.speciesAreaKnown = !shared_.graphWindowFiles[2].empty();
    st.stressKnown = !shared_.graphWindowFiles[3].empty();
    st.addIns = static_cast<int>(app::AddInModuleList().size());
    st.stressChartPicture = nmsChart_ && nmsChart_->HasPicture();
    return st;
}

void TMainForm::UpdateMenus() {
    const std::map<std::string, bool> enabled = app::EnabledMenuItems(CurrentMenuState());
    for (const auto& [name, on] : enabled) {
        if (name == "AppendResultsBtn") {
            if (appendBtn_)
                appendBtn_->setEnabled(on);
            continue;
        }
        if (QAction* a = action(QString::fromStdString(name)))
            a->setEnabled(on);
    }
    for (QAction* a : toolsMenu_->actions())
        if (a->objectName().startsWith(QStringLiteral("AddIn")) && a->objectName() != QLatin1String("AddIn"))
            a->setEnabled(enabled.at("AddInEntry"));
    const int choice = graphFilesChoice_;
    action(QStringLiteral("GraphRowOnly"))->setChecked(choice == 0);
    action(QStringLiteral("GraphColOnly"))->setChecked(choice == 1);
    action(QStringLiteral("BothGraphFiles"))->setChecked(choice == 2);
    action(QStringLiteral("Split"))
        ->setText(TTextForm::SplitDirection() == 0 ? QStringLiteral("&Split Vertically")
                                                   : QStringLiteral("&Split Horizontally"));
    setToolTip(app::SlotRecord(app::MainSlot).window
                   ? QString()
                   : QStringLiteral("Most operations require a main matrix open."));
    // Copy follows the active window's selection, so that its key never
    // fires with nothing to copy.
    if (editCommands_)
        editCommands_->UpdateCopy();
}

void TMainForm::UpdatePanels() {
    static const char* const saveAsCaptions[6] = {
        "Main: ", "Second: ", "Traits: ", "Graph Row: ", "Graph Col: ", "Result: "};
    for (int k = 0; k < 6; ++k) {
        const app::TChildParams& r = app::SlotRecord(k);
        panels_[k]->setText(QStringLiteral(" ") + q(r.name) + QStringLiteral(":") + q(r.fileName));
        QString hint = r.fileName.empty() ? QString() : q(r.path) + QStringLiteral("\n");
        hint += QStringLiteral("Click to open a new file\nOr drag and drop a file from the file manager");
        panels_[k]->setToolTip(hint);
        if (k < 3 || k == 3 || k == 4)
            if (QAction* a = action(QStringLiteral("SaveAs") + QLatin1String(app::MenuSlotKeys[k])))
                a->setText(QString::fromLatin1(saveAsCaptions[k]) + q(r.fileName));
    }
    if (QAction* a = action(QStringLiteral("SaveAsResult")))
        a->setText(QStringLiteral("Result: ") + q(app::SlotRecord(app::ResultSlot).fileName));
    // The panels' widths follow their new texts.
    FormResize();
}

void TMainForm::UpdateReopenMenu() {
    reopen_->UpdateReopenMenu();
}

void TMainForm::RemoveFromHistory(int position, int index) {
    reopen_->RemoveFromHistory(position, index);
}

void TMainForm::SetCaption() {
    QString caption = QStringLiteral("Tavrel ") + programVersion();
    if (!settings_.project.empty()) {
        caption += QStringLiteral(" - Project: ") + q(app::FileTitle(settings_.project));
        if (ProjectModified)
            caption += QStringLiteral(" - Modified");
    }
    setWindowTitle(caption);
}

void TMainForm::UpdateProjectModified() {
    ProjectModified = !settings_.project.empty();
    SetCaption();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
    // The slot windows follow a new size of the main window, once the
    // resizing has settled.
    if (shown_ && !closed_ && !arrangePending_ && !isMinimized()) {
        arrangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            arrangePending_ = false;
            if (!closed_)
                ArrangeClick();
        });
    }
}

void TMainForm::FormResize() {
    if (!appendBtn_)
        return;
    QWidget* strip = appendBtn_->parentWidget();
    const int W = strip->width();
    const int B = appendBtn_->sizeHint().width();
    // Each panel as wide as its text where the bar allows, so that a slot's
    // file name shows whole.
    std::array<int, 6> wanted{};
    for (int k = 0; k < 6; ++k)
        wanted[k] = panels_[k]->sizeHint().width();
    const std::array<app::LayoutRect, 6> rects = app::PanelLayout(W, B, wanted);
    const int h = strip->height();
    for (int k = 0; k < 6; ++k)
        panels_[k]->setGeometry(rects[k].left, 0, std::max(rects[k].width, 0), h);
    appendBtn_->setGeometry(W - B, 0, B, h);
}

void TMainForm::ArrangeMatrices() {
    layout_->ArrangeMatrices();
}

void TMainForm::ArrangeClick() {
    layout_->ArrangeClick();
}

void TMainForm::ToFront() {
    layout_->ToFront();
}

void TMainForm::Tile1Click() {
    layout_->Tile1Click();
}

void TMainForm::Cascade1Click() {
    layout_->Cascade1Click();
}

void TMainForm::GraphCheckClick(int choice) {
    graphFilesChoice_ = choice;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

void TMainForm::SplitClick() {
    TTextForm::SplitDirection() = TTextForm::SplitDirection() == 0 ? 1 : 0;
    UpdateMenus();
    if (TTextForm* t = graphTextForm())
        t->FormResize();
}

// ---- Runner host ---------------------------------------------------------------------------

bool TMainForm::ResultTextChanged() {
    auto* t = dynamic_cast<TTextForm*>(app::SlotRecord(app::ResultSlot).window);
    return t && t->TextChanged(0);
}

void TMainForm::BringResultToFront() {
    if (QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(app::SlotRecord(app::ResultSlot).window))) {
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
    auto* m = dynamic_cast<app::TMatrixForm*>(app::SlotRecord(slot).window);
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
    DendrogramCommands(*this).OpenDendrogram(path);
}

void TMainForm::SetTwoWayDendrogramFile(const QString& path) {
    TwoWayDendrogramCommands(*this).OpenTwoWayDendrogram(path);
}
