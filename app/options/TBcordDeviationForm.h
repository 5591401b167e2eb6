// "Bray-Curtis Minimum Deviation": the residual distance geometry that the
// minimum-deviation endpoints minimize (BcordMinimizing).
#pragma once

#include "options/SetupDialog.h"

class RadioGroup;

class TBcordDeviationForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordDeviationForm(QWidget* parent = nullptr);
    RadioGroup* BcordResidualRadioGroup;

  protected:
    void Store() override;
};
