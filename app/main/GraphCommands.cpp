#include "main/GraphCommands.h"

#include "graphs/common/WindowPlacement.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "main/TMainForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "tavrel/WorkFiles.h"

#include <QFile>

namespace app = tavrel::app;

void GraphCommands::GraphOrdinationClick() {
    TAnalysisRunner& runner = main_.runner();
    // An edited matrix is saved or left first: the graph reads the files.
    if (!runner.EditedOK(app::MainSlot) || !runner.EditedOK(app::SecondSlot))
        return;
    // The graph reads the main and second matrices (overlays, group coding)
    // from the work files, as the libraries do.
    if (!runner.ChDirToWorking())
        return;
    const char* workNames[2] = {tavrel::workfiles::WorkMatrix, tavrel::workfiles::WorkMatrix2};
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const app::TChildParams& r = app::SlotRecord(slot);
        const QString work = runner.workFile(workNames[slot]);
        if (r.window && !r.fileName.empty()) {
            if (!runner.CopyFile(QString::fromStdString(r.path), work))
                return;
        } else {
            QFile::remove(work);
        }
    }
    graphs::TGraphMainForm graph(&main_);
    app::FloatingPlace& place = app::windowPlaces().graphs[app::GraphingWindow];
    graphs::ApplyWindowPlace(graph, place);
    if (TMainForm::ModalRunner())
        TMainForm::ModalRunner()(graph);
    else
        graph.exec();
    graphs::StoreWindowPlace(graph, place);
}
