// "Save All As": one folder and one base name for the files of all six
// slots. The grid shows each slot's current file (blue when it was never
// saved in its own right) and the name it will be saved under, coloured by
// its fate; a new project naming the saved files may be written too. The
// window checks the names on OK; the main window then copies the files and
// rebinds the slots.
#pragma once

#include "main/core/SaveAllTable.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class TSaveAllForm : public QDialog {
    Q_OBJECT
  public:
    // The check boxes' states, kept while the program runs.
    struct Choices {
        bool onlyUnsaved = true;
        bool overwrite = false;
        bool saveAsProject = false;
    };
    static Choices& KeptChoices();

    // `table` holds the current files and marks; `history` is the save-all
    // folder history (the user data folder is put at its top);
    // `projectFolderOption` the project folder choice shared with the
    // new-project dialog (0 save folder, 1 the documents' Projects folder).
    TSaveAllForm(tavrel::app::SaveAllTable& table, std::vector<std::string>& history,
                 const std::string& userDataFolder, const std::string& projectsFolder,
                 int& projectFolderOption, QWidget* parent = nullptr);

    const QString& SaveFolder() const { return saveFolder_; }
    // The project to write after the files were saved: empty when "Save as
    // new project" is off or its name is refused (red) or empty.
    QString ProjectPath() const;

    void UpdateStringGrid();
    void UpdatePath(const QString& folder);
    void FolderBrowseButtonClick();
    // A click on a filled save name: the user edits the file name.
    void SaveAllStringGridMouseUp(int row, int column);
    void done(int result) override;

  private:
    void BaseNameEditKeyUp();
    void UpdateSaveCount();
    void UpdateProjectColor();
    void UpdateHints();
    void paintGrid();
    QString projectFolder() const;
    // The project file name as shown, with the project extension when none was typed.
    QString projectFileName() const;
    bool projectNameRefused() const;

    QComboBox* folders_;
    QLineEdit* baseName_;
    QTableWidget* grid_;
    QLineEdit* projectName_;
    QRadioButton* inSaveFolder_;
    // The check boxes' states as they are now.
    Choices choices_;
    // Shows how many files will be saved.
    std::function<void(int)> showSaveCount_;
    tavrel::app::SaveAllTable& table_;
    std::vector<std::string>& history_;
    std::string projectsFolder_;
    int& projectFolderOption_;
    QString saveFolder_;
    bool updating_ = false;
};
