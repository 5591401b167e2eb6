// "RA Setup": downweighting of rare species and the randomization test
// (shared with DCA).
#pragma once

#include "options/SetupDialog.h"

class QCheckBox;

class TRaSetupForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TRaSetupForm(QWidget* parent = nullptr);

    QCheckBox* RaOptionCheckBox;
    QCheckBox* RandomizationTestCheckBox;

  protected:
    void Store() override;
};
