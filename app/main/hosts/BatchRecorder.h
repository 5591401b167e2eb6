// The batch recorder as the batch command recorder and the data transfers
// reach it: a command launched while a recording is armed is recorded
// instead of carried out, and the batch window comes back afterwards.
#pragma once

#include <QString>

class BatchRecorder {
  public:
    virtual ~BatchRecorder() = default;

    // `module` is empty for saves, imports and exports; `type` the batch
    // command's kind.
    virtual void GetRecording(const QString& module, int type) = 0;
    virtual void Batch() = 0;
};
