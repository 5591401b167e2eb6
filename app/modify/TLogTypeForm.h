// The form and base of the logarithmic transformation.
#pragma once

#include "options/SetupDialog.h"

class RadioGroup;

class TLogTypeForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TLogTypeForm(QWidget* parent = nullptr);
    RadioGroup* LogFormRadioGroup = nullptr;
    RadioGroup* LogBaseRadioGroup = nullptr;

  protected:
    void Store() override;
};
