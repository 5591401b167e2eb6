// Who may take a launch's request instead of having it run: while a batch
// command is being recorded, the command is written down, not performed.
// The runner asks the one recorder it was given before every run and knows
// nothing of what recording means.
#pragma once

#include "main/runner/core/AnalysisRequest.h"

#include <functional>

class RunRequestRecorder {
  public:
    virtual ~RunRequestRecorder() = default;

    // True when `request` was taken (recorded, or refused with a message)
    // and must not run. `endLaunch` ends the launch; a recorder that opens
    // a window afterwards calls it first, so that the window finds the
    // program idle.
    virtual bool Record(const tavrel::app::AnalysisRequest& request,
                        const std::function<void()>& endLaunch) = 0;
};
