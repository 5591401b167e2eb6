/*
 * Keeps the path of the current dendrogram file in the shared settings and shows the dendrogram
 * window on it. Choosing a file makes it current, puts it in the history and marks the project
 * changed. The window works on the same settings through callbacks, which are all set before it is
 * run.
 */
#include "main/DendrogramCommands.h"

#include "graphs/common/WindowPlacement.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "main/SecondMatrixCells.h"
#include "main/TMainForm.h"
#include "main/Utils.h"
#include "main/core/FileUtils.h"
#include "main/core/RecentFileList.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

namespace app = tavrel::app;

namespace {
constexpr const char* kHistory = "Dendrogram History";
}

void DendrogramCommands::OpenDendrogram(const QString& path) {
    app::SharedSettings& shared = main_.sharedSettings();
    // Stored in the local 8-bit encoding; readers must decode it with fromLocal8Bit, as the
    // CurrentFile callback does.
    shared.graphWindowFiles[0] = path.toLocal8Bit().toStdString();
    app::AddToRecentList(app::RecentDendrogram, shared.histories[kHistory], path);
    main_.UpdateMenus();
    main_.UpdateProjectModified();
}

bool DendrogramCommands::OpenADendrogram() {
    const std::vector<std::string>& history = main_.sharedSettings().histories[kHistory];
    const QString folder = QString::fromLocal8Bit(app::FolderOfFirstEntry(history));
    const QString name = QString::fromLocal8Bit(app::FileNameOfFirstEntry(history));
    // The dialog starts at the first history entry, or at the bare name when that entry has no
    // folder.
    const QString path = platform::ui().openFileName(
        QStringLiteral("Open Dendrogram File"), folder.isEmpty() ? name : QDir(folder).filePath(name),
        QStringLiteral("Dendrogram file (*.den);;All files (*.*)"));
    if (path.isEmpty())
        return false;
    OpenDendrogram(QFileInfo(path).absoluteFilePath());
    return true;
}

void DendrogramCommands::DendrogramOpenClick() {
    if (OpenADendrogram())
        ClusterDendogramClick();
}

void DendrogramCommands::ClusterDendogramClick() {
    app::SharedSettings& shared = main_.sharedSettings();
    if (shared.graphWindowFiles[0].empty())
        return;
    // The window is local to this method, so the callbacks can hold `shared` by reference and
    // `this` without outliving the call.
    graphs::TDendrogramGraphForm window(&main_);
    graphs::DendrogramHost& host = window.Host;
    host.CurrentFile = [&shared] { return QString::fromLocal8Bit(shared.graphWindowFiles[0]); };
    // Unlike OpenDendrogram, this leaves the history alone; the window has AddToHistory for that.
    host.SetCurrentFile = [this, &shared](const QString& path) {
        shared.graphWindowFiles[0] = path.toLocal8Bit().toStdString();
        main_.UpdateMenus();
    };
    host.OpenADendrogram = [this] { return OpenADendrogram(); };
    host.AddToHistory = [this, &shared](const QString& path) {
        app::AddToRecentList(app::RecentDendrogram, shared.histories[kHistory], path);
        main_.UpdateMenus();
    };
    host.CheckReservedFileName = [](const QString& path) { return app::CheckReservedFileName(path); };
    host.CopyFile = [this](const QString& from, const QString& to) { return main_.runner().CopyFile(from, to); };
    host.SecondOpen = [] {
        const app::TChildParams& second = app::SlotRecord(app::SecondSlot);
        return second.window != nullptr && !second.fileName.empty();
    };
    host.SecondRowNames = [] { return app::SlotRecord(app::SecondSlot).rowNames; };
    host.SecondCategoricalColumns = [] {
        std::vector<std::pair<std::string, int>> columns;
        const app::TChildParams& second = app::SlotRecord(app::SecondSlot);
        // Stops at the shorter list. Types Q, C, C with names a, b, c give (b, 1) and (c, 2): the
        // number is the column's index in the matrix, not in the result.
        for (std::size_t c = 0; c < second.columnTypes.size() && c < second.columnNames.size(); ++c)
            if (second.columnTypes[c] == "C")
                columns.emplace_back(second.columnNames[c], static_cast<int>(c));
        return columns;
    };
    host.SecondColumnCells = SecondMatrixColumnCells;
    window.RunDialog = TMainForm::ModalRunner();
    // The same record is applied before the window runs and filled again after it closes, so the
    // next opening finds the last place.
    app::FloatingPlace& place = app::windowPlaces().graphs[app::DendrogramWindow];
    graphs::ApplyWindowPlace(window, place);
    // A runner that has been set replaces exec(); the window gets it too, as RunDialog.
    if (TMainForm::ModalRunner())
        TMainForm::ModalRunner()(window);
    else
        window.exec();
    graphs::StoreWindowPlace(window, place);
    main_.UpdateMenus();
}
