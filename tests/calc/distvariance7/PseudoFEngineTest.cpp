// The test engine against independent computations: the ANOVA tables of one
// variable with Euclidean distance, the sums of squares from the distance
// definitions for several variables, exact permutation p-values by complete
// enumeration, SumF as the sum of per-variable F-ratios, and the invariants
// of the randomization (same seed, same result whatever the threads).
#include "distvariance7/PassEvaluator.h"
#include "distvariance7/PseudoF.h"

#include "AnovaReference.h"
#include "CalcRunFixture.h"
#include "Tolerance.h"

#include "calc/ErrorReport.h"
#include "calc/Random.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

using distvariance::PseudoFInput;
using distvariance::PseudoFResult;
using distvariance::RandStreams;

// Rows of data, each a vector of variables.
using Rows = std::vector<std::vector<double>>;

// Returns the full symmetric matrix of squared distances, zero on the diagonal. The values stay
// squared because sums of squares are built from squared distances; taking the root here would
// break each comparison with an ANOVA table. Rows must be equally long, since the length of row i
// bounds the loop over both.
std::vector<std::vector<double>> squaredEuclidean(const Rows& x) {
    const std::size_t n = x.size();
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = 0; k < x[i].size(); ++k)
                d[i][j] += (x[i][k] - x[j][k]) * (x[i][k] - x[j][k]);
    return d;
}

// Flattens the part below the diagonal row by row, the form in which the engine gets its
// distances. Element (i, j) with j < i lands at i(i-1)/2 + j, so (3, 1) is at index 4 and 12 rows
// give 66 entries. The narrowing to float is one reason why results are compared with a relative
// tolerance.
std::vector<float> packed(const std::vector<std::vector<double>>& d) {
    std::vector<float> t;
    for (std::size_t i = 1; i < d.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            t.push_back(static_cast<float>(d[i][j]));
    return t;
}

// Turns a single variable into rows of one element, so that squaredEuclidean serves the univariate
// tests as well.
Rows column(const std::vector<double>& x) {
    Rows r;
    for (double v : x)
        r.push_back({v});
    return r;
}

// Counts the different labels present, not the highest label: {4, 2, 4} gives 2. It sorts a copy
// because std::unique only drops equal neighbours.
int distinct(const std::vector<int>& v) {
    std::vector<int> s = v;
    std::sort(s.begin(), s.end());
    return static_cast<int>(std::unique(s.begin(), s.end()) - s.begin());
}

class PseudoFEngineTest : public testsupport::CalcRunFixture {
  protected:
    // The settings of one engine call. The defaults describe a one-way test on a distance triangle
    // without randomization, so a test sets only what it varies. With kind 0 the tests fill
    // triangle; with kind 1, the SumF case, they fill data and m instead.
    struct Run {
        int design = 1;
        int kind = 0;
        std::vector<float> triangle;
        std::vector<float> data; // SumF, column by column
        int m = 0;
        std::vector<int> a, b;
        // Randomized arrangements in addition to the observed one; results are therefore recorded
        // for runs + 1 arrangements, with the observed data at index 0.
        int runs = 0;
        int seed = 17;
        int threads = 0;
        bool contrast = false;
    };

    // Translates a Run into the engine's input, seeds the generator and returns the engine's code:
    // 0 on success, 245 or 26 in the tests of failing data. The engine's report goes to
    // ENGINE.TXT, which those tests read afterwards.
    std::int32_t run(const Run& r, PseudoFResult& out) {
        // Start from a fresh global generator state in each call. Otherwise a second run in the
        // same test could continue from where the first left off, and equal seeds would not have
        // to give equal results.
        calc::RANDSTATE = calc::RandState{};
        RandStreams rng;
        std::int32_t negated = -r.seed;
        calc::UNIFRAND(negated, rng.s1, rng.s2, rng.s3);
        std::vector<std::int32_t> a(r.a.begin(), r.a.end()), b(r.b.begin(), r.b.end());
        names_.clear();
        // Names are padded to 12 characters like the term names below: "V1" is followed by 12 - 1
        // - 1 = 10 blanks, "V10" by 9.
        for (int j = 0; j < r.m; ++j)
            names_.push_back("V" + std::to_string(j + 1) +
                             std::string(12 - std::to_string(j + 1).size() - 1, ' '));
        PseudoFInput in;
        in.n = static_cast<std::int32_t>(r.a.size());
        in.contrast = r.contrast;
        in.design = r.design;
        in.kind = r.kind;
        // The input only points into r, names_ and the local a and b, which all outlive the
        // PSEUDOF call. The vector of the kind not in use is empty, so its pointer must not be
        // read through.
        in.triangle = r.triangle.data();
        in.data = r.data.data();
        in.m = r.m;
        in.variableNames = &names_;
        in.termNames = {"A           ", "B           ", "Interaction "};
        in.a = &a;
        // A one-factor layout is passed as a null b together with zero levels; the two must agree.
        in.b = r.b.empty() ? nullptr : &b;
        in.levelsA = distinct(r.a);
        in.levelsB = r.b.empty() ? 0 : distinct(r.b);
        in.runs = r.runs;
        in.threads = r.threads;
        // The file object is local, so it is gone by the time run returns and a test reads the
        // report.
        calc::TextFile text;
        text.open("ENGINE.TXT", calc::TextFile::Mode::Write);
        return distvariance::PSEUDOF(in, rng, text, out);
    }

    std::vector<std::string> names_;
};

// A one-variable, one-way layout: 3 groups of 4 rows, rows interleaved.
const std::vector<double> kOneWayX = {4.1, 6.3, 9.0, 3.7, 7.1, 8.2, 5.0, 6.8, 10.4, 4.4, 5.9, 9.6};
// Group 1 holds rows 0, 3, 6 and 9 (mean 4.3), group 3 rows 2, 5, 8 and 11 (mean 9.3). Code that
// took groups to be contiguous rows would give other sums of squares.
const std::vector<int> kOneWayG = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};

