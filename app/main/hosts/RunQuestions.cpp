#include "main/hosts/RunQuestions.h"

#include "main/hosts/SlotGuard.h"
#include "main/runner/TAnalysisRunner.h"

bool AskRunQuestions(SlotGuard& guard, TAnalysisRunner& runner, std::initializer_list<int> outputs) {
    SlotQuestionRound round(guard);
    for (int slot : outputs)
        if (!guard.ModifiedOK(slot))
            return false;
    if (!runner.MatricesReady())
        return false;
    round.GoThrough();
    return true;
}
