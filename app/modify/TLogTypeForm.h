// The form and base of the logarithmic transformation.
#pragma once

#include "options/OptionsDialog.h"

class TLogTypeForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TLogTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    RadioGroup* LogFormRadioGroup = nullptr;
    RadioGroup* LogBaseRadioGroup = nullptr;

  protected:
    void Store() override;
};
