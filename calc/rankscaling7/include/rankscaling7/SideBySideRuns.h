// The dimension runs of an analysis computed side by side on worker threads
// while the run control goes through the analysis in its usual order.
//
// Every dimension run starts from the ranking of its own dissimilarities
// (the order the sort leaves tied pairs in), so it is a function of its
// starting configuration, its dissimilarities and its settings alone. The
// only link between runs is the start of a run's lower dimensionalities: a
// real-data run continues from the configuration it just reached when that
// beat the lowest stress of the runs before it in that dimensionality, and
// from its own start otherwise. The pool keeps those lowest stresses as the
// runs finish, in run order, and releases a lower dimensionality as soon as
// its start is known. The run control takes each outcome in turn and
// replays its per-iteration progress on its own thread; an outcome whose
// start is not the one the run control has is not taken, so results never
// depend on the number of threads. Workers never touch the progress gauge,
// the error file or any output file.
#pragma once

#include "rankscaling7/ScalingKernel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rankscaling {

// The best real-data run in one dimensionality among the runs finished so
// far (the lowest stress, the earlier run among equals, as the run control
// chooses), with everything its last iteration left behind. The final run
// of an analysis repeats the best run from the start the run saved, on the
// same ranked dissimilarities and with the same settings, so when all of
// that agrees it takes these figures instead of making the same iterations
// a second time.
class BestRunKeeper {
  public:
    struct Kept {
        std::int32_t run = 0;
        float stress100 = 0.0f;
        DimensionSettings settings;
        std::shared_ptr<const calc::LargeVector<float>> delta;
        std::shared_ptr<const calc::LargeVector<std::int32_t>> ids;
        std::vector<float> start, config;          // n x axes
        std::vector<float> stresses;               // every iteration's stress
        std::vector<float> distances, disparities; // as the last iteration left them
        DimensionResult result;
    };

    explicit BestRunKeeper(std::int32_t axes) : axes_(axes) {}
    std::int32_t axes() const { return axes_; }

    // A real-data run in this dimensionality that ended without a failure:
    // kept if it is better than the run kept so far. start and config:
    // n x axes; work: the work area the run was made in.
    void offer(std::int32_t run, const DimensionSettings& settings,
               const std::shared_ptr<const calc::LargeVector<float>>& delta,
               const std::shared_ptr<const calc::LargeVector<std::int32_t>>& ids, const float* start,
               const float* config, std::int32_t n, std::int32_t pairs, const DimensionWork& work,
               const DimensionResult& result);

    // The run kept, if any; the keeper is empty afterwards.
    std::unique_ptr<Kept> take();

  private:
    std::mutex mutex_;
    std::int32_t axes_;
    std::unique_ptr<Kept> kept_;
};

class SideBySideRuns {
  public:
    struct Outcome {
        std::int32_t status = 0;     // unreported failure code of the normalisation
        std::vector<float> start;    // n x k, the configuration the run started from
        std::vector<float> stresses; // stress (fraction) of every iteration completed
        std::vector<float> config;   // the final configuration, n x k
        DimensionResult result;
    };

    // n rows and their pairs; the runs go from maxAxes down by reduction.
    // workers >= 0 threads. callerWork (or null): the caller's own work
    // area (for n rows, up to 6 axes and these pairs, with pair rows),
    // with which take() makes the run it wants when no worker has started
    // it, and others no worker has started while it waits for a worker.
    // Without a work area and without workers nothing is made.
    SideBySideRuns(std::int32_t n, std::int32_t pairs, std::int32_t maxAxes, std::int32_t reduction,
                   std::int32_t workers, DimensionWork* callerWork = nullptr);
    ~SideBySideRuns();
    SideBySideRuns(const SideBySideRuns&) = delete;
    SideBySideRuns& operator=(const SideBySideRuns&) = delete;

    // Plans run `run` in every dimensionality it visits. start: n x maxAxes,
    // as the run holds it; delta and ids: its ranked dissimilarities and
    // their identifiers. competes: a real-data run, whose stresses set the
    // lowest stress by dimensionality (runs that compete are numbered
    // 1, 2, ... without gaps; those the pool is not given are settled(),
    // and every competing run is planned before the runs before it settle).
    void plan(std::int32_t run, std::vector<float> start,
              std::shared_ptr<const calc::LargeVector<float>> delta,
              std::shared_ptr<const calc::LargeVector<std::int32_t>> ids, const DimensionSettings& settings,
              bool competes);