// For Euclidean distance the squared distances between all pairs, summed and divided by the number
// of rows, equal the squared deviations from the mean: the values 1 and 3 give 4 / 2 = 2 = 1 + 1.
// Hence the engine must reproduce the classical table.
TEST_F(PseudoFEngineTest, OneWayWithEuclideanDistanceEqualsTheAnovaTable) {
    Run r;
    r.triangle = packed(squaredEuclidean(column(kOneWayX)));
    r.a = kOneWayG;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    const dvref::Table t = dvref::oneWay(kOneWayX, kOneWayG);
    // Three groups leave 3 - 1 = 2 degrees of freedom, and 12 rows less 3 groups leave 9; the mean
    // squares below divide by these.
    EXPECT_EQ(res.sizes.df[0], 2);
    EXPECT_EQ(res.sizes.dfResidual, 9);
    EXPECT_NEAR_REL(res.ssTotal, t.ssTotal, 1e-5);
    EXPECT_NEAR_REL(res.ss[0], t.ss[0], 1e-5);
    EXPECT_NEAR_REL(res.ssResidual, t.ssResidual, 1e-5);
    EXPECT_NEAR_REL(res.ms[0], t.ss[0] / 2, 1e-5);
    EXPECT_NEAR_REL(res.msResidual, t.ssResidual / 9, 1e-5);
    EXPECT_NEAR_REL(res.stat[0], (t.ss[0] / 2) / (t.ssResidual / 9), 1e-5);
    // runs = 0: the observed data alone, counted once.
    EXPECT_EQ(res.count[0], 1);
}

TEST_F(PseudoFEngineTest, OneWayMultivariateMatchesTheDistanceDefinitions) {
    // A non-Euclidean (Bray-Curtis) distance given directly as a matrix.
    const Rows x = {{3, 0, 5}, {1, 4, 2}, {0, 6, 1}, {5, 1, 7}, {2, 2, 2}, {6, 0, 9},
                    {1, 5, 0}, {4, 1, 3}, {0, 7, 2}, {3, 3, 3}, {7, 2, 8}, {2, 6, 1}};
    const std::size_t n = x.size();
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            // Absolute differences over the sum of both rows, then squared. Rows 0 and 1 give (2 +
            // 4 + 3) / (8 + 7) = 0.6, stored as 0.36. No row may be all zeros, or its diagonal
            // entry would be 0 / 0.
            double num = 0, den = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                num += std::fabs(x[i][k] - x[j][k]);
                den += x[i][k] + x[j][k];
            }
            d[i][j] = (num / den) * (num / den);
        }
    const std::vector<int> g = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    Run r;
    r.triangle = packed(d);
    r.a = g;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    const double sst = dvref::totalSS(d);
    // The last argument is the number of rows per group: 12 rows in 4 groups of 3. The F-ratio
    // below then rests on 4 - 1 = 3 and 12 - 4 = 8 degrees of freedom.
    const double ssw = dvref::withinSS(d, {g}, 3.0);
    EXPECT_NEAR_REL(res.ssTotal, sst, 1e-5);
    EXPECT_NEAR_REL(res.ssResidual, ssw, 1e-5);
    EXPECT_NEAR_REL(res.stat[0], ((sst - ssw) / 3) / (ssw / 8), 1e-5);
}

