/*
 * Computes one statistic for each pairing of an environmental variable with a trait, tests them by
 * permuting the abundance table, adjusts p-values and extracts RLQ axes. FourthCorner codes both
 * side tables once; compute() is const and writes to its arguments, so threads share one object
 * with separate buffers. runModel draws permutations serially, evaluates them in a pool and counts
 * in draw order, which keeps the result independent of the thread count. fourthCornerTest calls it
 * once, or twice for the combined model. rlq stands apart, with its own weighted coding. Input
 * tables are column-major.
 */
#include "traitenvlink/FourthCorner.h"

#include "calc/RandomizedTies.h"
#include "calc/EigenSym.h"
#include "calc/Permutations.h"
#include "calc/Random.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <numeric>

namespace traitenvlink {

namespace {

std::size_t sz(std::int64_t v) {
    return static_cast<std::size_t>(v);
}
// A column past the end of the type string counts as quantitative, so an empty string makes the
// whole table quantitative.
bool categorical(const std::string& types, std::int32_t k) {
    const std::size_t u = sz(k);
    return u < types.size() && (types[u] == 'C' || types[u] == 'c');
}

// The categories of column k (values of rows 0..rows-1), in ascending order,
// and each row's category index.
std::vector<std::int32_t> categoriesOf(const double* col, std::int32_t rows, std::int32_t& levels) {
    // The ordered map numbers the distinct values by size: a column 5, 2, 5, 9 gives codes 1, 0,
    // 1, 2 and levels 3. Values are matched exactly, so two that differ in the last bit are two
    // categories.
    std::map<double, std::int32_t> codes;
    for (std::int32_t i = 0; i < rows; ++i)
        codes.emplace(col[i], 0);
    std::int32_t next = 0;
    for (auto& [code, index] : codes)
        index = next++;
    levels = next;
    std::vector<std::int32_t> out(sz(rows));
    for (std::int32_t i = 0; i < rows; ++i)
        out[sz(i)] = codes[col[i]];
    return out;
}

// Builds the augmented coding of a table (rows x vars): column 0 the
// constant, then per variable (x - mean)/sd and its square, or one
// indicator a category. Written through set(row, column, value).
template <typename Set>
std::int32_t augment(const double* x, std::int32_t rows, std::int32_t vars, const std::string& types,
                     std::vector<std::int32_t>& first, std::vector<std::int32_t>& levels, Set&& set,
                     bool sizeOnly) {
    // Column 0 is kept for the constant, so the variables start at 1. A quantitative variable
    // followed by a factor of 3 categories gives first = 1, 3, levels = 0, 3 and a width of 6. A
    // level count of 0 is what marks a variable as quantitative later on.
    std::int32_t col = 1;
    first.assign(sz(vars), 0);
    levels.assign(sz(vars), 0);
    for (std::int32_t k = 0; k < vars; ++k) {
        const double* v = x + sz(k) * sz(rows);
        first[sz(k)] = col;
        if (categorical(types, k)) {
            std::int32_t count = 0;
            const std::vector<std::int32_t> cat = categoriesOf(v, rows, count);
            levels[sz(k)] = count;
            // With sizeOnly nothing is written, but the positions advance in the same way; the
            // constructor needs the width before it can allocate the buffer that set writes to.
            if (!sizeOnly)
                for (std::int32_t i = 0; i < rows; ++i)
                    set(i, col + cat[sz(i)], 1.0);
            col += count;
        } else {
            if (!sizeOnly) {
                // Centred and scaled by the unweighted moments: the
                // statistics do not change, the sums keep their precision.
                double mean = 0.0, ss = 0.0;
                for (std::int32_t i = 0; i < rows; ++i)
                    mean += v[i];
                mean /= rows;
                for (std::int32_t i = 0; i < rows; ++i)
                    ss += (v[i] - mean) * (v[i] - mean);
                // A constant variable has ss = 0; dividing by 1 instead turns it into a column of
                // zeros rather than NaN, and its statistics then come out as 0.
                const double sd = ss > 0.0 ? std::sqrt(ss / rows) : 1.0;
                for (std::int32_t i = 0; i < rows; ++i) {
                    const double z = (v[i] - mean) / sd;
                    set(i, col, z);
                    set(i, col + 1, z * z);
                }
            }
            col += 2;
        }
    }
    if (!sizeOnly)
        for (std::int32_t i = 0; i < rows; ++i)
            set(i, 0, 1.0);
    return col;
}

} // namespace

// Each table is coded in two passes, the first for its width and the second for its values. The R
// coding is stored unit by unit and the Q coding column by column, because compute() walks them in
// that order in its inner loops.
FourthCorner::FourthCorner(const Tables& tb) : n_(tb.n), p_(tb.p), e_(tb.e), t_(tb.t) {
    auto none = [](std::int32_t, std::int32_t, double) {};
    ra_ = augment(tb.R.data(), n_, e_, tb.rTypes, rFirst_, rLevels_, none, true);
    qa_ = augment(tb.Q.data(), p_, t_, tb.qTypes, qFirst_, qLevels_, none, true);
    rAug_.assign(sz(n_) * sz(ra_), 0.0);
    qAug_.assign(sz(p_) * sz(qa_), 0.0);
    const std::size_t ra = sz(ra_), p = sz(p_);
    augment(
        tb.R.data(), n_, e_, tb.rTypes, rFirst_, rLevels_,
        [&](std::int32_t i, std::int32_t c, double v) { rAug_[sz(i) * ra + sz(c)] = v; }, false);
    augment(
        tb.Q.data(), p_, t_, tb.qTypes, qFirst_, qLevels_,
        [&](std::int32_t j, std::int32_t c, double v) { qAug_[sz(j) + sz(c) * p] = v; }, false);
    // Pair (k, l) sits at k * t_ + l, the order compute() writes its results in. With 3 traits,
    // the second environmental variable and the third trait are pair 1 * 3 + 2 = 5.
    kinds_.resize(sz(e_) * sz(t_));
    for (std::int32_t k = 0; k < e_; ++k)
        for (std::int32_t l = 0; l < t_; ++l) {
            const bool rc = rLevels_[sz(k)] > 0, qc = qLevels_[sz(l)] > 0;
            kinds_[sz(k) * sz(t_) + sz(l)] = rc && qc   ? Statistic::ChiSquare
                                             : rc || qc ? Statistic::CorrelationRatio
                                                        : Statistic::Correlation;
        }
}

// Gets all statistics from one small matrix, A = R+' L Q+, whose entries are abundance-weighted
// sums of products of the coded columns. Since column 0 of both codings is 1, A also holds the
// plain sums: A(0, 0) the total, A(r, 0) and A(0, c) the weighted sums of single columns. The
// object is not changed; s must not be shared by calls that run at the same time.
void FourthCorner::compute(const double* l, double* out, Scratch& s) const {
    const std::size_t ra = sz(ra_), qa = sz(qa_), n = sz(n_), p = sz(p_);
    // X = R+' L (ra x p), column j from the units where species j occurs.
    s.x.assign(ra * p, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        double* xj = s.x.data() + j * ra;
        const double* lj = l + j * n;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = lj[i];
            // Skipping zeros saves the whole inner loop for each unit where the species is absent,
            // which pays off on sparse tables.
            if (w == 0.0)
                continue;
            const double* r = rAug_.data() + i * ra;
            for (std::size_t c = 0; c < ra; ++c)
                xj[c] += w * r[c];
        }
    }
    // A = X Q+ (ra x qa).
    s.a.assign(ra * qa, 0.0);
    for (std::size_t c = 0; c < qa; ++c) {
        double* ac = s.a.data() + c * ra;
        const double* qc = qAug_.data() + c * p;
        for (std::size_t j = 0; j < p; ++j) {
            const double q = qc[j];
            if (q == 0.0)
                continue;
            const double* xj = s.x.data() + j * ra;
            for (std::size_t r = 0; r < ra; ++r)
                ac[r] += q * xj[r];
        }
    }
    const auto A = [&](std::int32_t r, std::int32_t c) { return s.a[sz(r) + sz(c) * ra]; };
    // T is the total abundance. If it is not positive, the divisions below are skipped and every
    // statistic is 0.
    const double T = A(0, 0);
    for (std::int32_t k = 0; k < e_; ++k) {
        const std::int32_t rf = rFirst_[sz(k)], rl = rLevels_[sz(k)];
        for (std::int32_t t = 0; t < t_; ++t) {
            const std::int32_t qf = qFirst_[sz(t)], ql = qLevels_[sz(t)];
            double value = 0.0;
            if (T > 0.0) {
                if (rl == 0 && ql == 0) {
                    // The square of a variable stands one column after it, which is why rf + 1 and
                    // qf + 1 give the sums for the variances. Two units at -1 and 1, each holding
                    // one individual of a different species with traits -1 and 1, give T = 2, sx =
                    // sy = 0, sxx = syy = 2 and a cross sum of 2, so r = 1.
                    const double sx = A(rf, 0), sxx = A(rf + 1, 0), sy = A(0, qf), syy = A(0, qf + 1);
                    const double vx = sxx / T - (sx / T) * (sx / T), vy = syy / T - (sy / T) * (sy / T);
                    const double cov = A(rf, qf) / T - (sx / T) * (sy / T);
                    // A variable can vary over the units or species and still be constant where
                    // the abundance lies; its variance is then rounding noise, and r stays 0.
                    if (vx > 1e-14 && vy > 1e-14)
                        value = cov / std::sqrt(vx * vy);
                } else if (rl == 0 || ql == 0) {
                    // One categorical variable g, one quantitative y.
                    double sy = 0.0, syy = 0.0, between = 0.0;
                    // Both branches fill the same three sums, reading A along its columns or its
                    // rows depending on which side is the factor. Groups without abundance are
                    // passed over, as they would divide by zero.
                    if (rl > 0) {
                        sy = A(0, qf);
                        syy = A(0, qf + 1);
                        for (std::int32_t g = 0; g < rl; ++g)
                            if (const double w = A(rf + g, 0); w > 0.0)
                                between += A(rf + g, qf) * A(rf + g, qf) / w;
                    } else {
                        sy = A(rf, 0);
                        syy = A(rf + 1, 0);
                        for (std::int32_t h = 0; h < ql; ++h)
                            if (const double w = A(0, qf + h); w > 0.0)
                                between += A(rf, qf + h) * A(rf, qf + h) / w;
                    }
                    // Two groups of weight 2 with y sums -2 and 2 and syy = 4 give sy = 0, between
                    // = 2 + 2 = 4 and total = 4, so the ratio is 1. The limit is relative to syy,
                    // so that a y without real spread gives 0; the clamp removes rounding beyond 0
                    // and 1.
                    const double total = syy - sy * sy / T;
                    if (total > 1e-14 * std::max(syy, 1.0))
                        value = std::clamp((between - sy * sy / T) / total, 0.0, 1.0);
                } else {
                    // Cells 3, 1, 1, 3 have T = 8 and an expected 4 * 4 / 8 = 2 each, so the sum
                    // is 4 * (1 / 2) = 2. A category with no abundance has an expected value of 0
                    // and is left out.
                    for (std::int32_t g = 0; g < rl; ++g)
                        for (std::int32_t h = 0; h < ql; ++h) {
                            const double expected = A(rf + g, 0) * A(0, qf + h) / T;
                            if (expected > 0.0) {
                                const double diff = A(rf + g, qf + h) - expected;
                                value += diff * diff / expected;
                            }
                        }
                }
            }
            out[sz(k) * sz(t_) + sz(t)] = value;
        }
    }
}

