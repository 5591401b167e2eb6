// Alignment, commensuration, the block-pair distance matrices and the
// moments of delta.
#include "blockperm7/MrbpMoments.h"

#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace blockperm {

// Turns block-by-group measurements into a test of whether same-group rows of different blocks lie
// closer together than chance allows. Two optional preparation steps change the data in place: one
// removes block effects by subtracting medians, the other puts the variables on one scale. The
// scale comes from the values as they stand, so shifting blocks afterwards would leave it out of
// date. The moments step only reads the data, builds one distance matrix per pair of blocks and
// derives exact moments without enumerating permutations.
void alignMedians(BlockData& d) {
    std::vector<double> v(static_cast<std::size_t>(d.groups));
    for (std::int32_t j = 0; j < d.blocks; ++j)
        for (std::int32_t k = 0; k < d.p; ++k) {
            for (std::int32_t i = 0; i < d.groups; ++i)
                v[static_cast<std::size_t>(i)] = d.at(j, i, k);
            std::sort(v.begin(), v.end());
            const std::size_t h = v.size() / 2;
            const double median = v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
            for (std::int32_t i = 0; i < d.groups; ++i)
                d.at(j, i, k) -= median;
        }
}

// Divides each variable by its average difference over all pairs of rows, so that none dominates
// the distances through its units. Use the same power as in the later moments call, since it
// decides whether plain or squared differences average 1.
void commensurate(BlockData& d, int power) {
    const std::size_t n = static_cast<std::size_t>(d.blocks) * static_cast<std::size_t>(d.groups);
    if (n < 2)
        return;
    const double pairs = 0.5 * static_cast<double>(n) * static_cast<double>(n - 1);
    std::vector<double> v(n);
    for (std::int32_t k = 0; k < d.p; ++k) {
        for (std::size_t r = 0; r < n; ++r)
            v[r] = d.x[r * static_cast<std::size_t>(d.p) + static_cast<std::size_t>(k)];
        double mean = 0.0;
        if (power == 2) {
            // sum over pairs of (x_I - x_J)^2 = n sum (x - mean)^2
            double m = 0.0;
            for (double x : v)
                m += x;
            m /= static_cast<double>(n);
            double ss = 0.0;
            for (double x : v)
                ss += (x - m) * (x - m);
            // With values 0, 1, 3 the squared deviations sum to 14/3; times n = 3 that is 14 = 1 +
            // 9 + 4, the squared differences of the three pairs.
            mean = static_cast<double>(n) * ss / pairs;
        } else {
            // sum over pairs of |x_I - x_J| = sum (2r - n - 1) x_(r) on sorted values
            std::sort(v.begin(), v.end());
            double s = 0.0;
            // r counts from 0, so r + 1 is the rank. Values 0, 1, 3 get weights -2, 0, 2, giving 6
            // = 1 + 3 + 2 without visiting the pairs.
            for (std::size_t r = 0; r < n; ++r)
                s += (2.0 * static_cast<double>(r + 1) - static_cast<double>(n) - 1.0) * v[r];
            mean = s / pairs;
        }
        // A constant variable has mean 0 and stays unscaled; the negated test also skips a NaN
        // mean.
        if (!(mean > 0.0))
            continue;
        // Squared differences grow with the square of the scale, hence the root for power 2.
        const double scale = power == 2 ? 1.0 / std::sqrt(mean) : 1.0 / mean;
        for (std::size_t r = 0; r < n; ++r)
            d.x[r * static_cast<std::size_t>(d.p) + static_cast<std::size_t>(k)] *= scale;
    }
}

