/*
 * Computes numbered runs, each in several dimensionalities, before the caller asks for them, and
 * hands over a result only if it began from the very start values the caller names. plan sets up a
 * run's tasks, workerLoop or a waiting caller passes queued ones to compute, and each recorded
 * stress may let advanceLocked queue a lower dimensionality. The caller collects with take,
 * reports a stress with settled and drops the run with finished. Runs, tasks, queue and levels are
 * shared under one mutex, which the methods ending in Locked expect to be held; BestRunKeeper has
 * a mutex of its own.
 */
#include "rankscaling7/SideBySideRuns.h"

#include "calc/TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace rankscaling {

namespace {

// Records the stress of every iteration; stops the run once it is no longer
// wanted. Made on the caller's thread for another run, it tells the caller's
// `waiting` before each iteration, and a status from it stops the run.
class RecordingObserver : public IterationObserver {
  public:
    RecordingObserver(std::vector<float>& stresses, std::atomic<bool>& cancelled,
                      std::atomic<std::int32_t>& iterations)
        : stresses_(stresses), cancelled_(cancelled), iterations_(iterations) {}
    // With `waiting` or `awaited` null the observer checks only the cancel flag. `awaited` is the
    // iteration count reported to the caller, and it may belong to another run than the one being
    // computed.
    void tell(SideBySideRuns::Waiting* waiting, const std::atomic<std::int32_t>* awaited,
              std::int32_t* stopped) {
        waiting_ = waiting;
        awaited_ = awaited;
        stopped_ = stopped;
    }
    std::int32_t beforeIteration(std::int32_t) override {
        // The caller is asked before the flag is read, so a nonzero status ends the run ahead of
        // this iteration and not one later. The status itself leaves through stopped_, because the
        // return value is the same 50 for every cancellation.
        if (waiting_ != nullptr && awaited_ != nullptr) {
            if (const std::int32_t st = waiting_->waiting(awaited_->load(std::memory_order_relaxed))) {
                if (stopped_ != nullptr)
                    *stopped_ = st;
                cancelled_.store(true, std::memory_order_relaxed);
            }
        }
        return cancelled_.load(std::memory_order_relaxed) ? 50 : 0;
    }
    std::int32_t afterStress(std::int32_t, float stress) override {
        stresses_.push_back(stress);
        // Relaxed order is enough, as the count only shows progress while the run goes on; the
        // results pass between threads under the mutex of SideBySideRuns.
        iterations_.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }

  private:
    std::vector<float>& stresses_;
    std::atomic<bool>& cancelled_;
    std::atomic<std::int32_t>& iterations_;
    SideBySideRuns::Waiting* waiting_ = nullptr;
    const std::atomic<std::int32_t>* awaited_ = nullptr;
    std::int32_t* stopped_ = nullptr;
};

} // namespace

// Copies what it keeps out of `work`, `start` and `config`, since a worker's storage is
// overwritten by its next run. Only `delta` and `ids` are held by shared ownership.
void BestRunKeeper::offer(std::int32_t run, const DimensionSettings& settings,
                          const std::shared_ptr<const calc::LargeVector<float>>& delta,
                          const std::shared_ptr<const calc::LargeVector<std::int32_t>>& ids,
                          const float* start, const float* config, std::int32_t n, std::int32_t pairs,
                          const DimensionWork& work, const DimensionResult& result) {
    const float stress100 = 100.0f * result.stress;
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(axes_);
    const auto count = static_cast<std::size_t>(pairs);
    const auto iterations = static_cast<std::size_t>(std::max(result.iterations, 0));
    // The copies below read this many entries, so a result with shorter vectors is dropped before
    // anything kept is touched. A negative iteration count has already become 0.
    if (work.distances.size() < count || work.disparities.size() < count ||
        work.stressHistory.size() < iterations)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Workers finish in no fixed order, so equal stresses are settled by the run number: if runs 4
    // and 7 both reach 12.5, run 4 is kept whichever is offered first.
    if (kept_ && !(stress100 < kept_->stress100 || (stress100 == kept_->stress100 && run < kept_->run)))
        return;
    if (!kept_)
        kept_ = std::make_unique<Kept>();
    Kept& k = *kept_;
    k.run = run;
    k.stress100 = stress100;
    k.settings = settings;
    k.delta = delta;
    k.ids = ids;
    k.start.assign(start, start + cells);
    k.config.assign(config, config + cells);
    k.stresses.assign(work.stressHistory.begin(),
                      work.stressHistory.begin() + static_cast<std::ptrdiff_t>(iterations));
    k.distances.assign(work.distances.begin(), work.distances.begin() + static_cast<std::ptrdiff_t>(count));
    k.disparities.assign(work.disparities.begin(),
                         work.disparities.begin() + static_cast<std::ptrdiff_t>(count));
    k.result = result;
}

