// Dimension runs computed side by side: the tie-order proof a dimension run
// gives (a reordering of tied identifiers changes nothing unless equal
// distances meet in a tie block), every run made from the ranking's own
// order whatever runs came before it, the lowest-stress rule that picks
// the start of a run's lower dimensionalities, and the check on the start.
#include "CalcRunFixture.h"

#include "rankscaling7/RankSort.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/SideBySideRuns.h"

#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace rankscaling;

class NullObserver : public IterationObserver {
  public:
    std::int32_t beforeIteration(std::int32_t) override { return 0; }
    std::int32_t afterStress(std::int32_t, float) override { return 0; }
};

// Ranked dissimilarities with many ties (values on a coarse grid) for n
// random points, and a random start.
struct Problem {
    std::int32_t n = 0, k = 2, pairs = 0;
    std::vector<float> delta, start;
    std::vector<std::int32_t> ids;
};

Problem problem(std::int32_t n, std::uint32_t seed, std::int32_t k = 2) {
    std::uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    Problem p;
    p.n = n;
    p.k = k;
    p.pairs = n * (n - 1) / 2;
    std::vector<float> pts(static_cast<std::size_t>(2 * n));
    for (float& v : pts)
        v = next();
    std::vector<std::int32_t> packedIds;
    for (std::int32_t i = 2; i <= n; ++i)
        for (std::int32_t j = 1; j < i; ++j) {
            const float dx = pts[static_cast<std::size_t>(i - 1)] - pts[static_cast<std::size_t>(j - 1)];
            const float dy =
                pts[static_cast<std::size_t>(n + i - 1)] - pts[static_cast<std::size_t>(n + j - 1)];
            p.delta.push_back(std::floor(std::sqrt(dx * dx + dy * dy) * 8.0f));
            packedIds.push_back(i * n + j);
        }
    std::vector<std::int32_t> index(p.delta.size());
    RankSort sort;
    sort.sort(p.delta.data(), index.data(), p.pairs);
    for (std::int32_t q = 0; q < p.pairs; ++q)
        p.ids.push_back(packedIds[static_cast<std::size_t>(index[static_cast<std::size_t>(q)] - 1)]);
    p.start.resize(static_cast<std::size_t>(n * k));
    for (float& v : p.start)
        v = 100.0f * next();
    return p;
}

// The identifiers with every tie block reversed.
std::vector<std::int32_t> tiesReversed(const Problem& p) {
    std::vector<std::int32_t> ids = p.ids;
    for (std::int32_t i = 0; i < p.pairs;) {
        std::int32_t e = i;
        while (e + 1 < p.pairs &&
               p.delta[static_cast<std::size_t>(e + 1)] == p.delta[static_cast<std::size_t>(i)])
            ++e;
        std::reverse(ids.begin() + i, ids.begin() + e + 1);
        i = e + 1;
    }
    return ids;
}

DimensionSettings settings60() {
    DimensionSettings settings;
    settings.maxIterations = 60;
    settings.tieMode = 1;
    return settings;
}

struct Finished {
    std::vector<float> config;
    std::vector<std::int32_t> ids;
    DimensionResult result;
    std::int32_t status = 0;
};

// One dimension run in k axes from the first k axes of start, made on its
// own from the identifier order given.
Finished runOnce(const Problem& p, std::vector<std::int32_t> ids, const std::vector<float>& start,
                 std::int32_t k = 0) {
    if (k == 0)
        k = p.k;
    DimensionWork work;
    work.allocate(p.n, 6, p.pairs);
    NullObserver observer;
    calc::TextFile out;
    Finished f;
    f.config.assign(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(p.n) * k);
    f.status = dimensionRun(f.config.data(), p.n, k, p.delta.data(), ids.data(), p.pairs, settings60(), work,
                            observer, out, f.result);
    f.ids = ids;
    return f;
}

bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class SideBySideRunsTest : public testsupport::CalcRunFixture {};

TEST_F(SideBySideRunsTest, TieOrderChangesNothingWithoutEqualTiedDistances) {
    const Problem p = problem(40, 3);
    const Finished a = runOnce(p, p.ids, p.start);
    const Finished b = runOnce(p, tiesReversed(p), p.start);
    ASSERT_EQ(a.status, 0);
    ASSERT_FALSE(a.result.dependsOnTieOrder);
    ASSERT_FALSE(b.result.dependsOnTieOrder);
    EXPECT_GT(a.result.tieBlocks, 0);
    EXPECT_TRUE(sameFloats(a.config, b.config));
    EXPECT_EQ(a.ids, b.ids);
    EXPECT_EQ(std::memcmp(&a.result.stress, &b.result.stress, sizeof(float)), 0);
    EXPECT_EQ(a.result.iterations, b.result.iterations);
}

