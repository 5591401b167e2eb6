// The recording side of batches as the runner meets it: while a recording
// is armed, the next launch's request becomes a batch command (through the
// batch recorder's properties dialog and command file) instead of a run.
#pragma once

#include "main/runner/RunRequestRecorder.h"

class BatchRecorder;

namespace tavrel::app {
struct LaunchState;
}

class BatchCommandRecorder final : public RunRequestRecorder {
  public:
    BatchCommandRecorder(tavrel::app::LaunchState& state, BatchRecorder& recorder)
        : state_(state), recorder_(recorder) {}

    bool Record(const tavrel::app::AnalysisRequest& request, const std::function<void()>& endLaunch) override;

    // The kind of batch command a launch of `module` records: gleaning,
    // the import or export the conversion commands armed, or an analysis.
    static int RecordingType(const tavrel::app::AnalysisRequest& request, int armedType);

  private:
    tavrel::app::LaunchState& state_;
    BatchRecorder& recorder_;
};
