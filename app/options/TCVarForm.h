// "Categorical Grouping Variable": only the grouping matrix's categorical
// columns. OK stores the name (MRPPVarName), the type and the column.
#pragma once

#include "options/GroupVariableForm.h"

class TCVarForm : public GroupVariableForm {
    Q_OBJECT
  public:
    explicit TCVarForm(int helpContext, QWidget* parent = nullptr);

  protected:
    void Store() override;
};
