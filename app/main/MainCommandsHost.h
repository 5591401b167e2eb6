// The main window's side of the analysis commands: where their dialogs are
// parented and the menu refresh after a run. The other services keep their
// defaults until the windows behind them exist.
#pragma once

#include "main/AnalysisCommandsHost.h"

class TMainForm;

class MainCommandsHost final : public AnalysisCommandsHost {
  public:
    explicit MainCommandsHost(TMainForm& form) : form_(form) {}
    QWidget* DialogParent() override;
    // Through the main window's modal seam, like its own windows.
    int ExecDialog(QDialog& dialog) override;
    void UpdateMenus() override;
    void RepairDataClick(int slot) override;

  private:
    TMainForm& form_;
};
