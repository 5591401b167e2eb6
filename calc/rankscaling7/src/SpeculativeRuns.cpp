#include "rankscaling7/SpeculativeRuns.h"

#include "calc/TextFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace rankscaling {

namespace {

// Records the stress of every iteration; stops the run once it is no longer
// wanted.
// With a fit to watch, it also stops the run after its first iteration if
// that found equal distances in a tie block: the run then depends on the tie
// order it started from, which is not yet the one the caller will have.
class RecordingObserver : public IterationObserver {
  public:
    RecordingObserver(std::vector<float>& stresses, const std::atomic<bool>& cancelled,
                      const MonotoneFit* watched = nullptr)
        : stresses_(stresses), cancelled_(cancelled), watched_(watched) {}
    std::int32_t beforeIteration(std::int32_t) override {
        return cancelled_.load(std::memory_order_relaxed) ? 50 : 0;
    }
    std::int32_t afterStress(std::int32_t iteration, float stress) override {
        if (iteration == 1 && watched_ != nullptr && watched_->equalTiedDistances()) {
            stoppedForOrder_ = true;
            return 50;
        }
        stresses_.push_back(stress);
        return 0;
    }
    bool stoppedForOrder() const { return stoppedForOrder_; }

  private:
    std::vector<float>& stresses_;
    const std::atomic<bool>& cancelled_;
    const MonotoneFit* watched_;
    bool stoppedForOrder_ = false;
};

bool sameFloats(const float* a, const float* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// Position p of the ranked dissimilarities d (count of them) ties with a
// neighbour, so it lies in a tie block (the blocks are runs of equal values).
inline bool tiedAt(const float* d, std::size_t p, std::size_t count) {
    return (p > 0 && d[p - 1] == d[p]) || (p + 1 < count && d[p + 1] == d[p]);
}

} // namespace

void SpeculativeRuns::Outcome::order(PairRows* out, std::int32_t n) const {
    const std::size_t count = ids->size();
    if (!onlyTied) {
        std::copy(rows.begin(), rows.end(), out);
        return;
    }
    decodePairRows(ids->data(), n, out, 0, static_cast<std::int32_t>(count));
    const float* d = delta->data();
    std::size_t t = 0;
    for (std::size_t p = 0; p < count; ++p)
        if (tiedAt(d, p, count))
            out[p] = rows[t++];
}

void SpeculativeRuns::Outcome::identifiers(std::int32_t* out, std::int32_t n) const {
    const std::size_t count = ids->size();
    if (!onlyTied) {
        for (std::size_t p = 0; p < count; ++p)
            out[p] = pairIdentifier(rows[p], n);
        return;
    }
    const float* d = delta->data();
    const std::int32_t* base = ids->data();
    std::size_t t = 0;
    for (std::size_t p = 0; p < count; ++p)
        out[p] = tiedAt(d, p, count) ? pairIdentifier(rows[t++], n) : base[p];
}

bool SpeculativeRuns::Outcome::sameOrder(const std::int32_t* other, std::int32_t n) const {
    const std::size_t count = ids->size();
    if (!onlyTied) {
        for (std::size_t p = 0; p < count; ++p)
            if (pairIdentifier(rows[p], n) != other[p])
                return false;
        return true;
    }
    const float* d = delta->data();
    const std::int32_t* base = ids->data();
    std::size_t t = 0;
    for (std::size_t p = 0; p < count; ++p) {
        const std::int32_t id = tiedAt(d, p, count) ? pairIdentifier(rows[t++], n) : base[p];
        if (id != other[p])
            return false;
    }
    return true;
}

std::int32_t SpeculativeRuns::defaultWorkers() {
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<std::int32_t>(std::min(hw, 64u));
}

SpeculativeRuns::SpeculativeRuns(std::int32_t n, std::int32_t pairs, std::int32_t workers, std::size_t window,
                                 DimensionWork* callerWork, std::int32_t tiedOnlyBelow)
    : n_(n), pairs_(pairs), onlyTied_(pairs < tiedOnlyBelow), window_(std::max<std::size_t>(window, 1)),
      callerWork_(callerWork) {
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
    finished_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void SpeculativeRuns::plan(Inputs inputs) {
    auto task = std::make_shared<Task>();
    task->in = std::move(inputs);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task->serial = ++planned_;
        if (task->in.previousRun != 0 && !tasks_.empty()) {
            const TaskPtr& last = tasks_.back();
            if (last->serial + 1 == task->serial && last->in.run == task->in.previousRun &&
                last->in.axes == task->in.previousAxes)
                task->previous = last;
        }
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
        if (task->state != State::Waiting) // holds no storage while it waits
            ++ahead;
    }
}

// callerIds: the caller computes the run itself, from the order it has.
// resumed: the run waited, and the order it starts from is already in the
// work area's rows (onlyTied_) or in start. Otherwise a run
// planned to continue from the run before it is first made for one
// iteration from the planned order; if that shows that it depends on the
// order, it starts again from the real one, or waits for it without holding
// a worker (the caller computes it itself if it comes to it first).
void SpeculativeRuns::compute(Task& task, DimensionWork& work, const std::int32_t* callerIds, bool resumed,
                              std::vector<PairRows> start) {
    auto out = std::make_unique<Outcome>();
    const Inputs& in = task.in;
    out->task = task.serial;
    out->config = in.start;
    out->delta = in.delta;
    out->ids = in.ids;
    // The run reorders the pairs in the work area, which every run of this
    // worker uses again, and the outcome keeps only what it needs of the
    // order; or in rows the outcome keeps.
    std::vector<PairRows> whole;
    if (!onlyTied_) {
        whole = resumed ? std::move(start) : spareOrder();
        whole.resize(static_cast<std::size_t>(pairs_));
    }
    PairRows* rows = onlyTied_ ? work.rows.data() : whole.data();
    if (!resumed) {
        decodePairRows(callerIds != nullptr ? callerIds : in.ids->data(), n_, rows, 0, pairs_);
        task.order = callerIds != nullptr ? Order::Caller : Order::Planned;
    }
    out->stresses.reserve(static_cast<std::size_t>(std::clamp(in.settings.maxIterations, 1, 500)));
    DimensionSettings settings = in.settings;
    settings.reportFailures = false;
    calc::TextFile silent; // these runs write no lines; never opened
    const bool provisional = callerIds == nullptr && !resumed && in.previousRun != 0;
    RecordingObserver observer(out->stresses, task.cancelled, provisional ? &work.monotone : nullptr);
    out->status = dimensionRunOnRows(out->config.data(), n_, in.axes, in.delta->data(), rows, pairs_,
                                     settings, work, observer, silent, out->result);
    if (observer.stoppedForOrder()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!orderReadyLocked(task)) {
                task.state = State::Waiting;
                releaseLocked(); // its place goes to the next planned run
                return;
            }
            takeOrderLocked(task, rows);
        }
        out->config = in.start;
        out->stresses.clear();
        RecordingObserver again(out->stresses, task.cancelled);
        out->status = dimensionRunOnRows(out->config.data(), n_, in.axes, in.delta->data(), rows, pairs_,
                                         settings, work, again, silent, out->result);
    }
    if (onlyTied_) {
        keepOrder(*out, rows, work.monotone);
    } else {
        out->rows = std::move(whole);
        out->onlyTied = false;
    }
    task.out = std::move(out);
}

