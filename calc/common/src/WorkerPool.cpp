#include "calc/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace calc {

namespace {
thread_local int sharedTaskDepth = 0;
}

bool WorkerPool::inSharedTask() {
    return sharedTaskDepth > 0;
}

int WorkerPool::defaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

WorkerPool::WorkerPool(int threads) {
    const int wanted = threads > 0 ? threads : defaultThreads();
    threads_.reserve(static_cast<std::size_t>(wanted - 1));
    for (int w = 1; w < wanted; ++w) {
        try {
            threads_.emplace_back(&WorkerPool::workerLoop, this, w);
        } catch (const std::system_error&) {
            break; // the threads already started share the work
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::take(int worker) {
    // Tasks are coarse (a whole pass, a stretch of draws, a column), so one
    // lock per task costs nothing next to the task itself.
    std::unique_lock<std::mutex> lock(mutex_);
    while (task_ && next_ < count_) {
        const std::int32_t index = next_++;
        const Task* task = task_;
        lock.unlock();
        std::exception_ptr error;
        ++sharedTaskDepth;
        try {
            (*task)(index, worker);
        } catch (...) {
            error = std::current_exception();
        }
        --sharedTaskDepth;
        lock.lock();
        if (error && !error_)
            error_ = error;
        if (++completed_ == count_)
            finished_.notify_one();
    }
}

void WorkerPool::workerLoop(int worker) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        lock.unlock();
        // A thread that wakes late finds the batch taken, or already the
        // next one: either way it only takes tasks that are still to do.
        take(worker);
        lock.lock();
    }
}

void WorkerPool::run(std::int32_t count, const Task& task) {
    if (count <= 0)
        return;
    if (threads_.empty() || count == 1) {
        std::exception_ptr error;
        for (std::int32_t i = 0; i < count; ++i) {
            try {
                task(i, 0);
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        if (error)
            std::rethrow_exception(error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        completed_ = 0;
        error_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    take(0);
    std::exception_ptr error;
    {
        // Only the tasks are waited for, not the threads: one that is slow
        // to be scheduled does not hold the batch up.
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return completed_ == count_; });
        task_ = nullptr;
        error = error_;
        error_ = nullptr;
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace calc
