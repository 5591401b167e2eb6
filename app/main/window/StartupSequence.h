// Start-up and shut-down of the program: the folders settled when the main
// window first shows (program, documents, work and batch folders, example
// data copied once), the settings and analysis options read, the files of
// the last session and of the command line reopened; at the close, the
// project and every slot asked about, then the settings and options written.
// The window's state stays the window's: the sequence works on it through
// the references it is given and on the window through StartupHost.
#pragma once

#include "base/core/PendingSaves.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace platform {
enum MsgButton : unsigned;
}

class GaugeLoader;
class QAction;
class QDialog;
class QMdiArea;
class QWidget;
class SlotFileCommands;
class SlotGuard;
class TAnalysisRunner;
class ToolsCommands;

namespace tavrel::app {
class IniFile;
struct ProgramSettings;
struct SharedSettings;
struct StartupFolderChoice;
} // namespace tavrel::app

// Where start-up looks: the folder current at start, the program folder,
// the folder whose files become "Example Data" on a first start, and the
// user's data home for the file associations. Empty fields take the real
// values; tests fill them.
struct StartupPaths {
    QString currentFolder;
    QString programFolder;
    QString examplesFolder;
    QString dataHome;
};

// What start-up and shut-down need of the main window.
class StartupHost {
  public:
    virtual ~StartupHost() = default;
    // The main window: its place and state, the parent of the dialogs.
    virtual QWidget* MainWindow() = 0;
    // Menu item by object name (null when there is none).
    virtual QAction* action(const QString& name) const = 0;
    virtual void UpdateMenus() = 0;
    virtual void UpdateProjectModified() = 0;
    virtual void UpdateReopenMenu() = 0;
    virtual void SetCaption() = 0;
    // The Tools menu's entries of the add-in modules.
    virtual void BuildAddInMenu() = 0;
    virtual void OpenAProject(const QString& file) = 0;
    virtual void OpenAMatrix(int slot) = 0;
    virtual void OpenAText(int slot) = 0;
    // Saves the open project as File > Save > Project does: a project of
    // the older version under a new name. False when it was not saved.
    virtual bool SaveProjectClick() = 0;
    // The files open in the slots are not the ones the open project's file
    // records.
    virtual bool OpenFilesDifferFromProject() = 0;
};

class StartupSequence {
  public:
    // The window's state the sequence reads and sets.
    struct Parts {
        TAnalysisRunner& runner;
        SlotGuard& slotGuard;
        GaugeLoader& gauge;
        QMdiArea* mdi;
        ToolsCommands* tools;
        SlotFileCommands* slotFiles;
        tavrel::app::IniFile& ini;
        tavrel::app::ProgramSettings& settings;
        tavrel::app::SharedSettings& shared;
        QString& programFolder;
        QString& batchFolder;
        QString& version6Folder;
        int& graphFilesChoice;
        bool& projectModified;
        bool& closingProgram;
        bool& busy;
        bool& printerAvailable;
        bool& closed;
        const StartupPaths& startupPaths;
        const std::optional<QStringList>& commandLineFiles;
    };
    StartupSequence(StartupHost& host, const Parts& parts);

    // The folders, settled when the main window first shows.
    void FormCreate();
    // The work and batch folders a program started in `currentFolder` from
    // `programFolder` works in (before any Start In choice).
    static tavrel::app::StartupFolderChoice ChooseFolders(const QString& currentFolder,
                                                          const QString& programFolder);
    // The start-up sequence of the first showing; false when the program
    // must end (no writable work folder).
    bool FormShow();
    void ReadPreferences();
    bool WritePreferences();
    void LoadIniFiles();
    // Asks whether to save a modified project; false when cancelled.
    bool CkProjectModified();
    // Asks every child's close query; false keeps the program running.
    bool FormCloseQuery();
    void FormClose();
    void RestoreAnalysisDefaultsClick();
    void Import6OptionsClick();
    void RestoreGraphsDefaultsClick();
    // The factory analysis options and graph preferences of the program
    // folder's DefaultAnalyses7.opt and DefaultGraphs7.ini.
    void RestoreAnalyses();
    void RestoreGraphs();
    // The update hand-over left by the software-update check; false when
    // it could not be read (the start-up sequence then ends there).
    bool ReadUpdateHandOverFile();
    void GettingStartedDialog();
    // Files a later start of the program handed to this one: the window
    // comes to the front and opens them as a command line names them, once
    // start-up is over and no dialog or run is under way.
    void OpenHandedFiles(const QStringList& files);
    // The settings records brought up to date from the program's state.
    void collectSharedFromGlobals();

    // The project's save question: NoButton when the project is not
    // modified, the answer otherwise; Cancel also when Yes could not save.
    // No lets the project's changes go; a command that is then given up
    // marks the project modified again.
    platform::MsgButton AskProjectModified();
    // A command given up after the project's question was answered with
    // `answer`: changes let go with No are the project's again.
    void KeepProjectChanges(platform::MsgButton answer);

    // Writes the "Don't show this message any more" switches and the
    // recent-file lists into the settings file when they differ from what
    // it holds, so that a program that is killed keeps them. Runs whenever
    // the program waits for the user.
    void KeepChangedSettings();

  private:
    void applyFontsAndFormats();
    QString settingsPath() const;
    // Opens the files named on a command line: a project, or matrices
    // into the main, second and traits slots; every file not opened is
    // named in one message with the reason. True when a project was opened.
    // `handedOver`: the files come from a later start of the program.
    bool openArgumentFiles(const QStringList& args, bool handedOver);

    void openHandedWhenIdle();
    // After an abnormal end of the program before: what the start reopened
    // (the files open at the last orderly end) and which leftovers of
    // interrupted saves it removed, in one message's text.
    QString recoveryText(const tavrel::app::PendingSaves::Recovery& recovery) const;

    StartupHost& host_;
    Parts parts_;
    std::vector<QStringList> handed_;
    bool handedScheduled_ = false;
    bool started_ = false; // the start-up sequence has run to its end
    // The switches and lists as the settings file last got them; empty
    // until the settings have been read.
    std::string keptSettings_;
    bool keeping_ = false; // written whenever the program waits
    // The saves under way, recorded from the start to the orderly end (the
    // sequence's own end, as the main window goes).
    tavrel::app::PendingSaves pendingSaves_;
    // The start took the user's options back from a batch play cut short.
    bool playOptionsRestored_ = false;
};
