#include "main/window/StartupSequence.h"
#include "base/StdText.h"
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
#include "graphs/ordination/TFlexQueryForm.h"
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
#include "platform/HelpViewer.h"
#include "platform/HintLineBreaks.h"
#include "platform/TitleFit.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include <QAbstractEventDispatcher>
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

using stdtext::q;
using stdtext::s;

using stdtext::withSlash;

bool startupFileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The previous version's options file in `folder`: it comes from another
// system, so its name is matched without regard to case; the canonical
// spelling when no such file is there.
QString previousOptionsFile(const QString& folder) {
    const QString name = QLatin1String(wf::PreviousOptionsFile);
    if (folder.isEmpty() || startupFileExists(folder + name))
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

StartupSequence::StartupSequence(StartupHost& host, const Parts& parts) : host_(host), parts_(parts) {}

void StartupSequence::FormCreate() {
    const StartupPaths& paths = parts_.startupPaths;
    parts_.programFolder = withSlash(paths.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                   : paths.programFolder);
    help::HelpService::setProgramFolder(parts_.programFolder);
    const QString current = paths.currentFolder.isEmpty() ? QDir::currentPath() : paths.currentFolder;

    if (app::FileAssociationsEnabled()) {
        QString dataHome = paths.dataHome;
        if (dataHome.isEmpty())
            dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!dataHome.isEmpty())
            app::WriteFileAssociations(
                s(withSlash(dataHome)),
                s(parts_.programFolder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    const QString documents = withSlash(platform::specialFolders().documents());
    parts_.runner.session().folders().documentsFolder = s(documents);
    app::EnsureFolder(s(documents));
    app::EnsureFolder(s(documents + QStringLiteral("Projects/")));
    const QString examples =
        paths.examplesFolder.isEmpty() ? findExamplesFolder(parts_.programFolder) : paths.examplesFolder;
    app::CopyExampleDataOnce(s(examples), s(documents));
    app::CopyAddInModulesOnce(s(parts_.programFolder), s(documents));
    app::EnsureFolder(s(documents + QStringLiteral("Add-In Modules/")));

    const QString userData = withSlash(platform::specialFolders().userData());
    const app::StartupFolderChoice choice = ChooseFolders(current, parts_.programFolder);
    parts_.runner.session().folders().workFolder = choice.workFolder;
    if (!choice.startFolderUsed) {
        app::EnsureFolder(choice.workFolder);
        parts_.version6Folder =
            QFileInfo(userData + QStringLiteral("..")).absoluteFilePath() + QStringLiteral("/Tavrel 6/");
    }
    parts_.batchFolder = q(choice.batchFolder);
    app::EnsureFolder(choice.batchFolder);
    parts_.runner.setProgramFolder(parts_.programFolder);
    parts_.gauge.setProgramFolder(parts_.programFolder);
}

tavrel::app::StartupFolderChoice StartupSequence::ChooseFolders(const QString& currentFolder,
                                                                const QString& programFolder) {
    return app::ChooseWorkFolder(
        s(currentFolder), s(withSlash(programFolder)), s(withSlash(platform::specialFolders().userData())),
        s(withSlash(platform::specialFolders().documents())), platform::systemSeams().driveKind,
        [](const std::string& folder) { return app::IsFolderWritable(folder); });
}

bool StartupSequence::FormShow() {
    app::WorkFolderState state;
    if (!app::CheckWorkFolder(parts_.runner.session().folders(), state)) {
        // The Start In choice: a folder this user may write to.
        for (;;) {
            const platform::FolderDialogText explanation(
                QStringLiteral("Select a folder that you have write privileges to.\n"
                               "Tavrel needs the folder to write temporary files\n"
                               "and you're personal Tavrel preferences."));
            const QString folder = platform::ui().folderName(QStringLiteral("Start In Folder"),
                                                             q(parts_.runner.session().folders().workFolder));
            if (folder.isEmpty()) {
                platform::ui().messageBox(MsgKind::Information, QStringLiteral("Exiting Tavrel"));
                return false;
            }
            parts_.runner.session().folders().workFolder = s(withSlash(folder));
            if (app::CheckWorkFolder(parts_.runner.session().folders(), state)) {
                platform::ui().messageBox(
                    MsgKind::Information,
                    folder +
                        QStringLiteral(
                            "\ris a valid folder.\rTo avoid this dialog next time you start Tavrel, "
                            "change\rthe Tavrel desktop icon Start In folder property to\r\r") +
                        folder);
                parts_.batchFolder = withSlash(folder) + QStringLiteral("Batch/");
                app::EnsureFolder(s(parts_.batchFolder));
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
    // The work folder is this program's now: what a program that was
    // killed in it left is looked at before anything is read, and this
    // program's own saves are recorded from here on.
    const tavrel::app::PendingSaves::Recovery recovery =
        tavrel::app::PendingSaves::Recover(parts_.runner.session().folders().workFolder);
    pendingSaves_.begin(parts_.runner.session().folders().workFolder);
    parts_.printerAvailable =
        platform::systemSeams().printerAvailable ? platform::systemSeams().printerAvailable() : false;
    ReadPreferences();

    const QString work = q(parts_.runner.session().folders().workFolder);
    host_.action(QStringLiteral("RestoreAnalysisDefaults"))
        ->setEnabled(startupFileExists(parts_.programFolder + QLatin1String(wf::DefaultOptionsFile)));
    host_.action(QStringLiteral("RestoreGraphsDefaults"))
        ->setEnabled(startupFileExists(parts_.programFolder + QLatin1String(wf::DefaultGraphsFile)));
    const QString v6Options = previousOptionsFile(parts_.version6Folder);
    const bool haveV6 = !parts_.version6Folder.isEmpty() && startupFileExists(v6Options);
    host_.action(QStringLiteral("Import6Options"))->setVisible(haveV6);

    const QString options = work + QLatin1String(wf::OptionsFile);
    // A batch play that never ended (the program was killed in it) left its
    // commands' options in the options file and the user's beside it.
    const QString playOptions = work + QLatin1String(wf::BatchPlayOptionsFile);
    if (startupFileExists(playOptions) &&
        app::ReadProgramOptionsFile(parts_.runner.session().options(), s(playOptions),
                                    app::LocaleDecimalSeparator())) {
        const std::string failure = app::WriteProgramOptionsFile(parts_.runner.session().options(),
                                                                 s(options), app::LocaleDecimalSeparator());
        // Kept while the options file could not take them back, so that
        // the next start tries again.
        if (failure.empty())
            QFile::remove(playOptions);
        playOptionsRestored_ = true;
    } else if (startupFileExists(options)) {
        app::ReadProgramOptionsFile(parts_.runner.session().options(), s(options),
                                    app::LocaleDecimalSeparator());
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
    app::ReadAdvisorOptions(parts_.runner.session().advisorOptions(), s(work));

    app::BuildReopenMenu(app::RecentProject, parts_.settings.projectHistory);
    LoadIniFiles();
    // What was reopened so far is what the last orderly end recorded.
    const QString recoveryMessage = recovery.abnormalEnd ? recoveryText(recovery) : QString();
    // Reopening the last session's files changes nothing the user has to
    // save: a project named on the command line then opens as File > Open
    // > Project opens it, without a save question about the project before.
    parts_.projectModified = false;
    // The program's entry hands over the files of its command line.
    const std::optional<QStringList>& named = parts_.commandLineFiles;
    const bool projectOpened = openArgumentFiles(named ? *named : QStringList(), false);
    // The last session's project may have been left with changes unsaved,
    // and files named on the command line go into it: whenever what is
    // open is not what the project file records, the project is modified.
    // A project just opened has settled that itself.
    if (!projectOpened)
        parts_.projectModified = host_.OpenFilesDifferFromProject();
    host_.SetCaption();
    started_ = true;

    const bool updateHandedOver = QFileInfo::exists(work + QLatin1String(wf::UpdateHandOff));
    if (updateHandedOver)
        ReadUpdateHandOverFile();
    // Said once the start is over and the main window's event loop runs:
    // queued only now, as the start's own event processing (laying out the
    // files it opens, its questions) would otherwise show it in the middle
    // of the start, which would then wait for a click. Getting Started
    // follows it, once the main window is on the screen, so that it opens
    // over it rather than alone on an empty desktop.
    const bool gettingStarted = !updateHandedOver && !parts_.settings.options.SuppressOpeningMsg;
    if (!recoveryMessage.isEmpty() || gettingStarted)
        QTimer::singleShot(0, host_.MainWindow(), [this, recoveryMessage, gettingStarted] {
            if (!recoveryMessage.isEmpty() && !parts_.closed)
                platform::ui().messageBox(MsgKind::Information, recoveryMessage);
            if (gettingStarted && host_.MainWindow()->isVisible() && !parts_.closed)
                GettingStartedDialog();
        });
    return true;
}

QString StartupSequence::recoveryText(const tavrel::app::PendingSaves::Recovery& recovery) const {
    static const char* const slotTexts[app::SlotCount] = {"Main matrix",       "Second matrix",
                                                          "Traits matrix",     "Graph row file",
                                                          "Graph column file", "Results file"};
    QStringList reopened;
    if (!parts_.settings.project.empty())
        reopened << QStringLiteral("Project: ") + q(parts_.settings.project);
    for (int slot = app::MainSlot; slot < app::SlotCount; ++slot) {
        const app::TChildParams& r = parts_.runner.session().slotTable().record(slot);
        if (r.window && !r.fileName.empty())
            reopened << QLatin1String(slotTexts[slot]) + QStringLiteral(": ") + q(r.path);
    }
    QString text = QStringLiteral("Tavrel did not end normally the last time it ran (it was stopped or it "
                                  "crashed), so what was open then was not recorded.\r\r");
    if (reopened.isEmpty())
        text += QStringLiteral("Nothing was reopened: no file was open when Tavrel last ended normally.");
    else
        text += QStringLiteral("Reopened as it was when Tavrel last ended normally:\r    ") +
                reopened.join(QStringLiteral("\r    "));
    if (playOptionsRestored_)
        text += QStringLiteral("\r\rA batch play was under way: the analysis options in force before it "
                               "were restored.");
    if (!recovery.removed.empty()) {
        text += QStringLiteral("\r\rRemoved what interrupted saves left behind (each file being saved "
                               "keeps what it held before that save):");
        for (const std::string& file : recovery.removed)
            text += QStringLiteral("\r    ") + q(file);
    }
    if (!recovery.notRemoved.empty()) {
        text += QStringLiteral("\r\rCould not remove what interrupted saves left behind:");
        for (const std::string& file : recovery.notRemoved)
            text += QStringLiteral("\r    ") + q(file);
    }
    return text;
}

bool StartupSequence::ReadUpdateHandOverFile() {
    const std::string work = app::IncludeTrailingSeparator(parts_.runner.session().folders().workFolder);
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
        platform::openWebAddress(QUrl(QLatin1String(app::MakerWebSite) + QLatin1String(app::UpdatePage)));
    return true;
}

void StartupSequence::GettingStartedDialog() {
    TOpenDialogForm form(
        parts_.settings.options.SuppressOpeningMsg, [this] { parts_.tools->ViewUsersBookletClick(); },
        host_.MainWindow());
    ModalDialogs::Exec(form);
}

bool StartupSequence::openArgumentFiles(const QStringList& args, bool handedOver) {
    // Every file named is opened or named in one message that says why not,
    // except a read-only or locked one, whose own message has said so.
    QStringList notOpened;
    const auto refuse = [&notOpened](const QString& path, const QString& why) {
        notOpened << path + QStringLiteral("\r    ") + why;
    };
    const auto isProjectName = [](const QFileInfo& info) {
        const QString ext = info.suffix().toLower();
        return ext == QLatin1String("7prj") || ext == QLatin1String("prj");
    };
    // A project named on the command line brings back its whole working
    // state: the first one found is opened, and the matrices named with it
    // are not opened over its own.
    QString project;
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        if (project.isEmpty() && info.isFile() && isProjectName(info))
            project = info.absoluteFilePath();
    }
    // Matrix files named on the command line (a desktop file association
    // passes one) go into the main, second and traits slots in turn.
    int slot = app::MainSlot;
    bool slotsRefused = false;
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        const QString path = info.absoluteFilePath();
        const bool matrix = info.suffix().compare(QStringLiteral("qel"), Qt::CaseInsensitive) == 0;
        if (!info.exists()) {
            refuse(path, QStringLiteral("The file was not found."));
        } else if (!info.isFile()) {
            refuse(path, QStringLiteral("It is a folder, not a file."));
        } else if (isProjectName(info)) {
            if (path != project)
                refuse(path, QStringLiteral("Only one project is opened at a time: ") + project +
                                 QStringLiteral(" was opened."));
        } else if (!matrix) {
            refuse(path, QStringLiteral("Only projects (.7prj, .prj) and matrix files (.qel) are opened "
                                        "from the command line."));
        } else if (!project.isEmpty()) {
            refuse(path, QStringLiteral("The project ") + project +
                             QStringLiteral(" was opened with it and brings its own files."));
        } else if (slot > app::TraitsSlot) {
            refuse(path, QStringLiteral("The main, second and traits matrices were already given."));
        } else if (app::CheckFileWritable(path)) {
            // Its own message has said why: naming it again in the list
            // would tell the user twice. The file open in the slot stays.
        } else if (slotsRefused || !parts_.slotGuard.EditedOK(slot) || !parts_.slotGuard.ModifiedOK(slot)) {
            slotsRefused = true;
            refuse(path, QStringLiteral("The file open in its place was kept."));
        } else {
            app::TChildParams& r = parts_.runner.session().slotTable().record(slot);
            r.path = s(path);
            app::AddToRecentList(parts_.runner.session().folders(), slot, r.history, path);
            host_.OpenAMatrix(slot);
            if (r.window)
                host_.UpdateProjectModified();
            ++slot;
        }
    }
    // A project handed over that is open here already is the window the
    // user asked for: it is not read again over the work done in it.
    const bool alreadyOpen = handedOver && !project.isEmpty() &&
                             QDir::cleanPath(project) == QDir::cleanPath(q(parts_.settings.project));
    if (!project.isEmpty() && !alreadyOpen)
        host_.OpenAProject(project);
    // The user opened it again from the desktop and would otherwise see
    // nothing happen: a window brought forward is easily missed.
    if (alreadyOpen)
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("The project ") + project +
                                      QStringLiteral(" is open in this window already. It was not "
                                                     "opened again, so that the work done in it stays."));
    if (!notOpened.isEmpty())
        platform::ui().messageBox(
            MsgKind::Warning, QStringLiteral("These files named on the command line were not opened:\r\r") +
                                  notOpened.join(QStringLiteral("\r")));
    return !project.isEmpty();
}

void StartupSequence::OpenHandedFiles(const QStringList& files) {
    QWidget* window = host_.MainWindow();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    if (files.isEmpty())
        return;
    handed_.push_back(files);
    if (!handedScheduled_) {
        handedScheduled_ = true;
        QTimer::singleShot(0, window, [this] { openHandedWhenIdle(); });
    }
}

void StartupSequence::openHandedWhenIdle() {
    if (parts_.closed) {
        handed_.clear();
        handedScheduled_ = false;
        return;
    }
    // A dialog waiting for the user, a run or a batch under way: the files
    // are opened when it is over, not under its feet.
    if (!started_ || QApplication::activeModalWidget() || parts_.busy || app::BatchPlaying()) {
        QTimer::singleShot(250, host_.MainWindow(), [this] { openHandedWhenIdle(); });
        return;
    }
    handedScheduled_ = false;
    while (!handed_.empty()) {
        const QStringList files = handed_.front();
        handed_.erase(handed_.begin());
        openArgumentFiles(files, true);
    }
    host_.SetCaption();
    host_.UpdateMenus();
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
    app::ReadProgramOptionsFile(parts_.runner.session().options(),
                                s(parts_.programFolder + QLatin1String(wf::DefaultOptionsFile)),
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
    graphs::ReadAllGraphOptions(parts_.runner.session().graph(),
                                s(parts_.programFolder + QLatin1String(wf::DefaultGraphsFile)));
}

void StartupSequence::Import6OptionsClick() {
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Import your version 6 analyses options?"), QString(),
                                  platform::Yes | platform::Cancel, platform::NoButton,
                                  help::helpFor(help::ImportVersion6Options)) != platform::Yes)
        return;
    app::ReadProgramOptionsFile(parts_.runner.session().options(),
                                s(previousOptionsFile(parts_.version6Folder)), app::LocaleDecimalSeparator());
    host_.UpdateProjectModified();
}

QString StartupSequence::settingsPath() const {
    return q(app::IncludeTrailingSeparator(parts_.runner.session().folders().workFolder)) +
           QLatin1String(wf::SettingsFile);
}

void StartupSequence::ReadPreferences() {
    parts_.ini = app::IniFile();
    parts_.ini.load(s(settingsPath()));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize client = parts_.mdi->viewport()->size();
    app::readProgramSettings(parts_.ini, parts_.settings, parts_.runner.session().slotRecords(),
                             {sg.width(), sg.height()},
                             {std::max(client.width(), 1), std::max(client.height(), 1)});
    const app::WindowPlace& place = parts_.settings.mainWindow;
    if (place.width > 0 && place.height > 0)
        host_.MainWindow()->setGeometry(place.left, place.top, place.width, place.height);
    if (place.state == 2)
        host_.MainWindow()->setWindowState(host_.MainWindow()->windowState() | Qt::WindowMaximized);
    for (int k : {int(app::RowSlot), int(app::ColumnSlot), int(app::ResultSlot)})
        parts_.slotFiles->SetUnplaced(
            k, !parts_.ini.hasKey(parts_.runner.session().slotTable().record(k).name + " Window", "Width"));

    app::ReopenOptions().maxFiles = parts_.settings.options.ReopenMaxFiles;
    app::ReopenOptions().showPaths = parts_.settings.options.ReopenFilePaths;
    app::ShowCellHeadings() = parts_.settings.options.ShowCellHeadings;
    parts_.runner.session().childFonts() = parts_.settings.fonts;
    parts_.graphFilesChoice = parts_.settings.graphFileDisplay;
    if (parts_.graphFilesChoice < 0 || parts_.graphFilesChoice > 2)
        parts_.graphFilesChoice = -1;
    TTextForm::SplitDirection() = parts_.settings.splitVertically ? 0 : 1;
    app::AddInModuleList() = parts_.settings.moduleHistory;

    // The shared part: the graph preference sections, then folders and lists.
    graphs::GraphDecimalSeparator() = app::LocaleDecimalSeparator();
    graphs::readAllGraphSections(parts_.runner.session().graph(), parts_.ini);
    app::readFoldersSection(
        parts_.ini, parts_.shared, parts_.runner.session().slotRecords(),
        parts_.runner.session().folders().documentsFolder,
        [](const std::string& f) { return QFileInfo(q(f)).isDir(); },
        [](const std::string& f) { return startupFileExists(q(f)); });
    parts_.runner.session().folders().lastFolder = parts_.shared.defaultPath;
    parts_.runner.session().folders().userDataFolder = parts_.shared.userDataFolder;
    parts_.runner.session().cellNumberFormat().format = parts_.shared.matrixFormatCategory;
    parts_.runner.session().cellNumberFormat().decimals = parts_.shared.matrixFormatDigits;
    SettingsGlobals::publish(parts_.runner.session(), parts_.settings, parts_.shared);
    applyFontsAndFormats();
    keptSettings_.clear();
    KeepChangedSettings();
    // Whenever the program has done what the user asked and waits again,
    // a switch or list changed since is written at once.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && !keeping_)
        keeping_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, host_.MainWindow(),
                                    [this] { KeepChangedSettings(); });
}

void StartupSequence::KeepChangedSettings() {
    if (parts_.closed)
        return;
    parts_.settings.suppressFlexMsg = graphs::SuppressFlexibilityQuery();
    parts_.settings.moduleHistory = app::AddInModuleList();
    app::IniFile now;
    app::writeSwitchesAndRecentLists(now, parts_.settings, parts_.shared,
                                     parts_.runner.session().slotRecords());
    std::string text = now.text();
    if (text == keptSettings_)
        return;
    const bool first = keptSettings_.empty();
    keptSettings_ = std::move(text);
    // The values just read need no write.
    if (first)
        return;
    // Only these keys change in the file; the rest stays as the last full
    // write left it. A write that fails is tried again at the next change
    // and at exit, which reports it.
    app::IniFile file;
    if (!file.load(s(settingsPath())))
        return;
    app::writeSwitchesAndRecentLists(file, parts_.settings, parts_.shared,
                                     parts_.runner.session().slotRecords());
    (void)file.save(s(settingsPath()));
}

void StartupSequence::applyFontsAndFormats() {
    const app::TChildFont& f = parts_.runner.session().childFonts().screenMatrices;
    QFont font(q(f.name), f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    app::MatrixScreenFont() = font;
}

void StartupSequence::collectSharedFromGlobals() {
    SettingsGlobals::collect(parts_.runner.session(), parts_.settings, parts_.shared);
    parts_.settings.options.ShowCellHeadings = app::ShowCellHeadings();
    parts_.settings.fonts = parts_.runner.session().childFonts();
    parts_.settings.fixedPitch = parts_.settings.fonts.fixedPitch;
    parts_.settings.graphFileDisplay = parts_.graphFilesChoice < 0 ? 3 : parts_.graphFilesChoice;
    parts_.settings.splitVertically = TTextForm::SplitDirection() == 0;
    parts_.settings.moduleHistory = app::AddInModuleList();
    parts_.shared.defaultPath = parts_.runner.session().folders().lastFolder;
    parts_.shared.userDataFolder = parts_.runner.session().folders().userDataFolder;
    parts_.shared.matrixFormatCategory = parts_.runner.session().cellNumberFormat().format;
    parts_.shared.matrixFormatDigits = parts_.runner.session().cellNumberFormat().decimals;
    if (host_.MainWindow()->isMaximized()) {
        parts_.settings.mainWindow.state = 2;
    } else if (host_.MainWindow()->isMinimized()) {
        parts_.settings.mainWindow.state = 1;
    } else {
        const QWidget* window = host_.MainWindow();
        parts_.settings.mainWindow = {window->width(), window->height(), window->y(), window->x(), 0};
    }
    // The slot records keep the place of each open window.
    for (app::TChildParams& slot : parts_.runner.session().slotRecords()) {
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
    app::writeProgramSettings(parts_.ini, parts_.settings, parts_.runner.session().slotRecords());
    graphs::writeAllGraphSections(parts_.runner.session().graph(), parts_.ini);
    app::writeFoldersSection(parts_.ini, parts_.shared, parts_.runner.session().slotRecords());
    std::string reason;
    if (!parts_.ini.save(s(settingsPath()), &reason)) {
        platform::ui().messageBox(MsgKind::Error, app::CouldNotSaveText(settingsPath(), reason));
        return false;
    }
    return true;
}

void StartupSequence::LoadIniFiles() {
    host_.UpdateReopenMenu();
    host_.BuildAddInMenu();
    for (int slot : {app::ResultSlot, app::RowSlot, app::ColumnSlot}) {
        app::TChildParams& r = parts_.runner.session().slotTable().record(slot);
        if (startupFileExists(q(r.path)))
            host_.OpenAText(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    for (int slot : {app::TraitsSlot, app::SecondSlot, app::MainSlot}) {
        app::TChildParams& r = parts_.runner.session().slotTable().record(slot);
        if (startupFileExists(q(r.path)))
            host_.OpenAMatrix(slot);
        else
            r.path = app::ExtractFilePath(r.path);
    }
    host_.UpdateMenus();
}

bool StartupSequence::CkProjectModified() {
    return AskProjectModified() != platform::Cancel;
}

MsgButton StartupSequence::AskProjectModified() {
    if (!parts_.projectModified)
        return platform::NoButton;
    const unsigned buttons = parts_.closingProgram ? (platform::Yes | platform::No | platform::Cancel)
                                                   : (platform::Yes | platform::No);
    const MsgButton b = platform::ui().messageBox(MsgKind::Confirmation,
                                                  q(parts_.settings.project) +
                                                      QStringLiteral(" has been modified.\rSave project?"),
                                                  QString(), buttons);
    if (b == platform::Cancel)
        return platform::Cancel;
    // An older version's project is saved under a new name, as File > Save
    // > Project does: writing this version's project over it would leave a
    // file the older version cannot open.
    if (b == platform::Yes && !host_.SaveProjectClick())
        return platform::Cancel;
    parts_.closingProgram = false;
    parts_.projectModified = false;
    return b;
}

void StartupSequence::KeepProjectChanges(MsgButton answer) {
    if (answer != platform::No)
        return;
    parts_.projectModified = true;
    host_.SetCaption();
}

bool StartupSequence::FormCloseQuery() {
    if (app::BatchPlaying() || parts_.busy)
        return false;
    parts_.closingProgram = true;
    const MsgButton projectAnswer = AskProjectModified();
    parts_.closingProgram = false;
    if (projectAnswer == platform::Cancel)
        return false;
    // No at the project's question lets its changes go only as the program
    // ends: when a window's question below keeps the program open, the
    // project is still modified, and the next close asks about it again.
    const auto keepOpen = [&] {
        KeepProjectChanges(projectAnswer);
        return false;
    };
    // Every window's own question, matrices before text, so that an unsaved
    // result or edited matrix is never lost; one Cancel keeps everything open
    // and every window's work as it was.
    SlotQuestionRound round(parts_.slotGuard);
    for (int slot :
         {app::MainSlot, app::SecondSlot, app::TraitsSlot, app::RowSlot, app::ColumnSlot, app::ResultSlot}) {
        app::TChildParams& r = parts_.runner.session().slotTable().record(slot);
        if (!r.window)
            continue;
        if (slot <= app::TraitsSlot && r.editing && !parts_.slotGuard.EditedOK(slot))
            return keepOpen();
        if (!parts_.slotGuard.ModifiedOK(slot))
            return keepOpen();
    }
    // A window's work saved under a new name above changed the file the
    // project names: the project is asked about again, so that it does not
    // go on naming the file it named before.
    parts_.closingProgram = true;
    const MsgButton renamedAnswer = AskProjectModified();
    parts_.closingProgram = false;
    if (renamedAnswer == platform::Cancel)
        return false;
    round.GoThrough();
    return true;
}

void StartupSequence::FormClose() {
    if (parts_.closed || app::BatchPlaying())
        return;
    parts_.closed = true;
    app::WorkFolderState state;
    if (app::CheckWorkFolder(parts_.runner.session().folders(), state)) {
        // Writing the settings and options can take a moment on a slow
        // drive: the user sees why the program has not gone yet.
        FreeOperationForm();
        OperationForm() = new TOperationForm(host_.MainWindow());
        OperationForm()->setMessage(QStringLiteral("Saving Files"));
        OperationForm()->showCentred();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WritePreferences();
        const std::string options =
            app::IncludeTrailingSeparator(parts_.runner.session().folders().workFolder) + wf::OptionsFile;
        const std::string failure = app::WriteProgramOptionsFile(parts_.runner.session().options(), options,
                                                                 app::LocaleDecimalSeparator());
        QApplication::restoreOverrideCursor();
        FreeOperationForm();
        if (!failure.empty())
            platform::ui().messageBox(MsgKind::Error, q(failure));
    }
    // The windows go now: a matrix read from a local copy removes the copy.
    for (QMdiSubWindow* sub : parts_.mdi->subWindowList())
        sub->close();
    // The orderly end: the next start finds no record of this session.
    pendingSaves_.end();
}
