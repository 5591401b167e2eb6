/*
 * Leads the user from the menu to the scatterplot matrix window. ScatterplotMatrixClick makes a
 * slot current, checks that the rows match when two matrices are plotted, and asks
 * QuantitativeColumns for the number of usable columns. The set-up dialog and the description
 * follow, and a refusal at one of these steps ends the command before the window is fetched.
 */
#include "main/commands/ScatterplotMatrixCommand.h"
#include "main/runner/TAnalysisRunner.h"

#include "graphs/data/TScatterMatrixForm.h"
#include "graphs/data/TScatterMatrixSetupForm.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <algorithm>

namespace app = tavrel::app;

int ScatterplotMatrixCommand::QuantitativeColumns(tavrel::app::Session& session, int kind) {
    auto count = [&session](int slot) {
        const std::vector<std::string>& types = session.slotTable().record(slot).columnTypes;
        return static_cast<int>(std::count(types.begin(), types.end(), "Q"));
    };
    switch (kind) {
    case 3:
        // The two matrices count together: two Q columns in the main matrix and one in the second
        // make 3, which is enough for ScatterplotMatrixClick.
        return count(app::MainSlot) + count(app::SecondSlot);
    case 1:
        return count(app::SecondSlot);
    case 2:
        return count(app::TraitsSlot);
    default:
        return count(app::MainSlot);
    }
}

void ScatterplotMatrixCommand::ScatterplotMatrixClick(int kind) {
    session_.currentSlot() = &session_.slotTable().record(kind == 3 ? app::MainSlot : kind);
    if (kind == 3) {
        TPrerequisiteChecks checks(work_.runner(), groups_.commandsHost());
        if (!checks.StandsMatch(app::MainSlot, app::SecondSlot))
            return;
    }
    if (QuantitativeColumns(session_, kind) < 3) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Requires at least three 'Q' variable."));
        return;
    }
    // The set-up works on the record in the session's graph data, the same data the window is
    // built on, so its choices need no further passing.
    graphs::TScatterMatrixSetupForm setup(session_.graph().scatterMatrixRecord, session_.slotTable(), kind,
                                          windows_.MainWindow());
    const int answer = windows_.ExecModal(setup);
    if (answer != QDialog::Accepted)
        return;
    if (!work_.GetDescription(QStringLiteral("Scatterplot Matrix")))
        return;
    graphs::TScatterMatrixForm& w = Window();
    windows_.ExecModal(w);
}

graphs::TScatterMatrixForm& ScatterplotMatrixCommand::Window() {
    auto* w = windows_.MainWindow()->findChild<graphs::TScatterMatrixForm*>(
        QStringLiteral("ScatterMatrixForm"), Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new graphs::TScatterMatrixForm(
            session_.graph(), session_.slotTable(), session_.theMatrixSingles(), session_.options(),
            session_.folders(), session_.places().printPreview, windows_.MainWindow());
        // Holds the window host rather than this command, which the form may outlive.
        w->SetRunDialog([&windows = windows_](QDialog& d) { return windows.ExecModal(d); });
    }
    return *w;
}
