// The form and base of the logarithmic transformation.
#pragma once

#include "modify/ModifyOptionsDialog.h"

class TLogTypeForm : public ModifyOptionsDialog {
    Q_OBJECT
  public:
    explicit TLogTypeForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
};
