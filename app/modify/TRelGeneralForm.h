// The exponent and direction of the general relativization.
#pragma once

#include "modify/ModifyOptionsDialog.h"

class TRelGeneralForm : public ModifyOptionsDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix whose entities name the rows and columns.
    explicit TRelGeneralForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                             QWidget* parent = nullptr);
};
