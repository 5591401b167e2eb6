// The direction of the other relativizations (and which are species for
// Beals smoothing); caption, help, formula and group caption come from the
// command.
#pragma once

#include "options/OptionsDialog.h"

class TRelOptionsForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TRelOptionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                             QWidget* parent = nullptr);
    QLabel* FormulaLabel = nullptr;
    RadioGroup* RowColRadioGroup = nullptr;

  protected:
    void Store() override;
};
