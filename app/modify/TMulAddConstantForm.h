// The constant to multiply by or add, and whether to rows or columns.
#pragma once

#include "modify/ModifyOptionsDialog.h"

class TMulAddConstantForm : public ModifyOptionsDialog {
    Q_OBJECT
  public:
    explicit TMulAddConstantForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                 QWidget* parent = nullptr);
};
