// The group ordination against hand-worked eigenvalues (rings of samples,
// disjoint blocks) and against a test-side correspondence analysis.
#include "divisplit7/ReciprocalAveraging.h"

#include "CaReference.h"
#include "TempDir.h"
#include "Tolerance.h"

#include "calc/EntryFrame.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

using namespace divisplit;

// Packs the lists end to end: entries holds the species numbers and start receives the running
// length after each sample, so {{0, 1}, {1, 2}} pushes 2 and then 4. Members and attributes are
// numbered by their own position, which lets a test index the scores and weights with the numbers
// in its lists.
LocalGroup groupOf(const std::vector<std::vector<int>>& lists, int attributes) {
    LocalGroup g;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        g.member.push_back(static_cast<std::int32_t>(i));
        for (int k : lists[i])
            g.entries.push_back(k);
        g.start.push_back(static_cast<std::int64_t>(g.entries.size()));
    }
    for (int k = 0; k < attributes; ++k)
        g.attribute.push_back(k);
    return g;
}

// Sample i holds species i and i + 1 (mod k); extra private species go to
// sample 0.
std::vector<std::vector<int>> ring(int k, int extra = 0) {
    // The modulo closes the cycle: ring(6) ends with {5, 0}. Private species are numbered from k
    // upwards, so the caller must pass k + extra as the attribute count.
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        lists[static_cast<std::size_t>(i)] = {i, (i + 1) % k};
    for (int e = 0; e < extra; ++e)
        lists[0].push_back(k + e);
    return lists;
}

class ReciprocalAveragingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No gauge in these tests: nothing bound, no cancel pending.
        calc::GAUGEPROCS() = calc::GaugeProcs{};
        calc::cancelFlag() = 0;
    }
    // Unit weights for members and attributes leave the downweighting in RAWEIGHTS as the one
    // source of unequal weights. The status is checked with EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    RaResult ordinate(const std::vector<std::vector<int>>& lists, int attributes,
                      calc::TextFile* out = nullptr) {
        const LocalGroup g = groupOf(lists, attributes);
        RaWeights w;
        RAWEIGHTS(g, std::vector<double>(lists.size(), 1.0),
                  std::vector<double>(static_cast<std::size_t>(attributes), 1.0), w);
        RaResult r;
        EXPECT_EQ(RECIPAVG(g, w, r, out), 0);
        return r;
    }
};

// Each sample averages two species and each species two samples, so a step keeps half of a score
// and takes a quarter from either neighbour: (1 + cos(2 pi j / k)) / 2 = cos^2(pi j / k). For k =
// 6 that gives 0.75. The species are equally frequent, so downweighting scales them alike and
// leaves the eigenvalue unchanged.
TEST_F(ReciprocalAveragingTest, RingOfSamplesHasEigenvalueCosSquaredPiOverK) {
    // A ring is a cycle: the transition matrix has eigenvalues
    // cos^2(pi j / k), the first non-trivial cos^2(pi / k).
    for (int k : {6, 10, 20}) {
        const RaResult r = ordinate(ring(k), k);
        ASSERT_TRUE(r.divisible);
        const double expected = std::pow(std::cos(std::numbers::pi / k), 2);
        EXPECT_NEAR(r.eigenvalue, expected, 1e-6) << k;
        EXPECT_LE(r.residual, RaTolerance);
    }
}

// Samples 0 to 2 share no species with samples 3 to 5, so scores that are constant within a block
// survive the averaging unchanged, hence eigenvalue 1. Centring then forces opposite signs, which
// the negative products check.
TEST_F(ReciprocalAveragingTest, DisjointBlocksGiveEigenvalueOneAndSeparateScores) {
    const std::vector<std::vector<int>> lists = {{0, 1}, {0, 1, 2}, {1, 2}, {3, 4}, {3, 4, 5}, {4, 5}};
    const RaResult r = ordinate(lists, 6);
    ASSERT_TRUE(r.divisible);
    EXPECT_NEAR(r.eigenvalue, 1.0, 1e-6);
    // The two blocks sit at opposite ends.
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            EXPECT_LT(r.scores[static_cast<std::size_t>(i)] * r.scores[static_cast<std::size_t>(j)], 0.0);
}