// Two-way factorial, a = 2, b = 3, c = 2, rows in a scrambled order.
const std::vector<double> kTwoWayX = {5.2, 7.9, 6.1, 3.3, 8.8, 4.0, 6.6, 9.5, 5.5, 2.9, 7.7, 4.8};
// Read together, the two label lists fill each of the six (A, B) cells exactly twice; cell (1, 1),
// for instance, is rows 0 and 7. A changed label would unbalance the layout and invalidate the
// divisors used in the tests below.
const std::vector<int> kTwoWayA = {1, 2, 1, 2, 1, 2, 2, 1, 1, 2, 1, 2};
const std::vector<int> kTwoWayB = {1, 3, 2, 1, 3, 2, 3, 1, 2, 1, 3, 2};

TEST_F(PseudoFEngineTest, TwoWayWithEuclideanDistanceEqualsTheAnovaTable) {
    Run r;
    r.design = 2;
    r.triangle = packed(squaredEuclidean(column(kTwoWayX)));
    r.a = kTwoWayA;
    r.b = kTwoWayB;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    const dvref::Table t = dvref::twoWay(kTwoWayX, kTwoWayA, kTwoWayB);
    // A has 2 - 1, B has 3 - 1 and the interaction 1 * 2 degrees of freedom, in the order of the
    // result's terms. The 12 rows less 6 cells leave 6 for the residual, over which all three
    // terms are tested.
    const int df[3] = {1, 2, 2};
    ASSERT_EQ(res.sizes.dfResidual, 6);
    const double msr = t.ssResidual / 6;
    EXPECT_NEAR_REL(res.ssResidual, t.ssResidual, 1e-5);
    EXPECT_NEAR_REL(res.ssTotal, t.ssTotal, 1e-5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(res.sizes.df[k], df[k]);
        EXPECT_NEAR_REL(res.ss[k], t.ss[k], 1e-5) << "term " << k;
        EXPECT_NEAR_REL(res.ms[k], t.ss[k] / df[k], 1e-5) << "term " << k;
        EXPECT_NEAR_REL(res.stat[k], (t.ss[k] / df[k]) / msr, 1e-5) << "term " << k;
    }
}

// With several variables the one-variable table no longer applies, so the reference is built from
// within-group sums of squared distances, grouping the rows by A, by B and by cell.
TEST_F(PseudoFEngineTest, TwoWayMultivariateMatchesTheDistanceDefinitions) {
    Rows x;
    for (std::size_t i = 0; i < kTwoWayX.size(); ++i)
        x.push_back({kTwoWayX[i], std::sin(1.3 * i) * 3.0, kTwoWayX[i] * kTwoWayX[i] / 10.0});
    const auto d = squaredEuclidean(x);
    Run r;
    r.design = 2;
    r.triangle = packed(d);
    r.a = kTwoWayA;
    r.b = kTwoWayB;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    const double sst = dvref::totalSS(d);
    // The divisors are the rows sharing a label: 12 / 2 = 6 for a level of A, 12 / 3 = 4 for a
    // level of B and 12 / 6 = 2 for a cell.
    const double ssA = sst - dvref::withinSS(d, {kTwoWayA}, 6.0);
    const double ssB = sst - dvref::withinSS(d, {kTwoWayB}, 4.0);
    const double ssr = dvref::withinSS(d, {kTwoWayA, kTwoWayB}, 2.0);
    EXPECT_NEAR_REL(res.ss[0], ssA, 1e-5);
    EXPECT_NEAR_REL(res.ss[1], ssB, 1e-5);
    // The interaction is what remains of the total once both main effects and the residual are
    // taken off.
    EXPECT_NEAR_REL(res.ss[2], sst - ssA - ssB - ssr, 1e-5);
    EXPECT_NEAR_REL(res.ssResidual, ssr, 1e-5);
}

