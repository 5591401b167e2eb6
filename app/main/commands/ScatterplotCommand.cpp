/*
 * Opens the scatterplot window for the chosen matrices or for dominance curves. ScatterplotsClick
 * first checks for matching rows, where two matrices are plotted, and for a quantitative column,
 * then asks for a description; ShowDominanceCurves skips these steps and points the model at a
 * file in the work folder. Both share the one window from Window(), so each sets the model's mode
 * and kind anew before showing it modally.
 */
#include "main/commands/ScatterplotCommand.h"
#include "main/runner/TAnalysisRunner.h"

#include "graphs/plots/TScatterplotForm.h"
#include "main/commands/ScatterplotMatrixCommand.h"
#include "main/commands/SecondMatrixCells.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "base/core/FileUtils.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <algorithm>
#include <string>
#include <vector>

namespace app = tavrel::app;

graphs::TScatterplotForm& ScatterplotCommand::Window() {
    // The main window owns the form, so it is looked up by object name rather than kept in a
    // member that could outlive it.
    auto* w = windows_.MainWindow()->findChild<graphs::TScatterplotForm*>(QStringLiteral("ScatterplotForm"),
                                                                          Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new graphs::TScatterplotForm(session_.graph(), session_.slotTable(), session_.theMatrixSingles(),
                                         session_.folders(), session_.places().printPreview,
                                         windows_.MainWindow());
        // The callbacks hold the window host and the slot table, not this command, since the form
        // may live on after the command object is gone.
        w->SetDialogRunner([&windows = windows_](QDialog& d) { return windows.ExecModal(d); });
        w->Model().SecondMatrixColumnCells = [&table = session_.slotTable()](int column) {
            return SecondMatrixColumnCells(table, column);
        };
    }
    return *w;
}

void ScatterplotCommand::ScatterplotsClick(int kind) {
    // For both matrices together the main matrix becomes the current slot; kinds 0 to 2 are slot
    // numbers themselves.
    session_.currentSlot() = &session_.slotTable().record(kind == 3 ? app::MainSlot : kind);
    if (kind == 3) {
        TPrerequisiteChecks checks(work_.runner(), groups_.commandsHost());
        if (!checks.StandsMatch(app::MainSlot, app::SecondSlot))
            return;
    }
    if (ScatterplotMatrixCommand::QuantitativeColumns(session_, kind) < 1) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Requires at least one 'Q' variable."));
        return;
    }
    static const char* const slotNames[3] = {"Main", "Second", "Traits"};
    const QString title = kind == 3
                              ? QStringLiteral("Main and Second Matrices Scatterplot")
                              : QString::fromLatin1(slotNames[kind]) + QStringLiteral(" Matrix Scatterplot");
    if (!work_.GetDescription(title))
        return;
    graphs::TScatterplotForm& w = Window();
    w.Model().DominanceMode = false;
    w.Model().Kind = kind;
    w.setWindowTitle(title);
    windows_.ExecModal(w);
}

void ScatterplotCommand::ShowDominanceCurves() {
    graphs::TScatterplotForm& w = Window();
    w.Model().DominanceMode = true;
    w.Model().Kind = 0;
    w.Model().DominanceFile = session_.folders().workFolder + tavrel::workfiles::DominanceMatrix;
    w.setWindowTitle(QStringLiteral("Dominance Curves Plot"));
    windows_.ExecModal(w);
}
