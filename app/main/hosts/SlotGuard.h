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
    // The same for a run the user interrupted: its report, what the run
    // wrote before it stopped, stays on show as unsaved work, the user's
    // to save or discard as any other.
    virtual void ShowRunInterrupted(const QString& text) = 0;

    // A command that asks about several windows collects the answers
    // before it acts: from BeginQuestions to EndQuestions a Discard (of
    // unsaved work or of edited cells) is only noted, and each window is
    // asked once. ApplyAnswers, when every question passed, lets the noted
    // discards take effect; what EndQuestions finds not applied, after a
    // Cancel, is forgotten, so that every window keeps its file and its
    // work. Rounds may nest: the outermost one ends the round.
    virtual void BeginQuestions() = 0;
    virtual void ApplyAnswers() = 0;
    virtual void EndQuestions() = 0;
    // In a round: the slot's work was discarded at its question and is let
    // go when the command goes through.
    virtual bool DiscardNoted(int slot) const = 0;
};

// One command's round of questions (see SlotGuard::BeginQuestions): left
// without GoThrough, as a Cancel leaves it, the noted discards are
// forgotten.
class SlotQuestionRound {
  public:
    explicit SlotQuestionRound(SlotGuard& guard) : guard_(guard) { guard_.BeginQuestions(); }
    ~SlotQuestionRound() { guard_.EndQuestions(); }
    SlotQuestionRound(const SlotQuestionRound&) = delete;
    SlotQuestionRound& operator=(const SlotQuestionRound&) = delete;
    // Every question passed: the discards take effect now. The windows
    // already asked are not asked again while the round lasts.
    void GoThrough() { guard_.ApplyAnswers(); }

  private:
    SlotGuard& guard_;
};
