#include "main/window/StartupSequence.h"
#include "base/ModalDialogs.h"

#include "main/batch/BatchCommands.h"
#include "main/runner/GaugeLoader.h"
#include "main/commands/SlotFileCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsRecords.h"
#include "main/window/TOpenDialogForm.h"
#include "main/commands/TOperationForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "base/core/MakerWebSite.h"
#include "main/core/UpdateHandOver.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "main/transfer/DataTransferCommands.h"
#include "main/commands/EditCommands.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/transfer/WorkbookTransfers.h"
#include "main/commands/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/commands/SpeciesAreaCommands.h"
#include "main/commands/PlotFileCommands.h"
#include "main/window/MainCommandsHost.h"
#include "main/commands/AddInCommands.h"
#include "main/commands/AdvisorCommands.h"
#include "main/commands/SoftwareUpdateCommands.h"
#include "main/commands/TMemoryRequirementsForm.h"
#include "main/commands/AppendGraphFileCommand.h"
#include "main/commands/MatrixToGraphCommand.h"
#include "main/commands/PreferencesCommands.h"
#include "main/commands/ScatterplotCommand.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "main/commands/BoxplotCommand.h"
#include "main/commands/ScatterplotMatrixCommand.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/commands/NameCommands.h"
#include "main/commands/PrintCommands.h"
#include "main/commands/ToolsCommands.h"
#include "main/commands/ModifyCommands.h"
#include "main/commands/SummaryCommands.h"
#include "main/commands/TAnalysisCommands.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/ShadeTable.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "graphs/plots/TNMSChartForm.h"
#include "help/HelpService.h"
#include "main/commands/DendrogramCommands.h"
#include "main/project/SettingsGlobals.h"
#include "main/project/SlotPanel.h"
#include "main/runner/TAskUseTempForm.h"
#include "main/window/TGraphMsgForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "main/commands/TwoWayDendrogramCommands.h"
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
#include "main/commands/MatrixRepair.h"
#include "main/hosts/SlotGuard.h"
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
#include "tavrel/ProgramVersion.h"
#include "session/core/Session.h"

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

} // namespace

StartupSequence::StartupSequence(StartupHost& host, const Parts& parts)
    : host_(host), runner_(parts.runner), slotGuard_(parts.slotGuard), gauge_(parts.gauge), mdi_(parts.mdi),
      toolsCommands_(parts.tools), slotFiles_(parts.slotFiles), ini_(parts.ini), settings_(parts.settings),
      shared_(parts.shared), programFolder_(parts.programFolder), batchFolder_(parts.batchFolder),
      version6Folder_(parts.version6Folder), graphFilesChoice_(parts.graphFilesChoice),
      ProjectModified(parts.projectModified), ClosingProgram(parts.closingProgram), BusyFlag(parts.busy),
      PrinterAvailable(parts.printerAvailable), closed_(parts.closed), startupPaths_(parts.startupPaths),
      commandLineFiles_(parts.commandLineFiles) {}

