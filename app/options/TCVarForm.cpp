#include "options/core/OptionValues.h"

#include "options/TCVarForm.h"

#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/GroupingSelection.h"

using namespace tavrel::app;

TCVarForm::TCVarForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                     tavrel::app::SlotTable& table, help::Topic helpContext, QWidget* parent)
    : GroupVariableForm(options, table, QStringLiteral("Categorical Grouping Variable"),
                        QStringLiteral("GROUPING"), true, helpContext, parent),
      selection_(selection) {
    SelectName(options_.MRPPVarName);
}

void TCVarForm::Store() {
    const TChildParams& grouping = table_.record(slot_);
    const int column = SelectedColumn();
    options_.MRPPVarName = grouping.columnNames[static_cast<std::size_t>(column)].substr(0, 12);
    GroupingSelection& s = selection_;
    s.GroupingVarType = grouping.columnTypes[static_cast<std::size_t>(column)];
    s.GroupingVarColumn = column;
}
