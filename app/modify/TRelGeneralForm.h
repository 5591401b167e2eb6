// The exponent and direction of the general relativization.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
class OptionValues;
} // namespace tavrel::app

class QLineEdit;
class RadioGroup;

class TRelGeneralForm : public SetupDialog {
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

  private:
    tavrel::app::OptionValues& options_;
};