TEST_F(ReciprocalAveragingTest, ScoresAreCentredWithUnitWeightedNorm) {
    const std::vector<std::vector<int>> lists = {{0, 1, 2}, {1, 2}, {2, 3}, {3, 4, 5},
                                                 {4, 5},    {0, 5}, {1, 3}};
    const RaResult r = ordinate(lists, 6);
    ASSERT_TRUE(r.divisible);
    // Row totals with downweighted attributes: recompute them here.
    const LocalGroup g = groupOf(lists, 6);
    RaWeights w;
    // Repeats the call made inside ordinate with the same input, so w holds the weights that the
    // scores were normalised with.
    RAWEIGHTS(g, std::vector<double>(7, 1.0), std::vector<double>(6, 1.0), w);
    double mean = 0.0, norm = 0.0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The row total is the sum of the weights of the attributes held; it weights both the mean
        // and the norm.
        double ri = 0.0;
        for (int k : lists[i])
            ri += w.v[static_cast<std::size_t>(k)];
        mean += ri * r.scores[i];
        norm += ri * r.scores[i] * r.scores[i];
    }
    EXPECT_NEAR(mean, 0.0, 1e-9);
    EXPECT_NEAR(norm, 1.0, 1e-9);
}

TEST_F(ReciprocalAveragingTest, DownweightingFollowsTheTwentyPercentRule) {
    // 10 members: attribute 0 in all, 1 in two (20 %), 2 in one (10 %).
    std::vector<std::vector<int>> lists(10, std::vector<int>{0});
    lists[0].push_back(1);
    lists[1].push_back(1);
    lists[2].push_back(2);
    const LocalGroup g = groupOf(lists, 3);
    RaWeights w;
    RAWEIGHTS(g, std::vector<double>(10, 1.0), {2.0, 2.0, 2.0}, w);
    EXPECT_NEAR_REL(w.v[0], 2.0, 1e-12);
    EXPECT_NEAR_REL(w.v[1], 2.0, 1e-12);
    // One member in ten is half of the 20 % limit, so the factor is 0.01 + 0.99 * 0.5 = 0.505 and
    // the weight 1.01. Attribute 1 sits exactly on the limit and keeps its full 2.0.
    EXPECT_NEAR_REL(w.v[2], 2.0 * (0.01 + 0.99 * 0.5), 1e-12);
    EXPECT_NEAR_REL(w.freq[1], 2.0, 1e-12);
}

// Equal lists average to equal scores, and centring reduces those to zero, so no axis is left to
// divide on.
TEST_F(ReciprocalAveragingTest, IdenticalMembersAreNotDivisible) {
    const RaResult r = ordinate({{0, 1}, {0, 1}, {0, 1}}, 2);
    EXPECT_FALSE(r.divisible);
}

#ifdef TAVREL_HAVE_LAPACK
TEST_F(ReciprocalAveragingTest, EigenvalueMatchesCorrespondenceAnalysis) {
    // Irregular incidence patterns from a fixed linear congruential stream.
    unsigned state = 12345u;
    auto next = [&] {
        // Unsigned arithmetic wraps by definition, so the stream is the same on each platform with
        // 32-bit unsigned. The higher bits are returned because the low bits of such a generator
        // repeat after short periods.
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fffu;
    };
    for (int trial = 0; trial < 6; ++trial) {
        const int n = 8 + trial * 3, a = 6 + trial * 2;
        std::vector<std::vector<int>> lists(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < a; ++k)
                if (next() % 100 < 30)
                    lists[static_cast<std::size_t>(i)].push_back(k);
            // A sample without species would have a zero row total and nothing to average, so it
            // is given one species.
            if (lists[static_cast<std::size_t>(i)].empty())
                lists[static_cast<std::size_t>(i)].push_back(i % a);
        }
        const RaResult r = ordinate(lists, a);
        ASSERT_TRUE(r.divisible);
        EXPECT_NEAR(r.eigenvalue, twinspan_test::firstCaEigenvalue(lists, a), 1e-6) << trial;
    }
}
#endif

TEST_F(ReciprocalAveragingTest, NearlyDegenerateRingReportsRaTrouble) {
    // A ring of 10 with one private species: the two leading eigenvalues
    // nearly coincide, so the iteration stops at its limit.
    testsupport::TempDir dir;
    const std::string path = dir.file("ra.txt").string();
    {
        // The inner block ends the life of the writer before the file is read back.
        calc::TextFile out;
        ASSERT_TRUE(out.open(path, calc::TextFile::Mode::Write));
        const RaResult r = ordinate(ring(10, 1), 11, &out);
        // Reaching the limit is no failure: ordinate still expects status 0, and the residual
        // tells the caller that the axis has not settled.
        EXPECT_EQ(r.iterations, 1000);
        EXPECT_GT(r.residual, RaTolerance);
    }
    // Binary mode keeps the carriage returns that the first search looks for.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_NE(s.find("  at iteration 1000\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("RA TROUBLE:  AFTER  1000 ITERATIONS RESIDUAL IS STILL"), std::string::npos) << s;
    EXPECT_NE(s.find("   INSTEAD OF    0.00000010 (THE TOLERANCE)"), std::string::npos) << s;
}

} // namespace
