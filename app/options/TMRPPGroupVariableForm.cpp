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
    : GroupVariableForm(options, table, QStringLiteral("Grouping Variable"), QStringLiteral("GROUPING"),
                        false, helpContext, parent),
      selection_(selection) {
    SelectName(options_.MRPPVarName);
}

void TMRPPGroupVariableForm::Store() {
    const TChildParams& grouping = table_.record(slot_);
    const int column = SelectedColumn();
    options_.MRPPVarName = grouping.columnNames[static_cast<std::size_t>(column)].substr(0, 12);
    GroupingSelection& s = selection_;
    // A matrix with fewer types than columns tells nothing of the column.
    if (grouping.columnTypes.size() < grouping.columnNames.size()) {
        s.GroupingVarType.clear();
        s.GroupingVarColumn = -1;
    } else {
        s.GroupingVarType = grouping.columnTypes[static_cast<std::size_t>(column)];
        s.GroupingVarColumn = column;
    }
}