// Draws one randomization as index lists, not as a table, so that the random numbers are used up
// in one fixed order on one thread. s1, s2 and s3 carry the generator from call to call. Just the
// lists of the given model are filled; permuted() must be called with the same model.
void drawPermutations(Model model, std::int32_t n, std::int32_t p, std::int32_t& s1, std::int32_t& s2,
                      std::int32_t& s3, Draw& draw, std::vector<std::int32_t>& work) {
    work.resize(sz(std::max(n, p)) + 1);
    auto perm = [&](std::int32_t* v, std::int32_t count) {
        // Starting from 0, 1, 2, ... each time keeps the contents of a reused Draw out of the new
        // permutation; otherwise the result would depend on the batch size and so on the number of
        // threads.
        std::iota(v, v + count, 0);
        calc::RANDPERM(v, work.data(), nullptr, count, s1, s2, s3);
    };
    switch (model) {
    case Model::Row:
        draw.rows.resize(sz(n));
        perm(draw.rows.data(), n);
        break;
    case Model::Column:
        draw.cols.resize(sz(p));
        perm(draw.cols.data(), p);
        break;
    case Model::WithinColumns:
        // One permutation of the n units for each species, stored as p blocks of n indices.
        draw.within.resize(sz(n) * sz(p));
        for (std::int32_t j = 0; j < p; ++j)
            perm(draw.within.data() + sz(j) * sz(n), n);
        break;
    case Model::WithinRows:
        // The same buffer, but with n blocks of p species indices, one block for each unit;
        // permuted() must use the matching stride.
        draw.within.resize(sz(n) * sz(p));
        for (std::int32_t i = 0; i < n; ++i)
            perm(draw.within.data() + sz(i) * sz(p), p);
        break;
    case Model::Lottery:
        draw.rows.resize(sz(n));
        draw.cols.resize(sz(p));
        perm(draw.rows.data(), n);
        perm(draw.cols.data(), p);
        break;
    // There is no draw for the combined model: fourthCornerTest() runs Row and Column separately
    // and compares their counts.
    case Model::Combined:
        break;
    }
}

