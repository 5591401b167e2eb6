// The main window's side of the analysis commands: where their dialogs are
// parented, the recent-file lists of the set-up dialogs (the settings
// file's lists), the graph preferences that the commands read and set, the
// NMS-scores hint with its switch, the stress chart window and the menu
// refresh after a run. The result-title history lives as long as the
// program runs and is never written to a file.
#pragma once

#include "options/AnalysisCommandsHost.h"

class TMainForm;

class MainCommandsHost final : public AnalysisCommandsHost {
  public:
    explicit MainCommandsHost(TMainForm& form) : form_(form) {}
    QWidget* DialogParent() override;
    // Through the main window's modal seam, like its own windows.
    int ExecDialog(QDialog& dialog) override;
    void UpdateMenus() override;
    void RepairDataClick(int slot) override;
    void FindUnmatched(int kind) override;
    int LabelsFrom() override;
    void SetVarianceDistance(int measure) override;
    tavrel::app::RecentList& History(const std::string& section) override;
    bool SuppressNMSScoresMsg() override;
    int NMSScoresMsg() override;
    void ShowNmsChart(const QString& bitmap) override;
    void HideNmsChart() override;
    void OpenGraphFile(int slot, const std::string& path) override;

  private:
    TMainForm& form_;
};
