// "RA Setup": downweighting of rare species and the randomization test
// (shared with DCA).
#pragma once

#include "options/OptionsDialog.h"

class TRaSetupForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TRaSetupForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    QCheckBox* downweight_;
    QCheckBox* randomizationTest_;
};
