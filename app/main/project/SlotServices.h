// The slot side of the commands' shared services: the unsaved-file dialog
// before a slot's file is replaced, the end of a matrix window's edit mode,
// the offer of a temporary matrix as a slot's new matrix, and the result
// and error files of a run shown in their windows. They ask the user and
// open windows, through the narrow interfaces the main window serves.
#pragma once

#include "main/hosts/GraphFilesChoice.h"
#include "main/hosts/HostSet.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ResultFront.h"
#include "main/hosts/SlotEditing.h"
#include "main/hosts/SlotGuard.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/SlotQuestions.h"

#include <QString>

#include <array>

class TAnalysisRunner;

namespace tavrel::app {
class Session;
struct ProgramSettings;
} // namespace tavrel::app

class SlotServices final : public SlotGuard {
  public:
    using Hosts =
        HostSet<SlotOpening, SlotEditing, SlotQuestions, ResultFront, MenuRefresh, GraphFilesChoice>;

    // `runner`: the date-keeping copy of the work files.
    SlotServices(Hosts hosts, tavrel::app::Session& session, TAnalysisRunner& runner)
        : hosts_(hosts), session_(session), runner_(runner) {}

    // The program's settings the error beep is read from; none: no beep.
    void SetProgramSettings(const tavrel::app::ProgramSettings* settings) { settings_ = settings; }

    bool ModifiedOK(int slot) override;
    bool EditedOK(int slot) override;
    // Before a command uses a matrix slot: when its file was changed on
    // disk by another program since the window read it, says so and offers
    // to reload it. Yes reloads it (the window then shows what will be
    // analysed); No keeps the window and refuses the command, which would
    // otherwise analyse a file the window does not show. True to go on.
    bool FileOnDiskOK(int slot);
    void CkTemp(int slot) override;
    void CkTemp(int slot, bool batchPlaying) override;
    void OpenResultFile() override;
    void OpenTavrelErr() override;
    void ShowRunError(const QString& text) override;
    void ShowRunInterrupted(const QString& text) override;
    void BeginQuestions() override;
    void ApplyAnswers() override;
    void EndQuestions() override;
    bool DiscardNoted(int slot) const override;

    // The unsaved-file dialog itself: 1 saved, 2 cancelled, 6 appended,
    // 7 discarded (a save or append that failed counts as cancelled).
    int CkModifiedOK(int slot);

  private:
    bool asking() const { return questionDepth_ > 0; }

    Hosts hosts_;
    tavrel::app::Session& session_;
    TAnalysisRunner& runner_;
    const tavrel::app::ProgramSettings* settings_ = nullptr;
    // The round of questions of the command under way (BeginQuestions):
    // the windows asked, and what their answers will do when it goes
    // through.
    int questionDepth_ = 0;
    std::array<bool, 6> modifiedAsked_{};
    std::array<bool, 6> editedAsked_{};
    std::array<bool, 6> discard_{};
    std::array<bool, 6> endEditing_{};
};
