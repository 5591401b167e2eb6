// "New Project": a project name and folder, what to reset, and the files
// to open or import into the six slots, chosen from the files of the user
// data folder. A list entry reaches a slot entry by dragging it there, or
// by double-clicking it (or Enter on it), which fills the slot entry last
// clicked on that page (its first one at the start).
#pragma once

#include "base/FieldBindings.h"
#include "options/core/SettingsRecords.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

class TNewProjectForm : public QDialog {
    Q_OBJECT
  public:
    TNewProjectForm(tavrel::app::SharedSettings& choices, const QString& userDataFolder,
                    const QString& projectsFolder, QWidget* parent = nullptr);

    // Full path (user data folder + file name) of each slot's file; empty
    // when none.
    const std::array<QString, 6>& SlotPaths() const { return slotPaths_; }
    // The user data folder as shown.
    QString UserDataFolder() const;

    // The project file chosen: its folder, name and ".7prj".
    QString ProjectFile() const;

    void UpdateFiles();
    void UpdateSaveImported();
    void FileFolderButtonClick();
    // Puts `fileName` (of the user data folder) into slot `slot`'s entry;
    // false when the slot cannot take it (a workbook on a text slot).
    bool PutFile(int slot, const QString& fileName);
    void ClearButtonClick(int slot);
    // The list entry `list` shows at `row` into the page's target slot.
    void ListEntryChosen(QListWidget* list);
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString folder() const;
    int pageOf(int slot) const;

    QLineEdit* userDataFolder_;
    QRadioButton* inUserDataFolder_;
    QLineEdit* projectName_;
    QCheckBox* saveImported_;
    // The file lists: .qel, .wk1, .xls/.xlsx, .gph and .txt files.
    std::array<QListWidget*, 5> lists_{};
    // Main, Second, Traits, Row, Column, Result.
    std::array<QLineEdit*, 6> slotEdits_{};
    std::array<QString, 6> slotPaths_;
    FieldBindings<tavrel::app::SharedSettings> fields_;
    tavrel::app::SharedSettings& choices_;
    QString projectsFolder_;
    std::array<int, 3> pageTarget_ = {0, 3, 5};
};
