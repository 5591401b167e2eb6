// The explanation a folder dialog shows above its folders: why a folder is
// asked for and what kind of folder will do. A caller sets it for one
// Ui::folderName call with a FolderDialogText in scope; the Ui in force
// reads it while the dialog is shown.
#pragma once

#include <QString>

namespace platform {

// Empty when no explanation is set.
QString& folderDialogExplanation();

class FolderDialogText {
  public:
    explicit FolderDialogText(const QString& text) { folderDialogExplanation() = text; }
    ~FolderDialogText() { folderDialogExplanation().clear(); }
    FolderDialogText(const FolderDialogText&) = delete;
    FolderDialogText& operator=(const FolderDialogText&) = delete;
};

} // namespace platform