TEST_F(SideBySideRunsTest, EqualDistancesInATieBlockAreFlagged) {
    // Four points on a unit square: the two sides (1,2) and (3,4) have the
    // same dissimilarity and, in a square start, the same distance.
    Problem p;
    p.n = 4;
    p.pairs = 6;
    // Pairs in identifier order (2,1) (3,1) (3,2) (4,1) (4,2) (4,3).
    const std::vector<float> packed = {1, 5, 3, 4, 6, 1};
    std::vector<std::int32_t> packedIds = {2 * 4 + 1, 3 * 4 + 1, 3 * 4 + 2, 4 * 4 + 1, 4 * 4 + 2, 4 * 4 + 3};
    p.delta = packed;
    std::vector<std::int32_t> index(6);
    RankSort sort;
    sort.sort(p.delta.data(), index.data(), 6);
    for (std::int32_t q = 0; q < 6; ++q)
        p.ids.push_back(packedIds[static_cast<std::size_t>(index[static_cast<std::size_t>(q)] - 1)]);
    // Rows 1..4 at (0,0), (1,0), (1,1), (0,1): d(2,1) = d(4,3) = 1.
    p.start = {0, 1, 1, 0, 0, 0, 1, 1};
    EXPECT_TRUE(runOnce(p, p.ids, p.start).result.dependsOnTieOrder);
    // Moving row 4 breaks the equality.
    p.start = {0, 1, 1, 0.2f, 0, 0, 1, 1.3f};
    EXPECT_FALSE(runOnce(p, p.ids, p.start).result.dependsOnTieOrder);
}

TEST_F(SideBySideRunsTest, EveryRunStartsFromTheRankingsOwnOrderWhateverRanBefore) {
    // Starts on a coarse grid put equal distances in the tie blocks, so each
    // run depends on the tie order it starts from. Made one after another
    // with each run carrying on from the order the run before it left, some
    // run comes out otherwise: the fixture tells the two rules apart.
    const Problem p = problem(30, 8);
    const std::int32_t runs = 6;
    std::vector<std::vector<float>> starts;
    for (std::int32_t t = 1; t <= runs; ++t) {
        std::vector<float> start = problem(30, 100 + static_cast<std::uint32_t>(t)).start;
        for (float& v : start)
            v = std::floor(v / 25.0f);
        starts.push_back(start);
    }
    std::vector<Finished> own;
    bool carriedDiffers = false;
    std::vector<std::int32_t> carried = p.ids;
    for (std::int32_t t = 1; t <= runs; ++t) {
        const std::vector<float>& start = starts[static_cast<std::size_t>(t - 1)];
        own.push_back(runOnce(p, p.ids, start));
        ASSERT_TRUE(own.back().result.dependsOnTieOrder) << t;
        const Finished chained = runOnce(p, carried, start);
        carriedDiffers = carriedDiffers || !sameFloats(chained.config, own.back().config);
        carried = chained.ids;
    }
    ASSERT_TRUE(carriedDiffers);

    // With no worker, the caller makes every run itself as it takes it.
    for (const std::int32_t workers : {0, 1, 2, 8}) {
        for (const bool callerHelps : {false, true}) {
            if (workers == 0 && !callerHelps)
                continue;
            SCOPED_TRACE(testing::Message() << workers << " workers, caller helps " << callerHelps);
            DimensionWork callerWork;
            if (callerHelps)
                callerWork.allocate(p.n, 6, p.pairs, false, true);
            SideBySideRuns pool(p.n, p.pairs, p.k, 1, workers, callerHelps ? &callerWork : nullptr);
            const auto delta =
                std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
            const auto ids =
                std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
            for (std::int32_t t = 2; t <= runs; ++t)
                pool.plan(t, starts[static_cast<std::size_t>(t - 1)], delta, ids, settings60(), true);
            pool.settled(1, p.k, own[0].result.stress, own[0].config.data());
            for (std::int32_t t = 2; t <= runs; ++t) {
                const Finished& expected = own[static_cast<std::size_t>(t - 1)];
                std::unique_ptr<SideBySideRuns::Outcome> got =
                    pool.take(t, p.k, starts[static_cast<std::size_t>(t - 1)].data());
                ASSERT_NE(got, nullptr) << t;
                EXPECT_EQ(got->status, 0);
                EXPECT_TRUE(sameFloats(got->config, expected.config)) << t;
                EXPECT_EQ(got->result.iterations, expected.result.iterations) << t;
                EXPECT_EQ(static_cast<std::int32_t>(got->stresses.size()), expected.result.iterations) << t;
                EXPECT_EQ(std::memcmp(&got->result.stress, &expected.result.stress, sizeof(float)), 0) << t;
            }
        }
    }
}

