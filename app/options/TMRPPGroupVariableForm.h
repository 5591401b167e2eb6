// "Grouping Variable": any column of the grouping matrix. OK stores its name
// (MRPPVarName) and leaves its type and column for the command.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/GroupVariableForm.h"

class TMRPPGroupVariableForm : public GroupVariableForm {
    Q_OBJECT
  public:
    explicit TMRPPGroupVariableForm(tavrel::app::GroupingSelection& selection,
                                    tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                    help::Topic helpContext, QWidget* parent = nullptr);

  protected:
    void Store() override;
};
