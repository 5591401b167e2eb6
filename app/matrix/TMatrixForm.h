// The spreadsheet window of one matrix slot (Main, Second or Traits). It
// never loads the matrix: a scan of the file gives the header values, names,
// types, category lists, format errors and a row index, and every cell the
// grid shows is read from the file when it is painted. Other parts read a
// cell with GetCell, a row with GetLine or GetTabDelimitedLine, and the
// whole matrix as numbers with ReadMatrix. In editing mode the grid holds
// the edited texts, which take precedence over the file.
#pragma once

#include "base/CommandActions.h"
#include "matrix/core/FileDigest.h"
#include "matrix/core/FileStamp.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanResult.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/SlotWindow.h"
#include "matrix/core/TChildParams.h"

#include <QFont>
#include <QHash>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QTableView;

namespace tavrel::app {

class MatrixGridView;
class MatrixTableModel;
class QelWriter;

// The "Show Cell Headings" switch of the program options.
bool& ShowCellHeadings();

// The screen font of the matrix windows.
QFont& MatrixScreenFont();

// The declared row count found by the last header-only scan.
long& HeaderOnlyRowCount();

class TMatrixForm : public QWidget, public SlotWindow {
    Q_OBJECT
  public:
    // The window belongs to a slot of the given table and shows numbers in
    // the given format; both outlive it.
    TMatrixForm(SlotTable& slotTable, CellNumberFormatting& numberFormat, QWidget* parent = nullptr);
    ~TMatrixForm() override;

    // ---- Set-up ------------------------------------------------------------
    // Binds the window to CurrentSlot(), applies its geometry and caption.
    void PositionWindow();
    void SetCaption();
    void SetFont();
    void SetWidths();
    // The file the window reads. A new name for the matrix shown (the copy
    // a Save As made) is taken as read: the copy holds what the window shows.
    void SetFilePath(const QString& path);
    const QString& FilePath() const { return filePath_; }

    // Full scan: row index, slot header values, names, types, category lists
    // and format errors. False when the file cannot be read.
    bool SetupIndex();
    // The file holds other bytes than when the window last read or saved
    // it (another program, or another window, rewrote or replaced it): the
    // window no longer shows what the file holds. A file only touched, or
    // written again with the same bytes, is no change. False when the file
    // is gone.
    bool FileChangedOnDisk();
    // From now on the window reads a private copy of its file as it read it,
    // so that whatever another program writes into the file cannot change
    // what the window shows and a save of it writes. An edited window holds
    // its file this way. A file that changed since the window read it is
    // read afresh from the copy first, while nothing is typed yet. False
    // when no copy could be made: the window goes on reading the file.
    bool HoldFileAsRead();
    // Quick scan for a result file shown outside any slot.
    bool SetupTempIndex(bool headerOnly = false);
    void SetupRowCol();
    bool SetupWindow();

    // ---- Cell access -------------------------------------------------------
    // Cell text into CellBuffer(); false when the file could not be read.
    bool GetCell(std::int64_t column, std::int64_t row);
    // As GetCell, but a number of a data cell the user has not edited comes
    // in full, not as shown: the shortest text that reads back to the value
    // the file holds, a library's single-precision value as that single
    // (an export hands it on unchanged).
    bool GetCellInFull(std::int64_t column, std::int64_t row);
    const std::string& CellBuffer() const { return cellBuffer_; }
    // True when the cell's text does not read as a number (a blank cell is
    // no text).
    bool IsText(std::int64_t column, std::int64_t row);
    // Fixed 12-character fields: the row name, then a TAB and the text of
    // each column from `first` to `last`.
    const std::string& GetLine(std::int64_t row, std::int64_t first, std::int64_t last);
    // The row name, then a TAB and the text of each column.
    const std::string& GetTabDelimitedLine(std::int64_t row, std::int64_t first, std::int64_t last);
    // Appends the NUMBER and LABEL records of a file row, unchanged, to a
    // matrix writer.
    bool WriteWkRow(std::int64_t row, QelWriter& writer);
    bool ReadMatrix(MatrixSingles& singles) override;
    std::uint64_t MatrixReading() const override { return reading_; }