std::unique_ptr<BestRunKeeper::Kept> BestRunKeeper::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The move leaves kept_ null, so a second take gives null and the next offer starts afresh.
    return std::move(kept_);
}

std::int32_t SideBySideRuns::defaultWorkers() {
    // The library may answer 0 when it cannot tell the number of threads, which becomes one worker
    // here; 128 becomes 64.
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<std::int32_t>(std::min(hw, 64u));
}

// With no workers and a `callerWork`, the queued runs are made on the caller's thread inside take.
// A reduction below 1 is raised to 1, as the loop in plan would not end with 0.
SideBySideRuns::SideBySideRuns(std::int32_t n, std::int32_t pairs, std::int32_t maxAxes,
                               std::int32_t reduction, std::int32_t workers, DimensionWork* callerWork)
    : n_(n), pairs_(pairs), maxAxes_(maxAxes), reduction_(std::max(reduction, 1)), callerWork_(callerWork) {
    const std::int32_t count = std::max(workers, 0);
    threads_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t w = 0; w < count; ++w)
        threads_.emplace_back([this] { workerLoop(); });
}

SideBySideRuns::~SideBySideRuns() {
    {
        // The flag is set under the mutex so that a worker about to sleep cannot miss the wake-up.
        // The block ends before the joins, because the workers need the mutex to leave their
        // loops. Cancelling lets a running computation stop at its next iteration.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (auto& [number, run] : runs_)
            for (auto& [axes, task] : run.tasks)
                task->cancelled.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

// `start` must hold at least n_ * maxAxes_ values, since each task released from it copies the
// first n_ * axes of them.
void SideBySideRuns::plan(std::int32_t run, std::vector<float> start,
                          std::shared_ptr<const calc::LargeVector<float>> delta,
                          std::shared_ptr<const calc::LargeVector<std::int32_t>> ids,
                          const DimensionSettings& settings, bool competes) {
    std::lock_guard<std::mutex> lock(mutex_);
    Run& r = runs_[run];
    r.start = std::move(start);
    r.delta = std::move(delta);
    r.ids = std::move(ids);
    r.settings = settings;
    r.settings.reportFailures = false;
    r.competes = competes;
    // With maxAxes_ 6 and reduction_ 2 this makes tasks for 6, 4 and 2 axes. In a competing run
    // only the first is queued now, and the others stay Waiting until advanceLocked knows their
    // start.
    for (std::int32_t k = maxAxes_; k >= 1; k -= reduction_) {
        auto task = std::make_shared<Task>();
        task->run = run;
        task->axes = k;
        r.tasks[k] = task;
    }
    // The highest dimensionality starts from the run's start; so do the
    // lower ones of a run that does not compete for the lowest stress.
    for (auto& [axes, task] : r.tasks)
        if (axes == maxAxes_ || !competes)
            releaseLocked(task, r.start.data());
    wake_.notify_all();
}

void SideBySideRuns::releaseLocked(const std::shared_ptr<Task>& task, const float* start) {
    // Only a waiting task can be queued. One the caller has already dealt with is Taken, so a late
    // release does not have it made a second time.
    if (task->state != State::Waiting)
        return;
    task->start.assign(start, start + static_cast<std::ptrdiff_t>(n_) * task->axes);
    task->state = State::Queued;
    // The axes are negated so that earlier runs come first and, within a run, the higher
    // dimensionality: {2, -3} precedes {2, -2}, and both precede {3, -3}.
    queue_[{task->run, -task->axes}] = task;
}

// The first report of a run in a dimensionality counts. A run computed by a worker and later
// reported through settled arrives twice, and the second report is ignored.
void SideBySideRuns::recordLocked(std::int32_t run, std::int32_t axes, float stress100,
                                  const float* reached) {
    Level& level = levels_[axes];
    if (run <= level.knownUpTo || level.stress.count(run) != 0)
        return;
    level.stress[run] = stress100;
    // The configuration is kept only when the run has a lower dimensionality that could continue
    // from it; `reached` is not read otherwise.
    const auto r = runs_.find(run);
    if (r != runs_.end() && r->second.tasks.count(axes - reduction_) != 0)
        level.reached[run].assign(reached, reached + static_cast<std::ptrdiff_t>(n_) * axes);
    advanceLocked(axes);
}

// Goes through the competing runs in order as far as their stresses in this
// dimensionality are known, keeping the lowest stress as the run control
// does, and releases each run's next dimensionality from the start the run
// control will give it.
void SideBySideRuns::advanceLocked(std::int32_t axes) {
    Level& level = levels_[axes];
    for (;;) {
        // Runs are judged strictly in number order. With knownUpTo at 2, a stress for run 4 stays
        // stored until run 3 is known, and then both are handled in one call.
        const std::int32_t t = level.knownUpTo + 1;
        const auto s = level.stress.find(t);
        if (s == level.stress.end())
            return;
        // The comparison is strict, so a tie is not saved. With the lowest at 12.0, a run of 11.5
        // is saved and continues from what it reached; a following run of 11.5 goes back to its
        // own start.
        const bool saved = s->second < level.lowest;
        if (saved)
            level.lowest = s->second;
        level.knownUpTo = t;
        level.stress.erase(s);
        std::vector<float> reached;
        if (const auto c = level.reached.find(t); c != level.reached.end()) {
            reached = std::move(c->second);
            level.reached.erase(c);
        }
        // A run that is not planned or is already dropped still counts towards the lowest stress
        // above; it merely has nothing to release.
        const auto r = runs_.find(t);
        if (r == runs_.end())
            continue;
        const auto next = r->second.tasks.find(axes - reduction_);
        if (next == r->second.tasks.end())
            continue;
        // The lower dimensionality uses the leading part of the values: with n_ 10 and a step from
        // 3 axes to 2, 20 of the 30. If a saved run has no stored configuration, its next task
        // stays Waiting and take leaves it to the caller.
        const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes - reduction_);
        if (saved && reached.size() >= cells) {
            // Continue from the configuration just reached, as the saved
            // file gives it back.
            graphFileValues(reached.data(), n_, axes - reduction_);
            releaseLocked(next->second, reached.data());
        } else if (!saved) {
            releaseLocked(next->second, r->second.start.data());
        }
    }
}

// Marks the task Running under the same lock that removes it from the queue, so no two threads can
// pick the same one.
std::shared_ptr<SideBySideRuns::Task> SideBySideRuns::nextQueuedLocked() {
    if (queue_.empty())
        return nullptr;
    std::shared_ptr<Task> task = queue_.begin()->second;
    queue_.erase(queue_.begin());
    task->state = State::Running;
    return task;
}

// Runs without the mutex except at its two ends, and leaves the task Done or Failed. The caller of
// compute must have set it to Running and must own the task and have sole use of `work`
// throughout.
void SideBySideRuns::compute(Task& task, DimensionWork& work, Waiting* waiting, const Task* awaited,
                             std::int32_t* stopped) {
    std::shared_ptr<const calc::LargeVector<float>> delta;
    std::shared_ptr<const calc::LargeVector<std::int32_t>> ids;
    DimensionSettings settings;
    bool competes = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto r = runs_.find(task.run);
        if (r == runs_.end() || !r->second.delta || !r->second.ids) {
            // The run control has finished with the run meanwhile.
            task.state = State::Failed;
            finished_.notify_all();
            wake_.notify_all();
            return;
        }
        // These copies keep the data alive if finished erases the run during the computation.
        delta = r->second.delta;
        ids = r->second.ids;
        settings = r->second.settings;
        competes = r->second.competes;
    }
    auto out = std::make_unique<Outcome>();
    bool failed = false;
    try {
        out->start = task.start;
        out->config = task.start;
        // This is only a first guess at the length: a limit of 0 reserves 1 and a limit of 2000
        // reserves 500, after which the vector grows as needed.
        out->stresses.reserve(static_cast<std::size_t>(std::clamp(settings.maxIterations, 1, 500)));
        // Every run starts from the ranking's own order of the pairs.
        decodePairRows(ids->data(), n_, work.rows.data(), 0, pairs_);
        RecordingObserver observer(out->stresses, task.cancelled, task.iterations);
        observer.tell(waiting, awaited != nullptr ? &awaited->iterations : nullptr, stopped);
        calc::TextFile silent;
        out->status = dimensionRunOnRows(out->config.data(), n_, task.axes, delta->data(), work.rows.data(),
                                         pairs_, settings, work, observer, silent, out->result);
        // The offer is made while `work` still holds this run's distances and disparities, and
        // outside mutex_, so its copying does not hold up the other threads.
        if (keeper_ != nullptr && competes && out->status == 0 && task.axes == keeper_->axes())
            keeper_->offer(task.run, settings, delta, ids, out->start.data(), out->config.data(), n_, pairs_,
                           work, out->result);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A run cancelled just as it ended is dropped as well, even if its result is complete.
    if (failed || task.cancelled.load(std::memory_order_relaxed)) {
        task.state = State::Failed;
    } else {
        task.state = State::Done;
        // A nonzero status is still handed over by take, but its stress is not recorded, so later
        // runs in this dimensionality are not judged until settled reports this one. Recording has
        // to come before the move below, as it reads the configuration from `out`.
        if (competes && out->status == 0)
            recordLocked(task.run, task.axes, 100.0f * out->result.stress, out->config.data());
        task.out = std::move(out);
    }
    // finished_ wakes a caller waiting in take, and wake_ the workers, since recording may have
    // queued new tasks.
    finished_.notify_all();
    wake_.notify_all();
}

void SideBySideRuns::workerLoop() {
    DimensionWork work;
    bool allocated = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        // Storage is allocated only once there is work, and outside the lock because it may be
        // slow. It is sized for maxAxes_, so one allocation serves every dimensionality.
        if (!allocated) {
            // A worker that cannot get its storage leaves its runs to the
            // others and to the run control.
            lock.unlock();
            try {
                work.allocate(n_, maxAxes_, pairs_, false, true);
                allocated = true;
            } catch (const std::bad_alloc&) {
                return;
            }
            lock.lock();
            // The queue may have emptied or the shutdown begun while the lock was released, so the
            // condition is checked again before a task is taken.
            continue;
        }
        const std::shared_ptr<Task> task = nextQueuedLocked();
        lock.unlock();
        compute(*task, work);
        lock.lock();
    }
}

