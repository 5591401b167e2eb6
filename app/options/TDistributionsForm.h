// Set-up of the frequency distribution of one quantitative variable of the
// matrix the command chose: the variable, continuous or discrete, the
// constant of the lognormal fit and the curve settings of the continuous
// kind.
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

namespace tavrel::app {
struct TDistributionsOptions;
}

class TDistributionsForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix whose "Q" columns are offered.
    TDistributionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                       char decimalSeparator, QWidget* parent = nullptr);

    void UpdateEnabled();

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QComboBox* variable_;
    QLineEdit* curveSteps_;
    QLineEdit* constant_;
    QLineEdit* fixedPercent_;
    // Switches the continuous kind's controls and the manual constant.
    std::function<void()> updateEnabled_;
    FieldBindings<tavrel::app::TDistributionsOptions> fields_;
};
