// The user's stress cutoff that flags a poorly fitting placed row.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QLineEdit;

class TNMSUserFlagForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TNMSUserFlagForm(tavrel::app::OptionValues& options, char decimal, QWidget* parent = nullptr);

    QLineEdit* UserFlagEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
