/*
 * Opens, remembers and shows the files of two plot windows, the NMS stress plot and the
 * distributions plot. Each window is created on first use and gets a Host of callbacks through
 * which it asks for file dialogs, copying and modal dialogs without knowing the main window. The
 * stress file name is kept both in its window and in the shared settings, so the methods that
 * change it write both. Showing is a separate last step, which lets an open window pick another
 * file through the same code.
 */
#include "main/PlotFileCommands.h"

#include "graphs/plots/TDistributionsPlotForm.h"
#include "graphs/plots/TStressGraphForm.h"
#include "main/HelpCommands.h"
#include "main/TMainForm.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>

namespace app = tavrel::app;

namespace {
constexpr const char* kStressHistory = "Stress History";
constexpr const char* kDistributionsHistory = "Distributions History";
constexpr int kStressFileIndex = 3; // the scree entry of the graph windows' files
} // namespace

PlotFileCommands::PlotFileCommands(TMainForm& main)
    : main_(main), help_(std::make_unique<HelpCommands>(main)) {}

// Defined here because destroying the held HelpCommands needs its complete type, which the include
// above supplies.
PlotFileCommands::~PlotFileCommands() = default;

// Maps the topic name sent by a plot window to a help command; any name not listed opens the about
// window.
void PlotFileCommands::help(const char* which) {
    const QString w = QString::fromLatin1(which);
    if (w == QLatin1String("Contents"))
        help_->ContentsClick();
    else if (w == QLatin1String("FrequentlyAskedQuestions"))
        help_->FrequentlyAskedQuestionsClick();
    else if (w == QLatin1String("TechnicalSupport"))
        help_->TechnicalSupportClick();
    else if (w == QLatin1String("InternetSupport"))
        help_->InternetSupportClick();
    else
        help_->AboutClick();
}

// The modal runner, when set, stands in for exec(), both for the plot windows and for the dialogs
// they open themselves.
int PlotFileCommands::run(QDialog& d) {
    return TMainForm::ModalRunner() ? TMainForm::ModalRunner()(d) : d.exec();
}

// ---------------------------------------------------------------- scree plot

graphs::TStressGraphForm& PlotFileCommands::StressWindow() {
    // The callbacks are attached once, on creation. They capture this object, so it has to be
    // alive whenever the window calls them.
    if (!stress_) {
        stress_ = new graphs::TStressGraphForm(&main_);
        // The window starts with the file name remembered in the settings, so the plot can be
        // shown without opening a file first.
        stress_->StressFileName =
            platform::fromFileText(main_.sharedSettings().graphWindowFiles[kStressFileIndex]);
        graphs::StressHost& h = stress_->Host;
        h.OpenAStress = [this] { return OpenAStress(); };
        // Runs when the window itself changes its file name; the settings, the recent list and the
        // menus follow, while the window already has the new name.
        h.FileNameChanged = [this](const QString& path) {
            main_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(path);
            app::AddToRecentList(app::RecentNmsScree, main_.sharedSettings().histories[kStressHistory], path);
            main_.UpdateMenus();
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return main_.runner().CopyFile(from, to);
        };
        h.RunDialog = [this](QDialog& d) { return run(d); };
    }
    return *stress_;
}

// Makes a file the current stress file without showing it. The name goes to the window, the
// settings and the recent list before the menus are refreshed, so that they are refreshed from the
// new state.
void PlotFileCommands::OpenStress(const QString& path) {
    // A relative name is resolved against the current folder now: "run.str" in /data is stored as
    // /data/run.str and still names the same file if the current folder changes later.
    const QString full = QFileInfo(path).absoluteFilePath();
    StressWindow().StressFileName = full;
    main_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(full);
    app::AddToRecentList(app::RecentNmsScree, main_.sharedSettings().histories[kStressHistory], full);
    // Clearing the flag marks the window's data as not yet read from the new file.
    StressWindow().Loaded = false;
    main_.UpdateMenus();
    main_.UpdateProjectModified();
}

