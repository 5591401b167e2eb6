// The main window's side of the analysis commands: where their dialogs are
// parented, the recent-file lists of the set-up dialogs (the settings
// file's lists), the graph preferences that the commands read and set, the
// NMS-scores hint with its switch, the stress chart window and the menu
// refresh after a run. The result-title history lives as long as the
// program runs and is never written to a file.
#pragma once

#include "main/hosts/CommandHostRefs.h"
#include "main/hosts/SlotOpening.h"
#include "options/AnalysisCommandsHost.h"

class MainCommandsHost final : public AnalysisCommandsHost, private CommandHostRefs {
  public:
    explicit MainCommandsHost(HostSet<MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                      MainWindowCommands, SlotOpening, tavrel::app::Session>
                                  hosts)
        : CommandHostRefs(hosts), slots_(hosts.get<SlotOpening>()) {}
    QWidget* DialogParent() override;
    // Through the main window's modal seam, like its own windows.
    int ExecDialog(QDialog& dialog) override;
    void UpdateMenus() override;
    void RepairDataClick(int slot) override;
    void FindUnmatched(int kind) override;
    int LabelsFrom() override;
    void SetVarianceDistance(int measure) override;
    tavrel::app::RecentList& History(const std::string& section) override;
    tavrel::app::AppFolders& Folders() override;
    bool SuppressNMSScoresMsg() override;
    int NMSScoresMsg() override;
    void ShowNmsChart(const QString& bitmap, bool open) override;
    void HideNmsChart() override;
    void OpenGraphFile(int slot, const std::string& path) override;

  private:
    SlotOpening& slots_;
};
