// The set-up of the sample-unit by traits product AS: weighted averages or
// trait totals, the standardization of the traits first, and where the
// result goes (augmenting the second matrix, a new second or a new main
// matrix).
#pragma once

#include "options/OptionsDialog.h"

class TTraitsMultiplyTypeForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TTraitsMultiplyTypeForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent = nullptr);
    QLabel* MainLabel = nullptr;
    QLabel* TraitsLabel = nullptr;
    QLabel* ColsLabel1 = nullptr;
    RadioGroup* CalculationTypeRadioGroup = nullptr;
    RadioGroup* StandardizeRadioGroup = nullptr;
    RadioGroup* OutputMatrixRadioGroup = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;
};
