// The exponent and direction of the general relativization.
#pragma once

#include "options/SetupDialog.h"

class QLineEdit;
class RadioGroup;

class TRelGeneralForm : public SetupDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix whose entities name the rows and columns.
    explicit TRelGeneralForm(int slot, QWidget* parent = nullptr);
    QLineEdit* RelPValueEdit = nullptr;
    RadioGroup* RowColRadioGroup = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
