// The exponent of the power transformation (0 gives presence-absence).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QLineEdit;

class TTransPowerForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TTransPowerForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    QLineEdit* PowerPValueEdit = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
