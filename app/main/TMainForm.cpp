#include "main/TMainForm.h"

#include "main/BatchCommands.h"
#include "main/TOpenDialogForm.h"
#include "main/TOperationForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/MakerWebSite.h"
#include "main/core/UpdateHandOver.h"

#include "graphs/ordination/TGraphMainForm.h"
#include "main/DataTransferCommands.h"
#include "main/EditCommands.h"
#include "main/GaugeProgressSink.h"
#include "main/WorkbookTransfers.h"
#include "main/GraphCommands.h"
#include "main/HelpCommands.h"
#include "main/SpeciesAreaCommands.h"
#include "main/PlotFileCommands.h"
#include "main/MainCommandsHost.h"
#include "main/MainMenuBuilder.h"
#include "main/MainWindowMenuCommands.h"
#include "main/AddInCommands.h"
#include "main/ScatterplotCommand.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "main/MatrixEditCommands.h"
#include "main/NameCommands.h"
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
#include "main/SlotPanel.h"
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
#include "matrix/MatrixRepair.h"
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

// The slots' temporary matrix files in the work folder.
constexpr const char* TempMatrixNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& t) {
    return t.toStdString();
}

QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The previous version's options file in `folder`: it comes from another
// system, so its name is matched without regard to case; the canonical
// spelling when no such file is there.
QString previousOptionsFile(const QString& folder) {
    const QString name = QLatin1String(wf::PreviousOptionsFile);
    if (folder.isEmpty() || fileExists(folder + name))
        return folder + name;
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setNameFilters({name}); // name filters ignore case unless told otherwise
    const QStringList found = dir.entryList();
    return found.isEmpty() ? folder + name : folder + found.front();
}

// The folder whose files a first start copies into "Example Data": beside
// an installed program (../share/tavrel/examples) or, in a build tree, the
// source tree's examples folder two levels up.
QString findExamplesFolder(const QString& programFolder) {
    const QStringList candidates = {programFolder + QStringLiteral("../share/tavrel/examples"),
                                    programFolder + QStringLiteral("examples"),
                                    programFolder + QStringLiteral("../../examples"),
                                    programFolder + QStringLiteral("../examples")};
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir())
            return QDir(c).absolutePath();
    return QString();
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

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), runner_(*this), commandsHost_(std::make_unique<MainCommandsHost>(*this)),
      commands_(std::make_unique<TAnalysisCommands>(runner_, *commandsHost_)),
      editCommands_(std::make_unique<EditCommands>(*this)), printCommands_(std::make_unique<PrintCommands>(*this)),
      helpCommands_(std::make_unique<HelpCommands>(*this)), toolsCommands_(std::make_unique<ToolsCommands>(*this)),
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

namespace {
// The window whose services the program-wide hooks call.
TMainForm*& hookOwner() {
    static TMainForm* owner = nullptr;
    return owner;
}
} // namespace

TMainForm::~TMainForm() {
    for (app::TChildParams& slot : app::ChildParams())
        if (slot.window && subWindowOf(dynamic_cast<QWidget*>(slot.window)))
            slot.window = nullptr;
    if (hookOwner() != this)
        return;
    hookOwner() = nullptr;
    // The hooks point at this window; nothing may call them after it is gone.
    app::MatrixHooks() = app::MatrixFormHooks{};
    app::ReopenMenuHook() = nullptr;
    app::ReopenClickHook() = nullptr;
    app::SaveSlotAsHook() = nullptr;
    app::ShowRunErrorHook() = nullptr;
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
    repair.execForm = [](TMatrixErrorForm& form) { return ModalRunner() ? ModalRunner()(form) : form.exec(); };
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
    hookOwner() = this;
    app::MatrixFormHooks& hooks = app::MatrixHooks();
    hooks.saveAs = [this](int slot) { return SaveAs(slot); };
    hooks.projectModified = [this] { UpdateProjectModified(); };
    hooks.editedCheck = [this](int slot) { return closeApproved_ || runner_.EditedOK(slot); };
    hooks.modifiedCheck = [this](int slot) { return closeApproved_ || runner_.ModifiedOK(slot); };
    hooks.windowClosed = [this](int slot) {
        if (slot == app::TraitsSlot && !closed_)
            ArrangeMatrices();
        if (!closed_) {
            UpdatePanels();
            UpdateMenus();
        }
    };
    hooks.editMenuUpdate = [this] { UpdateMenus(); };
    hooks.repair = [this](int slot) { RepairEmptyDataCells(slot); };
    hooks.font = [this] { editCommands_->ScreenPrinterFonts(); };
    hooks.numberFormat = [this] { MatricesNumberFormat(); };
    hooks.goToCell = [this] {
        if (app::TChildParams* slot = app::CurrentSlot())
            matrixEdit_->GoToCellClick(slot->slotNumber);
    };
    hooks.matrixParams = [this](int slot) { return matrixEdit_->MatrixParamsDialog(slot); };
    hooks.copyFile = [this](const QString& from, const QString& to) { return runner_.CopyFile(from, to); };
    app::SaveSlotAsHook() = [this](int slot) { return SaveAs(slot); };
    app::ReopenMenuHook() = [this](int kind) -> QMenu* {
        const int position = kind + 2;
        return position >= 0 && position < 13 && position != 1 ? reopenMenus_[position] : nullptr;
    };
    app::ReopenClickHook() = [this](int kind, const QString& path) { ReOpenClick(kind, path); };
}

void TMainForm::installHostSeams() {
    // A conversion step that failed left TAVREL.ERR: its report and the
    // error are shown as after a failed analysis.
    app::ShowRunErrorHook() = [this](const QString&) {
        runner_.OpenResultFile();
        runner_.OpenTavrelErr();
    };
}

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
    const int result = ModalRunner() ? ModalRunner()(form) : form.exec();
    return result == 0 ? 2 : result;
}

void TMainForm::CloseNmsChart() {
    if (nmsChart_)
        nmsChart_->hide();
}

// ---- Start-up ---------------------------------------------------------------------

