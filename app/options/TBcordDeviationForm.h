// "Bray-Curtis Minimum Deviation": the residual distance geometry that the
// minimum-deviation endpoints minimize (BcordMinimizing).
#pragma once

#include "options/OptionsDialog.h"

class TBcordDeviationForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TBcordDeviationForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    RadioGroup* geometry_;
};