    // ---- State ---------------------------------------------------------------
    TChildParams* Slot() const { return slot_; }
    int SlotIndex() const { return slot_ ? slot_->slotNumber : -1; }
    std::int64_t FileRows() const { return fileRows_; }
    std::int64_t FileColumns() const { return fileColumns_; }
    bool Corrupt() const { return corrupt_; }
    // The window is closing: its file is closed and nothing more is drawn.
    bool Closing() const { return closing_; }
    bool LocalCopy() const { return localCopy_; }
    const QString& LocalCopyPath() const { return localCopyPath_; }
    bool Modified() const { return modified_; }
    void SetModified(bool m) { modified_ = m; }
    bool TemporaryWindow() const { return temporaryWindow_; }
    void SetTemporaryWindow(bool t) { temporaryWindow_ = t; }
    const MatrixCellReader& Reader() const { return reader_; }
    MatrixCellReader& Reader() { return reader_; }
    const std::vector<QelCategory>* CategoriesOf(std::int64_t column) const;
    bool Editing() const;
    // The cells as the window shows them (category names, its decimal
    // separator), the typed texts included when `withEditedTexts`.
    std::unique_ptr<MatrixCellInput> CellInput(bool withEditedTexts);

    QTableView* StringGrid1() const;
    QMenu* FormatPopupMenu() const { return popup_; }
    // The pop-up menu's commands, by name.
    CommandActions& PopupCommands() { return popupCommands_; }

    // ---- Editing -----------------------------------------------------------
    // The grid's edited text of a cell (editing mode), or null.
    const QString* EditedText(std::int64_t row, std::int64_t column) const;
    void SetEditedText(std::int64_t row, std::int64_t column, const QString& text);
    void ClearEdits();
    bool HasEdits() const { return !edits_.isEmpty(); }
    // Editing mode of the grid (the slot's editing flag set first): no
    // fixed rows or columns, every cell editable, TAB moves between cells,
    // the cursor on the first type cell.
    void StartEditGrid();
    // Back to normal mode (the flag cleared first): the typed texts are
    // dropped and the header rows and name column are fixed again.
    void EndEditGrid();
    // Moves the cursor to grid cell (row, column) and shows it.
    void GoToCell(int row, int column);

    // Header cells from the slot's declared counts and entity names where
    // they differ from the file; true (and modified) when any changed.
    bool SetParameters();
    // A key typed into cell (row, column) while editing: false when refused.
    bool StringGrid1KeyPress(std::int64_t row, std::int64_t column, QChar key);
    // Leaving cell (row, column) after an edit gave it `text`: false when the
    // text is refused (the cell keeps its old text).
    bool StringGrid1SelectCell(std::int64_t row, std::int64_t column, const QString& text);
    // Opens the parameters dialog when the cursor moves onto a count or
    // entity cell in editing mode; true when the move was taken over.
    bool EnterParameterCell(std::int64_t row, std::int64_t column);

    // The popup menu's command with this tag (0..9).
    void FormatPopupMenuClick(int tag);
    void FormatPopupMenuPopup();

    bool IsLocalPath(const QString& path) const;
    void DeleteLocal();
    void FreeMatrixCVarLists() { categories_.clear(); }

    // Text shown in a grid cell (cut to the column width outside editing).
    QString DisplayText(std::int64_t row, std::int64_t column);

    // The grid asks for a cell's edit text: remembers it to put back on
    // Ctrl+Z or a refused edit.
    QString StringGrid1GetEditText(std::int64_t row, std::int64_t column);
    bool EditStarted() const { return editStarted_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FormCloseQuery();
    void FormClose();
    void reportUnreadable();
    // A scan that ran out of memory, or one that met a damaged record: an
    // error box naming the file.
    void reportOutOfMemory();
    void reportDamaged();
    // The private copy's name for this window; empty without a private
    // temporary folder.
    QString localCopyTarget() const;
    void applyScan(QelScanResult& scan);
    void onSectionResized(int logical, int oldSize, int newSize, bool horizontal);

    SlotTable& slotTable_;
    CellNumberFormatting& numberFormat_;
    MatrixGridView* grid_ = nullptr;
    MatrixTableModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    CommandActions popupCommands_;

    TChildParams* slot_ = nullptr;
    QString filePath_;
    FileStamp readStamp_;
    // Set anew by every scan of the file (SlotWindow::MatrixReading).
    std::uint64_t reading_ = 0;
    // The bytes the window read (of its private copy when it reads one).
    FileDigest readDigest_;
    QString localCopyPath_;
    bool localCopy_ = false;
    bool corrupt_ = false;
    bool modified_ = false;
    bool temporaryWindow_ = false;
    bool headerOnly_ = false;
    bool closing_ = false;
    bool resizing_ = false;
    bool movingBack_ = false;
    char decimal_ = '.';
    QModelIndex previousCurrent_;
    std::int64_t fileRows_ = 0;
    std::int64_t fileColumns_ = 0;
    std::map<std::uint32_t, std::vector<QelCategory>> categories_;
    MatrixCellReader reader_;
    MatrixCellRecord record_;
    std::string cellBuffer_;
    std::string lineBuffer_;
    QHash<quint64, QString> edits_;
    QString editText_;
    QString previousEditText_;
    bool editStarted_ = false;
};

} // namespace tavrel::app
