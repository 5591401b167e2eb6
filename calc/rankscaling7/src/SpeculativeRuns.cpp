#include "rankscaling7/SpeculativeRuns.h"

#include "calc/TextFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace rankscaling {

namespace {

// Records the stress of every iteration; stops the run once it is no longer
// wanted.
class RecordingObserver : public IterationObserver {
  public:
    RecordingObserver(std::vector<float>& stresses, const std::atomic<bool>& cancelled)
        : stresses_(stresses), cancelled_(cancelled) {}
    std::int32_t beforeIteration(std::int32_t) override {
        return cancelled_.load(std::memory_order_relaxed) ? 50 : 0;
    }
    std::int32_t afterStress(std::int32_t, float stress) override {
        stresses_.push_back(stress);
        return 0;
    }

  private:
    std::vector<float>& stresses_;
    const std::atomic<bool>& cancelled_;
};

bool sameFloats(const float* a, const float* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

} // namespace

std::int32_t SpeculativeRuns::defaultWorkers() {
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<std::int32_t>(std::min(hw, 64u));
}

SpeculativeRuns::SpeculativeRuns(std::int32_t n, std::int32_t pairs, std::int32_t workers, std::size_t window,
                                 DimensionWork* callerWork)
    : n_(n), pairs_(pairs), window_(std::max<std::size_t>(window, 1)), callerWork_(callerWork) {
    const std::int32_t count = std::max(workers, 1);
    threads_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t w = 0; w < count; ++w)
        threads_.emplace_back([this] { workerLoop(); });
}

SpeculativeRuns::~SpeculativeRuns() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (const TaskPtr& task : tasks_)
            task->cancelled = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void SpeculativeRuns::plan(Inputs inputs) {
    auto task = std::make_shared<Task>();
    task->in = std::move(inputs);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        releaseLocked();
    }
    wake_.notify_all();
}

// Releases planned tasks to the workers while fewer than `window` tasks are
// released, running or finished and not yet taken.
void SpeculativeRuns::releaseLocked() {
    std::size_t ahead = 0;
    for (const TaskPtr& task : tasks_) {
        if (task->state == State::Planned) {
            if (ahead >= window_)
                break;
            task->state = State::Released;
        }
        ++ahead;
    }
}

void SpeculativeRuns::compute(Task& task, DimensionWork& work) {
    auto out = std::make_unique<Outcome>();
    const Inputs& in = task.in;
    out->config = in.start;
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        if (!spareOrders_.empty()) {
            out->rows = std::move(spareOrders_.back());
            spareOrders_.pop_back();
        }
    }
    out->rows.resize(in.ids->size());
    decodePairRows(in.ids->data(), n_, out->rows.data(), 0, pairs_);
    out->stresses.reserve(static_cast<std::size_t>(std::clamp(in.settings.maxIterations, 1, 500)));
    DimensionSettings settings = in.settings;
    settings.reportFailures = false;
    RecordingObserver observer(out->stresses, task.cancelled);
    calc::TextFile silent; // these runs write no lines; never opened
    out->status = dimensionRunOnRows(out->config.data(), n_, in.axes, in.delta->data(), out->rows.data(), pairs_,
                                     settings, work, observer, silent, out->result);
    task.out = std::move(out);
}

void SpeculativeRuns::recycle(std::unique_ptr<Outcome> outcome) {
    if (!outcome)
        return;
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (spareOrders_.size() < window_)
        spareOrders_.push_back(std::move(outcome->rows));
}

void SpeculativeRuns::workerLoop() {
    DimensionWork work;
    bool allocated = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        TaskPtr task;
        wake_.wait(lock, [&] {
            if (stopping_)
                return true;
            for (const TaskPtr& t : tasks_)
                if (t->state == State::Released) {
                    task = t;
                    return true;
                }
            return false;
        });
        if (stopping_)
            return;
        task->state = State::Running;
        lock.unlock();
        try {
            if (!allocated) {
                work.allocate(n_, 6, pairs_, false, false);
                allocated = true;
            }
            compute(*task, work);
        } catch (const std::bad_alloc&) {
            task->out.reset();
            task->failed = true;
        }
        lock.lock();
        if (task->state == State::Running)
            task->state = State::Done;
        finished_.notify_all();
    }
}

std::unique_ptr<SpeculativeRuns::Outcome> SpeculativeRuns::take(std::int32_t run, std::int32_t axes, const float* start,
                                                                const float* delta, const std::int32_t* ids) {
    TaskPtr task;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Planned runs the caller has gone past are no longer wanted.
        while (!tasks_.empty()) {
            const Inputs& front = tasks_.front()->in;
            if (front.run > run || (front.run == run && front.axes <= axes))
                break;
            tasks_.front()->cancelled = true;
            tasks_.front()->state = State::Dropped;
            tasks_.pop_front();
        }
        if (tasks_.empty() || tasks_.front()->in.run != run || tasks_.front()->in.axes != axes) {
            releaseLocked();
            wake_.notify_all();
            return nullptr;
        }
        task = tasks_.front();
        tasks_.pop_front();
        const bool byCaller = task->state == State::Planned || task->state == State::Released;
        task->state = byCaller ? State::Running : task->state;
        releaseLocked();
        wake_.notify_all();
        if (!byCaller)
            finished_.wait(lock, [&] { return task->state == State::Done; });
        else
            lock.unlock();
        if (byCaller) {
            try {
                if (callerWork_ == nullptr) {
                    ownCallerWork_.allocate(n_, 6, pairs_, false, false);
                    callerWork_ = &ownCallerWork_;
                }
                compute(*task, *callerWork_);
            } catch (const std::bad_alloc&) {
                task->out.reset();
                task->failed = true;
            }
        }
    }
    if (task->failed || !task->out)
        return nullptr;
    const Inputs& in = task->in;
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes);
    const auto pairCount = static_cast<std::size_t>(pairs_);
    if (in.start.size() != cells || !sameFloats(in.start.data(), start, cells) ||
        !sameFloats(in.delta->data(), delta, pairCount))
        return nullptr;
    if (task->out->result.dependsOnTieOrder &&
        std::memcmp(in.ids->data(), ids, pairCount * sizeof(std::int32_t)) != 0)
        return nullptr;
    return std::move(task->out);
}

} // namespace rankscaling
