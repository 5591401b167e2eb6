/*
 * Keeps the current two-way dendrogram path in entry 1 of the shared graph window files and shows
 * two windows that draw on the main matrix. Each window reaches the session through callbacks set
 * on its host before it is shown, and fetches matrix, names and paths by calling them. The matrix
 * values sit in one store owned by the session, which is freed after the show call returns. Paths
 * are held in the local 8-bit encoding and converted to and from QString at each use.
 */
#include "main/commands/TwoWayDendrogramCommands.h"

#include "base/WindowPlacement.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "main/commands/DendrogramWindowHosting.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QDir>
#include <QFileInfo>

namespace app = tavrel::app;

namespace {
// The key of the recent list; the file dialog, the open command and the window's own callback must
// share it to work on the same history.
constexpr const char* kHistory = "Dendrogram Two Way History";

// Fills the session's store and returns a pointer to it, or null when loading fails. The caller
// does not own the result, and it must not be used after the store is freed.
const app::MatrixSingles* loadMain(app::Session& session) {
    return app::LoadMatrixSingles(session.theMatrixSingles(), session.slotTable(), app::MainSlot)
               ? &session.theMatrixSingles()
               : nullptr;
}
} // namespace

void TwoWayDendrogramCommands::OpenTwoWayDendrogram(const QString& path) {
    app::SharedSettings& shared = program_.sharedSettings();
    shared.graphWindowFiles[1] = path.toLocal8Bit().toStdString();
    app::AddToRecentList(session_.folders(), app::RecentTwoWayDendrogram, shared.histories[kHistory], path);
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

// Differs from OpenTwoWayDendrogram only in skipping the recent list.
void TwoWayDendrogramCommands::TakeUpRunTwoWayDendrogram(const QString& path) {
    program_.sharedSettings().graphWindowFiles[1] = path.toLocal8Bit().toStdString();
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

bool TwoWayDendrogramCommands::OpenATwoWayDendrogram() {
    const QString path =
        ChooseFileFromHistory(session_.folders(), program_.sharedSettings().histories[kHistory],
                              QStringLiteral("Open Two Way Dendrogram File"),
                              QStringLiteral("Dendrogram two way file (*.twd);;All files (*.*)"));
    // An empty path means no file was chosen: the current file and the menus stay as they are, and
    // false keeps TwoWayOpenClick from showing a window.
    if (path.isEmpty())
        return false;
    OpenTwoWayDendrogram(path);
    return true;
}

void TwoWayDendrogramCommands::TwoWayOpenClick() {
    if (OpenATwoWayDendrogram())
        TwoWayDendrogramClick();
}

void TwoWayDendrogramCommands::TwoWayDendrogramClick() {
    app::SharedSettings& shared = program_.sharedSettings();
    // Without a current file there is nothing to show, so no window is built.
    if (shared.graphWindowFiles[1].empty())
        return;
    graphs::TDendrogramTwoWayGraphForm window(session_.graph(), session_.folders(),
                                              session_.places().printPreview, windows_.MainWindow());
    graphs::TwoWayHost& host = window.Host();
    // Reads the shared entry at each call, so the window sees a path that changed while it was
    // open.
    host.CurrentFile = [&shared] { return QString::fromLocal8Bit(shared.graphWindowFiles[1]); };
    // Sets the path without touching the history; the window adds to that separately through
    // AddToHistory.
    host.SetCurrentFile = [this, &shared](const QString& path) {
        shared.graphWindowFiles[1] = path.toLocal8Bit().toStdString();
        menus_.UpdateMenus();
    };
    // Calls the dialog step alone, since TwoWayOpenClick would go on to build a second window.
    host.OpenATwoWayDendrogram = [this] { return OpenATwoWayDendrogram(); };
    host.AddToHistory = [this, &shared](const QString& path) {
        app::AddToRecentList(session_.folders(), app::RecentTwoWayDendrogram, shared.histories[kHistory],
                             path);
        menus_.UpdateMenus();
    };
    host.CheckReservedFileName = [](const QString& path) { return app::CheckReservedFileName(path); };
    host.LoadMainMatrix = [this] { return loadMain(session_); };
    host.MainMatrixPath = [this] {
        return QString::fromLocal8Bit(session_.slotTable().record(app::MainSlot).path);
    };
    ConnectSecondMatrix(host, session_.slotTable());
    ShowAtPlace(windows_, window, session_.places().graphs[app::DendrogramTwoWayWindow]);
    // Freed only now because LoadMainMatrix hands the window a pointer into this store.
    session_.theMatrixSingles().free();
    menus_.UpdateMenus();
}

void TwoWayDendrogramCommands::OrderedMainMatrixClick() {
    graphs::TOrderedMatrixForm window(session_.graph(), session_.folders(), session_.places().printPreview,
                                      windows_.MainWindow());
    graphs::OrderedMatrixHost& host = window.Host();
    host.LoadMainMatrix = [this] { return loadMain(session_); };
    host.MainRowNames = [this] { return session_.slotTable().record(app::MainSlot).rowNames; };
    host.MainColumnNames = [this] { return session_.slotTable().record(app::MainSlot).columnNames; };
    host.RowEntity = [this] {
        return QString::fromLocal8Bit(session_.slotTable().record(app::MainSlot).rowEntity);
    };
    host.ColumnEntity = [this] {
        return QString::fromLocal8Bit(session_.slotTable().record(app::MainSlot).columnEntity);
    };
    // A slot gives its path only while it has a window and a file name; otherwise the result is
    // empty, as for a graph window whose text has no file name yet.
    const auto graphPath = [this](int slot) {
        const app::TChildParams& r = session_.slotTable().record(slot);
        return r.window != nullptr && !r.fileName.empty() ? QString::fromLocal8Bit(r.path) : QString();
    };
    // Each callback holds its own copy of graphPath, which captures only this, so neither depends
    // on the local variable.
    host.RowGraphPath = [graphPath] { return graphPath(app::RowSlot); };
    host.ColumnGraphPath = [graphPath] { return graphPath(app::ColumnSlot); };
    ConnectSecondMatrix(host, session_.slotTable());
    ShowAtPlace(windows_, window, session_.places().graphs[app::OrderedMatrixWindow]);
    session_.theMatrixSingles().free();
    menus_.UpdateMenus();
}
