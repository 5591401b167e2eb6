// Whoever applies what a run left: the main window's presenter opens the
// files into their slots, shows the hints and asks the questions; a playing
// batch applies the same outcome without the questions. The runner hands
// each outcome to the consumer its launch names and calls no window itself.
#pragma once

#include "main/runner/core/AnalysisRequest.h"
#include "main/runner/core/RunOutcome.h"

class RunOutcomeConsumer {
  public:
    virtual ~RunOutcomeConsumer() = default;

    // Applies the outcome of a run whose module returned.
    virtual void Apply(const tavrel::app::AnalysisRequest& request,
                       const tavrel::app::RunOutcome& outcome) = 0;
    // Ends every launch, also one that stopped early: the menus and panels
    // follow, the result comes to the front; the presenter also closes the
    // graph slots of a graph that was expected but not written.
    virtual void Finish(bool graphExpected) = 0;
};