void TMainForm::FormCreate() {
    StartupPaths& paths = startupPaths();
    programFolder_ = withSlash(paths.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                             : paths.programFolder);
    help::HelpService::setProgramFolder(programFolder_);
    const QString current = paths.currentFolder.isEmpty() ? QDir::currentPath() : paths.currentFolder;

    if (app::FileAssociationsEnabled()) {
        QString dataHome = paths.dataHome;
        if (dataHome.isEmpty())
            dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!dataHome.isEmpty())
            app::WriteFileAssociations(
                s(withSlash(dataHome)),
                s(programFolder_ + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    const QString documents = withSlash(platform::specialFolders().documents());
    app::appFolders().documentsFolder = s(documents);
    app::EnsureFolder(s(documents));
    app::EnsureFolder(s(documents + QStringLiteral("Projects/")));
    const QString examples =
        paths.examplesFolder.isEmpty() ? findExamplesFolder(programFolder_) : paths.examplesFolder;
    app::CopyExampleDataOnce(s(examples), s(documents));
    app::CopyAddInModulesOnce(s(programFolder_), s(documents));
    app::EnsureFolder(s(documents + QStringLiteral("Add-In Modules/")));

    const QString userData = withSlash(platform::specialFolders().userData());
    const app::StartupFolderChoice choice = app::ChooseWorkFolder(
        s(current), s(programFolder_), s(userData), s(documents), platform::systemSeams().driveKind,
        [](const std::string& folder) { return app::IsFolderWritable(folder); });
    app::appFolders().workFolder = choice.workFolder;
    if (!choice.startFolderUsed) {
        app::EnsureFolder(choice.workFolder);
        version6Folder_ =
            QFileInfo(userData + QStringLiteral("..")).absoluteFilePath() + QStringLiteral("/Tavrel 6/");
    }
    batchFolder_ = q(choice.batchFolder);
    app::EnsureFolder(choice.batchFolder);
    runner_.setProgramFolder(programFolder_);
    gauge_.setProgramFolder(programFolder_);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The folders are settled when the window first shows, so that a window
    // made only to host a service (the gauge, a test) leaves the user's
    // folders alone.
    FormCreate();
    if (!FormShow()) {
        closeApproved_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

bool TMainForm::FormShow() {
    app::WorkFolderState state;
    if (!app::CheckWorkFolder(state)) {
        // The Start In choice: a folder this user may write to.
        for (;;) {
            const platform::FolderDialogText explanation(
                QStringLiteral("Select a folder that you have write privileges to.\n"
                               "Tavrel needs the folder to write temporary files\n"
                               "and you're personal Tavrel preferences."));
            const QString folder =
                platform::ui().folderName(QStringLiteral("Start In Folder"), q(app::appFolders().workFolder));
            if (folder.isEmpty()) {
                platform::ui().messageBox(MsgKind::Information, QStringLiteral("Exiting Tavrel"));
                return false;
            }
            app::appFolders().workFolder = s(withSlash(folder));
            if (app::CheckWorkFolder(state)) {
                platform::ui().messageBox(
                    MsgKind::Information,
                    folder +
                        QStringLiteral(
                            "\ris a valid folder.\rTo avoid this dialog next time you start Tavrel, "
                            "change\rthe Tavrel desktop icon Start In folder property to\r\r") +
                        folder);
                batchFolder_ = withSlash(folder) + QStringLiteral("Batch/");
                app::EnsureFolder(s(batchFolder_));
                break;
            }
            const QString text =
                state.exists
                    ? QStringLiteral("You do not have write access to \r") + folder +
                          QStringLiteral("\rPlease select another folder")
                    : folder + QStringLiteral("\ris not a valid folder.  Please select another folder");
            if (platform::ui().messageBox(MsgKind::Error, text, QString(), platform::Ok | platform::Cancel) !=
                platform::Ok) {
                platform::ui().messageBox(MsgKind::Information, QStringLiteral("Exiting Tavrel"));
                return false;
            }
        }
    }
    PrinterAvailable =
        platform::systemSeams().printerAvailable ? platform::systemSeams().printerAvailable() : false;
    ReadPreferences();

    const QString work = q(app::appFolders().workFolder);
    action(QStringLiteral("RestoreAnalysisDefaults"))
        ->setEnabled(fileExists(programFolder_ + QLatin1String(wf::DefaultOptionsFile)));
    action(QStringLiteral("RestoreGraphsDefaults"))
        ->setEnabled(fileExists(programFolder_ + QLatin1String(wf::DefaultGraphsFile)));
    const QString v6Options = previousOptionsFile(version6Folder_);
    const bool haveV6 = !version6Folder_.isEmpty() && fileExists(v6Options);
    action(QStringLiteral("Import6Options"))->setVisible(haveV6);

    const QString options = work + QLatin1String(wf::OptionsFile);
    if (fileExists(options)) {
        app::ReadProgramOptionsFile(s(options), app::LocaleDecimalSeparator());
    } else if (haveV6) {
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Confirmation,
            QStringLiteral("Version 6 analysis options detected.\r\rDo you want to import your version 6 "
                           "options?\r\rYou can import at any time by selecting in the menu:\rTools | Import "
                           "Version 6 Analyses Defaults"),
            QStringLiteral("Confirm"), platform::Yes | platform::No, platform::No);
        if (b == platform::Yes)
            Import6OptionsClick();
    }
    // The advisor's answers and the profile's settings of the last session.
    app::ReadAdvisorOptions(s(work));

    app::BuildReopenMenu(app::RecentProject, settings_.projectHistory);
    LoadIniFiles();
    openArgumentFiles();
    ProjectModified = false;
    SetCaption();
    QDir::setCurrent(work);

    if (QFileInfo::exists(work + QLatin1String(wf::UpdateHandOff))) {
        ReadUpdateHandOverFile();
    } else if (!settings_.options.SuppressOpeningMsg) {
        // Once the main window is on the screen, so that the window opens
        // over it rather than alone on an empty desktop.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !closed_)
                GettingStartedDialog();
        });
    }
    return true;
}

std::function<int(QDialog&)>& TMainForm::ModalRunner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

bool TMainForm::ReadUpdateHandOverFile() {
    const std::string work = app::IncludeTrailingSeparator(app::appFolders().workFolder);
    const std::string path = work + wf::UpdateHandOff;
    const app::UpdateHandOver handOver = app::ReadUpdateHandOver(path);
    if (!handOver.opened) {
        app::FileAccessError(q(path));
        return false;
    }
    app::RemoveUpdateFiles(path, handOver, work);
    MsgButton answer = platform::No;
    if (platform::fromFileText(handOver.installedVersion) == programVersion()) {
        answer = platform::ui().messageBox(
            MsgKind::Confirmation,
            QStringLiteral("Update was successful!\r\rDo you want to view update details on the website?"),
            QStringLiteral("Confirm"), platform::Yes | platform::No, platform::No);
    } else {
        answer = platform::ui().messageBox(
            MsgKind::Error,
            QStringLiteral("Update was unsuccessful\r\rDo you want to try updating manually from the website?"),
            QString(), platform::Yes | platform::No);
    }
    if (answer == platform::Yes)
        platform::ui().openDesktop(QUrl(QLatin1String(app::MakerWebSite) + QLatin1String(app::UpdatePage)));
    return true;
}

void TMainForm::GettingStartedDialog() {
    TOpenDialogForm form(
        settings_.options.SuppressOpeningMsg, [this] { toolsCommands_->ViewUsersBookletClick(); }, this);
    if (ModalRunner())
        ModalRunner()(form);
    else
        form.exec();
}

void TMainForm::openArgumentFiles() {
    const std::optional<QStringList>& named = CommandLineFiles();
    const QStringList args = named ? *named : QCoreApplication::arguments().mid(1);
    // A project named on the command line brings back its whole working
    // state; the other files named with it are not opened over it.
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        const QString ext = info.suffix().toLower();
        if (info.isFile() && (ext == QLatin1String("7prj") || ext == QLatin1String("prj"))) {
            OpenAProject(info.absoluteFilePath());
            return;
        }
    }
    // Matrix files named on the command line (a desktop file association
    // passes one) go into the main, second and traits slots in turn.
    int slot = app::MainSlot;
    for (int i = 0; i < args.size() && slot <= app::TraitsSlot; ++i) {
        const QFileInfo info(args[i]);
        if (!info.isFile() || info.suffix().compare(QStringLiteral("qel"), Qt::CaseInsensitive) != 0)
            continue;
        if (!runner_.EditedOK(slot) || !runner_.ModifiedOK(slot))
            break;
        app::TChildParams& r = app::SlotRecord(slot);
        r.path = s(info.absoluteFilePath());
        app::AddToRecentList(slot, r.history, info.absoluteFilePath());
        OpenAMatrix(slot);
        ++slot;
    }
}

void TMainForm::RestoreAnalysisDefaultsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Restore all analyses defaults?"),
                                  QString(), platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::RestoreAnalysisDefaults)) != platform::Yes)
        return;
    RestoreAnalyses();
    UpdateProjectModified();
}

void TMainForm::RestoreAnalyses() {
    app::ReadProgramOptionsFile(s(programFolder_ + QLatin1String(wf::DefaultOptionsFile)),
                                app::LocaleDecimalSeparator());
}

void TMainForm::RestoreGraphsDefaultsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Restore all graphs defaults?"),
                                  QString(), platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::RestoreGraphsDefaults)) != platform::Yes)
        return;
    RestoreGraphs();
    UpdateProjectModified();
}

void TMainForm::RestoreGraphs() {
    // A missing factory file gives the built-in factory values of every
    // section, as does every key the file lacks.
    graphs::ReadAllGraphOptions(s(programFolder_ + QLatin1String(wf::DefaultGraphsFile)));
}

void TMainForm::Import6OptionsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Import your version 6 analyses options?"), QString(),
                                  platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::ImportVersion6Options)) != platform::Yes)
        return;
    app::ReadProgramOptionsFile(s(previousOptionsFile(version6Folder_)), app::LocaleDecimalSeparator());
    UpdateProjectModified();
}

QString TMainForm::settingsPath() const {
    return q(app::IncludeTrailingSeparator(app::appFolders().workFolder)) + QLatin1String(wf::SettingsFile);
}

void TMainForm::ReadPreferences() {
    ini_ = app::IniFile();
    ini_.load(s(settingsPath()));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize client = mdi_->viewport()->size();
    app::readProgramSettings(ini_, settings_, app::ChildParams(), {sg.width(), sg.height()},
                             {std::max(client.width(), 1), std::max(client.height(), 1)});
    const app::WindowPlace& place = settings_.mainWindow;
    if (place.width > 0 && place.height > 0)
        setGeometry(place.left, place.top, place.width, place.height);
    if (place.state == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    for (int k : {int(app::RowSlot), int(app::ColumnSlot), int(app::ResultSlot)})
        unplacedText_[k] = !ini_.hasKey(app::SlotRecord(k).name + " Window", "Width");

    app::ReopenOptions().maxFiles = settings_.options.ReopenMaxFiles;
    app::ReopenOptions().showPaths = settings_.options.ReopenFilePaths;
    app::ShowCellHeadings() = settings_.options.ShowCellHeadings;
    app::ChildFonts() = settings_.fonts;
    graphFilesChoice_ = settings_.graphFileDisplay;
    if (graphFilesChoice_ < 0 || graphFilesChoice_ > 2)
        graphFilesChoice_ = -1;
    TTextForm::SplitDirection() = settings_.splitVertically ? 0 : 1;
    app::AddInModuleList() = settings_.moduleHistory;

    // The shared part: the graph preference sections, then folders and lists.
    graphs::GraphDecimalSeparator() = app::LocaleDecimalSeparator();
    graphs::readAllGraphSections(ini_);
    app::readFoldersSection(
        ini_, shared_, app::ChildParams(), app::appFolders().documentsFolder,
        [](const std::string& f) { return QFileInfo(q(f)).isDir(); },
        [](const std::string& f) { return fileExists(q(f)); });
    app::appFolders().lastFolder = shared_.defaultPath;
    app::appFolders().userDataFolder = shared_.userDataFolder;
    app::CellNumberFormat().format = shared_.matrixFormatCategory;
    app::CellNumberFormat().decimals = shared_.matrixFormatDigits;
    SettingsGlobals::publish(settings_, shared_);
    applyFontsAndFormats();
}

void TMainForm::applyFontsAndFormats() {
    const app::TChildFont& f = app::ChildFonts().screenMatrices;
    QFont font(q(f.name), f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    app::MatrixScreenFont() = font;
}

void TMainForm::collectSharedFromGlobals() {
    SettingsGlobals::collect(settings_, shared_);
    settings_.options.ShowCellHeadings = app::ShowCellHeadings();
    settings_.fonts = app::ChildFonts();
    settings_.fixedPitch = settings_.fonts.fixedPitch;
    settings_.graphFileDisplay = graphFilesChoice_ < 0 ? 3 : graphFilesChoice_;
    settings_.splitVertically = TTextForm::SplitDirection() == 0;
    settings_.moduleHistory = app::AddInModuleList();
    shared_.defaultPath = app::appFolders().lastFolder;
    shared_.userDataFolder = app::appFolders().userDataFolder;
    shared_.matrixFormatCategory = app::CellNumberFormat().format;
    shared_.matrixFormatDigits = app::CellNumberFormat().decimals;
    if (isMaximized()) {
        settings_.mainWindow.state = 2;
    } else if (isMinimized()) {
        settings_.mainWindow.state = 1;
    } else {
        settings_.mainWindow = {width(), height(), y(), x(), 0};
    }
    // The slot records keep the place of each open window.
    for (app::TChildParams& slot : app::ChildParams()) {
        if (!slot.window)
            continue;
        if (QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(slot.window)); sub && !sub->isMaximized()) {
            slot.width = sub->width();
            slot.height = sub->height();
            slot.top = sub->y();
            slot.left = sub->x();
        }
    }
}

bool TMainForm::WritePreferences() {
    collectSharedFromGlobals();
    app::writeProgramSettings(ini_, settings_, app::ChildParams());
    graphs::writeAllGraphSections(ini_);
    app::writeFoldersSection(ini_, shared_, app::ChildParams());
    if (!ini_.save(s(settingsPath()))) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not save ") + settingsPath());
        return false;
    }
    return true;
}

