// The scaling kernel against independent computations: the normalisation,
// the pair decoding, the gradient against finite differences, the stress of
// a finished dimension run against a double-precision pool-adjacent-
// violators fit, the stop at zero stress, and the dimensionality rule.
#include "CalcRunFixture.h"
#include "NmsReference.h"
#include "Tolerance.h"

#include "calc/ErrorReport.h"
#include "calc/MonotoneRegression.h"
#include "calc/TextFile.h"
#include "rankscaling7/RecommendDims.h"
#include "rankscaling7/ScalingKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace rankscaling;

// A small deterministic generator for test data (not the engine's).
struct TestRng {
    // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same sequence on every
    // platform. next() drops the low 8 bits and divides the remaining 24 by 2^24, which gives
    // values from 0 up to but not including 1.
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

// Returns 0 from both hooks, and the runs below that use it still return 0 and end by their own
// stopping rules.
class NullObserver : public IterationObserver {
  public:
    std::int32_t beforeIteration(std::int32_t) override { return 0; }
    std::int32_t afterStress(std::int32_t, float) override { return 0; }
};

// Ranked dissimilarities and their identifiers as the run prepares them.
struct Ranked {
    // packed keeps the row-by-row order of the lower triangle. delta holds the same values in
    // ascending order, and ids runs parallel to delta, not to packed: ids[q] names the pair whose
    // dissimilarity is delta[q].
    std::vector<float> packed, delta;
    std::vector<std::int32_t> ids;
};

// Sorts a copy in place and carries the pair identifiers along through the permutation the sort
// returns, so that packed stays available for an independent check.
Ranked rank(const std::vector<float>& packed, int n) {
    Ranked r;
    r.packed = packed;
    r.delta = packed;
    const auto p = static_cast<std::int32_t>(packed.size());
    std::vector<std::int32_t> index(packed.size());
    std::vector<float> sorted(packed.size());
    calc::NEGINDEX(r.delta.data(), index.data(), sorted.data(), p, 1);
    std::vector<std::int32_t> ids;
    // Rows and columns count from 1, with j below i, in the same order as the packed values. For n
    // = 3 the pairs (2,1), (3,1) and (3,2) become 7, 10 and 11.
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            ids.push_back(i * n + j);
    // The sort reports 1-based positions, hence the subtraction before indexing ids.
    for (std::int32_t q = 0; q < p; ++q)
        r.ids.push_back(ids[static_cast<std::size_t>(index[static_cast<std::size_t>(q)] - 1)]);
    return r;
}

// Euclidean dissimilarities of random points in `dims` dimensions, packed.
std::vector<float> randomDissimilarities(int n, int dims, std::uint32_t seed, double roundTo = 0.0) {
    // Points are stored here row by row (i * dims + l), unlike the configurations passed to the
    // kernel, which hold one whole axis after another. Only the distances leave this function, so
    // the two layouts never meet.
    TestRng rng{seed};
    std::vector<double> pts(static_cast<std::size_t>(n * dims));
    for (double& v : pts)
        v = rng.next();
    std::vector<float> packed;
    // The loops must visit pairs in the order rank() builds its identifiers, row by row below the
    // diagonal, or values and identifiers would no longer match.
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            double s = 0.0;
            for (int l = 0; l < dims; ++l) {
                const double d =
                    pts[static_cast<std::size_t>(i * dims + l)] - pts[static_cast<std::size_t>(j * dims + l)];
                s += d * d;
            }
            double v = std::sqrt(s);
            // Rounding to a coarse grid produces ties: with a step of 0.1, both 0.512 and 0.537
            // become 0.5.
            if (roundTo > 0.0)
                v = std::round(v / roundTo) * roundTo;
            packed.push_back(static_cast<float>(v));
        }
    return packed;
}

class ScalingKernelTest : public testsupport::CalcRunFixture {};

TEST_F(ScalingKernelTest, NormconfigCentresAndScalesToUnitMeanSquare) {
    // Points (1,2), (3,2), (5,8): means 3 and 4; centred (-2,-2), (0,-2), (2,4);
    // Q = 4+0+4 + 4+4+16 = 32, sqrt(Q/n) = sqrt(32/3).
    std::vector<float> x = {1, 3, 5, 2, 2, 8};
    std::int32_t status = -1;
    ASSERT_EQ(NORMCONFIG(x.data(), 3, 2, status), 0);
    const double s = std::sqrt(32.0 / 3.0);
    // Listed axis by axis like x: the three centred values of the first axis, then the three of
    // the second, each divided by s. Their squares then sum to n = 3.
    const double expected[6] = {-2 / s, 0, 2 / s, -2 / s, -2 / s, 4 / s};
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(x[static_cast<std::size_t>(c)], expected[c], 1e-6);
}

