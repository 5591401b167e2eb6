// The beta of flexible-beta linkage, from -1 up to but not including 1.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QLineEdit;

class TClustrBetaForm : public SetupDialog {
    Q_OBJECT
  public:
    TClustrBetaForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent = nullptr);

    QLineEdit* ClustrBetaValueEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
