// The main window's interfaces as a test host serves them when it has no
// window: the batch recorder records nothing, no slot window opens or
// closes, nothing is saved or appended, the unsaved-file question is
// cancelled, and the offer of a temporary matrix shows its own preview.
// A test host derives from it and answers what its test looks at.
#pragma once

#include "main/hosts/GraphFilesChoice.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ResultFront.h"
#include "main/hosts/SlotClosing.h"
#include "main/hosts/SlotEditing.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/SlotQuestions.h"
#include "main/hosts/BatchRecorder.h"
#include "main/runner/TAskUseTempForm.h"

namespace testsupport {

class QuietMainWindow : public BatchRecorder,
                        public SlotOpening,
                        public SlotClosing,
                        public SlotEditing,
                        public SlotQuestions,
                        public ResultFront,
                        public MenuRefresh,
                        public GraphFilesChoice {
  public:
    void GetRecording(const QString&, int) override {}
    void Batch() override {}

    void OpenAText(int) override {}
    void OpenAMatrix(int) override {}
    void CloseAClick(int) override {}

    bool SaveAs(int) override { return false; }
    bool AppendResult(int) override { return false; }
    void EndEditing(int) override {}
    bool SlotHasChangedCells(int) override { return false; }
    bool ResultTextChanged() override { return false; }
    void CloseNmsChart() override {}

    // Without a window to ask in, nothing is saved or thrown away: cancel.
    int ShowModifiedForm(const tavrel::app::ModifiedDialogText&) override { return 2; }
    bool AskUseTemp(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat, int,
                    const QString& tempPath, const QString& question) override {
        return AskUseTempWithPreview(table, numberFormat, tempPath, question, nullptr, {});
    }

    void BringResultToFront() override {}
    void UpdateMenus() override {}
    void UpdatePanels() override {}
    void UpdateProjectModified() override {}
    void UpdateReopenMenu() override {}
    int GetGraphFilesChoice() override { return -1; }
    void SetGraphFilesChoice(int) override {}
};

} // namespace testsupport