void TMainForm::LoadIniFiles() {
    UpdateReopenMenu();
    AddInCommands(*this).BuildMenu();
    for (int slot : {app::ResultSlot, app::RowSlot, app::ColumnSlot}) {
        app::TChildParams& r = app::SlotRecord(slot);
        if (fileExists(q(r.path)))
            OpenAText(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    for (int slot : {app::TraitsSlot, app::SecondSlot, app::MainSlot}) {
        app::TChildParams& r = app::SlotRecord(slot);
        if (fileExists(q(r.path)))
            OpenAMatrix(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    UpdateMenus();
}

// ---- Shut-down ----------------------------------------------------------------------

bool TMainForm::CkProjectModified() {
    if (!ProjectModified)
        return true;
    const unsigned buttons =
        ClosingProgram ? (platform::Yes | platform::No | platform::Cancel) : (platform::Yes | platform::No);
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Confirmation, q(settings_.project) + QStringLiteral(" has been modified.\rSave project?"),
        QString(), buttons);
    if (b == platform::Cancel)
        return false;
    if (b == platform::Yes && !SaveAProject())
        return false;
    ClosingProgram = false;
    ProjectModified = false;
    return true;
}

bool TMainForm::FormCloseQuery() {
    if (app::BatchPlaying() || BusyFlag)
        return false;
    ClosingProgram = true;
    if (!CkProjectModified()) {
        ClosingProgram = false;
        return false;
    }
    ClosingProgram = false;
    // Every window's own question, matrices before text, so that an unsaved
    // result or edited matrix is never lost; one Cancel keeps everything open.
    for (int slot :
         {app::MainSlot, app::SecondSlot, app::TraitsSlot, app::RowSlot, app::ColumnSlot, app::ResultSlot}) {
        app::TChildParams& r = app::SlotRecord(slot);
        if (!r.window)
            continue;
        if (slot <= app::TraitsSlot && r.editing && !runner_.EditedOK(slot))
            return false;
        if (!runner_.ModifiedOK(slot))
            return false;
    }
    return true;
}

void TMainForm::FormClose() {
    if (closed_ || app::BatchPlaying())
        return;
    closed_ = true;
    app::WorkFolderState state;
    if (app::CheckWorkFolder(state)) {
        // Writing the settings and options can take a moment on a slow
        // drive: the user sees why the program has not gone yet.
        FreeOperationForm();
        OperationForm() = new TOperationForm(this);
        OperationForm()->MessageLabel->setText(QStringLiteral("Saving Files"));
        OperationForm()->showCentred();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WritePreferences();
        const std::string options =
            app::IncludeTrailingSeparator(app::appFolders().workFolder) + wf::OptionsFile;
        const std::string failure = app::WriteProgramOptionsFile(options, app::LocaleDecimalSeparator());
        QApplication::restoreOverrideCursor();
        FreeOperationForm();
        if (!failure.empty())
            platform::ui().messageBox(MsgKind::Error, q(failure));
    }
    // The windows go now: a matrix read from a local copy removes the copy.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        sub->close();
}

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

QWidget* TMainForm::subWindowOf(QWidget* child) const {
    for (QWidget* w = child; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

void TMainForm::showChild(QWidget* child) {
    QWidget* sub = subWindowOf(child);
    if (!sub) {
        const QRect place = child->geometry();
        QMdiSubWindow* added = mdi_->addSubWindow(child);
        added->setAttribute(Qt::WA_DeleteOnClose);
        if (place.width() > 0 && place.height() > 0)
            added->setGeometry(place);
        sub = added;
    }
    sub->showNormal();
    sub->raise();
    child->show();
}

void TMainForm::APanelClick(int slot) {
    if (slot > app::TraitsSlot)
        OpenATextClick(slot);
    else
        OpenAMatrixClick(slot);
}

bool TMainForm::PickSlotFile(int slot, const QString& title, const QString& initial, const QString& filter) {
    app::TChildParams& r = app::SlotRecord(slot);
    for (;;) {
        const QString file = platform::ui().openFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        if (app::ReservedFileNameMsg(file, slot) != 0)
            return false;
        const int check = app::CheckReservedFileName(file);
        if (check == 6)
            continue;
        if (check == 2)
            return false;
        app::AddToRecentList(slot, r.history, file);
        app::SetLastFolder(s(file));
        if (settings_.project.empty())
            app::appFolders().userDataFolder = app::appFolders().lastFolder;
        r.path = s(QFileInfo(file).absoluteFilePath());
        return true;
    }
}

void TMainForm::OpenAMatrixClick(int slot) {
    if (!runner_.EditedOK(slot) || !runner_.ModifiedOK(slot))
        return;
    app::TChildParams& r = app::SlotRecord(slot);
    if (!PickSlotFile(slot, QStringLiteral("Open ") + q(r.name) + QStringLiteral(" Matrix"),
                      q(app::ProposedOpenFile(r.history, app::GetDefaultFolder(),
                                              [](const std::string& f) { return fileExists(q(f)); })),
                      QStringLiteral("Qel (*.qel)")))
        return;
    OpenAMatrix(slot);
    if (r.window)
        UpdateProjectModified();
    UpdateMenus();
}

void TMainForm::OpenAMatrix(int slot) {
    app::TChildParams& r = app::SlotRecord(slot);
    app::CurrentSlot() = &r;
    // A scatterplot matrix choice never outlives the matrix it was made on.
    graphs::FreeScatterMatrixVariables();
    if (!OpenMatrix()) {
        CloseAClick(slot);
        r.path = app::ExtractFilePath(r.path);
        r.fileName.clear();
        UpdatePanels();
        UpdateMenus();
        return;
    }
    r.fileName = app::ExtractFileName(r.path);
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window))
        m->SetCaption();
    if (slot == app::MainSlot)
        app::ApplyDendrogramSpacingRule(r.dataRows);
    UpdatePanels();
    if (auto* w = dynamic_cast<QWidget*>(r.window))
        showChild(w);
    ArrangeMatrices();
    UpdateProjectModified();
    UpdateMenus();
}

bool TMainForm::openWk1AsMatrix(app::TChildParams& r) {
    const QString path = q(r.path);
    WorkbookTransfers::SetImportName(r.path);
    if (!transfers_->DoWk1Import(false, false)) {
        r.path.clear();
        return false;
    }
    static const char* const workNames[3] = {tavrel::workfiles::WorkMatrix, tavrel::workfiles::WorkMatrix2,
                                             tavrel::workfiles::WorkMatrix3};
    static const char* const tempNames[3] = {tavrel::workfiles::TempMatrix, tavrel::workfiles::TempMatrix2,
                                             tavrel::workfiles::TempMatrix3};
    const int slot = r.slotNumber <= 2 ? r.slotNumber : 0;
    QString target = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                     QStringLiteral(".qel");
    if (fileExists(target)) {
        target = runner_.workFile(workNames[slot]);
        r.modified = true;
    }
    if (!runner_.CopyFile(runner_.workFile(tempNames[slot]), target)) {
        r.modified = false;
        r.path.clear();
        return false;
    }
    r.path = s(target);
    QFile::remove(runner_.workFile(tavrel::workfiles::ResultFile));
    UpdateProjectModified();
    return true;
}

bool TMainForm::OpenMatrix() {
    app::TChildParams& r = *app::CurrentSlot();
    const QString path = q(r.path);
    if (!fileExists(path) || app::CheckFileWritable(path)) {
        r.path.clear();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not open ") + path);
        return false;
    }
    const QByteArray head = file.read(6);
    file.close();
    auto word = [&head](int i) {
        return static_cast<int>(static_cast<unsigned char>(head[2 * i])) |
               (static_cast<int>(static_cast<unsigned char>(head[2 * i + 1])) << 8);
    };
    if (head.size() >= 6 && word(0) == 0 && (word(2) == 1028 || word(2) == 1030) &&
        path.endsWith(QStringLiteral(".wk1"), Qt::CaseInsensitive)) {
        // A WK1 worksheet opened as a matrix: imported, then opened from a
        // matrix file beside it (or a work file when that name is taken).
        if (!openWk1AsMatrix(r))
            return false;
        return OpenMatrix();
    }
    if (head.size() < 6 || word(0) != 0 || word(2) != 1) {
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Warning,
            QFileInfo(path).fileName() +
                QStringLiteral(" not recognized as a Qel file.\r\rDo you want to import this file?"),
            QString(), platform::Yes | platform::No, platform::NoButton, help::helpFor(help::ImportUnrecognizedFile));
        const int slot = r.slotNumber;
        r.path.clear();
        if (b == platform::Yes)
            return transferCommands_->ImportForeignFile(slot, path);
        return false;
    }

    auto* form = dynamic_cast<app::TMatrixForm*>(r.window);
    const bool created = form == nullptr;
    if (created)
        form = new app::TMatrixForm;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app::FreeMatrixErrors(r.slotNumber);
    r.dataRows = r.dataColumns = 0;
    r.rowEntity.clear();
    r.columnEntity.clear();
    form->PositionWindow();
    form->SetFont();
    form->SetFilePath(QFileInfo(path).absoluteFilePath());
    const bool ok = form->SetupWindow();
    form->SetModified(false);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        if (created)
            delete form;
        r.window = nullptr;
        r.path.clear();
        return false;
    }
    if (!runner_.state().ExcelConversionPending)
        checkMatrixHeader();
    return true;
}

bool TMainForm::checkMatrixHeader() {
    app::TChildParams& r = *app::CurrentSlot();
    const QString ending = QStringLiteral("\r\rThis error must be resolved before running any analysis.");
    int badColumn = -1, badRow = -1, kind = -1;
    if (r.dataRows <= 0) {
        badColumn = 0, badRow = 0, kind = 1;
    } else if (r.dataColumns <= 0) {
        badColumn = 0, badRow = 1, kind = 1;
    } else if (r.rowEntity.empty()) {
        badColumn = 1, badRow = 0, kind = 0;
    } else if (r.columnEntity.empty()) {
        badColumn = 1, badRow = 1, kind = 0;
    } else if (r.columnTypes.empty()) {
        badColumn = 1, badRow = 2, kind = 2;
    } else if (r.columnNames.empty()) {
        badColumn = 1, badRow = 3, kind = 0;
    }
    if (kind >= 0)
        app::FreeMatrixErrors(r.slotNumber);
    bool fine = kind < 0;
    // The count and type checks run whatever the first fault was, so one
    // opening reports every header problem.
    if (static_cast<long>(r.rowNames.size()) != r.dataRows) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("\"") + QString::number(r.dataRows) +
                                      QStringLiteral("\" rows of \"") + q(r.rowEntity) +
                                      QStringLiteral("\" doesn't match\ractual number of rows = ") +
                                      QString::number(r.rowNames.size()) + QStringLiteral(".") + ending);
        r.dataRows = static_cast<std::int32_t>(r.rowNames.size());
        app::FreeMatrixErrors(r.slotNumber);
        fine = false;
    }
    if (static_cast<long>(r.columnNames.size()) != r.dataColumns) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("\"") + QString::number(r.dataColumns) +
                                      QStringLiteral("\" columns of \"") + q(r.columnEntity) +
                                      QStringLiteral("\" doesn't match\ractual number of columns = ") +
                                      QString::number(r.columnNames.size()) + QStringLiteral(".") + ending);
        r.dataColumns = static_cast<std::int32_t>(r.columnNames.size());
        app::FreeMatrixErrors(r.slotNumber);
        fine = false;
    }
    if (r.columnTypes.size() != r.columnNames.size()) {
        platform::ui().messageBox(
            MsgKind::Error,
            QStringLiteral("There isn't a variable type in row 3 for each column attribute.") + ending);
        fine = false;
    }
    if (kind >= 0 && app::MatrixErrorList()[r.slotNumber].empty()) {
        static const char* const kinds[3] = {"Expecting label", "Expecting number",
                                             "Expecting \"Q\" or \"C\""};
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Bad entry in cell ") + QString::fromStdString(app::CellReference(badColumn, badRow)) +
                                      QStringLiteral(".\r\r") + QString::fromLatin1(kinds[kind]) + ending);
    }
    matchingNamesCheck();
    // A file with format errors: the repair is offered at once.
    if (!app::MatrixErrorList()[r.slotNumber].empty())
        RepairEmptyDataCells(r.slotNumber);
    return fine;
}

