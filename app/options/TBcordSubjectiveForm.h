// "Bray-Curtis Subjective Axes": how many of the axes get endpoints chosen
// by the user (BcordNSEPA), from 0 to the number of axes.
#pragma once

#include "options/SetupDialog.h"

class QLineEdit;

class TBcordSubjectiveForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TBcordSubjectiveForm(QWidget* parent = nullptr);
    QLineEdit* BcordNSEPAEdit;

  protected:
    bool ChecksPass() override;
    void Store() override;
};
