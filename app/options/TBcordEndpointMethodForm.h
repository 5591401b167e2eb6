// "Non-Subjective Endpoint Method": how the endpoints of the axes after the
// subjective ones are chosen (BcordNonSubjective).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class RadioGroup;

class TBcordEndpointMethodForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordEndpointMethodForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    RadioGroup* BcordNonSubjectiveRadioGroup;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
