#include "matcorrtest7/PermutationSweep.h"

#include "matcorrtest7/MantelStatistics.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace matcorrtest {

PermutationSweep::PermutationSweep(const float* x, std::int32_t n, const float* y, const float* c)
    : x_(x), n_(n), y_(y), c_(c) {}

int PermutationSweep::workers(std::int32_t count) const {
    // Below about a million products per worker the thread start costs more
    // than it saves.
    const double pairs = 0.5 * static_cast<double>(n_) * static_cast<double>(n_ - 1);
    const double work = pairs * static_cast<double>(count);
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const int byWork = static_cast<int>(std::min(work / 1.0e6, 64.0));
    return std::max(1, std::min({static_cast<int>(hw), 8, byWork, static_cast<int>(count)}));
}

void PermutationSweep::evaluate(const std::int32_t* perms, std::int32_t count, double* sumY,
                                double* sumC) const {
    // Work is handed out in groups of four relabellings, which share one
    // sweep of the packed triangles.
    constexpr std::int32_t Group = 4;
    const std::int32_t groups = (count + Group - 1) / Group;
    auto group = [&](std::int32_t g) {
        const std::int32_t first = g * Group, size = std::min(Group, count - first);
        const std::int32_t* p[Group];
        for (std::int32_t k = 0; k < size; ++k)
            p[k] = perms + static_cast<std::size_t>(first + k) * static_cast<std::size_t>(n_);
        permutedCrossSumsBlock(x_, n_, p, size, y_, c_, sumY + first, sumC ? sumC + first : nullptr);
    };
    const int w = std::min(workers(count), static_cast<int>(groups));
    if (w <= 1) {
        for (std::int32_t g = 0; g < groups; ++g)
            group(g);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(w - 1));
    auto stripe = [&](int t) {
        for (std::int32_t g = t; g < groups; g += w)
            group(g);
    };
    int started = 1;
    for (int t = 1; t < w; ++t) {
        try {
            pool.emplace_back(stripe, t);
            ++started;
        } catch (const std::system_error&) {
            break; // no more threads to be had: the calling thread does the rest
        }
    }
    if (started == w) {
        stripe(0);
    } else {
        // Stripes whose thread could not start run here, in turn.
        stripe(0);
        for (int t = started; t < w; ++t)
            stripe(t);
    }
    for (std::thread& th : pool)
        th.join();
}

} // namespace matcorrtest