// Asks for a stress file and makes it current; false means the user cancelled and nothing was
// changed. It does not show the window, because the window calls this itself through its Host
// while it is already open.
bool PlotFileCommands::OpenAStress() {
    // The dialog starts at the most recent file, or in the default folder when the history is
    // empty.
    const app::RecentList& history = main_.sharedSettings().histories[kStressHistory];
    const QString initial = history.empty() ? platform::fromFileText(app::GetDefaultFolder())
                                            : platform::fromFileText(history.front());
    const QString file =
        platform::ui().openFileName(QStringLiteral("Open NMS Stress File"), initial,
                                    QStringLiteral("NMS Stress file (*.str);;All files (*.*)"));
    if (file.isEmpty())
        return false;
    OpenStress(file);
    return true;
}

void PlotFileCommands::StressOpenClick() {
    if (OpenAStress())
        showStress();
}

// Does nothing while no stress file is known, whether remembered from the settings or set during
// this run.
void PlotFileCommands::NMSStressClick() {
    if (StressWindow().StressFileName.isEmpty())
        return;
    showStress();
}

void PlotFileCommands::ReopenStress(const QString& path) {
    OpenStress(path);
    showStress();
}

// Takes up a stress file without the user picking it. Unlike OpenStress, it keeps the path as
// given, adds nothing to the recent list and does not touch the project's modified state.
void PlotFileCommands::SetStressFile(const QString& path) {
    StressWindow().StressFileName = path;
    main_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(path);
    StressWindow().Loaded = false;
    main_.UpdateMenus();
}

void PlotFileCommands::showStress() {
    run(StressWindow());
}

// ---------------------------------------------------------- distributions

graphs::TDistributionsPlotForm& PlotFileCommands::DistributionsWindow() {
    // Follows the same create-once pattern as the stress window, but no file name is restored from
    // the settings: the window has none until a file is opened or handed over.
    if (!distributions_) {
        distributions_ = new graphs::TDistributionsPlotForm(&main_);
        graphs::DistributionsHost& h = distributions_->Host;
        h.OpenADistributionsFile = [this] { return OpenADistributionsFile(); };
        h.AddToHistory = [this](const QString& path) {
            app::AddToRecentList(app::RecentDistributions,
                                 main_.sharedSettings().histories[kDistributionsHistory], path);
            main_.UpdateMenus();
        };
        // Builds a fresh list on each call, in the order of the stored history and converted from
        // its file text, so the window sees files added since it was created.
        h.History = [this] {
            QStringList out;
            for (const std::string& p : main_.sharedSettings().histories[kDistributionsHistory])
                out << platform::fromFileText(p);
            return out;
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return main_.runner().CopyFile(from, to);
        };
        h.Help = [this](const char* which) { help(which); };
        h.RunDialog = [this](QDialog& d) { return run(d); };
    }
    return *distributions_;
}

// Like OpenAStress, it only selects the file and leaves showing to the caller, since the window
// uses it as a callback. On cancel it returns false with the history and file name untouched.
bool PlotFileCommands::OpenADistributionsFile() {
    const app::RecentList& history = main_.sharedSettings().histories[kDistributionsHistory];
    const QString initial = history.empty() ? platform::fromFileText(app::GetDefaultFolder())
                                            : platform::fromFileText(history.front());
    const QString file =
        platform::ui().openFileName(QStringLiteral("Open Distributions File"), initial,
                                    QStringLiteral("Distributions file (*.gr);;All files (*.*)"));
    if (file.isEmpty())
        return false;
    const QString full = QFileInfo(file).absoluteFilePath();
    app::AddToRecentList(app::RecentDistributions, main_.sharedSettings().histories[kDistributionsHistory],
                         full);
    DistributionsWindow().FileName = full;
    main_.UpdateMenus();
    return true;
}

void PlotFileCommands::OpenDistributionsFileClick() {
    if (!OpenADistributionsFile())
        return;
    // The file name is already absolute here, so a change of the current folder cannot alter which
    // file it means.
    main_.runner().ChDirToWorking();
    showDistributions();
}

// The path comes from the caller, so no dialog is shown; the file is added to the recent list
// again before it is displayed.
void PlotFileCommands::ReopenDistributions(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    app::AddToRecentList(app::RecentDistributions, main_.sharedSettings().histories[kDistributionsHistory],
                         full);
    DistributionsWindow().FileName = full;
    showDistributions();
}

// Shows the given path as it stands and leaves the recent list alone.
void PlotFileCommands::ShowDistributions(const QString& path) {
    DistributionsWindow().FileName = path;
    showDistributions();
}

void PlotFileCommands::showDistributions() {
    run(DistributionsWindow());
}
