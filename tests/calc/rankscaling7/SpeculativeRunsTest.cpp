// Runs computed ahead are taken only when they are the run the caller would
// compute: the tie-order proof a dimension run gives (a reordering of tied
// identifiers changes nothing unless equal distances meet in a tie block),
// and the checks of the scheduler on start, dissimilarities and tie order.
#include "CalcRunFixture.h"

#include "rankscaling7/RankSort.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/SpeculativeRuns.h"

#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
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

Problem problem(std::int32_t n, std::uint32_t seed) {
    std::uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    Problem p;
    p.n = n;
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
    p.start.resize(static_cast<std::size_t>(n * p.k));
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

struct Finished {
    std::vector<float> config;
    std::vector<std::int32_t> ids;
    DimensionResult result;
    std::int32_t status = 0;
};

Finished runOnce(const Problem& p, std::vector<std::int32_t> ids, const std::vector<float>& start) {
    DimensionWork work;
    work.allocate(p.n, 6, p.pairs);
    DimensionSettings settings;
    settings.maxIterations = 60;
    settings.tieMode = 1;
    NullObserver observer;
    calc::TextFile out;
    Finished f;
    f.config = start;
    f.status = dimensionRun(f.config.data(), p.n, p.k, p.delta.data(), ids.data(), p.pairs, settings, work,
                            observer, out, f.result);
    f.ids = ids;
    return f;
}

class SpeculativeRunsTest : public testsupport::CalcRunFixture {};

TEST_F(SpeculativeRunsTest, TieOrderChangesNothingWithoutEqualTiedDistances) {
    const Problem p = problem(40, 3);
    const Finished a = runOnce(p, p.ids, p.start);
    const Finished b = runOnce(p, tiesReversed(p), p.start);
    ASSERT_EQ(a.status, 0);
    ASSERT_FALSE(a.result.dependsOnTieOrder);
    ASSERT_FALSE(b.result.dependsOnTieOrder);
    EXPECT_GT(a.result.tieBlocks, 0);
    EXPECT_EQ(std::memcmp(a.config.data(), b.config.data(), a.config.size() * sizeof(float)), 0);
    EXPECT_EQ(a.ids, b.ids);
    EXPECT_EQ(std::memcmp(&a.result.stress, &b.result.stress, sizeof(float)), 0);
    EXPECT_EQ(a.result.iterations, b.result.iterations);
}

TEST_F(SpeculativeRunsTest, EqualDistancesInATieBlockAreFlagged) {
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

TEST_F(SpeculativeRunsTest, TakesOnlyTheRunItWasPlannedAs) {
    const Problem p = problem(30, 8);
    const std::vector<float> otherStart(p.start.rbegin(), p.start.rend());
    auto inputs = [&](std::int32_t run, const std::vector<std::int32_t>& ids) {
        SpeculativeRuns::Inputs in;
        in.run = run;
        in.axes = p.k;
        in.start = p.start;
        in.delta = std::make_shared<const std::vector<float>>(p.delta);
        in.ids = std::make_shared<const std::vector<std::int32_t>>(ids);
        in.settings.maxIterations = 60;
        in.settings.tieMode = 1;
        return in;
    };
    const Finished direct = runOnce(p, p.ids, p.start);
    SpeculativeRuns ahead(p.n, p.pairs, 3, 4);
    for (std::int32_t run = 2; run <= 6; ++run)
        ahead.plan(inputs(run, run == 4 ? tiesReversed(p) : p.ids));

    // Same inputs: the outcome of the direct computation, every iteration.
    std::unique_ptr<SpeculativeRuns::Outcome> got =
        ahead.take(2, p.k, p.start.data(), p.delta.data(), p.ids.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(static_cast<std::int32_t>(got->stresses.size()), direct.result.iterations);
    EXPECT_EQ(std::memcmp(got->config.data(), direct.config.data(), direct.config.size() * sizeof(float)), 0);
    EXPECT_EQ(got->identifiers(p.n), direct.ids);
    // Another start, or other dissimilarities: not this run.
    EXPECT_EQ(ahead.take(3, p.k, otherStart.data(), p.delta.data(), p.ids.data()), nullptr);
    std::vector<float> otherDelta = p.delta;
    otherDelta.back() += 1.0f;
    EXPECT_EQ(ahead.take(4, p.k, p.start.data(), otherDelta.data(), p.ids.data()), nullptr);
    // Planned with reversed ties but proven not to depend on them.
    // (Run 4 was dropped above; run 5 was planned with the current order.)
    got = ahead.take(6, p.k, p.start.data(), p.delta.data(), tiesReversed(p).data());
    ASSERT_NE(got, nullptr); // run 5 dropped on the way
    EXPECT_EQ(std::memcmp(got->config.data(), direct.config.data(), direct.config.size() * sizeof(float)), 0);
    // Nothing left, nothing planned for a run gone past.
    EXPECT_EQ(ahead.take(7, p.k, p.start.data(), p.delta.data(), p.ids.data()), nullptr);
}

TEST_F(SpeculativeRunsTest, RunsAfterRecycledOutcomesAndOnTheCallersWorkAreaAreUnchanged) {
    // One worker and a window of one: the caller computes some planned runs
    // itself (on its own work area here), the worker the others; every
    // outcome is given back before the next is taken, so later runs reuse
    // the storage of earlier ones. Outcomes keep the tied positions' rows
    // (any pair count below the limit) or whole orders (limit 0).
    const Problem p = problem(30, 8);
    const Finished direct = runOnce(p, p.ids, p.start);
    for (const std::int32_t tiedOnlyBelow : {SpeculativeRuns::TiedOnlyBelowPairs, 0}) {
        SCOPED_TRACE(tiedOnlyBelow);
        DimensionWork callerWork;
        callerWork.allocate(p.n, 6, p.pairs);
        SpeculativeRuns ahead(p.n, p.pairs, 1, 1, &callerWork, tiedOnlyBelow);
        for (std::int32_t run = 2; run <= 7; ++run) {
            SpeculativeRuns::Inputs in;
            in.run = run;
            in.axes = p.k;
            in.start = p.start;
            in.delta = std::make_shared<const std::vector<float>>(p.delta);
            in.ids = std::make_shared<const std::vector<std::int32_t>>(p.ids);
            in.settings.maxIterations = 60;
            in.settings.tieMode = 1;
            ahead.plan(std::move(in));
        }
        for (std::int32_t run = 2; run <= 7; ++run) {
            std::unique_ptr<SpeculativeRuns::Outcome> got =
                ahead.take(run, p.k, p.start.data(), p.delta.data(), p.ids.data());
            ASSERT_NE(got, nullptr) << run;
            EXPECT_EQ(
                std::memcmp(got->config.data(), direct.config.data(), direct.config.size() * sizeof(float)),
                0)
                << run;
            EXPECT_EQ(got->identifiers(p.n), direct.ids) << run;
            EXPECT_EQ(static_cast<std::int32_t>(got->stresses.size()), direct.result.iterations) << run;
            EXPECT_EQ(got->onlyTied, tiedOnlyBelow > p.pairs) << run;
            ahead.recycle(std::move(got));
        }
    }
}

TEST_F(SpeculativeRunsTest, RunsThatDependOnTheTieOrderStartFromTheOrderTheRunBeforeLeft) {
    // Starts on a coarse grid put equal distances in the tie blocks, so
    // each run depends on the tie order it starts from: the order the run
    // before it left. The runs are planned before any of them is known;
    // each must still come out as the run made in sequence, whether a
    // worker waited for the order or the caller computed the run itself.
    const Problem p = problem(30, 8);
    const std::int32_t runs = 6;
    std::vector<std::vector<float>> starts;
    for (std::int32_t t = 1; t <= runs; ++t) {
        std::vector<float> start = problem(30, 100 + static_cast<std::uint32_t>(t)).start;
        for (float& v : start)
            v = std::floor(v / 25.0f);
        starts.push_back(start);
    }
    std::vector<Finished> sequence;
    std::vector<std::int32_t> ids = p.ids;
    for (std::int32_t t = 1; t <= runs; ++t) {
        sequence.push_back(runOnce(p, ids, starts[static_cast<std::size_t>(t - 1)]));
        ASSERT_TRUE(sequence.back().result.dependsOnTieOrder) << t;
        ids = sequence.back().ids;
    }
    ASSERT_NE(sequence[0].ids, p.ids);

    struct Case {
        std::int32_t workers;
        std::size_t window;
        std::int32_t tiedOnlyBelow; // 0: outcomes keep whole orders
    };
    constexpr std::int32_t Tied = SpeculativeRuns::TiedOnlyBelowPairs;
    for (const Case c :
         {Case{1, 1, Tied}, Case{3, 2, Tied}, Case{4, 8, Tied}, Case{1, 1, 0}, Case{3, 2, 0}}) {
        SCOPED_TRACE(c.tiedOnlyBelow);
        SpeculativeRuns ahead(p.n, p.pairs, c.workers, c.window, nullptr, c.tiedOnlyBelow);
        const auto delta = std::make_shared<const std::vector<float>>(p.delta);
        const auto planned = std::make_shared<const std::vector<std::int32_t>>(p.ids);
        for (std::int32_t t = 2; t <= runs; ++t) {
            SpeculativeRuns::Inputs in;
            in.run = t;
            in.axes = p.k;
            in.start = starts[static_cast<std::size_t>(t - 1)];
            in.delta = delta;
            in.ids = planned; // the order before run 1
            in.settings.maxIterations = 60;
            in.settings.tieMode = 1;
            in.previousRun = t - 1;
            in.previousAxes = p.k;
            ahead.plan(std::move(in));
        }
        // Run 1 is the caller's own.
        std::vector<std::int32_t> current = sequence[0].ids;
        ahead.settled(1, p.k, current.data());
        // Time for the workers to reach the runs first (otherwise the
        // caller computes them; the outcomes are the same either way).
        if (c.workers > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (std::int32_t t = 2; t <= runs; ++t) {
            const Finished& expected = sequence[static_cast<std::size_t>(t - 1)];
            std::unique_ptr<SpeculativeRuns::Outcome> got = ahead.take(
                t, p.k, starts[static_cast<std::size_t>(t - 1)].data(), p.delta.data(), current.data());
            ASSERT_NE(got, nullptr) << c.workers << " workers, run " << t;
            EXPECT_EQ(std::memcmp(got->config.data(), expected.config.data(),
                                  expected.config.size() * sizeof(float)),
                      0)
                << c.workers << " workers, run " << t;
            EXPECT_EQ(got->result.iterations, expected.result.iterations)
                << c.workers << " workers, run " << t;
            current = got->identifiers(p.n);
            EXPECT_EQ(current, expected.ids) << c.workers << " workers, run " << t;
            ahead.recycle(std::move(got));
            ahead.settled(t, p.k, current.data());
        }
    }
}

TEST_F(SpeculativeRunsTest, AFailedNormalisationIsReturnedUnreported) {
    Problem p = problem(6, 5);
    std::fill(p.start.begin(), p.start.end(), 3.0f); // all rows coincide
    SpeculativeRuns::Inputs in;
    in.run = 2;
    in.axes = p.k;
    in.start = p.start;
    in.delta = std::make_shared<const std::vector<float>>(p.delta);
    in.ids = std::make_shared<const std::vector<std::int32_t>>(p.ids);
    SpeculativeRuns ahead(p.n, p.pairs, 2, 2);
    ahead.plan(in);
    const auto got = ahead.take(2, p.k, p.start.data(), p.delta.data(), p.ids.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->status, 26);
    EXPECT_TRUE(got->stresses.empty());
    EXPECT_EQ(got->result.failedIteration, 1);
    EXPECT_EQ(errorText(), ""); // the caller reports it, in order
}

} // namespace

namespace {

// An outcome keeps the rows of its tied positions only: the pairs outside
// the tie blocks are where the ranking put them; or the rows of every
// position. Either gives the same order. 4 rows: identifiers
// (2,1)=9, (3,1)=13, (3,2)=14, (4,1)=17, (4,2)=18, (4,3)=19; positions 1-2
// and 4-5 are the tie blocks.
TEST(SpeculativeRunsOutcomeTest, FinalOrderFromTheTiedPositionsRows) {
    constexpr std::int32_t n = 4;
    const std::vector<float> delta = {0.1f, 0.3f, 0.3f, 0.5f, 0.7f, 0.7f};
    const std::vector<std::int32_t> ranked = {9, 13, 14, 17, 18, 19};
    auto rowsOf = [](std::vector<std::int32_t> ids) {
        std::vector<PairRows> rows(ids.size());
        decodePairRows(ids.data(), n, rows.data(), 0, static_cast<std::int32_t>(ids.size()));
        return rows;
    };
    struct Case {
        std::vector<std::int32_t> kept; // identifiers of the rows kept
        std::vector<std::int32_t> order;
    };
    const Case cases[] = {
        {{14, 13, 19, 18}, {9, 14, 13, 17, 19, 18}},
        {{13, 14, 18, 19}, {9, 13, 14, 17, 18, 19}},
        {{13, 14, 19, 18}, {9, 13, 14, 17, 19, 18}},
    };
    for (const bool onlyTied : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(onlyTied);
            SpeculativeRuns::Outcome out;
            out.delta = std::make_shared<const std::vector<float>>(delta);
            out.ids = std::make_shared<const std::vector<std::int32_t>>(ranked);
            out.rows = rowsOf(onlyTied ? c.kept : c.order);
            out.onlyTied = onlyTied;
            EXPECT_EQ(out.identifiers(n), c.order);
            std::vector<PairRows> rows(delta.size());
            out.order(rows.data(), n);
            const std::vector<PairRows> expected = rowsOf(c.order);
            for (std::size_t p = 0; p < rows.size(); ++p)
                EXPECT_TRUE(rows[p].q == expected[p].q && rows[p].r == expected[p].r) << p;
            EXPECT_TRUE(out.sameOrder(c.order.data(), n));
            std::vector<std::int32_t> other = c.order;
            std::swap(other[0], other[3]); // two untied positions
            EXPECT_FALSE(out.sameOrder(other.data(), n));
            other = c.order;
            std::swap(other[4], other[5]); // within a tie block
            EXPECT_FALSE(out.sameOrder(other.data(), n));
        }
}

} // namespace
