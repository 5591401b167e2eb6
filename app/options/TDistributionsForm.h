// Set-up of the frequency distribution of one quantitative variable of the
// matrix the command chose: the variable, continuous or discrete, the
// constant of the lognormal fit and the curve settings of the continuous
// kind.
#pragma once

#include "options/OptionsDialog.h"

class TDistributionsForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix whose "Q" columns are offered.
    TDistributionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                       char decimalSeparator, QWidget* parent = nullptr);

    QComboBox* VariableComboBox;
    QLineEdit* CurveStepsEdit;
    QLabel* CurveStepsLabel;
    RadioGroup* DistributionTypeRadioGroup;
    QGroupBox* LognormalGroupBox;
    RadioGroup* LognormalMethodRadioGroup;
    QLineEdit* ConstantEdit;
    QLabel* ConstantLabel;
    QLineEdit* DistributionsFixedPercentEdit;
    QLabel* FixedPercentLabel;

    void UpdateEnabled();

  protected:
    bool ChecksPass() override;
    void Store() override;
};
