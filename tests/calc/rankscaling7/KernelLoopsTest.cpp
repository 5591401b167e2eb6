// The per-iteration loops of a dimension run against the plain pair-by-pair
// forms they replace: distances and gradient on decoded rows against CFGDIST
// and stressGradient, and the fit that also forms the stress sums against
// the fit followed by kruskalStress. Bit for bit, since a run's numbers
// depend on every last bit of them.
#include "rankscaling7/MonotoneFit.h"
#include "rankscaling7/ScalingKernel.h"

#include "calc/MonotoneRegression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace rankscaling;

struct TestRng {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    std::uint32_t below(std::uint32_t m) {
        return static_cast<std::uint32_t>(next() * static_cast<float>(m)) % m;
    }
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Every pair of n rows in a shuffled order, as identifiers i*n + j (i > j).
std::vector<std::int32_t> shuffledIdentifiers(int n, TestRng& rng) {
    std::vector<std::int32_t> ids;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            ids.push_back(i * n + j);
    for (std::size_t p = ids.size(); p > 1; --p)
        std::swap(ids[p - 1], ids[rng.below(static_cast<std::uint32_t>(p))]);
    return ids;
}

struct LoopCase {
    int n;
    int k;
};

class RowLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(RowLoops, SameBitsAsThePairByPairForms) {
    const LoopCase c = GetParam();
    TestRng rng{static_cast<std::uint32_t>(c.n * 31 + c.k)};
    std::vector<float> x(static_cast<std::size_t>(c.n * c.k));
    for (float& v : x)
        v = 4.0f * rng.next() - 2.0f;
    // Coincident rows give zero distances, which the gradient replaces.
    for (int l = 0; l < c.k; ++l)
        x[static_cast<std::size_t>(l * c.n + 1)] = x[static_cast<std::size_t>(l * c.n)];
    const std::vector<std::int32_t> ids = shuffledIdentifiers(c.n, rng);
    const auto pairs = static_cast<std::int32_t>(ids.size());
    std::vector<PairRows> rows(ids.size());
    decodePairRows(ids.data(), c.n, rows.data(), 0, pairs);

