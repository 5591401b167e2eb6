// The accumulation engine against the exact sample-based rarefaction curve
// and hand-worked small samples.
#include "accumcurves7/SpeciesAccumulation.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using accumcurves::AccumulationResult;
using accumcurves::ProfileDistance;
using accumcurves::Resampling;
using accumcurves::SpeciesAccumulation;

// Column-major units x species from rows written unit by unit.
std::vector<float> columns(const std::vector<std::vector<float>>& rows) {
    const std::size_t n = rows.size(), s = rows.front().size();
    std::vector<float> v(n * s);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < s; ++j)
            v[j * n + i] = rows[i][j];
    return v;
}

// Exact expected richness of k units drawn without replacement
// (hypergeometric; Heck et al. 1975, sample-based form in Gotelli and
// Colwell 2001): sum over species of 1 - C(N - f, k) / C(N, k).
double exactRarefaction(const std::vector<int>& freq, int n, int k) {
    double e = 0.0;
    for (int f : freq) {
        double absent = 1.0; // C(N-f, k)/C(N, k) = prod_{i<k} (N-f-i)/(N-i)
        for (int i = 0; i < k && absent > 0.0; ++i)
            absent *= std::max(0, n - f - i) / static_cast<double>(n - i);
        e += 1.0 - absent;
    }
    return e;
}

// Four units, three species: U1 {A, B}, U2 {A}, U3 {C}, U4 {A, C};
// f = (3, 1, 2). Richness per unit 2, 1, 1, 2 (mean 1.5, s.d. of a single
// unit 0.5); the exact curve is 1.5, 7/3, 2.75, 3.
const std::vector<std::vector<float>> Small = {{5, 1, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 3}};

TEST(SpeciesAccumulation, WithoutReplacementFollowsTheExactRarefactionCurve) {
    const std::vector<float> v = columns(Small);
    const SpeciesAccumulation engine(v.data(), 4, 3);
    EXPECT_EQ(engine.observedRichness(), 3);
    EXPECT_DOUBLE_EQ(engine.meanUnitRichness(), 1.5);
    const double handWorked[] = {1.5, 7.0 / 3.0, 2.75, 3.0};
    const int reps = 20000;
    AccumulationResult r;
    ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, reps, std::nullopt, 7, r));
    ASSERT_EQ(r.speciesMean.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(exactRarefaction({3, 1, 2}, 4, k), handWorked[k - 1], 1e-12);
        const double se = r.speciesSd[k - 1] / std::sqrt(reps);
        EXPECT_NEAR(r.speciesMean[k - 1], handWorked[k - 1], 4 * se + 1e-12) << "k = " << k;
    }
    EXPECT_NEAR(r.speciesSd[0], 0.5, 0.01);
    // Every order of all four units finds all three species.
    EXPECT_DOUBLE_EQ(r.speciesMean[3], 3.0);
    EXPECT_DOUBLE_EQ(r.speciesSd[3], 0.0);
    EXPECT_TRUE(r.distanceMean.empty());
}

TEST(SpeciesAccumulation, WithReplacementFollowsTheBinomialExpectation) {
    // Drawing k units with replacement misses species j with probability
    // (1 - f_j/N)^k: 2.125 at k = 2 and 2.6171875 at k = 4 here.
    const std::vector<float> v = columns(Small);
    const SpeciesAccumulation engine(v.data(), 4, 3);
    const int reps = 20000;
    AccumulationResult r;
    ASSERT_TRUE(engine.run(Resampling::WithReplacement, reps, std::nullopt, 11, r));
    const double expected[] = {1.5, 2.125, 3 - (1.0 / 64 + 27.0 / 64 + 8.0 / 64), 3 - (1.0 + 81 + 16) / 256};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(r.speciesMean[k - 1], expected[k - 1], 4 * r.speciesSd[k - 1] / std::sqrt(reps)) << k;
    EXPECT_GT(r.speciesSd[3], 0.0); // a bootstrap of all units can miss species
}