void StartupSequence::FormCreate() {
    const StartupPaths& paths = startupPaths_;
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
    runner_.session().folders().documentsFolder = s(documents);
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
    runner_.session().folders().workFolder = choice.workFolder;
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

bool StartupSequence::FormShow() {
    app::WorkFolderState state;
    if (!app::CheckWorkFolder(runner_.session().folders(), state)) {
        // The Start In choice: a folder this user may write to.
        for (;;) {
            const platform::FolderDialogText explanation(
                QStringLiteral("Select a folder that you have write privileges to.\n"
                               "Tavrel needs the folder to write temporary files\n"
                               "and you're personal Tavrel preferences."));
            const QString folder = platform::ui().folderName(QStringLiteral("Start In Folder"),
                                                             q(runner_.session().folders().workFolder));
            if (folder.isEmpty()) {
                platform::ui().messageBox(MsgKind::Information, QStringLiteral("Exiting Tavrel"));
                return false;
            }
            runner_.session().folders().workFolder = s(withSlash(folder));
            if (app::CheckWorkFolder(runner_.session().folders(), state)) {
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

    const QString work = q(runner_.session().folders().workFolder);
    host_.action(QStringLiteral("RestoreAnalysisDefaults"))
        ->setEnabled(fileExists(programFolder_ + QLatin1String(wf::DefaultOptionsFile)));
    host_.action(QStringLiteral("RestoreGraphsDefaults"))
        ->setEnabled(fileExists(programFolder_ + QLatin1String(wf::DefaultGraphsFile)));
    const QString v6Options = previousOptionsFile(version6Folder_);
    const bool haveV6 = !version6Folder_.isEmpty() && fileExists(v6Options);
    host_.action(QStringLiteral("Import6Options"))->setVisible(haveV6);

    const QString options = work + QLatin1String(wf::OptionsFile);
    if (fileExists(options)) {
        app::ReadProgramOptionsFile(runner_.session().options(), s(options), app::LocaleDecimalSeparator());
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
    app::ReadAdvisorOptions(runner_.session().advisorOptions(), s(work));

    app::BuildReopenMenu(app::RecentProject, settings_.projectHistory);
    LoadIniFiles();
    openArgumentFiles();
    ProjectModified = false;
    host_.SetCaption();

    if (QFileInfo::exists(work + QLatin1String(wf::UpdateHandOff))) {
        ReadUpdateHandOverFile();
    } else if (!settings_.options.SuppressOpeningMsg) {
        // Once the main window is on the screen, so that the window opens
        // over it rather than alone on an empty desktop.
        QTimer::singleShot(0, host_.MainWindow(), [this] {
            if (host_.MainWindow()->isVisible() && !closed_)
                GettingStartedDialog();
        });
    }
    return true;
}

bool StartupSequence::ReadUpdateHandOverFile() {
    const std::string work = app::IncludeTrailingSeparator(runner_.session().folders().workFolder);
    const std::string path = work + wf::UpdateHandOff;
    const app::UpdateHandOver handOver = app::ReadUpdateHandOver(path);
    if (!handOver.opened) {
        app::FileAccessError(q(path));
        return false;
    }
    app::RemoveUpdateFiles(path, handOver, work);
    MsgButton answer = platform::No;
    if (platform::fromFileText(handOver.installedVersion) == QString::fromLatin1(tavrel::ProgramVersion)) {
        answer = platform::ui().messageBox(
            MsgKind::Confirmation,
            QStringLiteral("Update was successful!\r\rDo you want to view update details on the website?"),
            QStringLiteral("Confirm"), platform::Yes | platform::No, platform::No);
    } else {
        answer = platform::ui().messageBox(
            MsgKind::Error,
            QStringLiteral(
                "Update was unsuccessful\r\rDo you want to try updating manually from the website?"),
            QString(), platform::Yes | platform::No);
    }
    if (answer == platform::Yes)
        platform::ui().openDesktop(QUrl(QLatin1String(app::MakerWebSite) + QLatin1String(app::UpdatePage)));
    return true;
}

void StartupSequence::GettingStartedDialog() {
    TOpenDialogForm form(
        settings_.options.SuppressOpeningMsg, [this] { toolsCommands_->ViewUsersBookletClick(); },
        host_.MainWindow());
    ModalDialogs::Exec(form);
}

void StartupSequence::openArgumentFiles() {
    const std::optional<QStringList>& named = commandLineFiles_;
    const QStringList args = named ? *named : QCoreApplication::arguments().mid(1);
    // A project named on the command line brings back its whole working
    // state; the other files named with it are not opened over it.
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        const QString ext = info.suffix().toLower();
        if (info.isFile() && (ext == QLatin1String("7prj") || ext == QLatin1String("prj"))) {
            host_.OpenAProject(info.absoluteFilePath());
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
        if (!slotGuard_.EditedOK(slot) || !slotGuard_.ModifiedOK(slot))
            break;
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        r.path = s(info.absoluteFilePath());
        app::AddToRecentList(runner_.session().folders(), slot, r.history, info.absoluteFilePath());
        host_.OpenAMatrix(slot);
        ++slot;
    }
}

void StartupSequence::RestoreAnalysisDefaultsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Restore all analyses defaults?"),
                                  QString(), platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::RestoreAnalysisDefaults)) != platform::Yes)
        return;
    RestoreAnalyses();
    host_.UpdateProjectModified();
}

void StartupSequence::RestoreAnalyses() {
    app::ReadProgramOptionsFile(runner_.session().options(),
                                s(programFolder_ + QLatin1String(wf::DefaultOptionsFile)),
                                app::LocaleDecimalSeparator());
}

void StartupSequence::RestoreGraphsDefaultsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Restore all graphs defaults?"),
                                  QString(), platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::RestoreGraphsDefaults)) != platform::Yes)
        return;
    RestoreGraphs();
    host_.UpdateProjectModified();
}