// The rows of the tied positions of the final order: those of the tie
// blocks the run's fit recorded for these dissimilarities (the runs of
// equal values, the positions tiedAt finds), block after block.
void SpeculativeRuns::keepOrder(Outcome& out, const PairRows* rows, const MonotoneFit& fit) {
    out.rows = spareOrder();
    out.rows.clear();
    out.rows.reserve(static_cast<std::size_t>(fit.tiedPositions()));
    for (const MonotoneFit::TieBlock& tie : fit.tieBlocks())
        out.rows.insert(out.rows.end(), rows + tie.start, rows + tie.end + 1);
}

// The order the caller will have when it reaches the task: the final order
// of the run planned before it once that one is done (if the caller takes
// that outcome, it takes its order), or the order the caller settled after
// that run.
bool SpeculativeRuns::orderReadyLocked(const Task& task) const {
    if (const TaskPtr previous = task.previous.lock(); previous && previous->state == State::Done &&
                                                       !previous->taken && !previous->failed &&
                                                       previous->out && previous->out->status == 0)
        return true;
    return settledRun_ == task.in.previousRun && settledAxes_ == task.in.previousAxes && !settledIds_.empty();
}

void SpeculativeRuns::takeOrderLocked(Task& task, PairRows* rows) {
    if (const TaskPtr previous = task.previous.lock(); previous && previous->state == State::Done &&
                                                       !previous->taken && !previous->failed &&
                                                       previous->out && previous->out->status == 0) {
        previous->out->order(rows, n_);
        task.order = Order::Previous;
        task.orderFrom = previous->serial;
        return;
    }
    decodePairRows(settledIds_.data(), n_, rows, 0, pairs_);
    task.order = Order::Settled;
}

