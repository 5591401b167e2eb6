// The form and base of the logarithmic transformation.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class RadioGroup;

class TLogTypeForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TLogTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    RadioGroup* LogFormRadioGroup = nullptr;
    RadioGroup* LogBaseRadioGroup = nullptr;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
