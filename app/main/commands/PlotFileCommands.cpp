/*
 * Opens distributions plot files, keeps their history and passes help requests on. Opening through
 * the file dialog and reopening by path both record the absolute path, hand it to the plot and
 * then show the window modally. One distributions window serves all of these routes and calls back
 * into this class for its own file, history, copy and help needs. The stress graphs are left to
 * stress_, which is set up from kStress.
 */
#include "main/commands/PlotFileCommands.h"
#include "main/runner/TAnalysisRunner.h"

#include "graphs/plots/TDistributionsPlotForm.h"
#include "graphs/plots/TStressGraphForm.h"
#include "base/HelpCommands.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QFileInfo>

namespace app = tavrel::app;

namespace {
constexpr const char* kDistributionsHistory = "Distributions History";

// The factory kStress carries; the parent given to the new window owns it in the usual Qt way.
graphs::DataFileGraphWindow* makeStressWindow(tavrel::app::Session& session, QWidget* parent) {
    return new graphs::TStressGraphForm(session.graph(), session.folders(), session.places().printPreview,
                                        parent);
}

const DataFileWindowCommands::Kind kStress{"Stress History",
                                           3,
                                           tavrel::app::RecentNmsScree,
                                           "Open NMS Stress File",
                                           "NMS Stress file (*.str);;All files (*.*)",
                                           makeStressWindow};
} // namespace

// Members are initialised in their declaration order, not the order written here, so windows_ has
// to be declared ahead of help_, which uses it.
PlotFileCommands::PlotFileCommands(
    HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
    : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
      program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
      session_(hosts.get<tavrel::app::Session>()),
      help_(std::make_unique<HelpCommands>(*windows_.MainWindow())), stress_(hosts, kStress) {}

PlotFileCommands::~PlotFileCommands() = default;

// Names are matched exactly, including case, and anything unrecognised shows the About box.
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

int PlotFileCommands::run(QDialog& d) {
    return windows_.ExecModal(d);
}

// ---------------------------------------------------------- distributions

graphs::TDistributionsPlotForm& PlotFileCommands::DistributionsWindow() {
    // The window is built and its callbacks are installed on the first call only. They capture
    // this object, so it must still exist whenever the window uses them.
    if (!distributions_) {
        distributions_ = new graphs::TDistributionsPlotForm(
            session_.graph(), session_.folders(), session_.places().printPreview, windows_.MainWindow());
        graphs::DistributionsHost& h = distributions_->Host();
        h.OpenADistributionsFile = [this] { return OpenADistributionsFile(); };
        h.AddToHistory = [this](const QString& path) {
            app::AddToRecentList(session_.folders(), app::RecentDistributions,
                                 program_.sharedSettings().histories[kDistributionsHistory], path);
            menus_.UpdateMenus();
        };
        h.History = [this] {
            QStringList out;
            for (const std::string& p : program_.sharedSettings().histories[kDistributionsHistory])
                out << platform::fromFileText(p);
            return out;
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return work_.runner().CopyFile(from, to);
        };
        h.Help = [this](const char* which) { help(which); };
        h.RunDialog = [this](QDialog& d) { return run(d); };
    }
    return *distributions_;
}

// Returns false on a cancelled file dialog, before the history or the plot has changed.
bool PlotFileCommands::OpenADistributionsFile() {
    const app::RecentList& history = program_.sharedSettings().histories[kDistributionsHistory];
    // The dialog starts at the front entry of the history, or in the default folder while the
    // history is empty.
    const QString initial = history.empty()
                                ? platform::fromFileText(app::GetDefaultFolder(session_.folders()))
                                : platform::fromFileText(history.front());
    const QString file =
        platform::ui().openFileName(QStringLiteral("Open Distributions File"), initial,
                                    QStringLiteral("Distributions file (*.gr);;All files (*.*)"));
    if (file.isEmpty())
        return false;
    const QString full = QFileInfo(file).absoluteFilePath();
    app::AddToRecentList(session_.folders(), app::RecentDistributions,
                         program_.sharedSettings().histories[kDistributionsHistory], full);
    // Only the file name is set here. Showing is left to the caller, because the window also calls
    // this function through its host callback, when it may already be on screen.
    DistributionsWindow().Plot().FileName = full;
    menus_.UpdateMenus();
    return true;
}

void PlotFileCommands::OpenDistributionsFileClick() {
    if (!OpenADistributionsFile())
        return;
    showDistributions();
}

void PlotFileCommands::ReopenDistributions(const QString& path) {
    // Made absolute so that the history entry does not depend on the current directory.
    const QString full = QFileInfo(path).absoluteFilePath();
    app::AddToRecentList(session_.folders(), app::RecentDistributions,
                         program_.sharedSettings().histories[kDistributionsHistory], full);
    DistributionsWindow().Plot().FileName = full;
    showDistributions();
}

// Shows a file without recording it: the path is used as given, and neither the history nor the
// menus change.
void PlotFileCommands::ShowDistributions(const QString& path) {
    DistributionsWindow().Plot().FileName = path;
    showDistributions();
}

void PlotFileCommands::showDistributions() {
    // The dialog's result is dropped, as no caller depends on how the window was closed.
    run(DistributionsWindow());
}
