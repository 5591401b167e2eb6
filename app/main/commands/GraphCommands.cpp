#include "main/commands/GraphCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"

#include "base/Messages.h"
#include "platform/Ui.h"
#include "base/WindowPlacement.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "main/commands/SecondMatrixCells.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/hosts/SlotGuard.h"
#include "main/hosts/RunQuestions.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace app = tavrel::app;

bool GraphCommands::copyWorkMatrices(bool removeUnopened) {
    TAnalysisRunner& runner = work_.runner();
    const char* workNames[2] = {tavrel::workfiles::WorkMatrix, tavrel::workfiles::WorkMatrix2};
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const app::TChildParams& r = session_.slotTable().record(slot);
        const QString work = runner.workFile(workNames[slot]);
        const QString file = QString::fromStdString(r.path);
        const bool open = r.window && !r.fileName.empty();
        // A matrix whose file was moved or deleted since it was opened
        // keeps no graph from opening: only what uses it (an overlay, the
        // joint plot) says that it is gone, and no earlier copy stands in
        // for it.
        if (!open || !QFileInfo::exists(file)) {
            if ((removeUnopened || open) && QFileInfo::exists(work) && !QFile::remove(work)) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Could not delete ") + work);
                return false;
            }
            continue;
        }
        if (!runner.CopyFile(file, work))
            return false;
    }
    return true;
}

void GraphCommands::GraphOrdinationClick() {
    TAnalysisRunner& runner = work_.runner();
    SlotGuard& guard = work_.slotGuard();
    // An edited matrix is saved or left first: the graph reads the files.
    // Its typed cells go only when both matrices' questions passed.
    {
        SlotQuestionRound round(guard);
        if (!guard.EditedOK(app::MainSlot) || !guard.EditedOK(app::SecondSlot))
            return;
        round.GoThrough();
    }
    // The graph draws the graph row file: a slot whose file was let go
    // (its window still open) gives the graph nothing to draw.
    const std::string& rowFile = session_.slotTable().record(app::RowSlot).path;
    if (!QFileInfo(QString::fromStdString(rowFile)).isFile()) {
        app::FileAccessError(QString::fromStdString(rowFile));
        return;
    }
    // The graph reads the main and second matrices (overlays, group coding)
    // from the work files, as the libraries do; it names them by full path,
    // so the current folder stays as it is.
    if (!copyWorkMatrices(true))
        return;
    graphs::TGraphMainForm graph(session_.graph(), tavrel::app::GraphPartsOf(session_),
                                 windows_.MainWindow());
    graph.Model().SecondMatrixColumnCells = [&table = session_.slotTable()](int column) {
        return SecondMatrixColumnCells(table, column);
    };
    // The statistics of the graph report like an analysis: a title, the
    // result window's unsaved text, RESULT.TXT shown in the result window,
    // and the progress gauge.
    graphs::GraphResultHost& host = graph.ResultHost();
    host.GetDescription = [this](const QString& caption) { return work_.GetDescription(caption); };
    host.ResultQuestions = [&guard](const std::function<bool()>& ready) {
        return AskRunQuestions(guard, {app::ResultSlot}, ready);
    };
    host.ResultFilePath = [&runner] { return runner.workFile(tavrel::workfiles::ResultFile); };
    host.OpenResultFile = [this, &guard] {
        guard.OpenResultFile();
        menus_.UpdateMenus();
    };
    host.LoadGauge = [this] { return work_.LoadGauge(); };
    host.UnloadGauge = [this] { work_.UnloadGauge(); };
    host.GaugeText = [this](const QString& text) { work_.gauge().update(text); };
    host.GaugePosition = [this](int permille) { return work_.gauge().gauge(permille); };
    host.ProjectModified = [this] { menus_.UpdateProjectModified(); };
    app::FloatingPlace& place = session_.places().graphs[app::GraphingWindow];
    graphs::ApplyWindowPlace(graph, place);
    windows_.ExecModal(graph);
    graphs::StoreWindowPlace(graph, place);
}

void GraphCommands::Graph3DClick() {
    {
        SlotQuestionRound round(work_.slotGuard());
        if (!work_.slotGuard().EditedOK(app::MainSlot) || !work_.slotGuard().EditedOK(app::SecondSlot))
            return;
        round.GoThrough();
    }
    if (!groups_.analysisCommands().Checks().Graph3Axes())
        return;
    if (!copyWorkMatrices(false))
        return;
    graphs::TOrdination3DForm graph(session_.graph(), tavrel::app::GraphPartsOf(session_),
                                    windows_.MainWindow());
    graph.Model().RowGraphFileName = session_.slotTable().record(app::RowSlot).path;
    if (session_.slotTable().record(app::ColumnSlot).window)
        graph.Model().ColumnGraphFileName = session_.slotTable().record(app::ColumnSlot).path;
    graph.Model().SecondMatrixColumnCells = [&table = session_.slotTable()](int column) {
        return SecondMatrixColumnCells(table, column);
    };
    graph.Model().SecondMatrixRowNames = [&session = session_] {
        const app::TChildParams& second = session.slotTable().record(app::SecondSlot);
        return second.window ? second.rowNames : std::vector<std::string>{};
    };
    app::FloatingPlace& place = session_.places().graphs[app::Graphing3DWindow];
    graphs::ApplyWindowPlace(graph, place);
    windows_.ExecModal(graph);
    graphs::StoreWindowPlace(graph, place);
}