std::vector<PairRows> SpeculativeRuns::spareOrder() {
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (spareOrders_.empty())
        return {};
    std::vector<PairRows> rows = std::move(spareOrders_.back());
    spareOrders_.pop_back();
    return rows;
}

void SpeculativeRuns::giveBackOrder(std::vector<PairRows> rows) {
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (spareOrders_.size() < window_)
        spareOrders_.push_back(std::move(rows));
}

// A run that waited goes on within the window: if the window is full, the
// last run released and not yet started goes back to planned (the waiting
// one comes first in the caller's order). The first run the caller has not
// got yet goes on in any case: the caller would otherwise wait for it.
bool SpeculativeRuns::roomToResumeLocked(const Task& waiting) {
    std::size_t ahead = 0;
    bool first = true;
    for (const TaskPtr& task : tasks_) {
        if (task.get() == &waiting && first)
            return true;
        if (task->state != State::Done)
            first = false;
        if (task->state == State::Released || task->state == State::Running || task->state == State::Done)
            ++ahead;
    }
    if (ahead < window_)
        return true;
    for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it)
        if ((*it)->state == State::Released) {
            (*it)->state = State::Planned;
            return true;
        }
    return false;
}

void SpeculativeRuns::settled(std::int32_t run, std::int32_t axes, const std::int32_t* ids) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool wanted = std::any_of(tasks_.begin(), tasks_.end(), [&](const TaskPtr& task) {
            return task->in.previousRun == run && task->in.previousAxes == axes && task->state != State::Done;
        });
        if (!wanted)
            return;
        settledIds_.assign(ids, ids + pairs_);
        settledRun_ = run;
        settledAxes_ = axes;
    }
    wake_.notify_all();
}

void SpeculativeRuns::recycle(std::unique_ptr<Outcome> outcome) {
    if (!outcome)
        return;
    // The order just taken is kept until the next one: a run that started
    // from it is checked against it.
    std::unique_ptr<Outcome> spare = std::move(lastTaken_);
    lastTaken_ = std::move(outcome);
    if (spare && spare->rows.capacity() > 0)
        giveBackOrder(std::move(spare->rows));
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
                if (t->state == State::Released ||
                    (t->state == State::Waiting && orderReadyLocked(*t) && roomToResumeLocked(*t))) {
                    task = t;
                    return true;
                }
            return false;
        });
        if (stopping_)
            return;
        if (!allocated) {
            // The work area is made on the first task, outside the lock;
            // what is ready may have changed meanwhile, so look again.
            lock.unlock();
            try {
                work.allocate(n_, 6, pairs_, false, onlyTied_);
                allocated = true;
            } catch (const std::bad_alloc&) {
                lock.lock();
                if (task->state == State::Released || task->state == State::Waiting) {
                    // The caller computes it when it gets there.
                    task->failed = true;
                    task->state = State::Done;
                    finished_.notify_all();
                }
                continue;
            }
            lock.lock();
            continue;
        }
        const bool resumed = task->state == State::Waiting;
        std::vector<PairRows> order;
        if (resumed) {
            try {
                if (!onlyTied_) {
                    order = spareOrder();
                    order.resize(static_cast<std::size_t>(pairs_));
                }
                takeOrderLocked(*task, onlyTied_ ? work.rows.data() : order.data());
            } catch (const std::bad_alloc&) {
                // The caller computes it when it gets there.
                task->failed = true;
                task->state = State::Done;
                finished_.notify_all();
                continue;
            }
        }
        task->state = State::Running;
        lock.unlock();
        try {
            compute(*task, work, nullptr, resumed, std::move(order));
        } catch (const std::bad_alloc&) {
            task->out.reset();
            task->failed = true;
        }
        lock.lock();
        if (task->state == State::Running)
            task->state = State::Done;
        finished_.notify_all();
        wake_.notify_all(); // a run waiting for this one's order may go on
    }
}