TEST_F(PseudoFEngineTest, NestedFactorIsTestedAgainstTheNestedMeanSquare) {
    // A = 2 sites, B = 2 plots coded 1, 2 within each site, 3 rows a plot.
    const std::vector<double> x = {3.1, 4.0, 7.2, 2.5, 5.1, 7.9, 3.8, 4.4, 6.5, 6.0, 8.1, 9.3};
    const std::vector<int> a = {1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 2, 2};
    // Plot labels restart in each site, so plot 1 of site 1 (rows 0, 3, 6) and plot 1 of site 2
    // (rows 2, 5, 8) are different plots. The four plots give 2 * (2 - 1) = 2 degrees of freedom
    // for B and 12 - 4 = 8 for the residual.
    const std::vector<int> b = {1, 2, 1, 1, 2, 1, 1, 2, 1, 2, 2, 2};
    // Both nested designs must give the same observed ratios. With runs left at 0, only the
    // observed data enter the comparison.
    for (int design : {3, 4}) {
        Run r;
        r.design = design;
        r.triangle = packed(squaredEuclidean(column(x)));
        r.a = a;
        r.b = b;
        PseudoFResult res;
        ASSERT_EQ(run(r, res), 0);
        const dvref::Table t = dvref::nested(x, a, b);
        EXPECT_EQ(res.sizes.df[0], 1);
        EXPECT_EQ(res.sizes.df[1], 2);
        EXPECT_EQ(res.sizes.dfResidual, 8);
        // A is divided by the mean square of B, not by the residual, because plots are the
        // replicates of a site. The mean square of A needs no division, having one degree of
        // freedom.
        const double msA = t.ss[0], msB = t.ss[1] / 2, msr = t.ssResidual / 8;
        EXPECT_NEAR_REL(res.ss[1], t.ss[1], 1e-5);
        EXPECT_NEAR_REL(res.stat[0], msA / msB, 1e-5) << "design " << design;
        EXPECT_NEAR_REL(res.stat[1], msB / msr, 1e-5) << "design " << design;
    }
}

TEST_F(PseudoFEngineTest, RandomizedBlocksEqualTheAnovaTable) {
    // 4 blocks by 3 groups, one row each: df residual = (4-1)(3-1) = 6.
    const std::vector<double> x = {4.0, 5.5, 7.1, 3.2, 4.9, 6.0, 5.1, 6.8, 7.7, 2.8, 5.0, 5.9};
    const std::vector<int> blk = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    // The group order changes from block to block, so a group cannot be told from a row's position
    // within its block.
    const std::vector<int> grp = {1, 2, 3, 2, 3, 1, 3, 1, 2, 1, 2, 3};
    std::vector<double> y = x;
    // Add a group effect that does not line up with the listed order.
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] += 0.7 * grp[i];
    Run r;
    r.design = 5;
    r.triangle = packed(squaredEuclidean(column(y)));
    r.a = blk;
    r.b = grp;
    // Randomizing must leave the reported statistics those of the observed data, and each count
    // includes the observed arrangement, hence at least 1.
    r.runs = 99;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    const dvref::Table t = dvref::blocks(y, blk, grp);
    EXPECT_EQ(res.sizes.dfResidual, 6);
    const double msr = t.ssResidual / 6;
    EXPECT_NEAR_REL(res.ssResidual, t.ssResidual, 1e-5);
    // Term 0 is the blocks on 4 - 1 = 3 degrees of freedom, term 1 the groups on 3 - 1 = 2; both
    // are tested against the same residual.
    EXPECT_NEAR_REL(res.stat[0], (t.ss[0] / 3) / msr, 1e-5);
    EXPECT_NEAR_REL(res.stat[1], (t.ss[1] / 2) / msr, 1e-5);
    EXPECT_GE(res.count[0], 1);
    EXPECT_GE(res.count[1], 1);
}

