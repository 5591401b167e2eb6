// Set-up of the row and column summary of the main matrix: rows, columns
// or both, and whether the summary is broken down by a grouping variable
// of the second matrix.
#pragma once

#include "options/SetupDialog.h"

class QCheckBox;
class RadioGroup;

class TRowColsForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TRowColsForm(QWidget* parent = nullptr);

    RadioGroup* RowColOptionRadioGroup;
    QCheckBox* BreakDownCheckbox;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
