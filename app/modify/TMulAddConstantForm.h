// The constant to multiply by or add, and whether to rows or columns.
#pragma once

#include "options/OptionsDialog.h"

class TMulAddConstantForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TMulAddConstantForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent = nullptr);
    QLineEdit* ConstantEdit = nullptr;
    RadioGroup* MulAddValueRadioGroup = nullptr;
    RadioGroup* RowColRadioGroup = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
