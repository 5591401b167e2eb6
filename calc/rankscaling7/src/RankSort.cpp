#include "rankscaling7/RankSort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace rankscaling {

namespace {

// Entries inserted between two reports of a pass's progress.
constexpr std::int32_t TickEntries = 1 << 18;

// The insertions of one pass with this gap for the chains (positions of
// equal remainder modulo gap) from `first` to `last` - 1, row by row, so
// that each chain sees its entries in the order the whole pass gives them.
// Insertion of entry j along its chain stops at the first entry in order;
// the subtraction is the comparison of the shared sort. The shared sort
// moves the entry by exchanges; it ends in the same place when the entries
// it passes are shifted into a hole instead.
template <typename Entry, typename Tick>
void insertChains(Entry* e, std::int32_t n, std::int32_t gap, std::int32_t first, std::int32_t last,
                  Tick&& tick) {
    std::int64_t sinceTick = 0;
    for (std::int64_t row = gap; row < n; row += gap) {
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(row + last, n));
        // In blocks, so that the caller hears how far a long pass is; the
        // entries go in the same order.
        for (std::int64_t block = row + first; block < end; block += TickEntries) {
            const auto from = static_cast<std::int32_t>(block);
            const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(end, block + TickEntries));
            for (std::int32_t j = from; j < to; ++j) {
                const Entry moving = e[j];
                if (!(e[j - gap].value - moving.value > 0.0f))
                    continue;
                std::int32_t i = j;
                do {
                    e[i] = e[i - gap];
                    i -= gap;
                } while (i >= gap && e[i - gap].value - moving.value > 0.0f);
                e[i] = moving;
            }
            sinceTick += to - from;
            if (sinceTick >= TickEntries) {
                tick(static_cast<double>(sinceTick));
                sinceTick = 0;
            }
        }
    }
}

// Chains a thread takes at least: fewer would put threads on the same
// cache lines and cost more to start than they save.
constexpr std::int32_t ChainsPerThread = 256;

// The threads a pass with this gap is shared out among.
std::int32_t passThreads(std::int32_t gap, std::int32_t threads) {
    return std::max(1, std::min(threads, gap / ChainsPerThread));
}

// The passes' costs, in entries inserted by one thread of a pass with long
// strides (measured on 15 million dissimilarities; the passes differ by
// a fifth at most beyond these rules): laying the entries out first
// touches their pages, about two passes' work; a chain of a gap below
// NearGap lies within a few cache lines, and its pass costs a fifth of one
// that fetches every entry from memory; the threads of a pass share the
// memory's pace, so each thread beyond the first adds half a thread's.
constexpr double LayoutPasses = 2.0;
constexpr std::int32_t NearGap = 32;
constexpr double NearPassCost = 0.2;
constexpr double HelperPace = 0.5;

double passWork(std::int32_t n, std::int32_t gap, std::int32_t threads) {
    const double entries = static_cast<double>(n - gap) * (gap < NearGap ? NearPassCost : 1.0);
    return entries / (1.0 + HelperPace * (passThreads(gap, threads) - 1));
}

// The gaps of the passes, largest first, as the shared sort halves them.
template <typename Pass> void forEachGap(std::int32_t n, Pass&& pass) {
    for (std::int32_t g = n; (g = static_cast<std::int32_t>(static_cast<float>(g) * 0.5f)) != 0;)
        pass(g);
}

} // namespace

double RankSort::work(std::int32_t n, std::int32_t threads) {
    if (n <= 0)
        return 0.0;
    double entries = LayoutPasses * n;
    forEachGap(n, [&](std::int32_t gap) { entries += passWork(n, gap, threads); });
    return entries / n;
}

bool RankSort::sort(float* values, std::int32_t* index, std::int32_t n, std::int32_t threads,
                    const std::function<bool(double)>& passDone) {
    if (n <= 0)
        return true;
    // The progress, in entries inserted by one thread (passWork).
    const double whole = work(n, threads) * n;
    // The entries are laid out first (the pages of a large sort are first
    // touched here).
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        entries_.push_back(Entry{values[i], i + 1});
        if ((i & (TickEntries - 1)) == TickEntries - 1 && passDone && passDone(LayoutPasses * i / whole))
            return false;
    }
    double before = LayoutPasses * n;
    Entry* e = entries_.data();
    std::int32_t gap = n;
    bool stopped = false;
    for (;;) {
        if (stopped || (passDone && passDone(std::min(before / whole, 1.0))))
            return false;
        gap = static_cast<std::int32_t>(static_cast<float>(gap) * 0.5f);
        if (gap == 0)
            break;
        // The entries of the pass inserted so far, by all its threads; this
        // thread tells how far the pass is.
        const double entries = static_cast<double>(n - gap), from = before, pass = passWork(n, gap, threads);
        std::atomic<std::int64_t> inserted{0};
        const auto report = [&] {
            if (!passDone || stopped)
                return;
            const double share =
                std::min(static_cast<double>(inserted.load(std::memory_order_relaxed)) / entries, 1.0);
            stopped = passDone(std::min((from + pass * share) / whole, 1.0));
        };
        const auto count = [&inserted](double entriesDone) {
            inserted.fetch_add(static_cast<std::int64_t>(entriesDone), std::memory_order_relaxed);
        };
        before += pass;
        // The chains of one gap never meet, so a pass over many of them is
        // shared out in blocks of chains: the same exchanges, the same
        // permutation.
        const std::int32_t parts = passThreads(gap, threads);
        if (parts <= 1) {
            insertChains(e, n, gap, 0, gap, [&](double done) {
                count(done);
                report();
            });
            continue;
        }
        std::vector<std::thread> helpers;
        helpers.reserve(static_cast<std::size_t>(parts - 1));
        // Helpers that have finished the pass; the last one wakes this
        // thread at once rather than at its next report.
        int finished = 0;
        std::mutex finishedLock;
        std::condition_variable allFinished;
        auto bound = [&](std::int32_t part) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(gap) * part / parts);
        };
        const auto helper = [&](std::int32_t from, std::int32_t to) {
            insertChains(e, n, gap, from, to, count);
            const std::lock_guard<std::mutex> lock(finishedLock);
            ++finished;
            allFinished.notify_one();
        };
        try {
            for (std::int32_t part = 1; part < parts; ++part)
                helpers.emplace_back(helper, bound(part), bound(part + 1));
        } catch (const std::system_error&) {
            // No thread to be had: this one does the rest.
            insertChains(e, n, gap, bound(static_cast<std::int32_t>(helpers.size()) + 1), gap, count);
        }
        insertChains(e, n, gap, 0, bound(1), [&](double done) {
            count(done);
            report();
        });
        // While the other threads finish the pass, how far they are, every
        // 10 ms.
        if (passDone) {
            std::unique_lock<std::mutex> lock(finishedLock);
            const auto helpersDone = [&] { return finished == static_cast<int>(helpers.size()); };
            while (!allFinished.wait_for(lock, std::chrono::milliseconds(10), helpersDone)) {
                lock.unlock();
                report();
                lock.lock();
            }
        }
        for (std::thread& h : helpers)
            h.join();
    }
    for (std::int32_t i = 0; i < n; ++i) {
        values[i] = e[i].value;
        index[i] = e[i].index;
    }
    return true;
}

} // namespace rankscaling
