/*
 * Picks the grouping variable from the categorical columns. The constructor preselects the column
 * named in MRPPVarName and Store writes the new choice back; TBMRPPGroupVariableForm compares its
 * own selection with that name.
 */
#include "options/core/OptionValues.h"

#include "options/TCVarForm.h"

#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/GroupingSelection.h"

using namespace tavrel::app;

TCVarForm::TCVarForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                     tavrel::app::SlotTable& table, help::Topic helpContext, QWidget* parent)
    : GroupVariableForm(selection, options, table, QStringLiteral("Categorical Grouping Variable"),
                        QStringLiteral("GROUPING"), true, helpContext, parent) {
    SelectName(options_.MRPPVarName);
}

void TCVarForm::Store() {
    // Only categorical columns are listed: the column's type is known.
    options_.MRPPVarName = SelectedName();
    // A missing type becomes an empty string.
    selection_.GroupingVarType = SelectedType().value_or(std::string());
    // Name, type and column describe the same selection, so they have to be updated together.
    selection_.GroupingVarColumn = SelectedColumn();
}
