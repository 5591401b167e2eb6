/*
 * Runs the box plot of one matrix slot, from the first check to the modal graph window. A click
 * passes through the column type check, the set-up dialog and the description question, and any of
 * these can end it before the graph window is touched. The window is made once and found again on
 * later clicks, so its model is filled anew from the set-up dialog before each showing. Its links
 * back to the program are hooks installed when it is made.
 */
#include "main/commands/BoxplotCommand.h"
#include "base/StdText.h"

#include "graphs/data/TBoxplotGraphForm.h"
#include "graphs/data/TBoxplotSetupForm.h"
#include "main/commands/SlotColumnCells.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/RunQuestions.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <chrono>

namespace app = tavrel::app;

graphs::TBoxplotGraphForm& BoxplotCommand::Window() {
    // The main window's child list is the only record of the form: it is found by type and object
    // name, so a form without this name would be made again on each call.
    auto* w = windows_.MainWindow()->findChild<graphs::TBoxplotGraphForm*>(QStringLiteral("BoxplotGraphForm"),
                                                                           Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new graphs::TBoxplotGraphForm(session_.graph(), session_.slotTable(), session_.theMatrixSingles(),
                                          session_.options(), session_.folders(),
                                          session_.places().printPreview, windows_.MainWindow());
        graphs::TBoxplotGraphForm::Hooks hooks;
        // The hooks outlive this call, so they capture the long-lived hosts and the slot table,
        // not this command object or local variables.
        hooks.runDialog = [&windows = windows_](QDialog& d) { return windows.ExecModal(d); };
        hooks.columnCells = [&table = session_.slotTable()](int slot, int column) {
            return SlotColumnCells(table, slot, column);
        };
        TAnalysisRunner* runner = &work_.runner();
        SlotGuard* guard = &work_.slotGuard();
        MenuRefresh* main = &menus_;
        hooks.resultFile.modifiedOK = [guard](const std::function<bool()>& write) {
            return AskRunQuestions(*guard, {app::ResultSlot}, write);
        };
        hooks.resultFile.path = [runner] { return runner->workFile(tavrel::workfiles::ResultFile); };
        hooks.resultFile.open = [guard, main] {
            guard->OpenResultFile();
            main->UpdateMenus();
        };
        hooks.resultFile.dateLine = [] {
            // A clock set in the system seams takes precedence; without one the date line uses the
            // system time.
            const auto& clock = platform::systemSeams().now;
            return app::ResultDateLine(clock ? clock() : std::chrono::system_clock::now());
        };
        w->SetHooks(std::move(hooks));
    }
    return *w;
}

void BoxplotCommand::BoxplotClick(int slot) {
    session_.currentSlot() = &session_.slotTable().record(slot);
    const app::TChildParams& r = session_.slotTable().record(slot);
    // One quantitative column is enough: types C, Q pass, while C, C or an empty list bring up the
    // message and end the command.
    if (std::find(r.columnTypes.begin(), r.columnTypes.end(), "Q") == r.columnTypes.end()) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  stdtext::q(r.fileName) + QStringLiteral(" does not have any Q variables."));
        return;
    }
    graphs::TBoxplotSetupForm setup(session_.graph().boxplotOptions, session_.slotTable(), slot,
                                    windows_.MainWindow());
    const int answer = windows_.ExecModal(setup);
    if (answer != QDialog::Accepted)
        return;
    // The slot indexes this array directly, so it must be 0, 1 or 2.
    static const char* const slotNames[3] = {"Main", "Second", "Traits"};
    const QString title = QString::fromLatin1(slotNames[slot]) + QStringLiteral(" Matrix Boxplot");
    if (!work_.GetDescription(title))
        return;
    graphs::TBoxplotGraphForm& w = Window();
    graphs::BoxplotModel& model = w.Model();
    // The reused window still holds the values of its last showing, so all three are set before it
    // is shown.
    model.Slot = slot;
    model.GroupingSlot = setup.GroupingMatrix();
    model.GroupingVariableCount = setup.GroupingVariableCount();
    w.setWindowTitle(title);
    windows_.ExecModal(w);
}
