// The main window's side of the slot and result-window services: the gauge,
// the slot windows, the unsaved-file dialog, the batch recorder and the
// separator conversion. Each call goes to the
// main window's own command objects; the window hands this object to its
// runner instead of serving the runner itself.
#pragma once

#include "main/runner/RunnerHost.h"

class TMainForm;

class MainRunnerHost final : public RunnerHost {
  public:
    explicit MainRunnerHost(TMainForm& form) : form_(form) {}

    QWidget* MainWindow() override;
    GaugeLoader* Gauge() override;

    void OpenAText(int slot) override;
    void OpenAMatrix(int slot) override;
    void CloseAClick(int slot) override;
    bool SaveAs(int slot) override;
    bool AppendResult(int slot) override;
    void UpdateMenus() override;
    void UpdatePanels() override;
    void EndEditing(int slot) override;
    bool SlotHasChangedCells(int slot) override;
    bool ResultTextChanged() override;
    void BringResultToFront() override;

    int GetGraphFilesChoice() override;
    void SetGraphFilesChoice(int choice) override;
    void CloseNmsChart() override;

    void GetRecording(const QString& module, int type) override;
    void Batch() override;

    bool AnalysisEndBeep() override;
    bool AnalysisErrorBeep() override;

    bool NeedsSeparatorConversion() override;
    bool ConvertFileToLocalSeparators(const QString& file) override;

    // Through the main window's modal seam, like its other windows.
    int ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) override;
    int ExecAskUseTemp(QDialog& form) override;

  private:
    TMainForm& form_;
};
