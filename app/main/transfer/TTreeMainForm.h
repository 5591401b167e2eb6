// "Main Matrix Tree Data": whether the main matrix of a tree-list import
// holds basal areas or tree counts.
#pragma once

#include "main/transfer/TransferSettingsDialog.h"

class TTreeMainForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TTreeMainForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

  private:
    QButtonGroup* treeData_ = nullptr;
};