// When all points coincide, centring leaves only zeros, so the sum of squares used as the divisor
// is 0. The error text is checked before the second call, so it belongs to the coincident-point
// refusal and not to the one for zero rows.
TEST_F(ScalingKernelTest, NormconfigRefusesCoincidentPointsAndNoRows) {
    std::vector<float> x = {2, 2, 2, 7, 7, 7};
    std::int32_t status = 0;
    EXPECT_EQ(NORMCONFIG(x.data(), 3, 2, status), 26);
    EXPECT_NE(errorText().find("divide by zero"), std::string::npos) << errorText();
    EXPECT_EQ(NORMCONFIG(x.data(), 0, 2, status), 96);
}

TEST_F(ScalingKernelTest, PairDecoderInvertsIdentifiersForEveryPair) {
    for (int n : {3, 7, 500, 23170}) {
        // The column j is at most n - 1, so i * n + j divides back without ambiguity: the quotient
        // is i and the remainder is j, even for the last row i = n.
        const PairDecoder decoder(n);
        // 23170 rows have over 268 million pairs, so large sizes are sampled. A step of 997 leaves
        // 24 rows and 300 pairs, with identifiers up to 531,380,542, well inside 32 bits. The
        // smaller sizes are checked in full.
        const int step = n > 1000 ? 997 : 1;
        for (int i = 2; i <= n; i += step)
            for (int j = 1; j < i; j += step) {
                std::int32_t a = 0, b = 0;
                decoder.decode(i * n + j, a, b);
                ASSERT_EQ(a, i) << n;
                ASSERT_EQ(b, j) << n;
            }
    }
}

TEST_F(ScalingKernelTest, CfgdistFollowsTheIdentifierOrder) {
    // Rows (0,0), (3,4), (6,8): pairs (3,1)=10, (2,1)=5, (3,2)=5.
    const std::vector<float> x = {0, 3, 6, 0, 4, 8};
    // The identifiers are deliberately out of row order, so a distance routine that ignored them
    // and walked the triangle would put 5 first instead of 10.
    const std::vector<std::int32_t> ids = {3 * 3 + 1, 2 * 3 + 1, 3 * 3 + 2};
    std::vector<float> d(3);
    CFGDIST(x.data(), 3, 2, ids.data(), d.data(), 3);
    EXPECT_FLOAT_EQ(d[0], 10.0f);
    EXPECT_FLOAT_EQ(d[1], 5.0f);
    EXPECT_FLOAT_EQ(d[2], 5.0f);
}

// Compares each gradient component with a central difference of the stress recomputed in double
// precision. The kernel calls depend on each other: the distances feed the stress, and the stress
// call fills e and dd, which the gradient takes along with the stress itself.
TEST_F(ScalingKernelTest, GradientIsTheNegativeDerivativeOfStress) {
    const int n = 7, k = 3;
    TestRng rng{42};
    std::vector<float> x(static_cast<std::size_t>(n * k));
    for (float& v : x)
        v = static_cast<float>(rng.next() * 2.0 - 1.0);
    std::vector<std::int32_t> ids;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            ids.push_back(i * n + j);
    const auto pairs = static_cast<std::int32_t>(ids.size());
    // Fixed disparities: the derivative of the minimum over disparities
    // equals the partial derivative with the disparities held fixed.
    std::vector<float> dhat(ids.size());
    // Values lie from 0.5 up to 1.5 and need not rise with the distances, because the derivative
    // at fixed disparities holds for any set of them.
    for (float& v : dhat)
        v = static_cast<float>(0.5 + rng.next());
    std::vector<float> d(ids.size()), g(x.size());
    CFGDIST(x.data(), n, k, ids.data(), d.data(), pairs);
    float e = 0, dd = 0;
    const float s = kruskalStress(d.data(), dhat.data(), pairs, e, dd);
    stressGradient(x.data(), n, k, ids.data(), d.data(), dhat.data(), pairs, s, e, dd, g.data());

    // Takes the configuration in double precision and decodes identifiers to 0-based points. The
    // disparities stay as captured, so only the distances respond to a shifted coordinate.
    auto stressAt = [&](const std::vector<double>& xd) {
        double se = 0, sd = 0;
        for (std::size_t p = 0; p < ids.size(); ++p) {
            const int i = ids[p] / n - 1, j = ids[p] % n - 1;
            const double dist = nmsref::distance(xd, n, k, i, j);
            se += (dist - dhat[p]) * (dist - dhat[p]);
            sd += dist * dist;
        }
        return std::sqrt(se / sd);
    };
    // A shift of 1e-5 is only about a hundred float steps for coordinates near 1, so the
    // differences are taken on a double copy.
    std::vector<double> xd(x.begin(), x.end());
    const double h = 1e-5;
    for (std::size_t c = 0; c < xd.size(); ++c) {
        std::vector<double> plus = xd, minus = xd;
        plus[c] += h;
        minus[c] -= h;
        const double derivative = (stressAt(plus) - stressAt(minus)) / (2 * h);
        // The minus sign is there because g points downhill. The absolute part of the tolerance
        // covers components near zero, where a purely relative bound would be too strict for float
        // results.
        EXPECT_NEAR(g[c], -derivative, 2e-4 + 1e-3 * std::fabs(derivative)) << "coordinate " << c;
    }
}

