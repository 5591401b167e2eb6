/*
 * Runs the slots' questions and then the caller's last check inside one SlotQuestionRound, whose
 * destructor forgets the noted discards when a refusal returns early.
 */
#include "main/hosts/RunQuestions.h"

#include "main/hosts/SlotGuard.h"
#include "main/runner/TAnalysisRunner.h"

bool AskRunQuestions(SlotGuard& guard, TAnalysisRunner& runner, std::initializer_list<int> outputs) {
    return AskRunQuestions(guard, outputs, [&runner] { return runner.MatricesReady(); });
}

bool AskRunQuestions(SlotGuard& guard, std::initializer_list<int> outputs,
                     const std::function<bool()>& ready) {
    SlotQuestionRound round(guard);
    for (int slot : outputs)
        if (!guard.ModifiedOK(slot))
            return false;
    // An empty `ready` counts as passed.
    if (ready && !ready())
        return false;
    round.GoThrough();
    return true;
}