TEST_F(SideBySideRunsTest, LowerDimensionalitiesContinueFromARunThatBeatTheRunsBeforeIt) {
    // Runs from 3 axes down. A real-data run continues in k - 1 axes from
    // the configuration it reached in k axes (as the saved file gives it
    // back) when that beat the lowest stress of the runs before it in k
    // axes, and from its own start otherwise; a randomized run always from
    // its own start. The expected runs are made here one after another.
    const std::int32_t K = 3, runs = 7, randomized = 9;
    const Problem p = problem(24, 12, K);
    std::vector<std::vector<float>> starts;
    for (std::int32_t t = 1; t <= randomized; ++t)
        starts.push_back(problem(24, 300 + static_cast<std::uint32_t>(t), K).start);
    struct Made {
        std::vector<float> start;
        Finished run;
    };
    std::vector<std::vector<Made>> expected(randomized + 1); // [t][K - k]
    float lowest[K + 1] = {999.0f, 999.0f, 999.0f, 999.0f};
    std::int32_t continued = 0, restarted = 0;
    for (std::int32_t t = 1; t <= randomized; ++t) {
        std::vector<float> start = starts[static_cast<std::size_t>(t - 1)];
        for (std::int32_t k = K; k >= 1; --k) {
            Made m{start, runOnce(p, p.ids, start, k)};
            ASSERT_EQ(m.run.status, 0);
            const float stress100 = 100.0f * m.run.result.stress;
            const bool saved = t <= runs && stress100 < lowest[k];
            if (saved)
                lowest[k] = stress100;
            if (k > 1) {
                start = starts[static_cast<std::size_t>(t - 1)];
                if (saved) {
                    start = m.run.config;
                    graphFileValues(start.data(), p.n, k);
                    ++continued;
                } else {
                    ++restarted;
                }
            }
            expected[static_cast<std::size_t>(t)].push_back(std::move(m));
        }
    }
    ASSERT_GT(continued, 1);
    ASSERT_GT(restarted, 1);

    for (const std::int32_t workers : {1, 2, 8}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        DimensionWork callerWork;
        callerWork.allocate(p.n, 6, p.pairs, false, true);
        SideBySideRuns pool(p.n, p.pairs, K, 1, workers, &callerWork);
        const auto delta = std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
        const auto ids = std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
        for (std::int32_t t = 2; t <= randomized; ++t)
            pool.plan(t, starts[static_cast<std::size_t>(t - 1)], delta, ids, settings60(), t <= runs);
        // Run 1 is the caller's own, made while the workers start on the others.
        for (const Made& m : expected[1])
            pool.settled(1, static_cast<std::int32_t>(m.run.config.size()) / p.n, m.run.result.stress,
                         m.run.config.data());
        for (std::int32_t t = 2; t <= randomized; ++t)
            for (const Made& m : expected[static_cast<std::size_t>(t)]) {
                const auto k = static_cast<std::int32_t>(m.run.config.size()) / p.n;
                std::vector<float> start(m.start.begin(),
                                         m.start.begin() + static_cast<std::ptrdiff_t>(p.n) * k);
                std::unique_ptr<SideBySideRuns::Outcome> got = pool.take(t, k, start.data());
                ASSERT_NE(got, nullptr) << "run " << t << ", " << k << " axes";
                EXPECT_TRUE(sameFloats(got->start, start)) << "run " << t << ", " << k << " axes";
                EXPECT_TRUE(sameFloats(got->config, m.run.config)) << "run " << t << ", " << k << " axes";
                EXPECT_EQ(got->result.iterations, m.run.result.iterations)
                    << "run " << t << ", " << k << " axes";
            }
    }
}

