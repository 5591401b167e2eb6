// "Grouping Variable": any column of the grouping matrix. OK stores its name
// (MRPPVarName) and leaves its type and column for the command.
#pragma once

#include "options/GroupVariableForm.h"

class TMRPPGroupVariableForm : public GroupVariableForm {
    Q_OBJECT
  public:
    explicit TMRPPGroupVariableForm(int helpContext, QWidget* parent = nullptr);

  protected:
    void Store() override;
};
