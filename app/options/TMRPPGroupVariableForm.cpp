/*
 * Specializes GroupVariableForm for the grouping variable: the constructor selects the name stored
 * last time, and Store passes the new choice on through the options and the shared selection.
 */
#include "options/core/OptionValues.h"

#include "options/TMRPPGroupVariableForm.h"

#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/GroupingSelection.h"

using namespace tavrel::app;

TMRPPGroupVariableForm::TMRPPGroupVariableForm(tavrel::app::GroupingSelection& selection,
                                               tavrel::app::OptionValues& options,
                                               tavrel::app::SlotTable& table, help::Topic helpContext,
                                               QWidget* parent)
    : GroupVariableForm(selection, options, table, QStringLiteral("Grouping Variable"),
                        QStringLiteral("GROUPING"), false, helpContext, parent) {
    SelectName(options_.MRPPVarName);
}

void TMRPPGroupVariableForm::Store() {
    options_.MRPPVarName = SelectedName();
    // Without a type the selection gets an empty type and column -1, which TMRPPGroupNumbersForm
    // takes as no column to read.
    const std::optional<std::string> type = SelectedType();
    selection_.GroupingVarType = type.value_or(std::string());
    selection_.GroupingVarColumn = type ? SelectedColumn() : -1;
}
