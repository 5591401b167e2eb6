// The files of the six slots: the open dialogs and what opening a matrix or
// a text file into its slot does (header checks, a WK1 worksheet imported
// on the way, the matching-names check), dropped files, closing a slot, and
// saving a slot's file (Save, Save As, appending RESULT.TXT to a result
// file), and File | Switch Matrix, which exchanges the matrix slots' files.
// The main window hands the commands what they use: its refreshes
// through SlotFileHost, and the runner, settings and command objects.
#pragma once

#include <QString>
#include <QStringList>

class BatchCommands;
class QDialog;
class DataTransferCommands;
class EditCommands;
class GaugeLoader;
class MatrixEditCommands;
class QMdiArea;
class QWidget;
class SlotGuard;
class SlotQuestionRound;
class TAnalysisRunner;
class TTextForm;
class WorkbookTransfers;

namespace tavrel::app {
struct ProgramSettings;
struct TChildParams;
struct SlotTable;
class TMatrixForm;
} // namespace tavrel::app

// What the slot-file commands need of the main window.
class SlotFileHost {
  public:
    virtual ~SlotFileHost() = default;
    // The window that takes the focus when files are dropped on it.
    virtual QWidget* MainWindow() = 0;
    virtual void UpdateMenus() = 0;
    virtual void UpdatePanels() = 0;
    virtual void UpdateProjectModified() = 0;
    virtual void ArrangeMatrices() = 0;
    // The matrix errors window of a slot whose file has format errors.
    virtual void RepairEmptyDataCells(int slot) = 0;
    // "Matching Row Names Message" with the given lines.
    virtual void MatchingNamesMsg(const QStringList& lines) = 0;
    virtual int GetGraphFilesChoice() = 0;
    // The program is closing and every child's close was agreed to: the
    // windows' own questions are not asked again.
    virtual bool ClosingApproved() const = 0;
    // The main window has closed: no more refreshes.
    virtual bool WindowClosed() const = 0;
};

class SlotFileCommands {
  public:
    struct Parts {
        TAnalysisRunner& runner;
        SlotGuard& slotGuard;
        tavrel::app::ProgramSettings& settings;
        GaugeLoader& gauge;
        QMdiArea* mdi;
        WorkbookTransfers* transfers;
        DataTransferCommands* transferCommands;
        EditCommands* editCommands;
        MatrixEditCommands* matrixEdit;
        BatchCommands* batch;
    };
    SlotFileCommands(SlotFileHost& host, const Parts& parts);
    ~SlotFileCommands();

    // The multiple-document frame of a child window (null when it has none).
    static QWidget* subWindowOf(QWidget* child);
    // The text window showing the row or column graph file, if any.
    static TTextForm* graphTextForm(tavrel::app::SlotTable& table);
    // Shows a child window in its frame, adding the frame on first showing.
    void showChild(QWidget* child);

    void OpenAMatrixClick(int slot);
    void OpenATextClick(int slot);
    void OpenAMatrix(int slot);
    void OpenAText(int slot);
    void HandleDroppedFiles(int slot, const QStringList& files);
    void CloseAClick(int slot);
    bool SaveAs(int slot);
    void SaveAsClick(int tag);
    void SaveClick(int slot);
    bool AppendResult(int slot);
    bool AppendName();
    // File | Switch Matrix: the main, second and traits files in a new order.
    void SwitchAMatrix();
    // A text slot with no stored window place: its window takes its place
    // in the default layout when it first opens.
    void SetUnplaced(int slot, bool unplaced) { unplacedText_[slot] = unplaced; }

  private:
    bool OpenMatrix();
    bool OpenText();
    bool checkMatrixHeader();
    // After an edited matrix was saved: the window reads its file again.
    void reindexEdited(tavrel::app::TMatrixForm& window);
    // After the slot's file was saved over: the other matrix windows showing
    // the same file read it again, unless they are being edited.
    void rereadOtherWindows(int slot);
    // Imports the WK1 file of the slot's path and makes the slot's path a
    // matrix file holding it; false (path cleared) when that failed.
    bool openWk1AsMatrix(tavrel::app::TChildParams& r);
    void matchingNamesCheck();
    // The matching-names warning when the main and second matrices differ
    // in their number of rows.
    void rowCountsDifferMsg(std::size_t mainRows, std::size_t secondRows);
    // After a slot exchange: the slot's matrix window serves its new
    // position (caption, and its file where a work file was renamed).
    void rebindMatrixWindow(int slot);
    // The open dialog of a slot's Open command, asked again after a
    // reserved-name retry. A file that cannot be opened (read-only, locked)
    // is refused with its message before anything changes. On a pick the
    // answers of `round` take effect, and the file joins the slot's recent
    // list, becomes the last folder and the slot's path; false on cancel or
    // refusal.
    bool PickSlotFile(int slot, const QString& title, const QString& initial, const QString& filter,
                      SlotQuestionRound& round);

    SlotFileHost& host_;
    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    tavrel::app::ProgramSettings& settings_;
    GaugeLoader& gauge_;
    QMdiArea* mdi_;
    WorkbookTransfers* transfers_;
    DataTransferCommands* transferCommands_;
    EditCommands* editCommands_;
    MatrixEditCommands* matrixEdit_;
    BatchCommands* batch_;
    bool unplacedText_[6] = {};
};