// Applies a draw to the table L and writes the result to l, which must hold n * p values and not
// overlap L. The lists say where a value comes from: rows = 2, 0, 1 puts the old row 2 into the
// new row 0.
void permuted(Model model, const double* L, std::int32_t n, std::int32_t p, const Draw& d, double* l) {
    const std::size_t nn = sz(n);
    for (std::int32_t j = 0; j < p; ++j) {
        double* out = l + sz(j) * nn;
        switch (model) {
        case Model::Row: {
            const double* in = L + sz(j) * nn;
            for (std::size_t i = 0; i < nn; ++i)
                out[i] = in[sz(d.rows[i])];
            break;
        }
        case Model::Column:
            // The second pointer is the start of the following source column, which is the end of
            // the one copied.
            std::copy(L + sz(d.cols[sz(j)]) * nn, L + sz(d.cols[sz(j)] + 1) * nn, out);
            break;
        case Model::WithinColumns: {
            const double* in = L + sz(j) * nn;
            const std::int32_t* pi = d.within.data() + sz(j) * nn;
            for (std::size_t i = 0; i < nn; ++i)
                out[i] = in[sz(pi[i])];
            break;
        }
        case Model::WithinRows:
            // The source lies in the same row i, so the row total stays while the species change;
            // the index block of row i starts at i * p.
            for (std::size_t i = 0; i < nn; ++i)
                out[i] = L[i + sz(d.within[i * sz(p) + sz(j)]) * nn];
            break;
        case Model::Lottery: {
            const double* in = L + sz(d.cols[sz(j)]) * nn;
            for (std::size_t i = 0; i < nn; ++i)
                out[i] = in[sz(d.rows[i])];
            break;
        }
        case Model::Combined:
            break;
        }
    }
}

