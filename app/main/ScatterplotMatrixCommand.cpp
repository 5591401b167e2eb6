/*
 * Runs the scatterplot matrix command as a chain of gates: matching stands, enough quantitative
 * columns, the set-up dialog and the title. Any gate that fails or is cancelled ends the command
 * before the plot window is created or shown. The window is kept as a child of the main window and
 * reused.
 */
#include "main/ScatterplotMatrixCommand.h"

#include "graphs/data/TScatterMatrixForm.h"
#include "graphs/data/TScatterMatrixSetupForm.h"
#include "main/TMainForm.h"
#include "main/TPrerequisiteChecks.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"

#include <algorithm>

namespace app = tavrel::app;

int ScatterplotMatrixCommand::QuantitativeColumns(int kind) {
    // Only columns whose type is exactly "Q" count.
    auto count = [](int slot) {
        const std::vector<std::string>& types = app::SlotRecord(slot).columnTypes;
        return static_cast<int>(std::count(types.begin(), types.end(), "Q"));
    };
    switch (kind) {
    case 3:
        return count(app::MainSlot) + count(app::SecondSlot);
    case 1:
        return count(app::SecondSlot);
    case 2:
        return count(app::TraitsSlot);
    // Any other kind is counted as the main matrix.
    default:
        return count(app::MainSlot);
    }
}

void ScatterplotMatrixCommand::ScatterplotMatrixClick(int kind) {
    // Kinds 0 to 2 serve directly as slot numbers; kind 3 covers two matrices and makes the main
    // one current. This happens before the checks, so the current slot stays changed even if the
    // command stops.
    app::CurrentSlot() = &app::SlotRecord(kind == 3 ? app::MainSlot : kind);
    if (kind == 3) {
        TPrerequisiteChecks checks(form_.runner(), form_.commandsHost());
        if (!checks.StandsMatch(app::MainSlot, app::SecondSlot))
            return;
    }
    // For kind 3 the two matrices are counted together: 2 columns in the main and 1 in the second
    // make 3 and pass, though neither would pass alone.
    if (QuantitativeColumns(kind) < 3) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Requires at least three 'Q' variable."));
        return;
    }
    graphs::TScatterMatrixSetupForm setup(kind, &form_);
    const int answer = TMainForm::ModalRunner() ? TMainForm::ModalRunner()(setup) : setup.exec();
    if (answer != QDialog::Accepted)
        return;
    if (!form_.GetDescription(QStringLiteral("Scatterplot Matrix")))
        return;
    graphs::TScatterMatrixForm& w = Window();
    if (TMainForm::ModalRunner())
        TMainForm::ModalRunner()(w);
    else
        w.exec();
}

graphs::TScatterMatrixForm& ScatterplotMatrixCommand::Window() {
    // No pointer is stored, so reuse depends on the window being a direct child of the form with
    // this object name.
    auto* w = form_.findChild<graphs::TScatterMatrixForm*>(QStringLiteral("ScatterMatrixForm"),
                                                           Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new graphs::TScatterMatrixForm(&form_);
        w->RunDialog = [](QDialog& d) {
            return TMainForm::ModalRunner() ? TMainForm::ModalRunner()(d) : d.exec();
        };
    }
    return *w;
}