void StartupSequence::RestoreGraphs() {
    // A missing factory file gives the built-in factory values of every
    // section, as does every key the file lacks.
    graphs::ReadAllGraphOptions(runner_.session().graph(),
                                s(programFolder_ + QLatin1String(wf::DefaultGraphsFile)));
}

void StartupSequence::Import6OptionsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Import your version 6 analyses options?"), QString(),
                                  platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::ImportVersion6Options)) != platform::Yes)
        return;
    app::ReadProgramOptionsFile(runner_.session().options(), s(previousOptionsFile(version6Folder_)),
                                app::LocaleDecimalSeparator());
    host_.UpdateProjectModified();
}

QString StartupSequence::settingsPath() const {
    return q(app::IncludeTrailingSeparator(runner_.session().folders().workFolder)) +
           QLatin1String(wf::SettingsFile);
}

void StartupSequence::ReadPreferences() {
    ini_ = app::IniFile();
    ini_.load(s(settingsPath()));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize client = mdi_->viewport()->size();
    app::readProgramSettings(ini_, settings_, runner_.session().slotRecords(), {sg.width(), sg.height()},
                             {std::max(client.width(), 1), std::max(client.height(), 1)});
    const app::WindowPlace& place = settings_.mainWindow;
    if (place.width > 0 && place.height > 0)
        host_.MainWindow()->setGeometry(place.left, place.top, place.width, place.height);
    if (place.state == 2)
        host_.MainWindow()->setWindowState(host_.MainWindow()->windowState() | Qt::WindowMaximized);
    for (int k : {int(app::RowSlot), int(app::ColumnSlot), int(app::ResultSlot)})
        slotFiles_->SetUnplaced(
            k, !ini_.hasKey(runner_.session().slotTable().record(k).name + " Window", "Width"));

    app::ReopenOptions().maxFiles = settings_.options.ReopenMaxFiles;
    app::ReopenOptions().showPaths = settings_.options.ReopenFilePaths;
    app::ShowCellHeadings() = settings_.options.ShowCellHeadings;
    runner_.session().childFonts() = settings_.fonts;
    graphFilesChoice_ = settings_.graphFileDisplay;
    if (graphFilesChoice_ < 0 || graphFilesChoice_ > 2)
        graphFilesChoice_ = -1;
    TTextForm::SplitDirection() = settings_.splitVertically ? 0 : 1;
    app::AddInModuleList() = settings_.moduleHistory;

    // The shared part: the graph preference sections, then folders and lists.
    graphs::GraphDecimalSeparator() = app::LocaleDecimalSeparator();
    graphs::readAllGraphSections(runner_.session().graph(), ini_);
    app::readFoldersSection(
        ini_, shared_, runner_.session().slotRecords(), runner_.session().folders().documentsFolder,
        [](const std::string& f) { return QFileInfo(q(f)).isDir(); },
        [](const std::string& f) { return fileExists(q(f)); });
    runner_.session().folders().lastFolder = shared_.defaultPath;
    runner_.session().folders().userDataFolder = shared_.userDataFolder;
    runner_.session().cellNumberFormat().format = shared_.matrixFormatCategory;
    runner_.session().cellNumberFormat().decimals = shared_.matrixFormatDigits;
    SettingsGlobals::publish(runner_.session(), settings_, shared_);
    applyFontsAndFormats();
}

