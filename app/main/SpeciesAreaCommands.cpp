/*
 * Opens, remembers and shows the species-area curves file. One window, created on first use, holds
 * the current file name, and the shared settings hold a copy that is updated with it. The open and
 * reopen commands select a file first and show the window afterwards, while the window reaches the
 * same selection code through its Host callbacks.
 */
#include "main/SpeciesAreaCommands.h"

#include "graphs/plots/TSpeciesCurvesGraphForm.h"
#include "main/TMainForm.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>

namespace app = tavrel::app;

namespace {
constexpr const char* kHistory = "Species Curves History";
constexpr int kFileIndex = 2; // the species-area entry of the graph windows' files
} // namespace

SpeciesAreaCommands::SpeciesAreaCommands(TMainForm& main) : main_(main) {}

SpeciesAreaCommands::~SpeciesAreaCommands() = default;

// Returns a reference, so assigning to the result changes the name in the window. Even a plain
// read creates the window if there is none yet.
QString& SpeciesAreaCommands::fileName() {
    // Kept as the window's own copy and mirrored into the settings.
    return Window().SpeciesAreaFileName;
}

graphs::TSpeciesCurvesGraphForm& SpeciesAreaCommands::Window() {
    if (!window_) {
        window_ = new graphs::TSpeciesCurvesGraphForm(&main_);
        // The remembered name is put in at creation, which lets the curves command work before any
        // file has been opened in this run.
        window_->SpeciesAreaFileName =
            platform::fromFileText(main_.sharedSettings().graphWindowFiles[kFileIndex]);
        graphs::SpeciesAreaHost& h = window_->Host;
        h.OpenASpeciesAreaCurves = [this] { return OpenASpeciesAreaCurves(); };
        // Adding to the history and changing the file name are separate callbacks here, so the
        // window can do either one alone; both refresh the menus.
        h.AddToHistory = [this](const QString& path) {
            app::AddToRecentList(app::RecentSpeciesAreaCurves, main_.sharedSettings().histories[kHistory], path);
            main_.UpdateMenus();
        };
        h.FileNameChanged = [this](const QString& path) {
            main_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(path);
            main_.UpdateMenus();
        };
        h.CopyFile = [this](const QString& from, const QString& to) { return main_.runner().CopyFile(from, to); };
        h.RunDialog = [](QDialog& d) { return TMainForm::ModalRunner() ? TMainForm::ModalRunner()(d) : d.exec(); };
    }
    return *window_;
}

// Makes a file current without showing it: the window, the settings and the recent list get the
// same absolute path. With /data as the current folder, "plots.spa" is stored everywhere as
// /data/plots.spa.
void SpeciesAreaCommands::OpenSpeciesAreaCurves(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    fileName() = full;
    main_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(full);
    app::AddToRecentList(app::RecentSpeciesAreaCurves, main_.sharedSettings().histories[kHistory], full);
    // The data held by the window belongs to the previous file, so it is marked as not loaded
    // before the window can be shown again.
    Window().Loaded = false;
    main_.UpdateMenus();
    main_.UpdateProjectModified();
}

// Returns false when the dialog is cancelled, leaving the current file as it was. It never shows
// the window, because an open window calls it to switch files.
bool SpeciesAreaCommands::OpenASpeciesAreaCurves() {
    // The newest history entry is the starting point of the dialog; an empty history falls back to
    // the default folder.
    const app::RecentList& history = main_.sharedSettings().histories[kHistory];
    const QString initial = history.empty() ? platform::fromFileText(app::GetDefaultFolder())
                                            : platform::fromFileText(history.front());
    const QString file = platform::ui().openFileName(QStringLiteral("Open Species-Area Curves File"), initial,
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

// Without a file name there is nothing to draw, so the command ends silently.
void SpeciesAreaCommands::SpeciesAreaCurvesClick() {
    if (fileName().isEmpty())
        return;
    ShowWindow();
}

void SpeciesAreaCommands::ReopenClick(const QString& path) {
    OpenSpeciesAreaCurves(path);
    ShowWindow();
}

// Takes up a file on behalf of other code: the path is kept as given, and neither the recent list
// nor the project's modified state is updated. The window is not shown.
void SpeciesAreaCommands::SetSpeciesAreaFile(const QString& path) {
    fileName() = path;
    main_.sharedSettings().graphWindowFiles[kFileIndex] = platform::toFileText(path);
    Window().Loaded = false;
    main_.UpdateMenus();
}

// Blocks until the window is closed, unless a modal runner is set and handles it instead.
void SpeciesAreaCommands::ShowWindow() {
    graphs::TSpeciesCurvesGraphForm& w = Window();
    if (TMainForm::ModalRunner())
        TMainForm::ModalRunner()(w);
    else
        w.exec();
}
