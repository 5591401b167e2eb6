// The main window's side of what the analysis runner needs: the gauge, the
// slot windows, the batch recorder, the windows that take up a run's
// outputs, the hints and the workbook conversions. Each call goes to the
// main window's own command objects; the window hands this object to its
// runner instead of serving the runner itself.
#pragma once

#include "main/RunnerHost.h"

class TMainForm;

class MainRunnerHost final : public RunnerHost {
  public:
    explicit MainRunnerHost(TMainForm& form) : form_(form) {}

    QWidget* MainWindow() override;
    GaugeLoader* Gauge() override;
    QString ProjectPath() override;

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

    // The kind of batch command a transfer asks to record (6 import, 7
    // export through the conversion module), set through the main window.
    int recordingType = 0;
    int RecordingType() override { return recordingType; }
    void GetRecording(const QString& module, int type) override;
    void Batch() override;
    void StopBatchTimer() override;
    void FreeAbortForm() override;

    void SetDendrogramFile(const QString& path) override;
    void SetTwoWayDendrogramFile(const QString& path) override;
    void SetSpeciesAreaFile(const QString& path) override;
    void SetStressFile(const QString& path) override;
    void ShowDominanceCurves() override;
    void ShowDistributions(const QString& path) override;

    bool HintSuppressed(Hint hint) override;
    void ShowHint(Hint hint) override;

    bool AnalysisEndBeep() override;
    bool AnalysisErrorBeep() override;

    bool DoExcelImport(int slot) override;
    bool DoExcelCsvToXls(const QString& csv, const QString& workbook) override;
    bool NeedsSeparatorConversion() override;
    bool ConvertFileToLocalSeparators(const QString& file) override;

    // Through the main window's modal seam, like its other windows.
    int ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) override;
    int ExecAskUseTemp(QDialog& form) override;

  private:
    TMainForm& form_;
};
