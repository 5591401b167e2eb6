// The user's stress cutoff that flags a poorly fitting placed row.
#pragma once

#include "options/OptionsDialog.h"

class TNMSUserFlagForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TNMSUserFlagForm(tavrel::app::OptionValues& options, char decimal, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QLineEdit* cutoff_;
};