// All 10 partitions of 6 rows into two groups of 3: the exact p is the
// share of partitions whose F is at least the observed one.
TEST_F(PseudoFEngineTest, MonteCarloPLiesWithinBinomialBoundsOfTheExactP) {
    const std::vector<double> x = {1.0, 2.5, 2.9, 4.2, 5.0, 6.4};
    const std::vector<int> observed = {1, 1, 2, 1, 2, 2};
    // F for one labelling: two groups have one degree of freedom between them, and the residual
    // has 6 - 2 = 4.
    const auto fOf = [&](const std::vector<int>& g) {
        const dvref::Table t = dvref::oneWay(x, g);
        return t.ss[0] / (t.ssResidual / 4);
    };
    const double fObs = fOf(observed);
    int atLeast = 0, partitions = 0;
    // Swapping the two group names leaves F unchanged, so fixing row 0 in group 1 visits each
    // partition once: 5 choose 2 = 10 instead of 6 choose 3 = 20.
    for (int i = 1; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) { // row 0 always in group 1 with rows i and j
            std::vector<int> g(6, 2);
            g[0] = g[static_cast<std::size_t>(i)] = g[static_cast<std::size_t>(j)] = 1;
            ++partitions;
            // The small relative slack counts partitions that tie with the observed F except for
            // rounding.
            if (fOf(g) >= fObs * (1 - 1e-9))
                ++atLeast;
        }
    ASSERT_EQ(partitions, 10);
    // The observed groups sum to 7.7 and 14.3. Only rows {0, 1, 2}, with sum 6.4, lie further from
    // an even split of 22, so two partitions of ten count and the exact p is 0.2.
    const double exact = atLeast / 10.0;
    ASSERT_GT(exact, 0.15); // an ordinary case, not the extreme one
    ASSERT_LT(exact, 0.9);

    Run r;
    r.triangle = packed(squaredEuclidean(column(x)));
    r.a = observed;
    r.runs = 9999;
    r.seed = 4321;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    // The count includes the observed arrangement, so the denominator is 9999 + 1.
    const double p = static_cast<double>(res.count[0]) / (r.runs + 1);
    const double sd = std::sqrt(exact * (1 - exact) / r.runs);
    // Here sd is sqrt(0.2 * 0.8 / 9999), about 0.004, so p may stray by 0.016. The seed is fixed,
    // so the outcome does not change from one execution to the next.
    EXPECT_NEAR(p, exact, 4 * sd);
    // At most the 10 distinct values of F can occur.
    std::vector<double> values(res.byRun[0].begin() + 1, res.byRun[0].end());
    // The observed value at index 0 was left out above. std::unique compares exactly, so the limit
    // of 10 also requires that a partition gives the same bits however its rows and groups are
    // ordered.
    std::sort(values.begin(), values.end());
    EXPECT_LE(std::unique(values.begin(), values.end()) - values.begin(), 10);
}

TEST_F(PseudoFEngineTest, CountsMatchTheRecordedRunsAndRepeatWithTheSeedWhateverTheThreads) {
    Run r;
    r.design = 2;
    Rows x;
    for (int i = 0; i < 48; ++i)
        x.push_back({std::sin(0.7 * i), std::cos(1.1 * i) + (i % 3) * 0.2});
    r.triangle = packed(squaredEuclidean(x));
    // Fills 4 * 3 = 12 cells with 4 rows each. Row 13, for example, gets A = 1 + 13 % 4 = 2 and B
    // = 1 + 3 % 3 = 1.
    for (int i = 0; i < 48; ++i) {
        r.a.push_back(1 + i % 4);
        r.b.push_back(1 + (i / 4) % 3);
    }
    r.runs = 300;
    r.threads = 1;
    PseudoFResult one, four;
    ASSERT_EQ(run(r, one), 0);
    // Only the thread count differs between the two runs; run reseeds the generator, so both start
    // from the same random numbers.
    r.threads = 4;
    ASSERT_EQ(run(r, four), 0);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(one.count[t], four.count[t]);
        // Exact equality of the whole vectors: each run must keep its index as well as its value,
        // whichever thread computed it.
        EXPECT_EQ(one.byRun[static_cast<std::size_t>(t)], four.byRun[static_cast<std::size_t>(t)]);
        int atLeast = 0;
        // Recount from the recorded values, starting at the observed arrangement, which equals
        // itself and so puts at least 1 in the count.
        for (int k = 0; k <= r.runs; ++k)
            atLeast +=
                one.byRun[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] >= one.stat[t] ? 1 : 0;
        EXPECT_EQ(one.count[t], atLeast);
        EXPECT_GE(one.count[t], 1); // p >= 1/(N+1)
    }
}