void TMainForm::matchingNamesCheck() {
    if (app::BatchPlaying() || settings_.options.SuppressMatchingNamesMsg ||
        app::MatchingNamesPause::Active())
        return;
    const app::TChildParams& m = app::SlotRecord(app::MainSlot);
    const app::TChildParams& sec = app::SlotRecord(app::SecondSlot);
    if (!m.window || !sec.window || m.rowNames.size() != sec.rowNames.size())
        return;
    for (std::size_t i = 0; i < m.rowNames.size(); ++i) {
        if (m.rowNames[i] == sec.rowNames[i])
            continue;
        MatchingNamesMsg({QStringLiteral("Warning: row names do not match in order or spelling."),
                          QStringLiteral("Row ") + QString::number(i + 5) + QLatin1Char(':'),
                          QStringLiteral("   ") + q(m.rowNames[i]) + QStringLiteral(" in Main matrix"),
                          QStringLiteral("   ") + q(sec.rowNames[i]) + QStringLiteral(" in Second matrix"),
                          QString(),
                          QStringLiteral("This error should be resolved before running analyses that "
                                         "require two matrices.")});
        return;
    }
}

void TMainForm::OpenATextClick(int slot) {
    if (!runner_.ModifiedOK(slot))
        return;
    app::TChildParams& r = app::SlotRecord(slot);
    QString initial = q(app::GetDefaultFolder());
    if (slot == app::ColumnSlot && app::SlotRecord(app::RowSlot).window)
        initial = q(app::ExtractFilePath(app::SlotRecord(app::RowSlot).path));
    const QString filter = slot == app::ResultSlot ? QStringLiteral("Result file (*.txt);;All files (*)")
                                                   : QStringLiteral("Graph file (*.gph);;All files (*)");
    initial = q(
        app::ProposedOpenFile(r.history, s(initial), [](const std::string& f) { return fileExists(q(f)); }));
    if (!PickSlotFile(slot, QStringLiteral("Open ") + q(r.name) + QStringLiteral(" File"), initial, filter))
        return;
    OpenAText(slot);
    if (r.window)
        UpdateProjectModified();
    UpdateMenus();
}

TTextForm* TMainForm::graphTextForm() const {
    for (int slot : {app::RowSlot, app::ColumnSlot})
        if (auto* t = dynamic_cast<TTextForm*>(app::SlotRecord(slot).window))
            return t;
    return nullptr;
}

