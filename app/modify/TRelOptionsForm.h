// The direction of the other relativizations (and which are species for
// Beals smoothing); caption, help, formula and group caption come from the
// command.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
class OptionValues;
} // namespace tavrel::app

class QLabel;
class RadioGroup;

class TRelOptionsForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TRelOptionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                             QWidget* parent = nullptr);
    QLabel* FormulaLabel = nullptr;
    RadioGroup* RowColRadioGroup = nullptr;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
