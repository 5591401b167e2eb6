// "Non-Subjective Endpoint Method": how the endpoints of the axes after the
// subjective ones are chosen (BcordNonSubjective).
#pragma once

#include "options/SetupDialog.h"

class RadioGroup;

class TBcordEndpointMethodForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordEndpointMethodForm(QWidget* parent = nullptr);
    RadioGroup* BcordNonSubjectiveRadioGroup;

  protected:
    void Store() override;
};
