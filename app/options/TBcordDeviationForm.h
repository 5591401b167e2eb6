// "Bray-Curtis Minimum Deviation": the residual distance geometry that the
// minimum-deviation endpoints minimize (BcordMinimizing).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class RadioGroup;

class TBcordDeviationForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordDeviationForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    RadioGroup* BcordResidualRadioGroup;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
