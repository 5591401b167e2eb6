// Trial evaluation of the placement grid searches.
#include "placerows7/GridSearch.h"

#include "rankscaling7/ScalingKernel.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <thread>

namespace placerows {

void TrialEvaluator::allocate(std::int32_t n, std::int32_t pairs) {
    config_.assign(static_cast<std::size_t>(n + 1) * 3, 0.0f);
    distances_.assign(static_cast<std::size_t>(pairs), 0.0f);
    disparities_.assign(static_cast<std::size_t>(pairs), 0.0f);
    ids_.assign(static_cast<std::size_t>(pairs), 0);
    monotone_.allocate(pairs);
}

void TrialEvaluator::beginRow(const TrialSetting& s) {
    std::copy(s.sortedIds, s.sortedIds + s.pairs, ids_.begin());
    monotone_.rankTies(s.sortedDissimilarities, s.pairs);
}

std::int32_t TrialEvaluator::evaluate(const TrialSetting& s, const std::int32_t* axes, std::int32_t kk,
                                      const float* c, float& stress) {
    const std::int32_t points = s.n + 1;
    for (std::int32_t a = 0; a < kk; ++a) {
        float* dst = config_.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(points);
        const float* src = s.scores + static_cast<std::size_t>(axes[a]) * static_cast<std::size_t>(s.ld);
        std::copy(src, src + s.n, dst);
        dst[s.n] = c[a];
    }
    if (const std::int32_t st = rankscaling::normaliseConfiguration(config_.data(), points, kk); st != 0)
        return st;
    rankscaling::CFGDIST(config_.data(), points, kk, ids_.data(), distances_.data(), s.pairs);
    std::int32_t tieBlocks = 0;
    std::int32_t tied = 0;
    monotone_.fitRanked(distances_.data(), disparities_.data(), s.pairs, ids_.data(), s.tieMode, tieBlocks, tied);
    float rawE = 0.0f;
    float rawD = 0.0f;
    stress = 100.0f * rankscaling::kruskalStress(distances_.data(), disparities_.data(), s.pairs, rawE, rawD);
    return 0;
}

LevelEvaluator::LevelEvaluator(std::int32_t threads) {
    if (threads <= 0)
        threads = static_cast<std::int32_t>(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
    workers_.resize(static_cast<std::size_t>(threads));
}

void LevelEvaluator::allocate(std::int32_t n, std::int32_t pairs) {
    // Each worker holds several vectors of all pairs; on a large
    // calibration fewer workers is better than no run at all.
    for (std::size_t w = 0; w < workers_.size(); ++w) {
        try {
            workers_[w].allocate(n, pairs);
        } catch (const std::bad_alloc&) {
            if (w == 0)
                throw;
            workers_.resize(w);
            return;
        }
    }
}

void LevelEvaluator::beginRow(const TrialSetting& setting) {
    for (TrialEvaluator& w : workers_)
        w.beginRow(setting);
}

void LevelEvaluator::evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk,
                              const float* positions, std::int32_t count, float* stresses,
                              std::int32_t* statuses) {
    const std::int32_t used = std::min<std::int32_t>(threads(), count);
    auto work = [&](std::int32_t w) {
        // Interleaved trials balance the load; each result lands at its
        // trial's index, so the order of completion does not matter.
        for (std::int32_t t = w; t < count; t += used)
            statuses[t] = workers_[static_cast<std::size_t>(w)].evaluate(
                setting, axes, kk, positions + static_cast<std::size_t>(t) * static_cast<std::size_t>(kk),
                stresses[t]);
    };
    if (used <= 1) {
        if (count > 0)
            work(0);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(used - 1));
    for (std::int32_t w = 1; w < used; ++w)
        pool.emplace_back(work, w);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

std::string TRIALTEXT(std::int32_t trial) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11d", trial);
    std::string s(buf);
    if (s.size() > 11)
        s = std::string(11, '*');
    return s + "=trial number";
}

std::int32_t FILEKIND(const std::string& path) {
    std::size_t len = path.size();
    while (len > 0 && path[len - 1] == ' ')
        --len;
    if (len <= 4)
        return 999;
    switch (path[len - 3]) {
    case 'c':
    case 'C':
        return 0;
    case 'q':
    case 'Q':
        return 1;
    case 'x':
    case 'X':
        return 2;
    case 'l':
    case 'L':
        return 3;
    case 't':
    case 'T':
        return 4;
    case 's':
    case 'S':
        return 5;
    case 'g':
    case 'G':
        return 6;
    case 'w':
    case 'W':
        return 7;
    default:
        return 999;
    }
}

} // namespace placerows
