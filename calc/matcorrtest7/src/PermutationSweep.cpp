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

void PermutationSweep::evaluate(const std::int32_t* perms, std::int32_t count, double* sumY, double* sumC) const {
    auto one = [&](std::int32_t k) {
        double sy = 0.0, sc = 0.0;
        permutedCrossSums(x_, n_, perms + static_cast<std::size_t>(k) * static_cast<std::size_t>(n_), y_, c_, sy,
                          sc);
        sumY[k] = sy;
        if (sumC)
            sumC[k] = sc;
    };
    const int w = workers(count);
    if (w <= 1) {
        for (std::int32_t k = 0; k < count; ++k)
            one(k);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(w - 1));
    auto stripe = [&](int t) {
        for (std::int32_t k = t; k < count; k += w)
            one(k);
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
