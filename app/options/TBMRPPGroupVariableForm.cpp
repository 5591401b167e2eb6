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
    : GroupVariableForm(options, table, QStringLiteral("Blocking Variable"), QStringLiteral("BLOCKING"),
                        false, helpContext, parent),
      selection_(selection) {
    SelectName(options_.BMRPPVarName);
}

bool TBMRPPGroupVariableForm::ChecksPass() {
    if (!GroupVariableForm::ChecksPass())
        return false;
    const std::string name =
        table_.record(slot_).columnNames[static_cast<std::size_t>(SelectedColumn())].substr(0, 12);
    if (name != options_.MRPPVarName)
        return true;
    if (platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The grouping and blocking variable can not be the same."),
                                  QString(), platform::Ok | platform::Cancel,
                                  platform::Ok) == platform::Cancel)
        reject();
    return Refuse(VariableListBox);
}

void TBMRPPGroupVariableForm::Store() {
    const TChildParams& grouping = table_.record(slot_);
    const int column = SelectedColumn();
    options_.BMRPPVarName = grouping.columnNames[static_cast<std::size_t>(column)].substr(0, 12);
    selection_.GroupingVarType = grouping.columnTypes.size() < grouping.columnNames.size()
                                     ? std::string()
                                     : grouping.columnTypes[static_cast<std::size_t>(column)];
}
