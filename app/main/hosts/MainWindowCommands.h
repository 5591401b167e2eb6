// The main window's own commands that other command groups start: an advisor
// step, the repair of a slot's data, the preferences' messages and number
// format, the modified-project question, and the kind of batch command a
// transfer asks the runner to record.
#pragma once

#include "main/runner/core/RunOutcome.h"

namespace platform {
enum MsgButton : unsigned;
}

class MainWindowCommands {
  public:
    virtual ~MainWindowCommands() = default;

    // Starts the menu command of an advisor step code.
    virtual void WizardTable(int code) = 0;
    virtual void RepairDataClick(int slot) = 0;
    virtual void GettingStartedDialog() = 0;
    virtual void OpeningMatchingNamesMsg() = 0;
    virtual void MatricesNumberFormat() = 0;
    virtual void ShowHint(tavrel::app::RunHint hint) = 0;
    // Asks whether to save a modified project; false when cancelled.
    virtual bool CkProjectModified() = 0;
    // The same question for a command that may still be given up after it:
    // the answer, which KeepProjectChanges takes back when the command is
    // given up (a No then no longer lets the project's changes go).
    virtual platform::MsgButton AskProjectModified() = 0;
    virtual void KeepProjectChanges(platform::MsgButton answer) = 0;
    // 6 import, 7 export through the conversion module, 0 none.
    virtual void SetRecordingType(int type) = 0;
};
