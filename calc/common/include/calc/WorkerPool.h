// A small set of worker threads for the independent passes of a
// randomization test. The calling thread hands out a numbered batch of
// tasks and takes part in it; tasks go to whichever thread is free, so a
// task's result must not depend on the thread that computes it. Gauge
// calls, cancel checks and error reports stay on the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace calc {

class WorkerPool {
  public:
    // The task of index i on the thread numbered `worker` (0 = the calling
    // thread, up to size() - 1), so that a task can use that thread's
    // scratch storage.
    using Task = std::function<void(std::int32_t index, int worker)>;

    // `threads` threads in all, the calling thread included; 0 or less
    // takes the machine's cores, at most 8. When the system gives fewer
    // threads, the pool works with those it has.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return static_cast<int>(threads_.size()) + 1; }

    // Runs task(0..count-1) and returns when all are done. An exception a
    // task throws (std::bad_alloc, say) is thrown again here once every
    // thread has finished; the other tasks still run.
    void run(std::int32_t count, const Task& task);

    // The machine's cores, at most 8: the default size.
    static int defaultThreads();

    // True on a thread while it runs a task of a batch that the pool shares
    // among several threads: the other cores are busy with the other tasks,
    // so work inside a task gains nothing from threads of its own.
    static bool inSharedTask();

  private:
    void workerLoop(int worker);
    void take(int worker);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    // The batch, all guarded by mutex_.
    const Task* task_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t next_ = 0;
    std::int32_t completed_ = 0;
    std::exception_ptr error_;
};

} // namespace calc
