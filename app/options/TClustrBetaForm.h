// The beta of flexible-beta linkage, from -1 up to but not including 1.
#pragma once

#include "options/OptionsDialog.h"

class TClustrBetaForm : public OptionsDialog {
    Q_OBJECT
  public:
    TClustrBetaForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QLineEdit* beta_;
};
