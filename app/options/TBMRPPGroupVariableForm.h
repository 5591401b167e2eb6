// "Blocking Variable": any column of the grouping matrix other than the
// grouping variable. OK stores its name (BMRPPVarName) and its type.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/GroupVariableForm.h"

class TBMRPPGroupVariableForm : public GroupVariableForm {
    Q_OBJECT
  public:
    explicit TBMRPPGroupVariableForm(tavrel::app::GroupingSelection& selection,
                                     tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     help::Topic helpContext, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
};