namespace {

// Adds up, for each pair, how many of the randomized statistics reach the observed one. Returns
// false as soon as progress() does, and count then covers just part of the runs. done and total
// place this pass within a longer one: with 999 runs the second pass of the combined model reports
// 1000 to 1998 of 1998.
bool runModel(const Tables& tb, const FourthCorner& fc, Model model, std::int32_t runs, std::int32_t seed,
              calc::WorkerPool& pool, const std::vector<double>& observed, std::vector<std::int32_t>& count,
              std::int32_t done, std::int32_t total,
              const std::function<bool(std::int32_t, std::int32_t)>& progress) {
    const std::int32_t pairs = fc.pairs();
    count.assign(sz(pairs), 0);
    // The generator state is local and is set from the seed at each call, so a pass does not
    // depend on what was drawn before it. Both passes of the combined model start from the same
    // seed.
    std::int32_t negated = -seed, s1 = 0, s2 = 0, s3 = 0;
    calc::UNIFRAND(negated, s1, s2, s3);
    const int threads = pool.size();
    // A few draws for each thread keep the pool busy while memory stays bounded. With 4 threads
    // and 999 runs the batch is 16; 62 full batches make 992 and the last one takes m = 7.
    const std::int32_t batch = std::max(1, std::min(runs, 4 * threads));
    std::vector<Draw> draws(sz(batch));
    // Statistics are kept per draw in the batch, tables and scratch per worker; no two tasks
    // running at once write to the same buffer.
    std::vector<std::vector<double>> stats(sz(batch), std::vector<double>(sz(pairs)));
    std::vector<std::vector<double>> tables(sz(threads), std::vector<double>(tb.L.size()));
    std::vector<FourthCorner::Scratch> scratch(sz(threads));
    std::vector<std::int32_t> work;
    for (std::int32_t first = 0; first < runs; first += batch) {
        const std::int32_t m = std::min(batch, runs - first);
        for (std::int32_t b = 0; b < m; ++b)
            drawPermutations(model, tb.n, tb.p, s1, s2, s3, draws[sz(b)], work);
        // Only this part runs in parallel. The draws were made beforehand and the counting below
        // waits for the whole batch, so neither depends on which worker finishes first.
        pool.run(m, [&](std::int32_t b, int worker) {
            double* l = tables[sz(worker)].data();
            permuted(model, tb.L.data(), tb.n, tb.p, draws[sz(b)], l);
            fc.compute(l, stats[sz(b)].data(), scratch[sz(worker)]);
        });
        for (std::int32_t b = 0; b < m; ++b) {
            const std::vector<double>& s = stats[sz(b)];
            for (std::int32_t k = 0; k < pairs; ++k) {
                const double obs = observed[sz(k)];
                // A correlation is compared by its size whatever its sign; the other two
                // statistics cannot be negative and are compared as they are.
                const bool twoSided = fc.statistic(k) == Statistic::Correlation;
                const double a = twoSided ? std::fabs(s[sz(k)]) : s[sz(k)];
                const double o = twoSided ? std::fabs(obs) : obs;
                // A tie within rounding counts as at least as extreme.
                if (calc::countsAsAtLeast(a, o))
                    ++count[sz(k)];
            }
            if (progress && !progress(done + first + b + 1, total))
                return false;
        }
    }
    return true;
}

} // namespace

