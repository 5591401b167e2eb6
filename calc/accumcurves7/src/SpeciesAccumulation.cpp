#include "accumcurves7/SpeciesAccumulation.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace accumcurves {

namespace {

// Unbiased index in [0, bound) by rejection on the top of the 64-bit range,
// so the draw does not depend on the standard library's distributions.
std::uint64_t below(std::mt19937_64& gen, std::uint64_t bound) {
    const std::uint64_t limit = std::mt19937_64::max() - (std::mt19937_64::max() - bound + 1) % bound;
    for (;;) {
        const std::uint64_t x = gen();
        if (x <= limit)
            return x % bound;
    }
}

// Running mean and sum of squared deviations per subsample size (Welford
// 1962): stable where the spread is small against the mean, as for the
// species counts near k = N.
struct Moments {
    std::vector<double> mean, m2;
    explicit Moments(std::size_t n) : mean(n, 0.0), m2(n, 0.0) {}
    void add(std::size_t k, double x, double count) {
        const double d = x - mean[k];
        mean[k] += d / count;
        m2[k] += d * (x - mean[k]);
    }
    void finish(std::vector<double>& m, std::vector<double>& sd, double replicates) const {
        m = mean;
        sd.resize(m2.size());
        for (std::size_t k = 0; k < m2.size(); ++k)
            sd[k] = std::sqrt(std::max(0.0, m2[k] / (replicates - 1.0)));
    }
};

} // namespace

SpeciesAccumulation::SpeciesAccumulation(const float* values, std::int32_t units, std::int32_t species)
    : n_(units), s_(species), values_(values) {
    rowStart_.assign(static_cast<std::size_t>(n_) + 1, 0);
    for (std::int32_t j = 0; j < s_; ++j) {
        const float* col = values_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n_);
        for (std::int32_t i = 0; i < n_; ++i)
            if (col[i] > 0.0f)
                ++rowStart_[static_cast<std::size_t>(i) + 1];
    }
    for (std::int32_t i = 0; i < n_; ++i)
        rowStart_[static_cast<std::size_t>(i) + 1] += rowStart_[static_cast<std::size_t>(i)];
    present_.resize(static_cast<std::size_t>(rowStart_.back()));
    std::vector<std::int32_t> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (std::int32_t j = 0; j < s_; ++j) {
        const float* col = values_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n_);
        for (std::int32_t i = 0; i < n_; ++i)
            if (col[i] > 0.0f)
                present_[static_cast<std::size_t>(fill[static_cast<std::size_t>(i)]++)] = j;
    }
}

std::int32_t SpeciesAccumulation::observedRichness() const {
    std::vector<char> seen(static_cast<std::size_t>(s_), 0);
    for (std::int32_t j : present_)
        seen[static_cast<std::size_t>(j)] = 1;
    return static_cast<std::int32_t>(std::count(seen.begin(), seen.end(), 1));
}

double SpeciesAccumulation::meanUnitRichness() const {
    return n_ > 0 ? static_cast<double>(present_.size()) / n_ : 0.0;
}

std::vector<double> SpeciesAccumulation::columnMeans() const {
    std::vector<double> m(static_cast<std::size_t>(s_), 0.0);
    for (std::int32_t j = 0; j < s_; ++j) {
        const float* col = values_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n_);
        double t = 0.0;
        for (std::int32_t i = 0; i < n_; ++i)
            t += col[i];
        m[static_cast<std::size_t>(j)] = n_ > 0 ? t / n_ : 0.0;
    }
    return m;
}

std::vector<double> SpeciesAccumulation::columnRanges() const {
    std::vector<double> r(static_cast<std::size_t>(s_), 0.0);
    for (std::int32_t j = 0; j < s_ && n_ > 0; ++j) {
        const float* col = values_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n_);
        const auto [lo, hi] = std::minmax_element(col, col + n_);
        r[static_cast<std::size_t>(j)] = static_cast<double>(*hi) - static_cast<double>(*lo);
    }
    return r;
}

bool SpeciesAccumulation::run(Resampling method, std::int32_t replicates,
                              const std::optional<ProfileDistance>& distance, std::uint64_t seed,
                              AccumulationResult& result,
                              const std::function<bool(std::int32_t)>& progress) const {
    const std::size_t n = static_cast<std::size_t>(n_), s = static_cast<std::size_t>(s_);
    replicates = std::max(replicates, 2);
    std::mt19937_64 gen(seed);
    Moments species(n);
    std::optional<Moments> dist;
    // Dense profiles for the distance curves: each unit's row, the running
    // sum of the chosen units, and the whole sample's mean profile.
    std::vector<double> rows, running, mean, whole;
    if (distance) {
        dist.emplace(n);
        rows.resize(n * s);
        for (std::size_t j = 0; j < s; ++j)
            for (std::size_t i = 0; i < n; ++i)
                rows[i * s + j] = values_[j * n + i];
        whole = columnMeans();
        running.resize(s);
        mean.resize(s);
    }
    // A species is "seen" in the current replicate when its stamp equals the
    // replicate's number, so nothing is cleared between replicates.
    std::vector<std::int32_t> stamp(s, -1);
    std::vector<std::int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::int32_t>(i);

    for (std::int32_t r = 0; r < replicates; ++r) {
        if (method == Resampling::WithoutReplacement) {
            // Fisher-Yates: every order of the units equally likely.
            for (std::size_t i = n; i > 1; --i)
                std::swap(order[i - 1], order[below(gen, i)]);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                order[i] = static_cast<std::int32_t>(below(gen, n));
        }
        if (distance)
            std::fill(running.begin(), running.end(), 0.0);
        std::int32_t richness = 0;
        const double count = static_cast<double>(r) + 1.0;
        // One accumulation pass: unit k joins the k - 1 before it.
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t u = static_cast<std::size_t>(order[k]);
            for (std::int32_t p = rowStart_[u]; p < rowStart_[u + 1]; ++p) {
                std::int32_t& st = stamp[static_cast<std::size_t>(present_[static_cast<std::size_t>(p)])];
                if (st != r) {
                    st = r;
                    ++richness;
                }
            }
            species.add(k, richness, count);
            if (distance) {
                const double* row = rows.data() + u * s;
                const double inv = 1.0 / static_cast<double>(k + 1);
                for (std::size_t j = 0; j < s; ++j) {
                    running[j] += row[j];
                    mean[j] = running[j] * inv;
                }
                // Every unit drawn without replacement: the mean profile is
                // the whole sample's, whatever the order the sums took (and
                // the rounding they kept), so each replicate ends alike.
                const bool all = k + 1 == n && method == Resampling::WithoutReplacement;
                dist->add(k, (*distance)(all ? whole.data() : mean.data(), whole.data(), s_), count);
            }
        }
        if (progress && !progress(r + 1))
            return false;
    }
    species.finish(result.speciesMean, result.speciesSd, replicates);
    if (dist)
        dist->finish(result.distanceMean, result.distanceSd, replicates);
    else {
        result.distanceMean.clear();
        result.distanceSd.clear();
    }
    return true;
}

} // namespace accumcurves