// `reached` must hold n_ * axes values if the run still has a task in the next lower
// dimensionality. Runs that do not compete are not recorded, since they have no part in the lowest
// stress.
void SideBySideRuns::settled(std::int32_t run, std::int32_t axes, float stress, const float* reached) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto r = runs_.find(run);
    if (r != runs_.end()) {
        if (const auto t = r->second.tasks.find(axes); t != r->second.tasks.end()) {
            Task& task = *t->second;
            // Made by the caller: no worker need make it any more.
            if (task.state == State::Queued)
                queue_.erase({run, -axes});
            // A running task keeps its state, because compute will set it to Failed when it sees
            // the flag. Any other becomes Taken, which also keeps a waiting one from being queued
            // later.
            if (task.state == State::Running)
                task.cancelled.store(true, std::memory_order_relaxed);
            else
                task.state = State::Taken;
        }
        if (!r->second.competes)
            return;
    }
    recordLocked(run, axes, 100.0f * stress, reached);
    wake_.notify_all();
}

// Stresses already recorded stay in levels_, so dropping a run does not change how later ones are
// judged. Afterwards take gives null for this run.
void SideBySideRuns::finished(std::int32_t run) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto r = runs_.find(run);
    if (r == runs_.end())
        return;
    for (auto& [axes, task] : r->second.tasks) {
        if (task->state == State::Queued)
            queue_.erase({run, -axes});
        // A worker still making one of them (cancelled when the run control
        // made it itself) keeps its own hold on what it uses.
        task->cancelled.store(true, std::memory_order_relaxed);
        task->out.reset();
    }
    runs_.erase(r);
}