TEST_F(PseudoFEngineTest, ArrangementWithoutResidualVarianceCountsAsExtremeAndTheTestGoesOn) {
    // Two clusters of identical rows, observed labels mixed: the randomized
    // arrangement that separates the clusters has no residual variance.
    const std::vector<double> x = {0, 0, 0, 1, 1, 1};
    Run r;
    r.triangle = packed(squaredEuclidean(column(x)));
    r.a = {1, 1, 2, 1, 2, 2};
    r.runs = 999;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    // Of the ten ways to split the rows, one separates the clusters and has an infinite F; the
    // other nine have the observed F of (1/6) / (1/3) = 0.5. Among 999 runs some infinite values
    // must therefore turn up.
    int unbounded = 0;
    for (int k = 1; k <= r.runs; ++k)
        unbounded += std::isinf(res.byRun[0][static_cast<std::size_t>(k)]) ? 1 : 0;
    EXPECT_GT(unbounded, 0);
    int atLeast = 0;
    for (int k = 0; k <= r.runs; ++k)
        atLeast += res.byRun[0][static_cast<std::size_t>(k)] >= res.stat[0] ? 1 : 0;
    EXPECT_EQ(res.count[0], atLeast);
    EXPECT_FALSE(exists("TAVREL.ERR"));
}

// The same data with the separating labels as the observed ones. What only counts as extreme in a
// randomized run ends the test here, since there is no observed F to compare with.
TEST_F(PseudoFEngineTest, ObservedDataWithoutResidualVarianceEndWith245) {
    Run r;
    r.triangle = packed(squaredEuclidean(column({0, 0, 0, 1, 1, 1})));
    r.a = {1, 1, 1, 2, 2, 2};
    PseudoFResult res;
    EXPECT_EQ(run(r, res), 245);
    EXPECT_NE(errorText().find("No variance within groups."), std::string::npos);
}

TEST_F(PseudoFEngineTest, BlocksWithAnExactAdditiveLayoutReportMsrZeroForRunZero) {
    std::vector<double> x;
    const std::vector<int> blk = {1, 1, 2, 2, 3, 3}, grp = {1, 2, 1, 2, 1, 2};
    // The rows become 7, 12, 9, 14, 11, 16, a pure sum of block and group effects that leaves no
    // residual. Their squared distances are small integers, which float holds exactly, so packing
    // adds no rounding.
    for (std::size_t i = 0; i < blk.size(); ++i)
        x.push_back(2.0 * blk[i] + 5.0 * grp[i]);
    Run r;
    r.design = 5;
    r.triangle = packed(squaredEuclidean(column(x)));
    r.a = blk;
    r.b = grp;
    PseudoFResult res;
    EXPECT_EQ(run(r, res), 245);
    EXPECT_NE(read("ENGINE.TXT").find("Error: MSR = 0 for run 0"), std::string::npos);
}

TEST_F(PseudoFEngineTest, SumFIsTheSumOfTheUnivariateFRatios) {
    // Design 1 with groups of 3, 5 and 7 rows: each group's own mean and
    // MSW on n - G = 12 degrees of freedom.
    const std::vector<int> g = {1, 2, 3, 3, 2, 1, 3, 2, 3, 1, 2, 3, 3, 2, 3};
    std::vector<double> v1, v2;
    for (std::size_t i = 0; i < g.size(); ++i) {
        v1.push_back(g[i] * 1.5 + std::sin(2.1 * i));
        v2.push_back(std::cos(0.9 * i) * 4.0 - g[i]);
    }
    Run r;
    r.kind = 1;
    r.m = 2;
    r.a = g;
    // Appends all 15 values of the first variable, then those of the second, so row i of variable
    // v sits at v * 15 + i.
    for (const auto* v : {&v1, &v2})
        for (double e : *v)
            r.data.push_back(static_cast<float>(e));
    r.runs = 49;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    double expected = 0;
    for (const auto* v : {&v1, &v2}) {
        std::vector<double> f(v->size());
        // The reference is given the values after rounding to float, so it works on the same
        // numbers as the engine.
        for (std::size_t i = 0; i < v->size(); ++i)
            f[i] = static_cast<float>((*v)[i]);
        const dvref::Table t = dvref::oneWay(f, g);
        // The F-ratios are computed for each variable and then added, which differs from one ratio
        // of summed mean squares. The 3 groups and 15 rows give 2 and 12 degrees of freedom.
        expected += (t.ss[0] / 2) / (t.ssResidual / 12);
    }
    EXPECT_NEAR_REL(res.stat[0], expected, 1e-5);
}