// Returns false when progress asks to stop; out then holds delta, mean and variance, but its
// skewness, t, a and p keep their defaults. The divisors require at least two blocks and two
// groups.
bool mrbpMoments(const BlockData& d, int power, calc::WorkerPool* pool,
                 const std::function<bool(double)>& progress, DeltaMoments& out,
                 std::vector<double>* withinGroup) {
    out = DeltaMoments{};
    const std::int32_t b = d.blocks, g = d.groups, p = d.p;
    const std::size_t gg = static_cast<std::size_t>(g) * static_cast<std::size_t>(g);
    const std::size_t blockPairs = static_cast<std::size_t>(b) * static_cast<std::size_t>(b - 1) / 2;
    // Offset of a block pair's g x g matrix in dist. Pairs are packed by j, then k: (3, 1) is
    // matrix 3 + 1 = 4, after (1,0), (2,0), (2,1) and (3,0).
    const auto pairAt = [&](std::int32_t j, std::int32_t k) { // j > k
        return (static_cast<std::size_t>(j) * static_cast<std::size_t>(j - 1) / 2 +
                static_cast<std::size_t>(k)) *
               gg;
    };
    // Distances between the rows of blocks j > k: entry (s, t) at s*g + t,
    // s the group of the row in block j, t in block k.
    std::vector<double> dist(blockPairs * gg);
    const auto row = [&](std::int32_t j, std::int32_t i) {
        return d.x.data() +
               (static_cast<std::size_t>(j) * static_cast<std::size_t>(g) + static_cast<std::size_t>(i)) *
                   static_cast<std::size_t>(p);
    };
    for (std::int32_t j = 1; j < b; ++j)
        for (std::int32_t k = 0; k < j; ++k) {
            double* a = dist.data() + pairAt(j, k);
            for (std::int32_t s = 0; s < g; ++s)
                for (std::int32_t t = 0; t < g; ++t) {
                    const double* x = row(j, s);
                    const double* y = row(k, t);
                    double ss = 0.0;
                    for (std::int32_t v = 0; v < p; ++v)
                        ss += (x[v] - y[v]) * (x[v] - y[v]);
                    a[static_cast<std::size_t>(s) * static_cast<std::size_t>(g) +
                      static_cast<std::size_t>(t)] = power == 2 ? ss : std::sqrt(ss);
                }
        }
    // Observed and expected delta, then the double centring.
    const double c = 1.0 / (static_cast<double>(g) * static_cast<double>(blockPairs));
    double observed = 0.0, all = 0.0, squares = 0.0, cubes = 0.0;
    std::vector<double> perGroup(static_cast<std::size_t>(g), 0.0), rowMean(static_cast<std::size_t>(g)),
        colMean(static_cast<std::size_t>(g));
    for (std::size_t q = 0; q < blockPairs; ++q) {
        double* a = dist.data() + q * gg;
        double grand = 0.0;
        std::fill(rowMean.begin(), rowMean.end(), 0.0);
        std::fill(colMean.begin(), colMean.end(), 0.0);
        for (std::int32_t s = 0; s < g; ++s) {
            // The diagonal entry s*g + s pairs group s with itself in both blocks. It must be read
            // before the centring below overwrites the matrix.
            perGroup[static_cast<std::size_t>(s)] +=
                a[static_cast<std::size_t>(s) * static_cast<std::size_t>(g + 1)];
            for (std::int32_t t = 0; t < g; ++t) {
                const double v = a[static_cast<std::size_t>(s) * static_cast<std::size_t>(g) +
                                   static_cast<std::size_t>(t)];
                rowMean[static_cast<std::size_t>(s)] += v;
                colMean[static_cast<std::size_t>(t)] += v;
                grand += v;
            }
        }
        all += grand;
        for (std::int32_t s = 0; s < g; ++s) {
            rowMean[static_cast<std::size_t>(s)] /= g;
            colMean[static_cast<std::size_t>(s)] /= g;
        }
        grand /= static_cast<double>(gg);
        for (std::int32_t s = 0; s < g; ++s)
            for (std::int32_t t = 0; t < g; ++t) {
                double& v = a[static_cast<std::size_t>(s) * static_cast<std::size_t>(g) +
                              static_cast<std::size_t>(t)];
                // Centring makes each row and column sum to 0, which removes the lower-order terms
                // from the permutation moments. The triangle sums later rely on dist holding these
                // centred values.
                v = v - rowMean[static_cast<std::size_t>(s)] - colMean[static_cast<std::size_t>(t)] + grand;
                squares += v * v;
                cubes += v * v * v;
            }
    }
    for (double x : perGroup)
        observed += x;
    out.delta = c * observed;
    // Under permutation a group is equally likely to meet any of the g groups, so the expectation
    // is the mean over all g * g entries of each pair.
    out.mean = c * all / static_cast<double>(g);
    if (withinGroup) {
        withinGroup->assign(perGroup.begin(), perGroup.end());
        for (double& x : *withinGroup)
            x /= static_cast<double>(blockPairs);
    }
    const double g1 = g - 1.0;
    // Different block pairs are uncorrelated under independent permutations within blocks, so
    // their variances simply add.
    out.variance = c * c * squares / g1;
    // Triangles of blocks m < k < j, each block j a task with its own slot.
    std::vector<double> partial(static_cast<std::size_t>(b), 0.0);
    // One buffer per worker, so concurrent tasks never share one; worker indices must stay below
    // the pool's size.
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(pool ? pool->size() : 1));
    const auto blockTask = [&](std::int32_t j, int worker) {
        std::vector<double>& ab = scratch[static_cast<std::size_t>(worker)];
        ab.resize(gg);
        double sum = 0.0;
        // Blocks 0 and 1 are the largest member of no triangle, so their tasks leave a sum of 0.
        for (std::int32_t k = 1; k < j; ++k) {
            const double* a = dist.data() + pairAt(j, k);
            for (std::int32_t m = 0; m < k; ++m) {
                const double* bm = dist.data() + pairAt(k, m);
                const double* cm = dist.data() + pairAt(j, m);
                // sum_s sum_t C(s,t) sum_r A(s,r) B(r,t)
                std::fill(ab.begin(), ab.end(), 0.0);
                for (std::int32_t s = 0; s < g; ++s)
                    for (std::int32_t r = 0; r < g; ++r) {
                        // r is the group in the shared block k: a column of A and a row of B.
                        // Hence ab becomes the product A B, with rows for block j and columns for
                        // block m, matching C.
                        const double asr = a[static_cast<std::size_t>(s) * static_cast<std::size_t>(g) +
                                             static_cast<std::size_t>(r)];
                        const double* brow = bm + static_cast<std::size_t>(r) * static_cast<std::size_t>(g);
                        double* out = ab.data() + static_cast<std::size_t>(s) * static_cast<std::size_t>(g);
                        for (std::int32_t t = 0; t < g; ++t)
                            out[t] += asr * brow[t];
                    }
                for (std::size_t e = 0; e < gg; ++e)
                    sum += ab[e] * cm[e];
            }
        }
        partial[static_cast<std::size_t>(j)] = sum;
    };
    // Progress and cancelling are handled only between batches, so a batch must stay small yet
    // keep the workers busy.
    const std::int32_t batch = pool ? std::max(1, 2 * pool->size()) : 4;
    // Later blocks carry more triangles: go from the last block down so that
    // the progress moves by about equal steps.
    for (std::int32_t done = 0; done < b; done += batch) {
        const std::int32_t count = std::min(batch, b - done);
        // With b = 10 and batches of 4, the first batch takes blocks 9, 8, 7 and 6.
        const auto task = [&](std::int32_t i, int worker) { blockTask(b - 1 - (done + i), worker); };
        if (pool)
            pool->run(count, task);
        else
            for (std::int32_t i = 0; i < count; ++i)
                task(i, 0);
        if (progress) {
            const double left = static_cast<double>(b - done - count);
            const double total = static_cast<double>(b);
            // Triangles among the remaining blocks grow roughly with the cube of their number: 6
            // left of 10 gives 1 - 0.216 = 0.784.
            if (!progress(1.0 - (left * left * left) / (total * total * total)))
                return false;
        }
    }
    double triangles = 0.0;
    for (double x : partial)
        triangles += x;
    // Three block pairs forming a triangle are dependent although any two are uncorrelated. Their
    // product occurs in 6 orders when the sum is cubed.
    double mu3 = 6.0 * triangles / (g1 * g1);
    // For two groups a centred matrix holds x, -x, -x, x, so its cubes cancel; skipping the term
    // also avoids dividing by g - 2 = 0.
    if (g > 2)
        mu3 += g * cubes / (g1 * (g - 2.0));
    mu3 *= c * c * c;
    out.skewness = out.variance > 0.0 ? mu3 / std::pow(out.variance, 1.5) : 0.0;
    // Must come last, because it derives t, a and p from the moments set above.
    calc::finishDeltaTest(out);
    return true;
}

} // namespace blockperm
