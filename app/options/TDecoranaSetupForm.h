// "DCA Setup": downweighting, rescaling with its threshold, the number of
// segments and the randomization test (shared with RA).
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TDcaOptions;
}

class TDecoranaSetupForm : public OptionsDialog {
    Q_OBJECT
  public:
    TDecoranaSetupForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    QLineEdit* threshold_;
    QLineEdit* segments_;
    FieldBindings<tavrel::app::TDcaOptions> fields_;
};