struct TieCase {
    int tieMode;
    double roundTo; // 0: no ties
};

class FinishedRunStress : public ScalingKernelTest, public ::testing::WithParamInterface<TieCase> {};

// Data from three dimensions is fitted in two, so some stress remains to be compared. The run
// moves x in place, and the reference then recomputes the stress from that final x and the
// unsorted dissimilarities, sharing neither the sort nor the identifiers.
TEST_P(FinishedRunStress, MatchesAnIndependentPavFitOnTheFinalConfiguration) {
    const TieCase tc = GetParam();
    const int n = 14, k = 2;
    const std::vector<float> packed = randomDissimilarities(n, 3, 7, tc.roundTo);
    Ranked r = rank(packed, n);
    TestRng rng{99};
    std::vector<float> x(static_cast<std::size_t>(n * k));
    for (float& v : x)
        v = static_cast<float>(100.0 * rng.next());
    DimensionWork work;
    const auto pairs = static_cast<std::int32_t>(packed.size());
    work.allocate(n, 6, pairs);
    DimensionSettings settings;
    settings.maxIterations = 500;
    settings.stabilityCriterion = 1e-6f;
    settings.tieMode = tc.tieMode;
    NullObserver observer;
    calc::TextFile out;
    ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
    DimensionResult res;
    ASSERT_EQ(
        dimensionRun(x.data(), n, k, r.delta.data(), r.ids.data(), pairs, settings, work, observer, out, res),
        0);
    ASSERT_LT(res.iterations, 500) << "must stop on stability so the configuration is the one last measured";
    EXPECT_GT(res.stress, 0.0f);
    const std::vector<double> xd(x.begin(), x.end());
    EXPECT_NEAR_REL(res.stress, nmsref::stress(xd, n, k, packed, tc.tieMode), 2e-4);
    // The count of tied elements shows that the rounded cases really exercise tie handling and the
    // unrounded one does not.
    if (tc.roundTo > 0.0) {
        EXPECT_GT(res.tiedElements, 0);
    } else {
        EXPECT_EQ(res.tiedElements, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(TieModes, FinishedRunStress,
                         ::testing::Values(TieCase{1, 0.0}, TieCase{1, 0.1}, TieCase{2, 0.1}));

TEST_F(ScalingKernelTest, ConfigurationThatReproducesTheRanksStopsAtTheFirstIteration) {
    // The dissimilarities are the distances of the configuration itself.
    const int n = 6, k = 2;
    // Six points, all first coordinates and then all second ones: (0,0), (1,0), (3,1), (0,3),
    // (2,4), (5,1). Pairs (3,1), (4,2) and (5,3) are all sqrt(10) apart, so the data also contains
    // ties.
    const std::vector<float> x0 = {0, 1, 3, 0, 2, 5, 0, 0, 1, 3, 4, 1};
    std::vector<float> packed;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            const float a = x0[static_cast<std::size_t>(i)] - x0[static_cast<std::size_t>(j)];
            const float b = x0[static_cast<std::size_t>(i + n)] - x0[static_cast<std::size_t>(j + n)];
            // Multiplying by 3 and adding 1 keeps the order, so a distance of 1 becomes 4 and the
            // ranks still agree. A monotone fit can then reproduce the distances exactly, which is
            // why zero stress is expected at once.
            packed.push_back(std::sqrt(a * a + b * b) * 3.0f + 1.0f); // monotone, not equal
        }
    Ranked r = rank(packed, n);
    std::vector<float> x = x0;
    DimensionWork work;
    work.allocate(n, 6, static_cast<std::int32_t>(packed.size()));
    DimensionSettings settings;
    settings.firstRunOfPass = true;
    settings.tieMode = 1;
    NullObserver observer;
    DimensionResult res;
    {
        // The inner block ends the output file's lifetime before its text is read back below.
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        ASSERT_EQ(dimensionRun(x.data(), n, k, r.delta.data(), r.ids.data(),
                               static_cast<std::int32_t>(packed.size()), settings, work, observer, out, res),
                  0);
    }
    EXPECT_EQ(res.iterations, 1);
    EXPECT_EQ(res.stress, 0.0f);
    EXPECT_NE(read("RESULT.TXT")
                  .find("Iterations stopped, stress now less than or equal to cutoff = 0.00000000000E+00"),
              std::string::npos)
        << read("RESULT.TXT");
}

// Entry k - 1 of lowest and p belongs to the solution with k axes, so both need maxDims entries.
// An expected value of 0 means that no solution is recommended.
struct RecommendCase {
    const char* what;
    int maxDims;
    bool stepDown, useTest;
    std::vector<float> lowest, p;
    int expected;
};

class RecommendDimsTest : public ScalingKernelTest, public ::testing::WithParamInterface<RecommendCase> {};

TEST_P(RecommendDimsTest, FollowsTheStressAndTestRule) {
    const RecommendCase& c = GetParam();
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        EXPECT_EQ(RECOMMENDDIMS(c.maxDims, c.stepDown, c.useTest, c.lowest.data(), c.p.data(), 5.0f, out),
                  c.expected)
            << c.what;
    }
    const std::string text = read("RESULT.TXT");
    // With a single axis, or with both rules switched off, there is nothing to decide: the
    // function returns maxDims and writes nothing.
    const bool silent = c.maxDims == 1 || (!c.stepDown && !c.useTest);
    if (silent) {
        EXPECT_TRUE(text.empty()) << c.what;
    } else if (c.expected > 0) {
        EXPECT_NE(text.find("Conclusion:  a " + std::to_string(c.expected) +
                            "-dimensional solution is recommended."),
                  std::string::npos)
            << c.what << text;
    } else {
        EXPECT_NE(text.find("Conclusion:  a useful NMS ordination was not found."), std::string::npos)
            << c.what;
    }
    // The note on the graph module must appear exactly when a written conclusion recommends more
    // than three axes, and must be absent otherwise.
    EXPECT_EQ(text.find("graph module uses only the first 3 axes") != std::string::npos,
              !silent && c.expected > 3)
        << c.what;
}

// In the first case the drop from 40 to 20 earns axis 2, while 20 to 17 is too small for axis 3.
// Without step-down only the highest dimension is judged: p = 0.05 still passes and 0.06 fails. In
// the last case a first-axis stress of 9 is accepted despite p = 0.2, the drop of 6 then carries
// axis 2, and the drop of 0.5 rules out axis 3 although its p is 0.01.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecommendDimsTest,
    ::testing::Values(
        RecommendCase{"stress drops 20 then 3", 3, true, false, {40, 20, 17}, {0.999f, 0.999f, 0.999f}, 2},
        RecommendCase{
            "good one-axis stress, second axis no better", 3, true, false, {8, 20, 17}, {1, 1, 1}, 1},
        RecommendCase{"test skips axis 2", 3, true, true, {30, 20, 10}, {0.01f, 0.20f, 0.01f}, 3},
        RecommendCase{"no axis good enough", 3, true, true, {30, 28, 27}, {0.5f, 0.5f, 0.5f}, 0},
        RecommendCase{"one axis only", 1, true, true, {50}, {0.9f}, 1},
        RecommendCase{"no step-down, no test", 3, false, false, {50, 40, 30}, {1, 1, 1}, 3},
        RecommendCase{"no step-down, test passes", 3, false, true, {50, 40, 30}, {1, 1, 0.05f}, 3},
        RecommendCase{"no step-down, test fails", 3, false, true, {50, 40, 30}, {1, 1, 0.06f}, 0},
        RecommendCase{"four axes with the graph note", 4, true, false, {50, 40, 30, 20}, {1, 1, 1, 1}, 4},
        RecommendCase{"axis 2 judged by stress after a good first axis",
                      3,
                      true,
                      true,
                      {9, 3, 2.5f},
                      {0.2f, 0.2f, 0.01f},
                      2}));

} // namespace