void TMainForm::OpenAText(int slot) {
    app::TChildParams& r = app::SlotRecord(slot);
    app::CurrentSlot() = &r;
    if (!OpenText()) {
        CloseAClick(slot);
        UpdatePanels();
        UpdateMenus();
        return;
    }
    // A fresh RESULT.TXT shown in the result window leaves the named result
    // file as the slot's file.
    const std::string name = app::ExtractFileName(r.path);
    if (!(slot == app::ResultSlot &&
          QString::fromStdString(name).compare(QLatin1String(wf::ResultFile), Qt::CaseInsensitive) == 0))
        r.fileName = name;
    if (auto* text = dynamic_cast<TTextForm*>(r.window))
        text->SetCaption();
    UpdatePanels();
    if (auto* w = dynamic_cast<QWidget*>(r.window))
        showChild(w);
    UpdateProjectModified();
    UpdateMenus();
}

bool TMainForm::OpenText() {
    app::TChildParams& r = *app::CurrentSlot();
    const QString path = q(r.path);
    if (!fileExists(path) || app::CheckFileWritable(path)) {
        r.path.clear();
        return false;
    }
    auto* form = dynamic_cast<TTextForm*>(r.window);
    if (!form && (r.slotNumber == app::RowSlot || r.slotNumber == app::ColumnSlot))
        form = graphTextForm();
    if (!form) {
        // A text window with no stored place (a first start) takes its
        // place in the default layout of the client area as it is now.
        if (unplacedText_[r.slotNumber]) {
            const QSize client = mdi_->viewport()->size();
            const app::LayoutRect place =
                app::TextLayout(client.width(), client.height())[r.slotNumber == app::ResultSlot ? 1 : 0];
            for (int k : {int(app::RowSlot), int(app::ColumnSlot), int(app::ResultSlot)}) {
                if ((k == app::ResultSlot) != (r.slotNumber == app::ResultSlot) || !unplacedText_[k])
                    continue;
                app::TChildParams& t = app::SlotRecord(k);
                t.left = place.left;
                t.top = place.top;
                t.width = place.width;
                t.height = place.height;
                unplacedText_[k] = false;
            }
        }
        form = new TTextForm;
        form->setGauge(&gauge_);
        form->graphFilesChoice = [this] { return GetGraphFilesChoice(); };
        form->modifiedOk = [this](int s2) { return closeApproved_ || runner_.ModifiedOK(s2); };
        form->slotsChanged = [this] {
            if (!closed_) {
                UpdatePanels();
                UpdateMenus();
            }
        };
        form->saveAs = [this](int tag) { SaveAsClick(tag); };
        form->appendResults = [this] { AppendResult(app::ResultSlot); };
        form->fontDialog = [this] { editCommands_->ScreenPrinterFonts(); };
    }
    const int half = r.slotNumber == app::ColumnSlot ? 1 : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form->PositionWindow();
    const app::TChildFont& f = app::ChildFonts().screenText;
    form->SetFont(QFont(q(f.name), f.size));
    const bool ok = form->SetupWindow(half);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        r.path.clear();
        return false;
    }
    return true;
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

void TMainForm::HandleDroppedFiles(int slot, const QStringList& files) {
    activateWindow();
    raise();
    if (files.size() > 1) {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("Drop only one file at a time"));
        return;
    }
    if (files.isEmpty())
        return;
    const QString file = QFileInfo(files.front()).absoluteFilePath();
    app::TChildParams& r = app::SlotRecord(slot);
    app::CurrentSlot() = &r;
    if (app::ReservedFileNameMsg(file, slot) != 0) {
        r.path = s(file);
        return;
    }
    if (slot <= app::TraitsSlot) {
        if (!runner_.EditedOK(slot) || !runner_.ModifiedOK(slot))
            return;
        if (!file.endsWith(QStringLiteral(".qel"), Qt::CaseInsensitive)) {
            transferCommands_->ImportForeignFile(slot, file);
            UpdateMenus();
            return;
        }
        app::AddToRecentList(slot, r.history, file);
        r.path = s(file);
        OpenAMatrix(slot);
    } else {
        if (!runner_.ModifiedOK(slot))
            return;
        app::AddToRecentList(slot, r.history, file);
        r.path = s(file);
        OpenAText(slot);
    }
    UpdateMenus();
}

// ---- Slots: closing -------------------------------------------------------------------

void TMainForm::CloseAClick(int slot) {
    app::TChildParams& r = app::SlotRecord(slot);
    if (!r.window)
        return;
    QWidget* w = dynamic_cast<QWidget*>(r.window);
    if (slot == app::RowSlot || slot == app::ColumnSlot) {
        if (!runner_.ModifiedOK(slot))
            return;
        auto* text = dynamic_cast<TTextForm*>(r.window);
        const int other = slot == app::RowSlot ? app::ColumnSlot : app::RowSlot;
        const bool otherShown = text && text->slotOf(other == app::ColumnSlot ? 1 : 0) &&
                                app::SlotRecord(other).window == r.window;
        if (text)
            text->half(slot == app::ColumnSlot ? 1 : 0)->clear();
        r.path = app::ExtractFilePath(r.path);
        r.fileName.clear();
        r.window = nullptr;
        if (otherShown) {
            // The other file stays in the shared window, alone.
            text->FormResize();
        } else if (QWidget* sub = subWindowOf(w)) {
            sub->close();
        } else if (w) {
            w->close();
        }
    } else {
        if (QWidget* sub = subWindowOf(w)) {
            if (!sub->close())
                return;
        } else if (w && !w->close()) {
            return;
        }
        if (slot == app::TraitsSlot)
            ArrangeMatrices();
    }
    QCoreApplication::processEvents();
    UpdateProjectModified();
    UpdatePanels();
    UpdateMenus();
}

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

