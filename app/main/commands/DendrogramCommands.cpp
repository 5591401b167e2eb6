/*
 * Keeps the path of the current dendrogram file in the shared settings and shows a window on it.
 * Files the user picks also enter the dendrogram history, while files left by a run only become
 * current. The window is built anew for each showing and works through callbacks that read and
 * write the same settings entry, so a file changed inside the window stays current after it
 * closes.
 */
#include "main/commands/DendrogramCommands.h"
#include "main/runner/TAnalysisRunner.h"

#include "base/WindowPlacement.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "main/commands/DendrogramWindowHosting.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QDir>
#include <QFileInfo>

namespace app = tavrel::app;

namespace {
// Storing, choosing and the window's own history callback share this key; they must agree, or the
// dialog would start from a different list than the one being filled.
constexpr const char* kHistory = "Dendrogram History";
}

void DendrogramCommands::OpenDendrogram(const QString& path) {
    app::SharedSettings& shared = program_.sharedSettings();
    // Entry 0 holds the dendrogram path in the local 8-bit encoding, so readers must decode it
    // with fromLocal8Bit as the CurrentFile callback does.
    shared.graphWindowFiles[0] = path.toLocal8Bit().toStdString();
    app::AddToRecentList(session_.folders(), app::RecentDendrogram, shared.histories[kHistory], path);
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

void DendrogramCommands::TakeUpRunDendrogram(const QString& path) {
    program_.sharedSettings().graphWindowFiles[0] = path.toLocal8Bit().toStdString();
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

bool DendrogramCommands::OpenADendrogram() {
    const QString path = ChooseFileFromHistory(
        session_.folders(), program_.sharedSettings().histories[kHistory],
        QStringLiteral("Open Dendrogram File"), QStringLiteral("Dendrogram file (*.den);;All files (*.*)"));
    if (path.isEmpty())
        return false;
    OpenDendrogram(path);
    return true;
}

void DendrogramCommands::DendrogramOpenClick() {
    // Choosing has already made the file current, so the window can take it from the settings
    // without being passed a path.
    if (OpenADendrogram())
        ClusterDendogramClick();
}

void DendrogramCommands::ClusterDendogramClick() {
    app::SharedSettings& shared = program_.sharedSettings();
    if (shared.graphWindowFiles[0].empty())
        return;
    // The window lives on the stack and ShowAtPlace returns only after it closes, so the callbacks
    // below end with it.
    graphs::TDendrogramGraphForm window(session_.graph(), session_.folders(), session_.places().printPreview,
                                        windows_.MainWindow());
    graphs::DendrogramHost& host = window.Host();
    // Read from the settings at each call, so the window sees a file chosen meanwhile through
    // OpenADendrogram.
    host.CurrentFile = [&shared] { return QString::fromLocal8Bit(shared.graphWindowFiles[0]); };
    // Changes the current file without a history entry; the window asks for that separately
    // through AddToHistory.
    host.SetCurrentFile = [this, &shared](const QString& path) {
        shared.graphWindowFiles[0] = path.toLocal8Bit().toStdString();
        menus_.UpdateMenus();
    };
    host.OpenADendrogram = [this] { return OpenADendrogram(); };
    host.AddToHistory = [this, &shared](const QString& path) {
        app::AddToRecentList(session_.folders(), app::RecentDendrogram, shared.histories[kHistory], path);
        menus_.UpdateMenus();
    };
    host.CheckReservedFileName = [](const QString& path) { return app::CheckReservedFileName(path); };
    host.CopyFile = [this](const QString& from, const QString& to) {
        return work_.runner().CopyFile(from, to);
    };
    ConnectSecondMatrix(host, session_.slotTable());
    ShowAtPlace(windows_, window, session_.places().graphs[app::DendrogramWindow]);
    menus_.UpdateMenus();
}
