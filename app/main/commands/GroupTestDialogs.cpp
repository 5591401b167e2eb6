/*
 * Settles which matrix, which column and which groups a group test works with, by asking the user
 * one dialog at a time. The answers travel between the steps in the session (its options, grouping
 * selection and slot table), not in this class. Each variable or warning step works out the
 * grouping slot afresh from the options, so the matrix has to be chosen first, and a variable has
 * to be chosen before its warning is asked for. A true result means the command may go on, also
 * when a step had nothing to ask.
 */
#include "options/core/OptionValues.h"

#include "main/commands/GroupTestDialogs.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "matrix/core/TChildParams.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TCVarForm.h"
#include "options/TGroupCWarningForm.h"
#include "options/TMRPPGroupNumbersForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/core/GroupingSelection.h"
#include "platform/TextCodec.h"
#include "session/core/Session.h"

#include <QLabel>

using namespace tavrel::app;

namespace {

// Only the value 1 selects the second matrix; any other value falls back to the main one.
int groupingSlot(Session& session) {
    return session.options().MRPPGroupingMatrix == 1 ? SecondSlot : MainSlot;
}

// The trailing blank lets the analysis name follow directly in a window title.
QString slotMatrix(Session& session, int slot) {
    return platform::fromFileText(session.slotTable().record(slot).name) + QStringLiteral(" Matrix ");
}

} // namespace

GroupTestDialogs::GroupTestDialogs(AnalysisCommandsHost& host, TPrerequisiteChecks& checks,
                                   TAnalysisRunner& runner)
    : host_(host), checks_(checks), runner_(runner) {}

bool GroupTestDialogs::ChooseGroupingMatrix(const QString& analysis, help::Topic helpContext) {
    if (!runner_.session().slotTable().record(SecondSlot).window) {
        // A 1 left from an earlier run would send groupingSlot to a slot that has no window, so
        // the choice is reset before the step passes without a dialog.
        runner_.session().options().MRPPGroupingMatrix = 0;
        return true;
    }
    TMRPPGroupingMatrixForm form(runner_.session().options(), helpContext, host_.DialogParent());
    form.setWindowTitle(analysis + form.windowTitle());
    return host_.ExecDialog(form) == QDialog::Accepted;
}

bool GroupTestDialogs::ChooseGroupingVariable(const QString& analysis, help::Topic helpContext,
                                              const QString& ownCaption) {
    if (!checks_.MatrixFilePresent(groupingSlot(runner_.session())))
        return false;
    TMRPPGroupVariableForm form(runner_.session().groupingSelection(), runner_.session().options(),
                                runner_.session().slotTable(), helpContext, host_.DialogParent());
    // With a matrix named Plots and the analysis "MRPP ", the title reads "Plots Matrix MRPP
    // Grouping Variable".
    form.setWindowTitle(slotMatrix(runner_.session(), groupingSlot(runner_.session())) + analysis +
                        ownCaption);
    return host_.ExecDialog(form) == QDialog::Accepted;
}

bool GroupTestDialogs::ChooseCategoricalVariable(const QString& caption, help::Topic helpContext) {
    if (!checks_.MatrixFilePresent(groupingSlot(runner_.session())))
        return false;
    TCVarForm form(runner_.session().groupingSelection(), runner_.session().options(),
                   runner_.session().slotTable(), helpContext, host_.DialogParent());
    // The caption is the whole title here; neither the matrix name nor the form's own title is
    // added.
    form.setWindowTitle(caption);
    return host_.ExecDialog(form) == QDialog::Accepted;
}

bool GroupTestDialogs::ChooseBlockingVariable(const QString& analysis, help::Topic helpContext) {
    if (!checks_.MatrixFilePresent(groupingSlot(runner_.session())))
        return false;
    TBMRPPGroupVariableForm form(runner_.session().groupingSelection(), runner_.session().options(),
                                 runner_.session().slotTable(), helpContext, host_.DialogParent());
    form.setWindowTitle(analysis + form.windowTitle());
    return host_.ExecDialog(form) == QDialog::Accepted;
}

// The type is tested first, so for a "C" column the column number is never looked at. The name
// serves only as text in the dialog. Accepting the warning returns true and the command goes on
// with the variable as it is.
bool GroupTestDialogs::VariableWarning(const QString& analysis, int slot, int column, const std::string& type,
                                       const std::string& name, bool blocking, help::Topic helpContext) {
    // A column without a type counts as quantitative.
    if (type == "C" || checks_.GroupVarIntegers(slot, column))
        return true;
    TGroupCWarningForm form(helpContext, host_.DialogParent());
    form.setWindowTitle(analysis + form.windowTitle());
    form.SetVariable(platform::fromFileText(name));
    if (blocking)
        form.SetBlocking();
    return host_.ExecDialog(form) == QDialog::Accepted;
}

bool GroupTestDialogs::GroupingVariableWarning(const QString& analysis, help::Topic helpContext) {
    // Column and type come from the selection, while the displayed name comes from the options, so
    // both must still describe the same choice.
    const GroupingSelection& s = runner_.session().groupingSelection();
    return VariableWarning(analysis, groupingSlot(runner_.session()), s.GroupingVarColumn, s.GroupingVarType,
                           runner_.session().options().MRPPVarName, false, helpContext);
}

bool GroupTestDialogs::BlockingVariableWarning(const QString& analysis, help::Topic helpContext) {
    const int slot = groupingSlot(runner_.session());
    const std::string& name = runner_.session().options().BMRPPVarName;
    const std::vector<std::string>& names = runner_.session().slotTable().record(slot).columnNames;
    // The blocking variable is looked up by name, and -1 stands for not found.
    int column = -1;
    // Names are compared by their first 12 characters: a column "ElevationMeters" matches the
    // stored name "ElevationMet". The loop stops at the first match, so of two columns that agree
    // in those 12 characters the left one is taken.
    for (std::size_t c = 0; c < names.size() && column < 0; ++c)
        if (names[c].substr(0, 12) == name)
            column = static_cast<int>(c);
    return VariableWarning(analysis, slot, column, runner_.session().groupingSelection().GroupingVarType,
                           name, true, helpContext);
}

bool GroupTestDialogs::ExcludeGroups(const QString& analysis, help::Topic helpContext) {
    // With exclusion off there is nothing to ask, and true lets the command continue.
    if (runner_.session().options().MrppOptions.MRPPExclude != 1)
        return true;
    TMRPPGroupNumbersForm form(runner_.session().groupingSelection(), runner_.session().options(),
                               runner_.session().slotTable(), runner_.session().theMatrixSingles(),
                               runner_.workFile(""), helpContext, host_.DialogParent());
    form.setWindowTitle(analysis + form.windowTitle());
    return host_.ExecDialog(form) == QDialog::Accepted;
}
