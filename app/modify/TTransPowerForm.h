// The exponent of the power transformation (0 gives presence-absence).
#pragma once

#include "options/SetupDialog.h"

class QLineEdit;

class TTransPowerForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TTransPowerForm(QWidget* parent = nullptr);
    QLineEdit* PowerPValueEdit = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
