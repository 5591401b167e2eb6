// "Non-Subjective Endpoint Method": how the endpoints of the axes after the
// subjective ones are chosen (BcordNonSubjective).
#pragma once

#include "options/OptionsDialog.h"

class TBcordEndpointMethodForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TBcordEndpointMethodForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    RadioGroup* method_;
};
