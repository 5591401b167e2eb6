// "Main Matrix Tree Data": whether the main matrix of a tree-list import
// holds basal areas or tree counts.
#pragma once

#include <QDialog>

namespace tavrel::app {
class OptionValues;
}

class QButtonGroup;

class TTreeMainForm : public QDialog {
    Q_OBJECT
  public:
    // The settings are read from and written to `options`.
    TTreeMainForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

    QButtonGroup* TreeDataRadioGroup = nullptr;

  private:
    tavrel::app::OptionValues& options_;
};
