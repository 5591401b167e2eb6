// "Export Project": a source project and a destination folder; the grid
// shows where each slot's file will be copied, green when it will be, red
// when a file of that name is there and may not be overwritten.
#pragma once

#include "main/core/ProjectExport.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TExportProjectForm : public QDialog {
    Q_OBJECT
  public:
    // The destination of the last export, kept while the program runs.
    static QString& LastExportFolder();

    // `browseSource` runs the project open dialog and returns the chosen
    // file (empty on cancel).
    TExportProjectForm(tavrel::app::ProjectExport& plan, const QString& sourceProject,
                       const QString& userDataFolder, std::function<QString()> browseSource,
                       QWidget* parent = nullptr);

    void UpdateFiles();
    void UpdateCopyCount();
    void ProjectFolderBrowseButtonClick();
    void DestinationButtonClick();
    void OverWriteExistingCheckBoxClick();
    bool overwrite() const;
    void done(int result) override;

  private:
    // Takes the folder typed into the destination entry as Browse takes
    // its choice; false (after saying why) when it names a file.
    bool takeTypedDestination();

    bool takingTyped_ = false;
    QLineEdit* source_;
    QLineEdit* destination_;
    QTableWidget* files_;
    QCheckBox* overwrite_;
    QLabel* copyCount_;
    QPushButton* export_;
    tavrel::app::ProjectExport& plan_;
    QString userDataFolder_;
    std::function<QString()> browseSource_;
    QString lastRead_;
};
