// The exponent and direction of the general relativization.
#pragma once

#include "options/OptionsDialog.h"

class TRelGeneralForm : public OptionsDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix whose entities name the rows and columns.
    explicit TRelGeneralForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                             QWidget* parent = nullptr);
    QLineEdit* RelPValueEdit = nullptr;
    RadioGroup* RowColRadioGroup = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
