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
constexpr const char* kStressHistory = "Stress History";
constexpr const char* kDistributionsHistory = "Distributions History";
constexpr int kStressFileIndex = 3; // the scree entry of the graph windows' files
} // namespace

PlotFileCommands::PlotFileCommands(
    HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
    : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
      program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
      session_(hosts.get<tavrel::app::Session>()),
      help_(std::make_unique<HelpCommands>(*windows_.MainWindow())) {}

PlotFileCommands::~PlotFileCommands() = default;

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

// ---------------------------------------------------------------- scree plot

graphs::TStressGraphForm& PlotFileCommands::StressWindow() {
    if (!stress_) {
        stress_ = new graphs::TStressGraphForm(session_.graph(), session_.folders(),
                                               session_.places().printPreview, windows_.MainWindow());
        stress_->SetFileName(
            platform::fromFileText(program_.sharedSettings().graphWindowFiles[kStressFileIndex]));
        graphs::StressHost& h = stress_->Host();
        h.OpenFile = [this] { return OpenAStress(); };
        h.FileNameChanged = [this](const QString& path) {
            program_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(path);
            app::AddToRecentList(session_.folders(), app::RecentNmsScree,
                                 program_.sharedSettings().histories[kStressHistory], path);
            menus_.UpdateMenus();
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return work_.runner().CopyFile(from, to);
        };
        h.RunDialog = [this](QDialog& d) { return run(d); };
    }
    return *stress_;
}

void PlotFileCommands::OpenStress(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    StressWindow().SetFileName(full);
    program_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(full);
    app::AddToRecentList(session_.folders(), app::RecentNmsScree,
                         program_.sharedSettings().histories[kStressHistory], full);
    StressWindow().SetLoaded(false);
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

bool PlotFileCommands::OpenAStress() {
    const app::RecentList& history = program_.sharedSettings().histories[kStressHistory];
    const QString initial = history.empty()
                                ? platform::fromFileText(app::GetDefaultFolder(session_.folders()))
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

void PlotFileCommands::NMSStressClick() {
    if (StressWindow().FileName().isEmpty())
        return;
    showStress();
}

void PlotFileCommands::ReopenStress(const QString& path) {
    OpenStress(path);
    showStress();
}

void PlotFileCommands::SetStressFile(const QString& path) {
    StressWindow().SetFileName(path);
    program_.sharedSettings().graphWindowFiles[kStressFileIndex] = platform::toFileText(path);
    StressWindow().SetLoaded(false);
    menus_.UpdateMenus();
}

void PlotFileCommands::showStress() {
    run(StressWindow());
}

// ---------------------------------------------------------- distributions

graphs::TDistributionsPlotForm& PlotFileCommands::DistributionsWindow() {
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

bool PlotFileCommands::OpenADistributionsFile() {
    const app::RecentList& history = program_.sharedSettings().histories[kDistributionsHistory];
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
    const QString full = QFileInfo(path).absoluteFilePath();
    app::AddToRecentList(session_.folders(), app::RecentDistributions,
                         program_.sharedSettings().histories[kDistributionsHistory], full);
    DistributionsWindow().Plot().FileName = full;
    showDistributions();
}

void PlotFileCommands::ShowDistributions(const QString& path) {
    DistributionsWindow().Plot().FileName = path;
    showDistributions();
}

void PlotFileCommands::showDistributions() {
    run(DistributionsWindow());
}
