// The project commands of the File menu: open, save, save as and reopen a
// project file (the analysis options, the six slots' files, the folder
// settings and the graph preferences), New Project, Save As > All, Export >
// Project and Delete File. The main window serves them through ProjectHost.
#pragma once

#include "main/runner/TAnalysisRunner.h"
#include "options/core/SettingsRecords.h"
#include "main/core/TransferFileTypes.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QWidget;
class SlotGuard;

namespace platform {
enum MsgButton : unsigned;
}
class WorkbookTransfers;

namespace tavrel::app {
class ProjectFile;
}

// What the project commands need of the main window.
class ProjectHost {
  public:
    virtual ~ProjectHost() = default;
    // The parent of the commands' dialogs.
    virtual QWidget* MainWindow() = 0;
    virtual void UpdateMenus() = 0;
    virtual void UpdatePanels() = 0;
    virtual void UpdateReopenMenu() = 0;
    virtual void SetCaption() = 0;
    virtual void ArrangeMatrices() = 0;
    // Reopens the slot files named in the settings.
    virtual void LoadIniFiles() = 0;
    virtual void OpenAMatrix(int slot) = 0;
    virtual void OpenAText(int slot) = 0;
    virtual void CloseAClick(int slot) = 0;
    virtual void CloseAllFiles() = 0;
    virtual bool SaveAs(int slot) = 0;
    // Asks whether to save a modified project; false when cancelled.
    virtual bool CkProjectModified() = 0;
    // The same question for a command after which the project stays open:
    // the answer, and KeepProjectChanges keeps the project's changes after
    // a No (the project is still modified).
    virtual platform::MsgButton AskProjectModified() = 0;
    virtual void KeepProjectChanges(platform::MsgButton answer) = 0;
    virtual void RestoreAnalyses() = 0;
    virtual void RestoreGraphs() = 0;
    // Every slot's and program-wide list of recently used files emptied.
    virtual void ClearAllHistories() = 0;
    // The settings records brought up to date from the program's state.
    virtual void CollectSettings() = 0;
    virtual QString ProjectPath() = 0;
    // The project has changes not yet written.
    virtual bool& ProjectModifiedFlag() = 0;
    // An older project brought imported matrices.
    virtual bool& ProjectHasImportsFlag() = 0;
};

class ProjectCommands {
  public:
    ProjectCommands(ProjectHost& host, TAnalysisRunner& runner, SlotGuard& slotGuard,
                    tavrel::app::ProgramSettings& settings, tavrel::app::SharedSettings& shared,
                    WorkbookTransfers* transfers)
        : host_(host), runner_(runner), slotGuard_(slotGuard), settings_(settings), shared_(shared),
          transfers_(transfers) {}

    void OpenProjectClick();
    void OpenAProject(const QString& file);
    // Both return false when the project was not written (the name
    // dialog cancelled, or the write failed).
    bool SaveProjectClick();
    bool SaveProjectAsClick();
    // Closes the slots that cannot be named in the project, then writes it.
    bool SaveAProject();
    // File > Close All: asks about a modified and then the open project,
    // then closes every slot.
    void CloseAllClick();
    // Writes the options, slot files, folders and graph sections to the
    // open project; false (after a message) when it could not be written.
    // The slots marked in `leftOut` are named as closed ones are.
    bool SaveTheProject(const std::array<bool, 6>& leftOut = {});
    // File > Delete File: refused for work files and files open in a slot.
    void DeleteFileClick();
    // File > Save As > All: the files of all six slots under one base name.
    void SaveAllClick();
    // File > Export > Project: a project and its data files copied into
    // another folder, with a list of the copied files.
    void ExportProjectClick();
    // The project open dialog under `title`; empty on cancel.
    QString PickProjectFile(const QString& title);
    // File > New Project: a new project file, the slots filled (imported)
    // from the user data folder's files.
    void NewProjectClick();
    // Saves each slot holding an imported file under a name of its own,
    // then writes the project.
    bool SaveProjectAndImportedFiles();
    // The files open in the slots are not the ones the open project's file
    // records (false without a project, or when its file cannot be read).
    bool OpenFilesDifferFromProject();

  private:
    bool openFilesDiffer(const tavrel::app::ProjectFile& project, const std::string& projectFolder);
    // Every slot's edit and save question; false when one was cancelled.
    bool slotsAgreeToClose();
    // Imports a workbook or WK1 worksheet into a matrix slot's work matrix
    // and opens it there; false when it failed or the user cancelled.
    bool importIntoSlot(int slot, const QString& source,
                        std::optional<tavrel::app::TransferFileType>& lastExcelType);

    ProjectHost& host_;
    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    tavrel::app::ProgramSettings& settings_;
    tavrel::app::SharedSettings& shared_;
    WorkbookTransfers* transfers_;
};
