// Dimension runs computed ahead on worker threads while the run control
// goes through the analysis in its usual order.
//
// A dimension run is a pure function of its starting configuration, the
// ranked dissimilarities, the identifier order within their tie blocks and
// the settings. The run control plans the runs it will most likely make
// with the inputs it expects them to have; when it reaches a run it takes
// the outcome only if the inputs it actually has are the planned ones (or
// differ only in a tie order the outcome is proven not to depend on), then
// replays the run's per-iteration progress on its own thread. Anything else
// is computed on the calling thread exactly as without workers, so results
// never depend on the number of threads. Workers never touch the progress
// gauge, the error file or any output file.
#pragma once

#include "rankscaling7/ScalingKernel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rankscaling {

class SpeculativeRuns {
  public:
    struct Inputs {
        std::int32_t run = 0;                                 // t, 1-based
        std::int32_t axes = 0;                                // k
        std::vector<float> start;                             // n x k, the configuration the run starts from
        std::shared_ptr<const std::vector<float>> delta;      // ranked dissimilarities
        std::shared_ptr<const std::vector<std::int32_t>> ids; // their identifiers
        DimensionSettings settings;
        // The dimension run the caller makes just before this one, when this
        // one starts from the tie order that one ends with (0: it starts
        // from ids). A run that turns out to depend on that order then
        // waits for it: from the outcome of the run planned as that one, or
        // from settled().
        std::int32_t previousRun = 0, previousAxes = 0;
    };
    struct Outcome {
        std::int32_t status = 0;     // unreported failure code of the normalisation
        std::vector<float> stresses; // stress (fraction) of every iteration completed
        std::vector<float> config;   // the final configuration, n x k
        // The pairs' order at the end. A fit moves pairs only within tie
        // blocks, so a pair whose dissimilarity ties with no other stays
        // where every ranking of these dissimilarities puts it, as in ids.
        // With onlyTied, rows holds the rows of the tied positions only, in
        // position order; otherwise the rows of every position.
        std::shared_ptr<const std::vector<float>> delta;
        std::shared_ptr<const std::vector<std::int32_t>> ids;
        std::vector<PairRows> rows;
        bool onlyTied = true;
        // That order as rows, and as identifiers (i*n + j).
        void order(PairRows* rows, std::int32_t n) const;
        void identifiers(std::int32_t* out, std::int32_t n) const;
        std::vector<std::int32_t> identifiers(std::int32_t n) const {
            std::vector<std::int32_t> out(ids->size());
            identifiers(out.data(), n);
            return out;
        }
        // Whether that order is `other` (as many identifiers as pairs).
        bool sameOrder(const std::int32_t* other, std::int32_t n) const;
        DimensionResult result;
        std::uint64_t task = 0; // the planned run it came from
    };

    // workers >= 1 threads; at most `window` planned runs are computed or
    // held ahead of the one the caller takes next (bounds the memory).
    // callerWork (or null): the caller's own work area (for n rows, up to 6
    // axes and these pairs), which take() may then use for a planned run it
    // computes itself instead of allocating one more.
    // Below tiedOnlyBelow pairs, a worker reorders the pairs in rows of its
    // own work area, kept for all its runs, and an outcome keeps only the
    // tied positions' rows: fewer new pages for every run. From there on,
    // every run reorders the pairs in rows its outcome keeps whole: the
    // rows of idle workers would weigh on the peak, tied positions are a
    // larger share of the pairs, and rebuilding an order from them costs
    // more than copying it.
    static constexpr std::int32_t TiedOnlyBelowPairs = 1000000;
    SpeculativeRuns(std::int32_t n, std::int32_t pairs, std::int32_t workers, std::size_t window,
                    DimensionWork* callerWork = nullptr, std::int32_t tiedOnlyBelow = TiedOnlyBelowPairs);
    ~SpeculativeRuns();
    SpeculativeRuns(const SpeculativeRuns&) = delete;
    SpeculativeRuns& operator=(const SpeculativeRuns&) = delete;

    // Plans a run. Runs are planned in the order the caller will take them:
    // by run, then by falling dimensionality.
    void plan(Inputs inputs);

    // The outcome of run (run, axes) if it was planned with exactly this
    // start and these dissimilarities, and with these identifiers or an
    // outcome that does not depend on their tie order. The identifiers must
    // be the planned ones reordered within tie blocks at most (the run
    // control only ever reorders them so). Planned runs before it are
    // dropped. A planned run no worker has started is computed here. Null:
    // compute the run the ordinary way.
    std::unique_ptr<Outcome> take(std::int32_t run, std::int32_t axes, const float* start, const float* delta,
                                  const std::int32_t* ids);

    // Gives back an outcome taken and used: its pair-order storage serves a
    // later run instead of a new allocation (an outcome is freed on the
    // calling thread but allocated on a worker's, and the allocator would
    // keep such freed blocks per thread rather than return them).
    void recycle(std::unique_ptr<Outcome> outcome);

    // The caller has finished dimension run (run, axes), computed or taken,
    // and its identifiers are now in this order: a planned run that starts
    // from that order may need it.
    void settled(std::int32_t run, std::int32_t axes, const std::int32_t* ids);

    // Worker threads worth starting on this machine.
    static std::int32_t defaultWorkers();

  private:
    // Waiting: stopped after its first iteration until the tie order it
    // starts from is known.
    enum class State { Planned, Released, Running, Waiting, Done, Dropped };
    // Where the tie order a computed run started from came from.
    enum class Order { Planned, Caller, Settled, Previous };
    struct Task {
        Inputs in;
        std::uint64_t serial = 0;
        std::weak_ptr<Task> previous; // planned as the run before it, if any
        Order order = Order::Planned;
        std::uint64_t orderFrom = 0; // Order::Previous: that task's serial
        bool taken = false;
        State state = State::Planned;
        bool failed = false;                // threw (storage): compute it the ordinary way
        std::atomic<bool> cancelled{false}; // dropped or shutting down: stop early
        std::unique_ptr<Outcome> out;
    };
    using TaskPtr = std::shared_ptr<Task>;

    void workerLoop();
    void releaseLocked();
    void compute(Task& task, DimensionWork& work, const std::int32_t* callerIds, bool resumed,
                 std::vector<PairRows> start);
    void keepOrder(Outcome& out, const PairRows* rows, const MonotoneFit& fit);
    bool orderReadyLocked(const Task& task) const;
    bool roomToResumeLocked(const Task& waiting);
    void takeOrderLocked(Task& task, PairRows* rows);
    std::vector<PairRows> spareOrder();
    void giveBackOrder(std::vector<PairRows> rows);

    std::int32_t n_, pairs_;
    bool onlyTied_; // outcomes keep only the tied positions' rows
    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<TaskPtr> tasks_; // in plan order: released ones first
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::mutex spareMutex_;
    std::vector<std::vector<PairRows>> spareOrders_; // from recycle(), at most window_
    std::uint64_t planned_ = 0;                      // serial of the last planned task
    std::vector<std::int32_t> settledIds_;           // the last order settled() kept
    std::int32_t settledRun_ = 0, settledAxes_ = 0;
    std::unique_ptr<Outcome> lastTaken_;  // the last outcome recycled, for its final order
    DimensionWork ownCallerWork_;         // for planned runs computed by the caller
    DimensionWork* callerWork_ = nullptr; // ownCallerWork_ once allocated, or the caller's
};

} // namespace rankscaling
