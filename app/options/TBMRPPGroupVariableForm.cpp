/*
 * Picks the blocking variable from the columns listed by the base form and refuses the one already
 * held as the grouping variable. The constructor preselects the stored name, ChecksPass compares
 * the new one with MRPPVarName, and Store runs only once that has passed. MRPPVarName therefore
 * has to be up to date before OK is pressed.
 */
#include "options/core/OptionValues.h"

#include "options/TBMRPPGroupVariableForm.h"

#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/GroupingSelection.h"
#include "platform/Ui.h"

#include <QListWidget>

using namespace tavrel::app;

TBMRPPGroupVariableForm::TBMRPPGroupVariableForm(tavrel::app::GroupingSelection& selection,
                                                 tavrel::app::OptionValues& options,
                                                 tavrel::app::SlotTable& table, help::Topic helpContext,
                                                 QWidget* parent)
    : GroupVariableForm(selection, options, table, QStringLiteral("Blocking Variable"),
                        QStringLiteral("BLOCKING"), false, helpContext, parent) {
    SelectName(options_.BMRPPVarName);
}

bool TBMRPPGroupVariableForm::ChecksPass() {
    // The base form's own checks come first, so the names are compared only for a selection it has
    // accepted.
    if (!GroupVariableForm::ChecksPass())
        return false;
    if (SelectedName() != options_.MRPPVarName)
        return true;
    // Cancel in the message also closes the dialog. Either answer ends in false, so nothing is
    // stored.
    if (platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The grouping and blocking variable can not be the same."),
                                  QString(), platform::Ok | platform::Cancel,
                                  platform::Ok) == platform::Cancel)
        reject();
    return Refuse(variableList());
}

void TBMRPPGroupVariableForm::Store() {
    options_.BMRPPVarName = SelectedName();
    // A missing type is stored as an empty string. TCVarForm writes the same field, so the dialog
    // stored last decides it.
    selection_.GroupingVarType = SelectedType().value_or(std::string());
}