void StartupSequence::applyFontsAndFormats() {
    const app::TChildFont& f = runner_.session().childFonts().screenMatrices;
    QFont font(q(f.name), f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    app::MatrixScreenFont() = font;
}

void StartupSequence::collectSharedFromGlobals() {
    SettingsGlobals::collect(runner_.session(), settings_, shared_);
    settings_.options.ShowCellHeadings = app::ShowCellHeadings();
    settings_.fonts = runner_.session().childFonts();
    settings_.fixedPitch = settings_.fonts.fixedPitch;
    settings_.graphFileDisplay = graphFilesChoice_ < 0 ? 3 : graphFilesChoice_;
    settings_.splitVertically = TTextForm::SplitDirection() == 0;
    settings_.moduleHistory = app::AddInModuleList();
    shared_.defaultPath = runner_.session().folders().lastFolder;
    shared_.userDataFolder = runner_.session().folders().userDataFolder;
    shared_.matrixFormatCategory = runner_.session().cellNumberFormat().format;
    shared_.matrixFormatDigits = runner_.session().cellNumberFormat().decimals;
    if (host_.MainWindow()->isMaximized()) {
        settings_.mainWindow.state = 2;
    } else if (host_.MainWindow()->isMinimized()) {
        settings_.mainWindow.state = 1;
    } else {
        const QWidget* window = host_.MainWindow();
        settings_.mainWindow = {window->width(), window->height(), window->y(), window->x(), 0};
    }
    // The slot records keep the place of each open window.
    for (app::TChildParams& slot : runner_.session().slotRecords()) {
        if (!slot.window)
            continue;
        if (QWidget* sub = SlotFileCommands::subWindowOf(dynamic_cast<QWidget*>(slot.window));
            sub && !sub->isMaximized()) {
            slot.width = sub->width();
            slot.height = sub->height();
            slot.top = sub->y();
            slot.left = sub->x();
        }
    }
}

bool StartupSequence::WritePreferences() {
    collectSharedFromGlobals();
    app::writeProgramSettings(ini_, settings_, runner_.session().slotRecords());
    graphs::writeAllGraphSections(runner_.session().graph(), ini_);
    app::writeFoldersSection(ini_, shared_, runner_.session().slotRecords());
    if (!ini_.save(s(settingsPath()))) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not save ") + settingsPath());
        return false;
    }
    return true;
}

void StartupSequence::LoadIniFiles() {
    host_.UpdateReopenMenu();
    host_.BuildAddInMenu();
    for (int slot : {app::ResultSlot, app::RowSlot, app::ColumnSlot}) {
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        if (fileExists(q(r.path)))
            host_.OpenAText(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    for (int slot : {app::TraitsSlot, app::SecondSlot, app::MainSlot}) {
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        if (fileExists(q(r.path)))
            host_.OpenAMatrix(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    host_.UpdateMenus();
}

bool StartupSequence::CkProjectModified() {
    if (!ProjectModified)
        return true;
    const unsigned buttons =
        ClosingProgram ? (platform::Yes | platform::No | platform::Cancel) : (platform::Yes | platform::No);
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Confirmation, q(settings_.project) + QStringLiteral(" has been modified.\rSave project?"),
        QString(), buttons);
    if (b == platform::Cancel)
        return false;
    if (b == platform::Yes && !host_.SaveAProject())
        return false;
    ClosingProgram = false;
    ProjectModified = false;
    return true;
}

bool StartupSequence::FormCloseQuery() {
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
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        if (!r.window)
            continue;
        if (slot <= app::TraitsSlot && r.editing && !slotGuard_.EditedOK(slot))
            return false;
        if (!slotGuard_.ModifiedOK(slot))
            return false;
    }
    return true;
}

void StartupSequence::FormClose() {
    if (closed_ || app::BatchPlaying())
        return;
    closed_ = true;
    app::WorkFolderState state;
    if (app::CheckWorkFolder(runner_.session().folders(), state)) {
        // Writing the settings and options can take a moment on a slow
        // drive: the user sees why the program has not gone yet.
        FreeOperationForm();
        OperationForm() = new TOperationForm(host_.MainWindow());
        OperationForm()->MessageLabel->setText(QStringLiteral("Saving Files"));
        OperationForm()->showCentred();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WritePreferences();
        const std::string options =
            app::IncludeTrailingSeparator(runner_.session().folders().workFolder) + wf::OptionsFile;
        const std::string failure =
            app::WriteProgramOptionsFile(runner_.session().options(), options, app::LocaleDecimalSeparator());
        QApplication::restoreOverrideCursor();
        FreeOperationForm();
        if (!failure.empty())
            platform::ui().messageBox(MsgKind::Error, q(failure));
    }
    // The windows go now: a matrix read from a local copy removes the copy.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        sub->close();
}
