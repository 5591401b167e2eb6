/*
 * Runs the GRIDTOPLOT7 module on one matrix and then hands its graph file to the user. Two dialogs
 * come first, one for the settings and one for the title, then the questions about the slots that
 * the run will replace; a refusal at any of these ends the command. After a completed run the file
 * is either left in its folder, which can be shown, or opened in the graph row or column slot.
 */
#include "main/commands/MatrixToGraphCommand.h"

#include "options/core/OptionValues.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/RunQuestions.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/FileUtils.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TDescribeForm.h"
#include "options/TMatrixToGraphForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QFileInfo>
#include <QUrl>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

void MatrixToGraphCommand::MatrixToGraphClick(int slot) {
    app::OptionValues& ov = session_.options();
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    session_.currentSlot() = &session_.slotTable().record(slot);
    if (app::RejectCategoricalForMath(session_.slotTable(), slot))
        return;

    AnalysisCommandsHost& host = groups_.commandsHost();
    const QString slotName = platform::fromFileText(session_.slotTable().record(slot).name);
    TMatrixToGraphForm setup(session_.options(), session_.slotTable(), slot, host.DialogParent());
    setup.setWindowTitle(slotName + QStringLiteral(" Matrix To Graph"));
    if (host.ExecDialog(setup) != QDialog::Accepted)
        return;
    const int choice = setup.Opening();

    TDescribeForm title(session_.options(), slotName + QStringLiteral(" Matrix To Graph"),
                        host.DescriptionHistory(), host.DialogParent());
    if (host.ExecDialog(title) != QDialog::Accepted)
        return;
    TAnalysisRunner& runner = work_.runner();
    // The slots asked about follow the choice of opening: a graph slot is about to be replaced
    // only when the file will be opened in it.
    const bool asked = choice == TMatrixToGraphForm::OpenAsRow
                           ? AskRunQuestions(work_.slotGuard(), runner, {app::ResultSlot, app::RowSlot})
                       : choice == TMatrixToGraphForm::OpenAsColumn
                           ? AskRunQuestions(work_.slotGuard(), runner, {app::ResultSlot, app::ColumnSlot})
                           : AskRunQuestions(work_.slotGuard(), runner, {app::ResultSlot});
    if (!asked)
        return;

    // Cleared before the run so that a true left by an earlier command cannot pass for success. An
    // error file also counts as failure, even when the run was completed.
    runner.state().RunCompleted = false;
    runner.DoFunction(QStringLiteral("GRIDTOPLOT7"));
    if (!runner.state().RunCompleted || QFileInfo::exists(runner.workFile(wf::ErrorFile)))
        return;

    const QString graphFile = platform::fromFileText(ov.Matrix);
    if (choice == TMatrixToGraphForm::DontOpen) {
        if (platform::ui().messageBox(platform::MsgKind::Confirmation,
                                      graphFile +
                                          QStringLiteral(" saved.\r\rDo you want to view the folder?"),
                                      QString(), platform::Yes | platform::No) == platform::Yes)
            if (!platform::ui().openDesktop(QUrl::fromLocalFile(QFileInfo(graphFile).absolutePath())))
                platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not open ") +
                                                                        QFileInfo(graphFile).absolutePath());
        return;
    }
    const int graphSlot = choice == TMatrixToGraphForm::OpenAsRow ? app::RowSlot : app::ColumnSlot;
    session_.currentSlot() = &session_.slotTable().record(graphSlot);
    // OpenAText is given only the slot number, so the path has to be in the record before the
    // call.
    session_.slotTable().record(graphSlot).path = ov.Matrix;
    slots_.OpenAText(graphSlot);
    menus_.UpdateProjectModified();
}
