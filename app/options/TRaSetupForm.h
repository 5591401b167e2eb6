// "RA Setup": downweighting of rare species and the randomization test
// (shared with DCA).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QCheckBox;

class TRaSetupForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TRaSetupForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    QCheckBox* RaOptionCheckBox;
    QCheckBox* RandomizationTestCheckBox;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
