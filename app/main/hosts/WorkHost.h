// What a command that starts work needs: the analysis runner, the progress
// gauge, the busy mark that keeps a second command out while work runs, and
// the run-title dialog whose text heads the result block, and the slot
// guard that asks before work replaces a slot's file and shows its result.
#pragma once

#include <QString>

class GaugeLoader;
class SlotGuard;
class TAnalysisRunner;

class WorkHost {
  public:
    virtual ~WorkHost() = default;

    virtual TAnalysisRunner& runner() = 0;
    virtual SlotGuard& slotGuard() = 0;
    virtual GaugeLoader& gauge() = 0;
    // Loads the gauge; false (busy mark cleared, user told) when it cannot.
    virtual bool LoadGauge() = 0;
    virtual void UnloadGauge() = 0;
    virtual bool& Busy() = 0;
    // The run-title dialog; false when cancelled.
    virtual bool GetDescription(const QString& caption) = 0;
};
