// The single road from a menu command to a finished analysis: DoFunction
// prepares the work folder, runs the calculation library through RunDll and
// takes up what it left; FinishFunction ends every launch. Also the small
// services around it: the date-keeping file copy, the unsaved-file dialog,
// showing the result and error files and the offer of temporary matrices.
//
// The main window owns one runner and implements RunnerHost for it.
#pragma once

#include "main/core/LaunchState.h"

#include <QString>

class RunnerHost;

namespace tavrel::app {
class Session;
}

class TAnalysisRunner {
  public:
    TAnalysisRunner(RunnerHost& host, tavrel::app::Session& session);

    // The session the runner works on (slots, options, folders).
    tavrel::app::Session& session() { return session_; }

    tavrel::app::LaunchState& state() { return state_; }

    // The folder holding the module shared objects, with a trailing '/'.
    // Defaults to the folder of the executable.
    void setProgramFolder(const QString& folder);
    const QString& programFolder() const { return programFolder_; }

    // Runs `module` (a name of the module table, or an add-in's full path
    // in AddInMode).
    void DoFunction(const QString& module);
    // Loads and calls one module; true when it was called.
    bool RunDll(const QString& name);
    // Ends a launch (also one that stopped early).
    void FinishFunction();

    bool ModifiedOK(int slot);
    int CkModifiedOK(int slot);
    bool EditedOK(int slot);
    // Copies a file through CopyFileKeepingDate after checking that the
    // destination may be written; false (with a message) when not copied.
    bool CopyFile(const QString& source, const QString& destination);
    // The copy of a Save As: the same, but a failure names the file the user
    // chose and the reason ("Permission denied"), not the work file it is
    // copied from.
    bool SaveCopyAs(const QString& source, const QString& target);
    void WorkingMsg(bool on);
    // Makes the work folder current; false (with a message) when it cannot.
    bool ChDirToWorking();
    void OpenResultFile();
    void OpenTavrelErr();
    void CkTemp(int slot);

    // Work folder path of a bare work-file name.
    QString workFile(const char* name) const;

  private:
    void launch(const QString& module);
    bool takeUpOutputs(const QString& module);
    void prepareExcelInputs(const QString& module);
    void convertExcelOutputs(const QString& module);
    bool excelImportAsControl(std::string& optionFile);
    // After the conversion module imported a file: one message listing the
    // names it cut to 12 characters (from its report).
    void showModuleImportNotes(const QString& module);
    void showHint(int hint, int slotWindow);
    bool runProgram(const QString& path);
    void resetLaunchValues();

    RunnerHost& host_;
    tavrel::app::Session& session_;
    tavrel::app::LaunchState state_;
    QString programFolder_;
    bool finished_ = true;
    int workingDepth_ = 0;
};