bool TMainForm::SaveAs(int slot) {
    app::TChildParams* remembered = app::CurrentSlot();
    struct Restore {
        app::TChildParams* saved;
        ~Restore() { app::CurrentSlot() = saved; }
    } restore{remembered};
    app::TChildParams& r = app::SlotRecord(slot);
    QString current;
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window))
        current = m->FilePath();
    else if (auto* t = dynamic_cast<TTextForm*>(r.window))
        current = t->filePath(slot == app::ColumnSlot ? 1 : 0);
    else
        current = q(r.path);
    if (current.isEmpty())
        return false;
    const bool editing = slot <= app::TraitsSlot && r.editing;
    const QString filter = slot <= app::TraitsSlot   ? QStringLiteral("Qel (*.qel)")
                           : slot == app::ResultSlot ? QStringLiteral("Result file (*.txt);;All files (*)")
                                                     : QStringLiteral("Graph file (*.gph);;All files (*)");
    QString chosen;
    for (;;) {
        chosen = platform::ui().saveFileName(QStringLiteral("Save ") + QFileInfo(current).fileName() +
                                                 QStringLiteral(" As"),
                                             q(app::TakeProposedSaveName(slot, app::GetDefaultFolder())), filter);
        if (chosen.isEmpty())
            return false;
        const int check = app::CheckReservedFileName(chosen);
        if (check == 6)
            continue;
        if (check == 2)
            return false;
        // The file being edited may be saved over itself: the edits are
        // written elsewhere first and copied over it.
        const bool sameAsEdited =
            editing && QFileInfo(chosen).absoluteFilePath().compare(QFileInfo(current).absoluteFilePath(),
                                                                    Qt::CaseInsensitive) == 0;
        if (slot != app::ResultSlot && !sameAsEdited &&
            QFileInfo(current).fileName().compare(QLatin1String(wf::ResultFile), Qt::CaseInsensitive) != 0) {
            const int inUse = app::IsFileInUse(chosen);
            if (inUse == 6)
                continue;
            if (inUse == 2)
                return false;
        }
        break;
    }
    if (editing) {
        // The edits go to the slot's temporary file, which is then copied
        // to the chosen file; the window then reads that file afresh.
        app::CurrentSlot() = &r;
        const QString temp = runner_.workFile(TempMatrixNames[slot]);
        if (!matrixEdit_->SaveEdit(temp) || !runner_.CopyFile(temp, chosen))
            return false;
        QFile::remove(temp);
        app::AddToRecentList(slot, r.history, chosen);
        r.path = s(QFileInfo(chosen).absoluteFilePath());
        r.fileName = app::ExtractFileName(r.path);
        if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window)) {
            reindexEdited(*m);
            m->SetCaption();
        }
        app::SetLastFolder(r.path);
        if (settings_.project.empty())
            app::appFolders().userDataFolder = app::appFolders().lastFolder;
        r.modified = false;
        UpdateMenus();
        UpdatePanels();
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    if (slot <= app::TraitsSlot) {
        ok = runner_.CopyFile(current, chosen);
    } else if (auto* t = dynamic_cast<TTextForm*>(r.window)) {
        const int half = slot == app::ColumnSlot ? 1 : 0;
        // An unchanged text is copied byte for byte (line ends included).
        if (t->Truncated(half) || !t->TextChanged(half)) {
            ok = runner_.CopyFile(current, chosen);
        } else {
            ok = app::WriteTextReplacing(chosen, t->half(half)->toPlainText());
        }
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;
    app::AddToRecentList(slot, r.history, chosen);
    r.path = s(QFileInfo(chosen).absoluteFilePath());
    r.fileName = app::ExtractFileName(r.path);
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window)) {
        m->SetFilePath(q(r.path));
        m->SetCaption();
    } else if (auto* t = dynamic_cast<TTextForm*>(r.window)) {
        app::CurrentSlot() = &r;
        t->PositionWindow();
        t->SetCaption();
    }
    app::SetLastFolder(r.path);
    if (settings_.project.empty())
        app::appFolders().userDataFolder = app::appFolders().lastFolder;
    r.modified = false;
    if (slot == app::ResultSlot)
        r.editing = false;
    UpdateMenus();
    UpdatePanels();
    return true;
}

void TMainForm::SaveAsClick(int tag) {
    if (runner_.state().BatchRecording && tag != app::MainSlot && tag != app::SecondSlot) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording saving Main or Second matrix only."));
        return;
    }
    if (runner_.state().BatchRecording) {
        batch_->RecordSaveAs(tag);
        return;
    }
    if (tag == 6) {
        // Save the fresh RESULT.TXT under a new name: the result slot's file
        // becomes what is chosen.
        SaveAs(app::ResultSlot);
        return;
    }
    SaveAs(tag);
}

void TMainForm::SaveClick(int slot) {
    app::TChildParams& r = app::SlotRecord(slot);
    if (slot <= app::TraitsSlot) {
        auto* m = dynamic_cast<app::TMatrixForm*>(r.window);
        if (!m || !r.editing || r.path.empty())
            return;
        // The edits go to the slot's temporary file, which then replaces
        // the slot's file (through a temporary copy beside it).
        app::CurrentSlot() = &r;
        const QString temp = runner_.workFile(TempMatrixNames[slot]);
        if (!matrixEdit_->SaveEdit(temp) || !runner_.CopyFile(temp, m->FilePath()))
            return;
        QFile::remove(temp);
        reindexEdited(*m);
        r.modified = false;
        if (settings_.project.empty())
            app::appFolders().userDataFolder = app::ExtractFilePath(r.path);
        UpdateMenus();
        UpdatePanels();
        return;
    }
    auto* t = dynamic_cast<TTextForm*>(r.window);
    if (!t || r.path.empty())
        return;
    if (!app::WriteTextReplacing(q(r.path), t->half(0)->toPlainText()))
        return;
    t->half(0)->document()->setModified(false);
    r.editing = false;
    if (settings_.project.empty())
        app::appFolders().userDataFolder = app::ExtractFilePath(r.path);
    UpdateMenus();
}

bool TMainForm::AppendName() {
    app::TChildParams& r = app::SlotRecord(app::ResultSlot);
    for (;;) {
        const QString file = platform::ui().saveFileName(
            QStringLiteral("Append RESULT.TXT To"), q(app::FolderOfFirstEntry(r.history)),
            QStringLiteral("Result file (*.txt);;All files (*)"));
        if (file.isEmpty())
            return false;
        const int check = app::CheckReservedFileName(file);
        if (check == 6)
            continue;
        if (check == 2)
            return false;
        const int inUse = app::IsFileInUse(file);
        if (inUse == 6)
            continue;
        if (inUse == 2)
            return false;
        app::AddToRecentList(app::ResultSlot, r.history, file);
        r.path = s(QFileInfo(file).absoluteFilePath());
        r.fileName = app::ExtractFileName(r.path);
        return true;
    }
}

bool TMainForm::AppendResult(int slot) {
    (void)slot;
    app::TChildParams& r = app::SlotRecord(app::ResultSlot);
    app::TChildParams* remembered = app::CurrentSlot();
    auto* t = dynamic_cast<TTextForm*>(r.window);
    const int linesBefore = t ? t->half(0)->blockCount() : 0;
    if (!r.fileName.empty()) {
        const QString results = q(app::ExtractFilePath(r.path)) + q(r.fileName);
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Confirmation,
            QStringLiteral("Do you wish to append RESULT.TXT to\r") + results + QStringLiteral("?"),
            QString(), platform::Yes | platform::No | platform::Cancel);
        if (b == platform::Cancel)
            return false;
        if (b == platform::No && !AppendName())
            return false;
        if (b == platform::Yes)
            r.path = s(results);
    } else if (!AppendName()) {
        return false;
    }
    const QString resultTxt =
        q(app::IncludeTrailingSeparator(app::appFolders().workFolder)) + QLatin1String(wf::ResultFile);
    if (t && t->TextChanged(0) && !t->Truncated(0) &&
        !app::WriteTextReplacing(resultTxt, t->half(0)->toPlainText())) {
        app::CurrentSlot() = remembered;
        return false;
    }
    const QString target = q(r.path);
    if (!app::AppendFile(resultTxt, target)) {
        app::CurrentSlot() = remembered;
        return false;
    }
    r.modified = false;
    r.editing = false;
    OpenAText(app::ResultSlot);
    if (auto* shown = dynamic_cast<TTextForm*>(r.window)) {
        QScrollBar* bar = shown->half(0)->verticalScrollBar();
        bar->setValue(bar->maximum() - std::max(0, linesBefore));
    }
    app::CurrentSlot() = remembered;
    UpdateMenus();
    return true;
}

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
    for (int k = 0; k < 6; ++k)
        app::BuildReopenMenu(k, app::SlotRecord(k).history);
    const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                   "Species Curves History", "Stress History", "Distributions History"};
    for (int k = 0; k < 5; ++k)
        app::BuildReopenMenu(app::RecentDendrogram + k, shared_.histories[others[k]]);
    applyReopenHints();
}