// Fills the observed statistics, the counts and the p-values of all pairs. With runs of 0 or less
// it succeeds with every p at 1. After a stop by progress() it returns false, and the p-values are
// still the initial 1.
bool fourthCornerTest(const Tables& tb, Model model, std::int32_t runs, std::int32_t seed, int threads,
                      TestResult& result, const std::function<bool(std::int32_t, std::int32_t)>& progress) {
    const FourthCorner fc(tb);
    const std::int32_t pairs = fc.pairs();
    result.observed.assign(sz(pairs), 0.0);
    FourthCorner::Scratch scratch;
    fc.compute(tb.L.data(), result.observed.data(), scratch);
    result.p.assign(sz(pairs), 1.0);
    result.atLeast.assign(sz(pairs), 0);
    if (runs <= 0)
        return true;
    calc::WorkerPool pool(std::max(1, threads));
    // The observed table counts as one of the arrangements, so p never reaches 0: 49 counts in 999
    // runs give 50 / 1000 = 0.05.
    const double denominator = runs + 1.0;
    if (model != Model::Combined) {
        if (!runModel(tb, fc, model, runs, seed, pool, result.observed, result.atLeast, 0, runs, progress))
            return false;
        for (std::int32_t k = 0; k < pairs; ++k)
            result.p[sz(k)] = (result.atLeast[sz(k)] + 1.0) / denominator;
        return true;
    }
    std::vector<std::int32_t> rows, cols;
    // The column pass is not started if the row pass was stopped.
    if (!runModel(tb, fc, Model::Row, runs, seed, pool, result.observed, rows, 0, 2 * runs, progress) ||
        !runModel(tb, fc, Model::Column, runs, seed, pool, result.observed, cols, runs, 2 * runs, progress))
        return false;
    for (std::int32_t k = 0; k < pairs; ++k) {
        // Both passes have the same number of runs, so the larger count is also the larger p:
        // counts of 9 and 49 give 0.05.
        const std::int32_t c = std::max(rows[sz(k)], cols[sz(k)]);
        result.atLeast[sz(k)] = c;
        result.p[sz(k)] = (c + 1.0) / denominator;
    }
    return true;
}