TEST_F(SideBySideRunsTest, AnOutcomeIsTakenOnlyFromTheStartItWasPlannedWith) {
    const Problem p = problem(30, 8);
    const std::vector<float> otherStart(p.start.rbegin(), p.start.rend());
    // Without step-down: the runs are made in 2 axes only.
    SideBySideRuns pool(p.n, p.pairs, p.k, p.k, 2);
    const auto delta = std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
    const auto ids = std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
    for (std::int32_t t = 2; t <= 3; ++t)
        pool.plan(t, p.start, delta, ids, settings60(), false);
    EXPECT_EQ(pool.take(2, p.k, otherStart.data()), nullptr);
    // Taken once only; nothing for a run or dimensionality never planned.
    EXPECT_EQ(pool.take(2, p.k, p.start.data()), nullptr);
    EXPECT_EQ(pool.take(4, p.k, p.start.data()), nullptr);
    EXPECT_EQ(pool.take(3, 1, p.start.data()), nullptr);
    const std::unique_ptr<SideBySideRuns::Outcome> got = pool.take(3, p.k, p.start.data());
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(sameFloats(got->config, runOnce(p, p.ids, p.start).config));
}

// Randomized runs each bring their own ranked dissimilarities: once the run
// control has taken a run, the pool holds nothing of it, so what is held at
// once is the runs planned ahead, not every run of the pass.
TEST_F(SideBySideRunsTest, ARunsDissimilaritiesAreLetGoOnceTheRunControlHasTakenIt) {
    const Problem p = problem(30, 8);
    DimensionWork callerWork;
    callerWork.allocate(p.n, 6, p.pairs, false, true);
    // No worker: the run control makes every run itself as it takes it.
    SideBySideRuns pool(p.n, p.pairs, p.k, p.k, 0, &callerWork);
    std::vector<std::weak_ptr<const calc::LargeVector<float>>> deltas;
    std::vector<std::weak_ptr<const calc::LargeVector<std::int32_t>>> identifiers;
    for (std::int32_t t = 2; t <= 5; ++t) {
        const auto delta = std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
        const auto ids = std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
        pool.plan(t, p.start, delta, ids, settings60(), false);
        deltas.push_back(delta);
        identifiers.push_back(ids);
    }
    for (std::int32_t t = 2; t <= 5; ++t) {
        const auto u = static_cast<std::size_t>(t - 2);
        EXPECT_FALSE(deltas[u].expired());
        ASSERT_NE(pool.take(t, p.k, p.start.data()), nullptr);
        pool.finished(t);
        EXPECT_TRUE(deltas[u].expired()) << t;
        EXPECT_TRUE(identifiers[u].expired()) << t;
        // The runs not yet taken keep theirs.
        if (t < 5) {
            EXPECT_FALSE(deltas[u + 1].expired()) << t;
        }
    }
}

TEST_F(SideBySideRunsTest, AFailedNormalisationIsReturnedUnreported) {
    Problem p = problem(6, 5);
    std::fill(p.start.begin(), p.start.end(), 3.0f); // all rows coincide
    SideBySideRuns pool(p.n, p.pairs, p.k, 1, 2);
    pool.plan(2, p.start, std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end()),
              std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end()),
              settings60(), true);
    const auto got = pool.take(2, p.k, p.start.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->status, 26);
    EXPECT_TRUE(got->stresses.empty());
    EXPECT_EQ(got->result.failedIteration, 1);
    EXPECT_EQ(errorText(), ""); // the caller reports it, in order
}

} // namespace

namespace {

// What a keeper holds of a run: its result, the stress of every iteration,
// the last distances and disparities, made on its own from the ranking's
// order.
struct Sequential {
    std::vector<float> config, distances, disparities, stresses;
    DimensionResult result;
};

Sequential sequentialRun(const Problem& p, const std::vector<float>& start) {
    DimensionWork work;
    work.allocate(p.n, 6, p.pairs);
    NullObserver observer;
    calc::TextFile out;
    Sequential s;
    s.config = start;
    std::vector<std::int32_t> ids = p.ids;
    EXPECT_EQ(dimensionRun(s.config.data(), p.n, p.k, p.delta.data(), ids.data(), p.pairs, settings60(), work,
                           observer, out, s.result),
              0);
    s.distances.assign(work.distances.begin(), work.distances.begin() + p.pairs);
    s.disparities.assign(work.disparities.begin(), work.disparities.begin() + p.pairs);
    s.stresses.assign(work.stressHistory.begin(), work.stressHistory.begin() + s.result.iterations);
    return s;
}

} // namespace

