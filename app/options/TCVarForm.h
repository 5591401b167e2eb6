// "Categorical Grouping Variable": only the grouping matrix's categorical
// columns. OK stores the name (MRPPVarName), the type and the column.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/GroupVariableForm.h"

class TCVarForm : public GroupVariableForm {
    Q_OBJECT
  public:
    explicit TCVarForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                       tavrel::app::SlotTable& table, help::Topic helpContext, QWidget* parent = nullptr);

  protected:
    void Store() override;
};