// Must be called with the lock held, and returns with it held. A wake-up proves nothing about the
// awaited task, so take looks at its state again each time.
std::int32_t SideBySideRuns::waitAWhile(std::unique_lock<std::mutex>& lock, const Task& awaited,
                                        Waiting* waiting) {
    if (waiting == nullptr) {
        finished_.wait(lock);
        return 0;
    }
    // The time limit lets `waiting` be called about every 50 ms even if no run finishes. The lock
    // is released for that call so that workers can store their results meanwhile.
    finished_.wait_for(lock, std::chrono::milliseconds(50));
    lock.unlock();
    const std::int32_t status = waiting->waiting(awaited.iterations.load(std::memory_order_relaxed));
    lock.lock();
    return status;
}

// Null with status 0 means the caller has to make the run itself; a nonzero status is the one
// `waiting` gave to stop. `start` must hold n_ * axes values.
std::unique_ptr<SideBySideRuns::Outcome> SideBySideRuns::take(std::int32_t run, std::int32_t axes,
                                                              const float* start, Waiting* waiting,
                                                              std::int32_t& status) {
    status = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    const auto r = runs_.find(run);
    if (r == runs_.end())
        return nullptr;
    const auto t = r->second.tasks.find(axes);
    if (t == r->second.tasks.end())
        return nullptr;
    const std::shared_ptr<Task> task = t->second;
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes);
    for (;;) {
        switch (task->state) {
        case State::Queued:
            if (callerWork_ == nullptr) {
                // With neither workers nor storage of the caller's, nobody would ever make the
                // task, so waiting for it would not end.
                if (threads_.empty())
                    return nullptr;
                status = waitAWhile(lock, *task, waiting);
                if (status != 0)
                    return nullptr;
                continue;
            }
            // No worker has started it: the caller makes it here.
            queue_.erase({run, -axes});
            task->state = State::Running;
            lock.unlock();
            // The task is its own awaited one here, so `waiting` hears its own progress.
            // Afterwards it is Done or Failed, and the next pass of the loop ends the call.
            compute(*task, *callerWork_, waiting, task.get(), &status);
            lock.lock();
            if (status != 0)
                return nullptr;
            continue;
        case State::Running:
            if (callerWork_ != nullptr && !queue_.empty()) {
                // Rather than wait, the caller makes the next run no worker
                // has started.
                const std::shared_ptr<Task> other = nextQueuedLocked();
                lock.unlock();
                // Progress is still reported for the awaited task and not for the one being made.
                // A stop cancels only the other one.
                compute(*other, *callerWork_, waiting, task.get(), &status);
                lock.lock();
                if (status != 0)
                    return nullptr;
                continue;
            }
            status = waitAWhile(lock, *task, waiting);
            if (status != 0)
                return nullptr;
            continue;
        case State::Done:
            task->state = State::Taken;
            // The worker's start was worked out ahead, so the result counts only if it equals the
            // caller's start bit for bit. Even 0.0 against -0.0 makes it void, which costs a
            // repeated computation but never gives a result from another start.
            if (task->out && task->out->start.size() == cells &&
                std::memcmp(task->out->start.data(), start, cells * sizeof(float)) == 0)
                return std::move(task->out);
            task->out.reset();
            return nullptr;
        case State::Waiting:
        case State::Failed:
        case State::Taken:
            // The caller makes the run now, and marking it Taken keeps releaseLocked from queueing
            // it afterwards.
            task->state = State::Taken;
            return nullptr;
        }
    }
}

} // namespace rankscaling