TEST_F(PseudoFEngineTest, SumFOfTwoFactorsSumsTheFactorialFRatios) {
    std::vector<double> v1 = kTwoWayX, v2;
    for (std::size_t i = 0; i < v1.size(); ++i)
        v2.push_back(std::sin(1.7 * i) * 2 + kTwoWayB[i]);
    Run r;
    r.kind = 1;
    r.design = 2;
    r.m = 2;
    r.a = kTwoWayA;
    r.b = kTwoWayB;
    for (const auto* v : {&v1, &v2})
        for (double e : *v)
            r.data.push_back(static_cast<float>(e));
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    // Each term keeps its own sum over the variables; the ratios use the degrees of freedom of the
    // two-way table, with 6 for the residual.
    double expected[3] = {0, 0, 0};
    const int df[3] = {1, 2, 2};
    for (const auto* v : {&v1, &v2}) {
        std::vector<double> f(v->size());
        for (std::size_t i = 0; i < v->size(); ++i)
            f[i] = static_cast<float>((*v)[i]);
        const dvref::Table t = dvref::twoWay(f, kTwoWayA, kTwoWayB);
        for (int k = 0; k < 3; ++k)
            expected[k] += (t.ss[k] / df[k]) / (t.ssResidual / 6);
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR_REL(res.stat[k], expected[k], 1e-5) << "term " << k;
}

TEST_F(PseudoFEngineTest, SumFVariableWithoutWithinGroupVarianceIsNamed) {
    // Variable 2 is constant within every group but differs between them.
    Run r;
    r.kind = 1;
    r.m = 2;
    r.a = {1, 2, 1, 2, 1, 2};
    // Group 1 has 4 and group 2 has 9 throughout, so the second variable varies overall but not
    // within groups. That is why code 245 is expected and not 26, the code for a variable that is
    // constant altogether.
    const std::vector<float> v1 = {1, 2, 3, 5, 2, 7}, v2 = {4, 9, 4, 9, 4, 9};
    r.data.insert(r.data.end(), v1.begin(), v1.end());
    r.data.insert(r.data.end(), v2.begin(), v2.end());
    PseudoFResult res;
    EXPECT_EQ(run(r, res), 245);
    EXPECT_NE(read("ENGINE.TXT")
                  .find("No within-group variance for variable           V2, so F-ratio is undefined."),
              std::string::npos);
}

TEST_F(PseudoFEngineTest, SumFRandomizedVariableWithoutWithinGroupVarianceCountsAsExtreme) {
    Run r;
    r.kind = 1;
    r.m = 2;
    r.a = {1, 1, 2, 1, 2, 2};
    // The first variable is 0, 0, 0, 1, 1, 1 and the second 3, 1, 4, 1, 5, 9. When a run separates
    // the zeros from the ones, the first F is infinite and makes the sum infinite whatever the
    // second one is.
    r.data = {0, 0, 0, 1, 1, 1, 3, 1, 4, 1, 5, 9};
    r.runs = 499;
    PseudoFResult res;
    ASSERT_EQ(run(r, res), 0);
    int unbounded = 0, atLeast = 0;
    for (int k = 0; k <= r.runs; ++k) {
        unbounded += std::isinf(res.byRun[0][static_cast<std::size_t>(k)]) ? 1 : 0;
        atLeast += res.byRun[0][static_cast<std::size_t>(k)] >= res.stat[0] ? 1 : 0;
    }
    EXPECT_GT(unbounded, 0);
    EXPECT_EQ(res.count[0], atLeast);
    EXPECT_FALSE(exists("TAVREL.ERR"));
}

TEST_F(PseudoFEngineTest, SumFConstantVariablesAreAllListedBeforeCode26) {
    Run r;
    r.kind = 1;
    r.m = 3;
    r.a = {1, 2, 1, 2};
    // Variables 1 and 3 are constant and variable 2 is not. Both messages are required, so the
    // check may not stop at the first constant variable.
    r.data = {3, 3, 3, 3, 1, 2, 3, 4, 5, 5, 5, 5};
    PseudoFResult res;
    EXPECT_EQ(run(r, res), 26);
    const std::string text = read("ENGINE.TXT");
    EXPECT_NE(text.find("No variance for variable V1, so F-ratio is undefined. Cannot perform SumF."),
              std::string::npos);
    EXPECT_NE(text.find("No variance for variable V3, so F-ratio is undefined. Cannot perform SumF."),
              std::string::npos);
}

} // namespace

