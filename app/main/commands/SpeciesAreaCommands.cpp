#include "main/commands/SpeciesAreaCommands.h"
#include "main/runner/TAnalysisRunner.h"

#include "graphs/plots/TSpeciesCurvesGraphForm.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QFileInfo>

namespace app = tavrel::app;

namespace {
constexpr const char* kHistory = "Species Curves History";
constexpr int kFileIndex = 2; // the species-area entry of the graph windows' files
} // namespace

SpeciesAreaCommands::SpeciesAreaCommands(
    HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
    : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
      program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
      session_(hosts.get<tavrel::app::Session>()) {}

SpeciesAreaCommands::~SpeciesAreaCommands() = default;

const QString& SpeciesAreaCommands::fileName() {
    // Kept as the window's own copy and mirrored into the settings.
    return Window().FileName();
}

graphs::TSpeciesCurvesGraphForm& SpeciesAreaCommands::Window() {
    if (!window_) {
        window_ = new graphs::TSpeciesCurvesGraphForm(session_.graph(), session_.folders(),
                                                      session_.places().printPreview, windows_.MainWindow());
        window_->SetFileName(platform::fromFileText(program_.sharedSettings().graphWindowFiles[kFileIndex]));
        graphs::SpeciesAreaHost& h = window_->Host();
        h.OpenFile = [this] { return OpenASpeciesAreaCurves(); };
        h.FileNameChanged = [this](const QString& path) {
            program_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(path);
            app::AddToRecentList(session_.folders(), app::RecentSpeciesAreaCurves,
                                 program_.sharedSettings().histories[kHistory], path);
            menus_.UpdateMenus();
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return work_.runner().CopyFile(from, to);
        };
        h.RunDialog = [&windows = windows_](QDialog& d) { return windows.ExecModal(d); };
    }
    return *window_;
}

void SpeciesAreaCommands::OpenSpeciesAreaCurves(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    Window().SetFileName(full);
    program_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(full);
    app::AddToRecentList(session_.folders(), app::RecentSpeciesAreaCurves,
                         program_.sharedSettings().histories[kHistory], full);
    Window().SetLoaded(false);
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

bool SpeciesAreaCommands::OpenASpeciesAreaCurves() {
    const app::RecentList& history = program_.sharedSettings().histories[kHistory];
    const QString initial = history.empty()
                                ? platform::fromFileText(app::GetDefaultFolder(session_.folders()))
                                : platform::fromFileText(history.front());
    const QString file =
        platform::ui().openFileName(QStringLiteral("Open Species-Area Curves File"), initial,
                                    QStringLiteral("Species-Area Curves file (*.spa);;All files (*.*)"));
    if (file.isEmpty())
        return false;
    OpenSpeciesAreaCurves(file);
    return true;
}

void SpeciesAreaCommands::SpeciesAreaCurvesOpenClick() {
    if (OpenASpeciesAreaCurves())
        ShowWindow();
}

void SpeciesAreaCommands::SpeciesAreaCurvesClick() {
    if (fileName().isEmpty())
        return;
    ShowWindow();
}

void SpeciesAreaCommands::ReopenClick(const QString& path) {
    OpenSpeciesAreaCurves(path);
    ShowWindow();
}

void SpeciesAreaCommands::SetSpeciesAreaFile(const QString& path) {
    Window().SetFileName(path);
    program_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(path);
    Window().SetLoaded(false);
    menus_.UpdateMenus();
}

void SpeciesAreaCommands::ShowWindow() {
    graphs::TSpeciesCurvesGraphForm& w = Window();
    windows_.ExecModal(w);
}