TEST_F(SideBySideRunsTest, TheKeeperHoldsTheLowestStressAndTheEarliestRunAmongEquals) {
    const Problem p = problem(12, 21);
    const auto delta = std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
    const auto ids = std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
    DimensionWork work;
    work.allocate(p.n, 6, p.pairs);
    BestRunKeeper keeper(p.k);
    EXPECT_EQ(keeper.take(), nullptr);
    struct Offer {
        std::int32_t run;
        float stress;
        std::int32_t kept; // the run kept afterwards
    };
    const Offer offers[] = {{3, 0.20f, 3}, {2, 0.30f, 3}, {5, 0.20f, 3},
                            {4, 0.10f, 4}, {1, 0.10f, 1}, {6, 0.05f, 6}};
    for (const Offer& o : offers) {
        DimensionResult result;
        result.stress = o.stress;
        result.iterations = 2;
        std::fill(work.distances.begin(), work.distances.end(), static_cast<float>(o.run));
        keeper.offer(o.run, settings60(), delta, ids, p.start.data(), p.start.data(), p.n, p.pairs, work,
                     result);
        const std::unique_ptr<BestRunKeeper::Kept> kept = keeper.take();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->run, o.kept) << "after run " << o.run;
        EXPECT_EQ(kept->distances.front(), static_cast<float>(o.kept));
        // Back for the next offer.
        std::fill(work.distances.begin(), work.distances.end(), static_cast<float>(kept->run));
        keeper.offer(kept->run, settings60(), delta, ids, p.start.data(), p.start.data(), p.n, p.pairs, work,
                     kept->result);
    }
    ASSERT_NE(keeper.take(), nullptr);
    EXPECT_EQ(keeper.take(), nullptr); // empty once taken
}

TEST_F(SideBySideRunsTest, TheKeeperGetsTheBestRunsLastWorkAreaFromAnyThread) {
    const Problem p = problem(30, 9);
    const auto delta = std::make_shared<const calc::LargeVector<float>>(p.delta.begin(), p.delta.end());
    const auto ids = std::make_shared<const calc::LargeVector<std::int32_t>>(p.ids.begin(), p.ids.end());
    // Four starts: the problem's and three drawn from it.
    std::vector<std::vector<float>> starts(4, p.start);
    for (std::size_t r = 1; r < starts.size(); ++r)
        for (std::size_t c = 0; c < starts[r].size(); ++c)
            starts[r][c] = p.start[(c * (2 * r + 1) + r) % p.start.size()];
    std::vector<Sequential> alone;
    for (const std::vector<float>& s : starts)
        alone.push_back(sequentialRun(p, s));
    std::size_t best = 0;
    for (std::size_t r = 1; r < alone.size(); ++r)
        if (100.0f * alone[r].result.stress < 100.0f * alone[best].result.stress)
            best = r;

    for (const std::int32_t workers : {0, 1, 3}) {
        DimensionWork callerWork;
        callerWork.allocate(p.n, 6, p.pairs, false, true);
        BestRunKeeper keeper(p.k);
        SideBySideRuns pool(p.n, p.pairs, p.k, p.k, workers, &callerWork);
        pool.keepBest(&keeper);
        for (std::int32_t t = 1; t <= 4; ++t)
            pool.plan(t, starts[static_cast<std::size_t>(t - 1)], delta, ids, settings60(), true);
        for (std::int32_t t = 1; t <= 4; ++t) {
            const auto got = pool.take(t, p.k, starts[static_cast<std::size_t>(t - 1)].data());
            ASSERT_NE(got, nullptr);
            pool.settled(t, p.k, got->result.stress, got->config.data());
        }
        const std::unique_ptr<BestRunKeeper::Kept> kept = keeper.take();
        ASSERT_NE(kept, nullptr);
        const Sequential& b = alone[best];
        EXPECT_EQ(kept->run, static_cast<std::int32_t>(best) + 1) << workers << " workers";
        EXPECT_TRUE(sameFloats(kept->start, starts[best]));
        EXPECT_TRUE(sameFloats(kept->config, b.config));
        EXPECT_TRUE(sameFloats(kept->distances, b.distances));
        EXPECT_TRUE(sameFloats(kept->disparities, b.disparities));
        EXPECT_TRUE(sameFloats(kept->stresses, b.stresses));
        EXPECT_EQ(kept->result.iterations, b.result.iterations);
        EXPECT_EQ(kept->delta, delta);
    }
}