namespace {

// Passes that share one sweep of the triangle give, bit for bit, what each
// gives alone, in every design and for every group size up to the most a
// sweep takes (the triangle is long enough for the four-pair lanes and the
// rows' leftover pairs both).
TEST(ManovaSweepTest, PassesSweptTogetherEqualEachPassAlone) {
    // The triangle has 23 * 22 / 2 = 253 entries, more than the layouts of 20 and 18 rows need.
    // Being packed by rows, its first 190 or 153 entries are the triangle of those rows.
    const std::int32_t n = 23;
    std::vector<float> tri(static_cast<std::size_t>(n) * (n - 1) / 2);
    // The multiples wrapped at 1.7 give uneven but repeatable distances from 0.37 up to 2.07, so
    // sums taken in another order would be likely to differ in their last bits.
    for (std::size_t k = 0; k < tri.size(); ++k)
        tri[k] = static_cast<float>(0.37 + std::fmod(k * 0.6180339887, 1.7));
    struct Layout {
        int design, levelsA, levelsB;
    };
    for (const Layout l : {Layout{1, 4, 0}, Layout{2, 2, 3}, Layout{3, 2, 3}, Layout{5, 3, 2}}) {
        distvariance::DesignSizes sz;
        const std::int32_t rows = l.design == 1 ? 20 : 18; // balanced cells
        ASSERT_TRUE(distvariance::designSizes(l.design, rows, l.levelsA, l.levelsB, sz)) << l.design;
        const distvariance::ManovaEvaluator engine(tri.data(), sz);
        std::vector<std::vector<std::int32_t>> a(4), b(4);
        for (int p = 0; p < 4; ++p)
            for (std::int32_t i = 0; i < rows; ++i) {
                // Step and offset depend on the pass: with 4 levels, pass 0 labels the rows 1, 4,
                // 3, 2 and so on, pass 2 labels them 3, 4, 1, 2.
                a[p].push_back(1 + (i * (p + 3) + p) % l.levelsA);
                b[p].push_back(l.levelsB > 0 ? 1 + (i * (p + 5) + 1) % l.levelsB : 0);
            }
        // The arrays here have four places, so MaxPassesPerSweep may not exceed 4 without
        // enlarging them.
        for (int count = 1; count <= distvariance::MaxPassesPerSweep; ++count) {
            const std::int32_t* pa[4] = {a[0].data(), a[1].data(), a[2].data(), a[3].data()};
            const std::int32_t* pb[4] = {b[0].data(), b[1].data(), b[2].data(), b[3].data()};
            distvariance::PassStats together[4];
            engine.evaluateMany(pa, pb, count, together);
            for (int p = 0; p < count; ++p) {
                distvariance::PassStats alone;
                engine.evaluate(pa[p], pb[p], alone);
                // All three terms are compared, even where a design has fewer, so both routes must
                // leave equal values in the unused places too.
                for (int t = 0; t < 3; ++t) {
                    // No tolerance here: runs are counted with >= against the observed value, so a
                    // difference in the last bit could turn a tie into a miss and change a
                    // p-value.
                    EXPECT_EQ(together[p].ss[t], alone.ss[t]) << l.design << " " << count << " " << p;
                    EXPECT_EQ(together[p].stat[t], alone.stat[t]) << l.design << " " << count << " " << p;
                }
                EXPECT_EQ(together[p].ssResidual, alone.ssResidual);
                EXPECT_EQ(together[p].status, alone.status);
            }
        }
    }
}

} // namespace
