// The batch window: the commands recorded in the batch folder on the left,
// the set being built on the right (one grid row a command, with its run
// mark, loop marks and iterations), and the buttons that save, open, run
// and record. It closes with RunResult to play the set and with
// RecordResult to record another command.
#pragma once

#include "base/CommandActions.h"
#include "main/core/BatchSetFile.h"

#include <QDialog>

#include <functional>
#include <utility>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;

class TBatchForm : public QDialog {
    Q_OBJECT
  public:
    enum { RunResult = 100, RecordResult = 101 };
    enum Column { EditColumn, RunColumn, LoopBeginColumn, IterationsColumn, CommandColumn, LoopEndColumn };

    // `setFile` is the set to open (empty: a new set). `batchFolder` ends
    // with a separator.
    TBatchForm(const QString& batchFolder, const QString& setFile, QWidget* parent = nullptr);

    // The set has changes not yet saved.
    bool isModified() const { return modified_; }
    // Forgets the unsaved changes, so that closing asks nothing.
    void discardChanges() { modified_ = false; }
    QString setFile() const { return setFile_; }
    QString batchFolder() const { return batchFolder_; }
    // "Delete old results file before first append" is ticked.
    bool deleteOldResults() const;

    // What opens the properties dialog for one row (0-based); given by the
    // main window, which owns the histories the dialog needs.
    void setPropertiesOpener(std::function<bool(const QStringList& names, int row)> open) {
        openProperties_ = std::move(open);
    }
    // What is told after a save (an open project then counts as modified).
    void setOnSaved(std::function<void()> saved) { onSaved_ = std::move(saved); }

    void LoadCommands();
    bool LoadBatch();
    void UpdateButtons();
    void UpdateSetName();
    void AddButtonClick();
    // Inserts rows for `names` (in that order) before row `at`; -1 or past
    // the end appends them. What a drop of commands from the list does.
    void insertCommands(const QStringList& names, int at);
    // Widens the columns to their headers and cells; the command column
    // fills the rest of the grid.
    void fitColumns();
    void RemoveRow(int row);
    // Moves a row to another place, shifting the rows between.
    void MoveRow(int from, int to);
    void PropertiesClick(int row);
    void DeleteButtonClick();
    bool SaveButtonClick();
    bool SaveAsButtonClick();
    void NewBatchButtonClick();
    void OpenBatchButtonClick();
    // The set as the grid shows it.
    tavrel::app::BatchSet currentSet() const;
    // The grid's pop-up menu ("Remove", "Properties", "Move Up", "Move
    // Down"), shown for the row under the mouse, and its commands by name.
    QMenu* PopupMenu() const { return popup_; }
    CommandActions& Commands() { return commands_; }

    void done(int result) override;

  private:
    void addRow(int at, const QString& command);
    void cellClicked(int row, int column);
    void toggle(int row, int column, const char* mark);
    void iterationsEdited(int row);
    bool UpdateBatches();
    // The window's size, splitter, column widths and list order, kept in
    // "Batches.ini" of the batch folder.
    void restoreLayout();
    void saveLayout();
    bool askSaveChanges(const QString& question);

    QString batchFolder_;
    QString setFile_;
    QSplitter* splitter_ = nullptr;
    QListWidget* commandList_;
    QTableWidget* grid_;
    QCheckBox* deleteResults_;
    QPushButton* sort_;
    QLabel* setLabel_;
    bool loading_ = false;
    bool modified_ = false;
    CommandActions commands_;
    QMenu* popup_ = nullptr;
    int popupRow_ = -1; // the row the pop-up menu was opened on
    std::function<bool(const QStringList& names, int row)> openProperties_;
    std::function<void()> onSaved_;
};