    std::vector<float> dhat(ids.size());
    for (float& v : dhat)
        v = 3.0f * rng.next();
    const float stress = 0.3f, rawE = 17.25f, rawD = 191.5f;
    std::vector<float> plain(ids.size()), gPlain(x.size());
    CFGDIST(x.data(), c.n, c.k, ids.data(), plain.data(), pairs);
    ASSERT_NE(std::find(plain.begin(), plain.end(), 0.0f), plain.end());
    const std::vector<float> plainDistances = plain;
    stressGradient(x.data(), c.n, c.k, ids.data(), plain.data(), dhat.data(), pairs, stress, rawE, rawD,
                   gPlain.data());
    // Axis by axis, and with the configuration held row by row.
    std::vector<float> scratch(static_cast<std::size_t>(8 * c.n), -5.0f);
    for (float* pointScratch : {static_cast<float*>(nullptr), scratch.data()}) {
        std::vector<float> fast(ids.size()), gFast(x.size(), 99.0f);
        distancesOfRows(x.data(), c.n, c.k, rows.data(), fast.data(), pairs, pointScratch);
        ASSERT_TRUE(sameBits(plainDistances, fast));
        gradientOfRows(x.data(), c.n, c.k, rows.data(), fast.data(), dhat.data(), pairs, stress, rawE, rawD,
                       gFast.data(), pointScratch);
        EXPECT_TRUE(sameBits(gPlain, gFast));
        EXPECT_TRUE(sameBits(plain, fast)); // zero distances replaced alike
    }
}

// Pair counts below, at and off multiples of the loops' width; one to five
// axes.
INSTANTIATE_TEST_SUITE_P(Cases, RowLoops,
                         ::testing::Values(LoopCase{2, 1}, LoopCase{3, 2}, LoopCase{4, 3}, LoopCase{7, 2},
                                           LoopCase{9, 4}, LoopCase{40, 2}, LoopCase{41, 3}, LoopCase{60, 5},
                                           LoopCase{33, 1}, LoopCase{50, 4}, LoopCase{12, 6}));

struct FitCase {
    int tieMode;
    int n;
    int levels; // distinct dissimilarities: few give long tie blocks, n/3 mostly pairs and triples
    std::uint32_t seed;
};

class FitWithStress : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWithStress, SameAsTheFitThenKruskalStress) {
    const FitCase c = GetParam();
    TestRng rng{c.seed};
    const auto n = static_cast<std::size_t>(c.n);
    std::vector<float> diss(n);
    for (float& v : diss)
        v = static_cast<float>(rng.below(static_cast<std::uint32_t>(c.levels)));
    std::sort(diss.begin(), diss.end());
    std::vector<std::int32_t> idsA(n), idsB(n);
    for (std::size_t i = 0; i < n; ++i)
        idsA[i] = idsB[i] = static_cast<std::int32_t>(i + 1);
    MonotoneFit a, b;
    a.allocate(c.n);
    b.allocate(c.n);
    a.rankTies(diss.data(), c.n);
    b.rankTies(diss.data(), c.n);
    std::vector<float> byId(n + 1);
    for (int iteration = 0; iteration < 5; ++iteration) {
        // A trend with noise; some distances repeat inside tie blocks.
        for (std::size_t id = 1; id <= n; ++id)
            byId[id] = rng.next() < 0.15f ? 0.5f : static_cast<float>(id) * 0.002f + rng.next();
        std::vector<float> distA(n), distB(n), dispA(n), dispB(n);
        for (std::size_t i = 0; i < n; ++i) {
            distA[i] = byId[static_cast<std::size_t>(idsA[i])];
            distB[i] = byId[static_cast<std::size_t>(idsB[i])];
        }
        const std::vector<std::int32_t> before = idsB;
        std::int32_t blocksA = 0, tiedA = 0, blocksB = 0, tiedB = 0;
        a.fitRanked(distA.data(), dispA.data(), c.n, idsA.data(), c.tieMode, blocksA, tiedA);
        float eA = 0.0f, dA = 0.0f, eB = 0.0f, dB = 0.0f;
        const float sA = kruskalStress(distA.data(), dispA.data(), c.n, eA, dA);
        const float sB = b.fitRankedWithStress(distB.data(), dispB.data(), c.n, idsB.data(), c.tieMode,
                                               blocksB, tiedB, eB, dB);
        ASSERT_EQ(idsA, idsB) << "iteration " << iteration;
        ASSERT_TRUE(sameBits(distA, distB)) << "iteration " << iteration;
        ASSERT_TRUE(sameBits(dispA, dispB)) << "iteration " << iteration;
        EXPECT_EQ(std::memcmp(&sA, &sB, sizeof sA), 0);
        EXPECT_EQ(std::memcmp(&eA, &eB, sizeof eA), 0);
        EXPECT_EQ(std::memcmp(&dA, &dB, sizeof dA), 0);
        EXPECT_EQ(blocksA, blocksB);
        EXPECT_EQ(tiedA, tiedB);
        EXPECT_EQ(a.equalTiedDistances(), b.equalTiedDistances());
        // The blocks reported reordered are exactly those whose identifiers
        // moved (a block the sort touches is one that was out of order).
        std::vector<char> reported(n, 0);
        const MonotoneFit::TieBlock* moved = b.reorderedBlocks();
        for (std::int32_t m = 0; m < b.reorderedBlockCount(); ++m)
            for (std::int32_t p = moved[m].start; p <= moved[m].end; ++p)
                reported[static_cast<std::size_t>(p)] = 1;
        bool anyMoved = false;
        for (std::size_t p = 0; p < n; ++p) {
            if (before[p] != idsB[p]) {
                ASSERT_TRUE(reported[p]) << "position " << p << " iteration " << iteration;
                anyMoved = true;
            }
        }
        if (c.tieMode == calc::MonotPrimaryTies && c.levels < c.n) {
            EXPECT_TRUE(anyMoved);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitWithStress,
                         ::testing::Values(FitCase{1, 5000, 1700, 11}, FitCase{1, 3001, 200, 12},
                                           FitCase{1, 777, 30, 13}, FitCase{2, 4000, 1300, 14},
                                           FitCase{0, 2500, 800, 15}, FitCase{1, 1, 1, 16},
                                           FitCase{1, 130, 130000, 17}));

} // namespace
