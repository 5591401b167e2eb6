// The exponent of the power transformation (0 gives presence-absence).
#pragma once

#include "modify/ModifyOptionsDialog.h"

class TTransPowerForm : public ModifyOptionsDialog {
    Q_OBJECT
  public:
    explicit TTransPowerForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
};