// Methods are 0 Bonferroni, 1 Holm and otherwise Benjamini-Hochberg. The result has the order of
// the input and no value above 1. For p = 0.01, 0.04, 0.03 Bonferroni gives 0.03, 0.12, 0.09.
std::vector<double> adjustP(const std::vector<double>& p, int method) {
    const std::size_t m = p.size();
    std::vector<double> out(m);
    if (m == 0)
        return out;
    if (method == 0) {
        for (std::size_t i = 0; i < m; ++i)
            out[i] = std::min(1.0, p[i] * static_cast<double>(m));
        return out;
    }
    // The p-values are ranked through an index list, so the results can be put back at their
    // original places.
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    if (method == 1) {
        // Going up from the smallest p, the running maximum keeps the adjusted values in the order
        // of the raw ones. The example gives 3 * 0.01 = 0.03, 2 * 0.03 = 0.06, and then 0.04
        // raised to 0.06.
        double running = 0.0;
        for (std::size_t r = 0; r < m; ++r) {
            running = std::max(running, std::min(1.0, static_cast<double>(m - r) * p[order[r]]));
            out[order[r]] = running;
        }
    } else {
        // Going down from the largest p, the running minimum does the same: 0.04 stays, 3 * 0.03 /
        // 2 = 0.045 drops to 0.04, and the smallest gives 0.03.
        double running = 1.0;
        for (std::size_t r = m; r-- > 0;) {
            running = std::min(
                running, std::min(1.0, static_cast<double>(m) * p[order[r]] / static_cast<double>(r + 1)));
            out[order[r]] = running;
        }
    }
    return out;
}

