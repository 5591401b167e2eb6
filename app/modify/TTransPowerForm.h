// The exponent of the power transformation (0 gives presence-absence).
#pragma once

#include "options/OptionsDialog.h"

class TTransPowerForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TTransPowerForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    QLineEdit* PowerPValueEdit = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
