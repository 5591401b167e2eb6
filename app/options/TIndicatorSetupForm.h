// "Indicator Species Analysis Setup": exclusion, randomization test, the
// analysis (indicator values, or the phi coefficient for binary data) and
// the phi coefficient's group size. The blocked analysis offers only the
// indicator values (SetBlocked).
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

namespace tavrel::app {
struct TIndicatorOptions;
}

class TIndicatorSetupForm : public OptionsDialog {
    Q_OBJECT
  public:
    TIndicatorSetupForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent = nullptr);

    // Caption, help and the disabled analysis controls of blocked ISA.
    void SetBlocked();
    void ApplyEnableRules();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TIndicatorOptions& values, bool exclude);
    bool blocked_ = false;
    QCheckBox* exclude_;
    RadioGroup* analysis_;
    RadioGroup* sizeMethod_;
    QLineEdit* size_;
    // Enables the group size controls for the phi coefficient.
    std::function<void()> applyRules_;
    FieldBindings<tavrel::app::TIndicatorOptions> fields_;
};
