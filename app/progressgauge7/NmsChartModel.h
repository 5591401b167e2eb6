// What the live stress chart of a scaling run shows: one line of stress
// (times 100) against iteration for each dimension run, and the axis ranges
// and ticks to draw them on. No drawing here.
#pragma once

#include <cstdint>
#include <vector>

namespace progressgauge {

struct NmsChartPoint {
    std::int32_t iteration;
    float stress; // stress x 100
};

// One dimension run: its points in the order received.
struct NmsChartRun {
    bool randomized = false;
    std::int32_t dimensions = 0;
    std::vector<NmsChartPoint> points;
};

// Evenly spaced tick values from `first` to `last` inclusive.
struct NmsAxisTicks {
    double first = 0;
    double last = 0;
    double step = 1;
};

class NmsChartModel {
  public:
    // Starts a new chart for runs of at most `maxIterations` iterations:
    // `realRuns` dimension runs with the real data and `randomizedRuns` with
    // randomized data. Earlier lines are dropped.
    void init(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns);

    // Adds one iteration. A new line (dimension run) begins when the data
    // kind or the dimensionality changes, or when the iteration number does
    // not follow the previous one upwards (the next run starts counting
    // again). A line one dimension lower than the line before, of the same
    // data kind, is the next step of the same run stepping down; any other
    // new line begins a run. Non-finite stress values are not plotted.
    void addPoint(bool randomized, float stress, std::int32_t iteration, std::int32_t dimensions);

    const std::vector<NmsChartRun>& runs() const { return runs_; }
    std::int32_t maxIterations() const { return maxIterations_; }
    // The dimension runs announced, by data kind.
    std::int32_t realRuns() const { return realRuns_; }
    std::int32_t randomizedRuns() const { return randomizedRuns_; }
    // The runs announced, by data kind: the dimension runs over the
    // dimension runs of one run (each run stepping down from the first
    // line's dimensionality to 1 makes that many). 0 while that is not yet
    // known: a first line of more than one dimension may be followed by its
    // run's next step or by the next run.
    std::int32_t realRunsAnnounced() const { return runsAnnounced(realRuns_); }
    std::int32_t randomizedRunsAnnounced() const { return runsAnnounced(randomizedRuns_); }
    // Runs begun so far, by data kind.
    std::int32_t realRunsSeen() const { return realSeen_; }
    std::int32_t randomizedRunsSeen() const { return randomizedSeen_; }
    bool empty() const { return runs_.empty(); }

    // The iteration axis runs from 0 to the larger of the announced maximum
    // and the highest iteration received; the stress axis from 0 to the
    // highest stress received (at least 1), both rounded up to a tick.
    NmsAxisTicks iterationAxis() const;
    NmsAxisTicks stressAxis() const;

    // Ticks from 0 to at least `maximum` with a step of 1, 2 or 5 times a
    // power of ten, giving at most `maxTicks` intervals.
    static NmsAxisTicks niceAxis(double maximum, int maxTicks);

  private:
    std::int32_t runsAnnounced(std::int32_t dimensionRuns) const;

    // Whether a run steps down through the dimensionalities.
    enum class StepDown { Unknown, Yes, No };

    std::vector<NmsChartRun> runs_;
    StepDown stepDown_ = StepDown::Unknown;
    std::int32_t maxIterations_ = 0;
    std::int32_t realRuns_ = 0;
    std::int32_t randomizedRuns_ = 0;
    std::int32_t realSeen_ = 0;
    std::int32_t randomizedSeen_ = 0;
    std::int32_t highestIteration_ = 0;
    float highestStress_ = 0;
};

} // namespace progressgauge