void TMainForm::applyReopenHints() {
    // Entries that show only a file name tell where the file lies when the
    // mouse rests on them.
    const bool hints = !settings_.options.ReopenFilePaths && settings_.options.ReopenFileHints;
    for (QMenu* menu : reopenMenus_) {
        if (!menu)
            continue;
        menu->setToolTipsVisible(hints);
        for (QAction* a : menu->actions())
            if (!a->statusTip().isEmpty())
                a->setToolTip(QFileInfo(a->statusTip()).absolutePath());
    }
}

void TMainForm::RemoveFromHistory(int position, int index) {
    std::vector<std::string>* list = nullptr;
    if (position == 0)
        list = &settings_.projectHistory;
    else if (position >= 2 && position <= 7)
        list = &app::SlotRecord(position - 2).history;
    else if (position >= 8 && position <= 12) {
        const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                       "Species Curves History", "Stress History", "Distributions History"};
        list = &shared_.histories[others[position - 8]];
    }
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return;
    const QString full = q((*list)[static_cast<std::size_t>(index)]);
    const QString shown = settings_.options.ReopenFilePaths ? full : QFileInfo(full).fileName();
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Remove\r\r") + shown +
                                      QStringLiteral("\r\rfrom the reopen menu history?"),
                                  QString(), platform::Ok | platform::Cancel) != platform::Ok)
        return;
    list->erase(list->begin() + index);
    app::BuildReopenMenu(app::RecentProject, settings_.projectHistory);
    UpdateReopenMenu();
    UpdateMenus();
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
    QCoreApplication::processEvents();
    const QSize client = mdi_->viewport()->size();
    const std::array<app::LayoutRect, 3> rects = app::MatrixLayout(
        client.width(), client.height(), app::SlotRecord(app::TraitsSlot).window != nullptr);
    for (int k = 0; k < 3; ++k) {
        QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(app::SlotRecord(k).window));
        if (!sub)
            continue;
        sub->showNormal();
        sub->setGeometry(rects[k].left, rects[k].top, rects[k].width, rects[k].height);
    }
}

void TMainForm::ArrangeClick() {
    ArrangeMatrices();
    const QSize client = mdi_->viewport()->size();
    const std::array<app::LayoutRect, 2> rects = app::TextLayout(client.width(), client.height());
    if (QWidget* sub = subWindowOf(graphTextForm())) {
        sub->showNormal();
        sub->setGeometry(rects[0].left, rects[0].top, rects[0].width, rects[0].height);
    }
    if (QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(app::SlotRecord(app::ResultSlot).window))) {
        sub->showNormal();
        sub->setGeometry(rects[1].left, rects[1].top, rects[1].width, rects[1].height);
    }
    QCoreApplication::processEvents();
}

void TMainForm::ToFront() {
    for (int slot :
         {app::ResultSlot, app::ColumnSlot, app::RowSlot, app::TraitsSlot, app::SecondSlot, app::MainSlot})
        if (QWidget* sub = subWindowOf(dynamic_cast<QWidget*>(app::SlotRecord(slot).window)))
            sub->raise();
}

void TMainForm::Tile1Click() {
    ToFront();
    mdi_->tileSubWindows();
}

void TMainForm::Cascade1Click() {
    ToFront();
    mdi_->cascadeSubWindows();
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

void TMainForm::reindexEdited(app::TMatrixForm& window) {
    // The saved file replaces what the window showed: the typed texts go,
    // the names, types and index are read again, editing goes on.
    app::TChildParams* slot = window.Slot();
    if (!slot)
        return;
    window.SetFilePath(q(slot->path));
    window.ClearEdits();
    app::CurrentSlot() = slot;
    window.SetupIndex();
    if (slot->editing)
        window.StartEditGrid();
    else
        window.SetupRowCol();
    window.SetModified(false);
}

bool TMainForm::SlotHasChangedCells(int slot) {
    auto* m = dynamic_cast<app::TMatrixForm*>(app::SlotRecord(slot).window);
    return m && m->Modified();
}

bool TMainForm::HintSuppressed(Hint hint) {
    const app::ProgramOptions& o = settings_.options;
    switch (hint) {
    case Hint::Ordination:
        return o.SuppressOrdGraphMsg;
    case Hint::Dendrogram:
        return o.SuppressDendGraphMsg;
    case Hint::SpeciesArea:
        return o.SuppressSpecGraphMsg;
    case Hint::Stress:
        return o.SuppressStressGraphMsg;
    }
    return true;
}

void TMainForm::ShowHint(Hint hint) {
    const auto lines = [](const std::vector<std::string>& texts) {
        QStringList list;
        for (const std::string& t : texts)
            list << platform::fromFileText(t);
        return list;
    };
    app::ProgramOptions& o = settings_.options;
    std::unique_ptr<TGraphMsgForm> form;
    switch (hint) {
    case Hint::Ordination:
        form =
            std::make_unique<TGraphMsgForm>(QStringLiteral("Ordination Graph Message"),
                                            lines(app::OrdGraphMsgLines(runner_.state().GraphColumnPresent)),
                                            help::OrdinationGraphHint, o.SuppressOrdGraphMsg, this);
        break;
    case Hint::Dendrogram:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("Dendrogram Graph Message"),
                                               lines(app::DendGraphMsgLines()), help::DendrogramGraphHint,
                                               o.SuppressDendGraphMsg, this);
        break;
    case Hint::SpeciesArea:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("Species-Area Curves Graph Message"),
                                               lines(app::SpecGraphMsgLines()), help::SpeciesAreaGraphHint,
                                               o.SuppressSpecGraphMsg, this);
        break;
    case Hint::Stress:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("NMS Stress Graph Message"),
                                               lines(app::StressGraphMsgLines()), help::NmsStressGraphHint,
                                               o.SuppressStressGraphMsg, this);
        break;
    }
    if (!form)
        return;
    if (ModalRunner())
        ModalRunner()(*form);
    else
        form->exec();
}

void TMainForm::MatchingNamesMsg(const QStringList& lines) {
    TMatchingNamesMsgForm form(lines, settings_.options.SuppressMatchingNamesMsg, this);
    for (;;) {
        if (ModalRunner())
            ModalRunner()(form);
        else
            form.exec();
        if (!form.DetailsRequested)
            break;
        form.DetailsRequested = false;
        nameCommands_->FindUnmatched(1);
    }
}

void TMainForm::OpeningMatchingNamesMsg() {
    MatchingNamesMsg({platform::fromFileText(app::OpeningMatchingNamesLine())});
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
