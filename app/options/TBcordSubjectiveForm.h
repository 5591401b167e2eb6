// "Bray-Curtis Subjective Axes": how many of the axes get endpoints chosen
// by the user (BcordNSEPA), from 0 to the number of axes.
#pragma once

#include "options/OptionsDialog.h"

class TBcordSubjectiveForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TBcordSubjectiveForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QLineEdit* axes_;
};