    // The caller has made dimension run (run, axes) itself: its stress and
    // the configuration it reached (n x axes), which its lower
    // dimensionality may continue from.
    void settled(std::int32_t run, std::int32_t axes, float stress, const float* reached);

    // Told on the caller's thread, several times a second, while take()
    // waits for a run or makes other runs: how many iterations the run it
    // waits for has made. A non-zero status (already reported) ends the
    // wait.
    class Waiting {
      public:
        virtual ~Waiting() = default;
        virtual std::int32_t waiting(std::int32_t iterationsDone) = 0;
    };

    // The outcome of dimension run (run, axes) if it was planned from this
    // start (n x axes); it waits for a worker that is computing it (making
    // other runs meanwhile), and computes one that no worker has started.
    // Null: compute the run the ordinary way, or, with `status` set by
    // `waiting`, stop.
    std::unique_ptr<Outcome> take(std::int32_t run, std::int32_t axes, const float* start, Waiting* waiting,
                                  std::int32_t& status);
    std::unique_ptr<Outcome> take(std::int32_t run, std::int32_t axes, const float* start) {
        std::int32_t status = 0;
        return take(run, axes, start, nullptr, status);
    }

    // The run control has taken every dimension run of run `run`: the run's
    // dissimilarities, identifiers and plans are let go, so that the runs
    // held at once are the ones planned ahead, not every run of the pass.
    void finished(std::int32_t run);

    // Worker threads worth starting on this machine.
    static std::int32_t defaultWorkers();

    // Offers every competing run finished in the keeper's dimensionality
    // to it (set before the first plan()).
    void keepBest(BestRunKeeper* keeper) { keeper_ = keeper; }

  private:
    enum class State { Waiting, Queued, Running, Done, Failed, Taken };
    struct Task {
        std::int32_t run = 0, axes = 0;
        State state = State::Waiting;
        std::atomic<bool> cancelled{false};
        std::atomic<std::int32_t> iterations{0}; // made so far
        std::vector<float> start;
        std::unique_ptr<Outcome> out;
    };
    struct Run {
        std::vector<float> start; // n x maxAxes
        std::shared_ptr<const calc::LargeVector<float>> delta;
        std::shared_ptr<const calc::LargeVector<std::int32_t>> ids;
        DimensionSettings settings;
        bool competes = false;
        std::map<std::int32_t, std::shared_ptr<Task>> tasks; // by axes
    };
    // The stresses of the competing runs in one dimensionality, and how far
    // they are known without a gap.
    struct Level {
        std::map<std::int32_t, float> stress; // stress x 100, by run
        std::map<std::int32_t, std::vector<float>> reached;
        std::int32_t knownUpTo = 0;
        float lowest = 999.0f;
    };

    void workerLoop();
    // `waiting` (or null): told while the caller makes this run for
    // `awaited`; a status it returns stops the run and lands in `stopped`.
    void compute(Task& task, DimensionWork& work, Waiting* waiting = nullptr, const Task* awaited = nullptr,
                 std::int32_t* stopped = nullptr);
    // Waits a little for a run to finish, then tells `waiting` (unlocked);
    // its status.
    std::int32_t waitAWhile(std::unique_lock<std::mutex>& lock, const Task& awaited, Waiting* waiting);
    void recordLocked(std::int32_t run, std::int32_t axes, float stress100, const float* reached);
    void advanceLocked(std::int32_t axes);
    void releaseLocked(const std::shared_ptr<Task>& task, const float* start);
    std::shared_ptr<Task> nextQueuedLocked();

    std::int32_t n_, pairs_, maxAxes_, reduction_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::map<std::int32_t, Run> runs_;
    std::map<std::int32_t, Level> levels_;                                         // by axes
    std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<Task>> queue_; // (run, -axes)
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    DimensionWork* callerWork_ = nullptr;
    BestRunKeeper* keeper_ = nullptr;
};

} // namespace rankscaling
