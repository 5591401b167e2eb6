// The worker pool: every task exactly once, on a thread number within the
// pool, batch after batch; an exception comes back to the caller after the
// batch has finished.
#include "calc/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <numeric>
#include <vector>

namespace {

TEST(WorkerPool, EveryTaskOnceOnAThreadOfThePool) {
    for (const int threads : {1, 2, 8}) {
        calc::WorkerPool pool(threads);
        EXPECT_GE(pool.size(), 1);
        EXPECT_LE(pool.size(), threads);
        for (const std::int32_t count : {0, 1, 3, 64, 1000}) {
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
            std::atomic<bool> badWorker{false};
            pool.run(count, [&](std::int32_t i, int worker) {
                ++hits[static_cast<std::size_t>(i)];
                if (worker < 0 || worker >= pool.size())
                    badWorker = true;
            });
            for (std::int32_t i = 0; i < count; ++i)
                EXPECT_EQ(hits[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, task " << i;
            EXPECT_FALSE(badWorker);
        }
    }
}

TEST(WorkerPool, PerThreadScratchIsNeverShared) {
    // Each thread number is used by one thread at a time: a counter per
    // thread number that is not atomic must still add up.
    calc::WorkerPool pool(6);
    std::vector<long> perWorker(static_cast<std::size_t>(pool.size()), 0);
    for (int round = 0; round < 20; ++round)
        pool.run(500, [&](std::int32_t, int worker) { ++perWorker[static_cast<std::size_t>(worker)]; });
    EXPECT_EQ(std::accumulate(perWorker.begin(), perWorker.end(), 0L), 20L * 500L);
}

TEST(WorkerPool, AnExceptionComesBackAfterTheWholeBatch) {
    for (const int threads : {1, 4}) {
        calc::WorkerPool pool(threads);
        std::atomic<int> done{0};
        EXPECT_THROW(pool.run(40,
                              [&](std::int32_t i, int) {
                                  if (i == 7)
                                      throw std::bad_alloc();
                                  ++done;
                              }),
                     std::bad_alloc);
        EXPECT_EQ(done.load(), 39) << threads;
        // The pool stays usable.
        std::atomic<int> again{0};
        pool.run(10, [&](std::int32_t, int) { ++again; });
        EXPECT_EQ(again.load(), 10);
    }
}

// A task knows when the pool shares its batch among several threads (its
// own work then gains nothing from threads of its own): not outside a
// batch, not in a pool of one thread or a batch of one task.
TEST(WorkerPool, ATaskKnowsWhenItsBatchIsShared) {
    EXPECT_FALSE(calc::WorkerPool::inSharedTask());
    struct Case {
        int threads;
        std::int32_t count;
        bool shared;
    };
    for (const Case c : {Case{4, 16, true}, Case{1, 16, false}, Case{4, 1, false}}) {
        calc::WorkerPool pool(c.threads);
        if (pool.size() < c.threads)
            GTEST_SKIP() << "the system gave fewer threads";
        std::atomic<int> shared{0}, alone{0};
        pool.run(c.count, [&](std::int32_t, int) { ++(calc::WorkerPool::inSharedTask() ? shared : alone); });
        EXPECT_EQ(shared.load(), c.shared ? c.count : 0) << c.threads << " threads, " << c.count << " tasks";
        EXPECT_EQ(alone.load(), c.shared ? 0 : c.count);
        EXPECT_FALSE(calc::WorkerPool::inSharedTask());
    }
}

} // namespace