TEST(SpeciesAccumulation, LargerSampleMatchesExactCurveAndEndsAreExact) {
    // 40 units, 25 species of varied frequency (a fixed pseudo-random pattern).
    const int n = 40, s = 25;
    std::vector<std::vector<float>> rows(n, std::vector<float>(s, 0.0f));
    std::vector<int> freq(s, 0);
    unsigned x = 12345;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < s; ++j) {
            x = x * 1103515245u + 12345u;
            if ((x >> 16) % 100 < static_cast<unsigned>(4 + 3 * j)) {
                rows[i][j] = 1.0f + static_cast<float>(j % 3);
                ++freq[j];
            }
        }
        if (std::all_of(rows[i].begin(), rows[i].end(), [](float v) { return v == 0.0f; })) {
            rows[i][s - 1] = 1.0f;
            ++freq[s - 1];
        }
    }
    const std::vector<float> v = columns(rows);
    const SpeciesAccumulation engine(v.data(), n, s);
    const int reps = 500;
    AccumulationResult r;
    ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, reps, std::nullopt, 99, r));
    int observed = 0;
    for (int f : freq)
        observed += f > 0;
    EXPECT_DOUBLE_EQ(r.speciesMean[n - 1], observed);
    EXPECT_NEAR(r.speciesMean[0], engine.meanUnitRichness(), 4 * r.speciesSd[0] / std::sqrt(reps));
    for (int k = 1; k <= n; ++k) {
        const double se = r.speciesSd[k - 1] / std::sqrt(reps);
        EXPECT_NEAR(r.speciesMean[k - 1], exactRarefaction(freq, n, k), 4.5 * se + 1e-9) << "k = " << k;
        if (k > 1) {
            EXPECT_GE(r.speciesMean[k - 1], r.speciesMean[k - 2]); // a rising curve
        }
    }
    // The same seed repeats the result; another seed differs.
    AccumulationResult again, other;
    ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, reps, std::nullopt, 99, again));
    ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, reps, std::nullopt, 100, other));
    EXPECT_EQ(again.speciesMean, r.speciesMean);
    EXPECT_NE(other.speciesMean, r.speciesMean);
}

TEST(SpeciesAccumulation, UnitsOfEqualRichnessGiveTheExactFirstPoint) {
    // Every unit holds two species, so any single unit holds exactly two.
    const std::vector<float> v = columns({{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}});
    AccumulationResult r;
    ASSERT_TRUE(
        SpeciesAccumulation(v.data(), 4, 4).run(Resampling::WithoutReplacement, 50, std::nullopt, 3, r));
    EXPECT_DOUBLE_EQ(r.speciesMean[0], 2.0);
    EXPECT_DOUBLE_EQ(r.speciesSd[0], 0.0);
    EXPECT_DOUBLE_EQ(r.speciesMean[3], 4.0);
}

TEST(SpeciesAccumulation, DistanceCurveFromEachUnitToTheWholeSample) {
    // U1 = (2, 0), U2 = (0, 2): the whole mean profile is (1, 1), one unit
    // lies sqrt 2 from it in Euclidean terms (Sorensen 2/4, squared 2), and
    // both units together lie on it.
    const std::vector<float> v = columns({{2, 0}, {0, 2}});
    const SpeciesAccumulation engine(v.data(), 2, 2);
    struct Case {
        int code;
        double atOne;
    };
    for (const Case c : {Case{1, 0.5}, Case{4, std::sqrt(2.0)}, Case{8, 2.0}}) {
        AccumulationResult r;
        ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, 10,
                               ProfileDistance(c.code, engine.columnMeans(), engine.columnRanges()), 5, r));
        ASSERT_EQ(r.distanceMean.size(), 2u);
        EXPECT_NEAR_REL(r.distanceMean[0], c.atOne, 1e-12) << c.code;
        EXPECT_NEAR(r.distanceSd[0], 0.0, 1e-12) << c.code;
        EXPECT_NEAR(r.distanceMean[1], 0.0, 1e-12) << c.code;
    }
}

// Values from 10^-8 to 10^12, whose running sums round differently in
// every order of the units: with every unit drawn the mean profile is the
// whole sample's, so the last distance is 0 in every replicate and its
// standard deviation is 0, not a rounding of 1e-17.
TEST(SpeciesAccumulation, EveryUnitDrawnEndsOnTheWholeProfileExactly) {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 12; ++i) {
        rows.emplace_back();
        for (int j = 0; j < 4; ++j)
            rows.back().push_back(
                static_cast<float>(std::pow(10.0, ((i * 7 + j * 5) % 21) - 8) * (1 + i % 3)));
    }
    const std::vector<float> v = columns(rows);
    const SpeciesAccumulation engine(v.data(), 12, 4);
    AccumulationResult r;
    ASSERT_TRUE(engine.run(Resampling::WithoutReplacement, 50,
                           ProfileDistance(4, engine.columnMeans(), engine.columnRanges()), 3, r));
    ASSERT_EQ(r.distanceSd.size(), 12u);
    EXPECT_EQ(r.distanceMean.back(), 0.0);
    EXPECT_EQ(r.distanceSd.back(), 0.0);
    EXPECT_EQ(r.speciesSd.back(), 0.0);
}

TEST(SpeciesAccumulation, ProgressCanStopTheRun) {
    const std::vector<float> v = columns(Small);
    AccumulationResult r;
    int calls = 0;
    EXPECT_FALSE(SpeciesAccumulation(v.data(), 4, 3)
                     .run(Resampling::WithReplacement, 100, std::nullopt, 1, r, [&](int done) {
                         ++calls;
                         return done < 3;
                     }));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(r.speciesMean.empty());
}

} // namespace
