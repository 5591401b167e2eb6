// The user's stress cutoff that flags a poorly fitting placed row.
#pragma once

#include "options/SetupDialog.h"

class QLineEdit;

class TNMSUserFlagForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TNMSUserFlagForm(char decimal, QWidget* parent = nullptr);

    QLineEdit* UserFlagEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