// Returns 0 on success, 9 when memory runs out and 30 for any other failure of the eigenanalysis.
// A table without abundance is no error: out stays empty. At most maxAxes axes are scored, while
// the eigenvalues are returned in full.
std::int32_t rlq(const Tables& tb, std::int32_t maxAxes, Rlq& out) {
    out = Rlq{};
    try {
        const std::size_t n = sz(tb.n), p = sz(tb.p);
        // w and c become the shares of the units and species in the total; they weight the rows of
        // R and Q below.
        std::vector<double> w(n, 0.0), c(p, 0.0);
        double total = 0.0;
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t i = 0; i < n; ++i) {
                const double v = tb.L[i + j * n];
                w[i] += v;
                c[j] += v;
                total += v;
            }
        if (!(total > 0.0))
            return 0;
        for (double& v : w)
            v /= total;
        for (double& v : c)
            v /= total;
        // The coding of mixed variables by Hill and Smith (1976): each
        // quantitative column centred and scaled by its weighted mean and
        // standard deviation; each category an indicator column centred
        // by its weighted frequency f and given the weight f, which is the
        // column (1 - f) / sqrt(f) or -f / sqrt(f) under the unit metric.
        // A factor then has the inertia of its levels less one, as many
        // standardized variables would. A category without weight (only in
        // units or species that hold nothing) adds nothing and is left out.
        auto code = [](const double* x, std::size_t rows, std::int32_t vars, const std::string& types,
                       const std::vector<double>& wt) {
            std::vector<std::vector<double>> cols;
            for (std::int32_t k = 0; k < vars; ++k) {
                const double* v = x + sz(k) * rows;
                if (categorical(types, k)) {
                    std::int32_t levels = 0;
                    const std::vector<std::int32_t> cat =
                        categoriesOf(v, static_cast<std::int32_t>(rows), levels);
                    for (std::int32_t g = 0; g < levels; ++g) {
                        double f = 0.0;
                        for (std::size_t i = 0; i < rows; ++i)
                            if (cat[i] == g)
                                f += wt[i];
                        if (!(f > 0.0))
                            continue;
                        // For f = 0.25 the members get 0.75 / 0.5 = 1.5 and the others -0.5; the
                        // weighted mean is 0 and the weighted variance 0.75 = 1 - f.
                        const double root = std::sqrt(f);
                        std::vector<double> col(rows);
                        for (std::size_t i = 0; i < rows; ++i)
                            col[i] = ((cat[i] == g ? 1.0 : 0.0) - f) / root;
                        cols.push_back(std::move(col));
                    }
                } else {
                    double mean = 0.0, var = 0.0;
                    for (std::size_t i = 0; i < rows; ++i)
                        mean += wt[i] * v[i];
                    for (std::size_t i = 0; i < rows; ++i)
                        var += wt[i] * (v[i] - mean) * (v[i] - mean);
                    const double sd = var > 0.0 ? std::sqrt(var) : 1.0;
                    std::vector<double> col(rows);
                    for (std::size_t i = 0; i < rows; ++i)
                        col[i] = (v[i] - mean) / sd;
                    cols.push_back(std::move(col));
                }
            }
            return cols;
        };
        const auto rc = code(tb.R.data(), n, tb.e, tb.rTypes, w);
        const auto qc = code(tb.Q.data(), p, tb.t, tb.qTypes, c);
        // These widths count coded columns, not variables, and leave out categories without
        // weight, so they can differ from those of FourthCorner.
        const std::size_t er = rc.size(), tq = qc.size();
        // H = R~' (L/T) Q~ (er x tq).
        std::vector<double> lq(n * tq, 0.0); // (L/T) Q~, n x tq
        for (std::size_t b = 0; b < tq; ++b)
            for (std::size_t j = 0; j < p; ++j) {
                const double q = qc[b][j] / total;
                if (q == 0.0)
                    continue;
                for (std::size_t i = 0; i < n; ++i)
                    lq[i + b * n] += tb.L[i + j * n] * q;
            }
        std::vector<double> h(er * tq, 0.0);
        for (std::size_t b = 0; b < tq; ++b)
            for (std::size_t a = 0; a < er; ++a) {
                double s = 0.0;
                for (std::size_t i = 0; i < n; ++i)
                    s += rc[a][i] * lq[i + b * n];
                h[a + b * er] = s;
            }
        // H'H has the size of the trait side; its eigenvalues are the squared singular values of
        // H, and its eigenvectors the trait loadings.
        std::vector<double> hh(tq * tq, 0.0);
        for (std::size_t b2 = 0; b2 < tq; ++b2)
            for (std::size_t b1 = 0; b1 < tq; ++b1) {
                double s = 0.0;
                for (std::size_t a = 0; a < er; ++a)
                    s += h[a + b1 * er] * h[a + b2 * er];
                hh[b1 + b2 * tq] = s;
            }
        std::vector<float> eig(tq);
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMUNREPORTED(static_cast<std::int32_t>(tq), status, row, hh.data(), eig.data(),
                                 calc::EigenMode::ValuesAndVectors);
        if (status != 0)
            return status == 9 ? 9 : 30;
        out.eigenvalues.assign(eig.begin(), eig.end());
        std::int32_t axes = 0;
        // An axis counts if its eigenvalue is positive and above a millionth of the largest; what
        // lies below is taken for rounding.
        const double largest = tq > 0 ? std::max(static_cast<double>(eig[0]), 0.0) : 0.0;
        while (axes < maxAxes && sz(axes) < tq && eig[sz(axes)] > 1e-6 * largest && eig[sz(axes)] > 0.0f)
            ++axes;
        out.axes = axes;
        out.unitScores.assign(n * sz(axes), 0.0);
        out.speciesScores.assign(p * sz(axes), 0.0);
        for (std::int32_t k = 0; k < axes; ++k) {
            // The eigenvalues are read from the largest down, but the vectors lie in hh in the
            // opposite order, so axis 0 takes the last column.
            const double* v = hh.data() + (tq - 1 - sz(k)) * tq;
            // u = H v / |H v|
            std::vector<double> u(er, 0.0);
            double norm = 0.0;
            for (std::size_t a = 0; a < er; ++a) {
                for (std::size_t b = 0; b < tq; ++b)
                    u[a] += h[a + b * er] * v[b];
                norm += u[a] * u[a];
            }
            norm = std::sqrt(norm);
            for (double& e : u)
                e = norm > 0.0 ? e / norm : 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                double s = 0.0;
                for (std::size_t a = 0; a < er; ++a)
                    s += rc[a][i] * u[a];
                out.unitScores[i + sz(k) * n] = s;
            }
            // Species scores come from the coded traits and v, unit scores from the coded
            // environment and u; both are stored axis after axis.
            for (std::size_t j = 0; j < p; ++j) {
                double s = 0.0;
                for (std::size_t b = 0; b < tq; ++b)
                    s += qc[b][j] * v[b];
                out.speciesScores[j + sz(k) * p] = s;
            }
        }
    } catch (const std::bad_alloc&) {
        return 9;
    }
    return 0;
}

} // namespace traitenvlink
