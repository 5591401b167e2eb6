// The questions asked before a slot's file is replaced or a run starts on
// it, and the showing of a run's result and error files: what the commands
// share so that no unsaved work is lost without the user's word.
#pragma once

#include <QString>

class SlotGuard {
  public:
    virtual ~SlotGuard() = default;

    // The unsaved-file dialog for a modified slot (save, append, discard or
    // cancel); false when the user cancelled.
    virtual bool ModifiedOK(int slot) = 0;
    // Ends edit mode of a matrix slot, asking first when cells changed;
    // false when the user cancelled.
    virtual bool EditedOK(int slot) = 0;
    // Offers the slot's temporary matrix (TEMP.QEL, ...) as its new matrix;
    // while a batch plays it is taken without a question.
    virtual void CkTemp(int slot) = 0;
    virtual void CkTemp(int slot, bool batchPlaying) = 0;
    // The work folder's result file into the result window.
    virtual void OpenResultFile() = 0;
    // The work folder's error file, in an error box.
    virtual void OpenTavrelErr() = 0;
    // The error text of a failed run, in an error box (with the error beep
    // when the user wants it); the failed run's result is not kept.
    virtual void ShowRunError(const QString& text) = 0;
};
