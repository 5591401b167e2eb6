// The slot and result-window services that the runner's shared services
// (the unsaved-file dialog, the temporary-matrix offer, showing the result
// and error files) and the outcome presenter use, and that several command
// groups share. The main window implements it; each service has a harmless
// default so that a window not yet built simply is not shown. The run
// itself asks nothing of it.
#pragma once

#include "main/core/ModifiedDialogText.h"

#include <QSize>
#include <QString>

class GaugeLoader;
class QDialog;
class QWidget;

namespace tavrel::app {
struct SlotTable;
struct CellNumberFormatting;
class TMatrixForm;
} // namespace tavrel::app

class RunnerHost {
  public:
    virtual ~RunnerHost() = default;

    // The main window: disabled while a module runs, parent of dialogs.
    virtual QWidget* MainWindow() { return nullptr; }
    // The loaded-on-demand progress gauge; none: runs go without it.
    virtual GaugeLoader* Gauge() { return nullptr; }

    // Slot files (a made-up menu item with the slot as tag in the main window).
    virtual void OpenAText(int slot) { (void)slot; }
    virtual void OpenAMatrix(int slot) { (void)slot; }
    virtual void CloseAClick(int slot) { (void)slot; }
    virtual bool SaveAs(int slot) {
        (void)slot;
        return false;
    }
    virtual bool AppendResult(int slot) {
        (void)slot;
        return false;
    }
    virtual void UpdateMenus() {}
    virtual void UpdatePanels() {}
    // Ends edit mode of a matrix slot.
    virtual void EndEditing(int slot) { (void)slot; }
    // True when the matrix window of the slot holds changed cells.
    virtual bool SlotHasChangedCells(int slot) {
        (void)slot;
        return false;
    }
    // True when the result window's text was changed by the user.
    virtual bool ResultTextChanged() { return false; }
    virtual void BringResultToFront() {}

    // The graph-window menu: 2 both files, 1 column file only, 0 row file
    // only, -1 none ticked.
    virtual int GetGraphFilesChoice() { return -1; }
    virtual void SetGraphFilesChoice(int choice) { (void)choice; }
    // The ordination graph's mark that its output header was written.
    virtual void ClearGraphHeaderMark() {}
    virtual void CloseNmsChart() {}

    // Batch recorder.
    virtual void GetRecording(const QString& module, int type) {
        (void)module;
        (void)type;
    }
    virtual void Batch() {}

    // Preference switches.
    virtual bool AnalysisEndBeep() { return false; }
    virtual bool AnalysisErrorBeep() { return false; }

    // Comma-separated outputs in the user's decimal separator.
    virtual bool NeedsSeparatorConversion() { return false; }
    virtual bool ConvertFileToLocalSeparators(const QString& file) {
        (void)file;
        return true;
    }

    // The unsaved-file dialog: returns 1 save, 2 cancel, 6 append, 7 discard.
    // Without a window to ask in, nothing is saved or thrown away: cancel.
    virtual int ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) {
        (void)text;
        return 2;
    }
    // The offer of a temporary matrix as a slot's new matrix, with a preview
    // of `tempPath` (a matrix window on `table`, numbers as `numberFormat`);
    // true to use it.
    virtual bool AskUseTemp(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat,
                            int slot, const QString& tempPath, const QString& question);
    // The size of the offered matrix's preview: its first rows and columns.
    static QSize PreviewSize(tavrel::app::TMatrixForm& preview);
    // Shows `window` above `owner` (transient for it), raised and active.
    static void ShowInFront(QWidget& window, QWidget* owner);
    // Shows the question window of AskUseTemp modally; the main window
    // passes it through its modal seam.
    virtual int ExecAskUseTemp(QDialog& form);
};