std::unique_ptr<SpeculativeRuns::Outcome> SpeculativeRuns::take(std::int32_t run, std::int32_t axes,
                                                                const float* start, const float* delta,
                                                                const std::int32_t* ids) {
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
            finished_.notify_all();
        }
        if (tasks_.empty() || tasks_.front()->in.run != run || tasks_.front()->in.axes != axes) {
            releaseLocked();
            wake_.notify_all();
            return nullptr;
        }
        task = tasks_.front();
        tasks_.pop_front();
        const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes);
        if (task->in.start.size() != cells || !sameFloats(task->in.start.data(), start, cells) ||
            !sameFloats(task->in.delta->data(), delta, static_cast<std::size_t>(pairs_))) {
            // Planned from other inputs: whatever a worker has of it is of no use.
            task->cancelled = true;
            task->state = State::Dropped;
            releaseLocked();
            wake_.notify_all();
            return nullptr;
        }
        bool byCaller =
            task->state == State::Planned || task->state == State::Released || task->state == State::Waiting;
        task->state = byCaller ? State::Running : task->state;
        releaseLocked();
        wake_.notify_all();
        if (!byCaller) {
            finished_.wait(lock, [&] { return task->state == State::Done || task->state == State::Waiting; });
            byCaller = task->state == State::Waiting;
            if (byCaller)
                task->state = State::Running;
            else
                task->taken = true;
        }
        lock.unlock();
        if (byCaller) {
            try {
                if (callerWork_ == nullptr) {
                    ownCallerWork_.allocate(n_, 6, pairs_, false, onlyTied_);
                    callerWork_ = &ownCallerWork_;
                }
                if (onlyTied_ && callerWork_->rows.size() < static_cast<std::size_t>(pairs_))
                    callerWork_->rows.resize(static_cast<std::size_t>(pairs_));
                compute(*task, *callerWork_, ids, false, {});
            } catch (const std::bad_alloc&) {
                task->out.reset();
                task->failed = true;
            }
        }
    }
    if (task->failed || !task->out)
        return nullptr;
    const Inputs& in = task->in;
    const auto pairCount = static_cast<std::size_t>(pairs_);
    if (task->out->result.dependsOnTieOrder) {
        bool same = false;
        switch (task->order) {
        case Order::Caller:
            same = true;
            break;
        case Order::Planned:
            same = std::memcmp(in.ids->data(), ids, pairCount * sizeof(std::int32_t)) == 0;
            break;
        case Order::Settled: {
            std::lock_guard<std::mutex> lock(mutex_);
            same = settledRun_ == in.previousRun && settledAxes_ == in.previousAxes &&
                   std::memcmp(settledIds_.data(), ids, pairCount * sizeof(std::int32_t)) == 0;
            break;
        }
        case Order::Previous:
            same = lastTaken_ && lastTaken_->task == task->orderFrom && lastTaken_->sameOrder(ids, n_);
            break;
        }
        if (!same)
            return nullptr;
    }
    return std::move(task->out);
}

} // namespace rankscaling
