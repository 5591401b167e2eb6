// Speed of the scaling engine on a 500-row community matrix:
//   - one 2-dimensional run from a random start (ranking included), the
//     counterpart of a single monoMDS fit;
//   - its parts: the ranking of the dissimilarities, and one monotone
//     regression of the 124,750 distances of a run 20 iterations in (the
//     serial step that bounds a run: its merge decisions are data-dependent
//     and must be made one after another to keep every sum bit for bit);
//   - a whole medium autopilot (50 real and 50 randomized runs from 4 to 1
//     dimensions, then the final run) on 500 x 150, the counterpart of
//     metaMDS with 20 random starts, with one worker thread per core and
//     with every run on the calling thread;
//   - twenty random starts in 2 axes only, from 500 to 4,000 rows of 300
//     species (run one size at a time under /usr/bin/time -v for its peak
//     memory), to see how time and memory grow with the rows.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/MonotoneRegression.h"
#include "calc/Random.h"
#include "calc/TextFile.h"
#include "rankscaling7/MonotoneFit.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/ScalingRun.h"
#include "rankscaling7/SideBySideRuns.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using namespace rankscaling;

// Sparse community-like counts with gradients along two latent axes.
std::vector<float> communityMatrix(int n, int m, std::uint32_t seed) {
    // Fixed seed and unsigned arithmetic that wraps at 2^32, so a given n, m and seed yield the
    // same table.
    std::uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits over 2^24: a float holds them exactly, so the result is at least 0 and
        // stays below 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    // `pos` holds the n first-axis positions, then the n second-axis ones. `x` is stored column by
    // column: row i of species j is at i + j * n.
    std::vector<float> pos(static_cast<std::size_t>(n) * 2), x(static_cast<std::size_t>(n) * m);
    for (float& v : pos)
        v = next();
    for (int j = 0; j < m; ++j) {
        const float c1 = next(), c2 = next();
        for (int i = 0; i < n; ++i) {
            const float d1 = pos[static_cast<std::size_t>(i)] - c1,
                        d2 = pos[static_cast<std::size_t>(n + i)] - c2;
            // A bell around the species' optimum (c1, c2): 20 at the optimum, about 7.4 at a
            // squared distance of 0.08, and about 0.9 at a distance of 0.5. There the draw below
            // gives only 0 or 1, which is where the many zeros come from.
            const float expected = 20.0f * std::exp(-(d1 * d1 + d2 * d2) / 0.08f);
            // The random factor lies between 0 and 2, so counts are whole numbers from 0 to 39.
            const float v = std::floor(expected * next() * 2.0f);
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n] = v;
        }
    }
    // No empty row: every row gets one of the first column.
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] += 1.0f;
    return x;
}

// Returns 0 from both hooks and does nothing else, so observing adds next to nothing to the timed
// runs.
class NullObserver : public IterationObserver {
  public:
    std::int32_t beforeIteration(std::int32_t) override { return 0; }
    std::int32_t afterStress(std::int32_t, float) override { return 0; }
};

// The dissimilarities are computed once, untimed. Each pass then restores the unsorted values,
// ranks them, draws the same start and runs the scaling, so all of these count in the time.
void BM_OneRun500Rows2D(benchmark::State& state) {
    const int n = 500, m = 150, k = 2;
    std::vector<float> x = communityMatrix(n, m, 11);
    std::vector<std::string> names(static_cast<std::size_t>(m), std::string(12, ' '));
    // 500 * 499 / 2 = 124,750, the length of every per-pair array here.
    const std::int32_t pairs = n * (n - 1) / 2;
    std::vector<float> packed(static_cast<std::size_t>(pairs));
    std::string measure;
    std::int32_t request = 0;
    std::vector<double> stats(static_cast<std::size_t>(m));
    if (calc::DISTMATRIX(1, x.data(), n, m, packed.data(), 0, names, measure, std::string(m, 'Q'), request,
                         stats.data()) != 0) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    DimensionWork work;
    // Room for 6 dimensions although the run uses 2. Allocating before the loop keeps this cost
    // out of the time.
    work.allocate(n, 6, pairs);
    std::vector<float> delta(packed.size());
    std::vector<std::int32_t> ids(packed.size()), packedIds(packed.size());
    std::vector<float> config(static_cast<std::size_t>(n) * k);
    NullObserver observer;
    calc::TextFile out;
    out.open("/dev/null", calc::TextFile::Mode::Write);
    std::int32_t iterations = 0;
    for (auto _ : state) {
        // The sort reorders `delta` in place; without this copy, later passes would rank data
        // already in order.
        delta = packed;
        std::int32_t p = 0;
        // Walks the pairs in packed order, (2,1), (3,1), (3,2) and so on, with rows counted from
        // 1. As j is less than n, i * n + j is unique and splits back by division: (3,2) becomes
        // 1502, and 1502 / 500 gives 3, remainder 2.
        for (int i = 2; i <= n; ++i)
            for (int j = 1; j < i; ++j)
                packedIds[static_cast<std::size_t>(p++)] = i * n + j;
        work.rankSort.sort(delta.data(), work.sortIndex.data(), pairs);
        // sortIndex holds packed positions counted from 1, hence the - 1. If its first entry is 3,
        // the smallest dissimilarity belongs to packedIds[2], the pair (3,2). Afterwards ids[q]
        // names the pair of delta[q].
        for (std::int32_t q = 0; q < pairs; ++q)
            ids[static_cast<std::size_t>(q)] =
                packedIds[static_cast<std::size_t>(work.sortIndex[static_cast<std::size_t>(q)] - 1)];
        // The generator's state is reset on each pass, so every pass runs from the same start and
        // the times are comparable.
        std::int32_t seed = -71, s1 = 0, s2 = 0, s3 = 0;
        for (float& v : config)
            v = 100.0f * calc::UNIFRAND(seed, s1, s2, s3);
        DimensionSettings settings;
        // An upper limit: the run may end sooner, so the count actually made is reported as a
        // counter beside the time.
        settings.maxIterations = 200;
        settings.stabilityCriterion = 0.00001f;
        settings.tieMode = 1;
        DimensionResult res;
        dimensionRun(config.data(), n, k, delta.data(), ids.data(), pairs, settings, work, observer, out,
                     res);
        iterations = res.iterations;
        benchmark::DoNotOptimize(res.stress);
    }
    state.counters["iterations"] = iterations;
}
BENCHMARK(BM_OneRun500Rows2D)->Unit(benchmark::kMillisecond);

// Ranked dissimilarities and identifiers of the 500-row benchmark matrix.
struct RankedInput {
    // `packed` and `packedIds` keep the packed order; `delta` and `ids` hold the same entries in
    // ranked order, matching position by position.
    std::int32_t n = 500, pairs = 0;
    std::vector<float> packed, delta;
    std::vector<std::int32_t> packedIds, ids;
};

// Builds the same table as BM_OneRun500Rows2D (150 species, seed 11) and ranks it. On success
// `work` is allocated and its sortIndex filled; on false it is untouched and `r` is only partly
// filled, so callers must stop.
bool rankedInput(RankedInput& r, DimensionWork& work) {
    const int m = 150;
    std::vector<float> x = communityMatrix(r.n, m, 11);
    std::vector<std::string> names(static_cast<std::size_t>(m), std::string(12, ' '));
    r.pairs = r.n * (r.n - 1) / 2;
    r.packed.resize(static_cast<std::size_t>(r.pairs));
    std::string measure;
    std::int32_t request = 0;
    std::vector<double> stats(static_cast<std::size_t>(m));
    if (calc::DISTMATRIX(1, x.data(), r.n, m, r.packed.data(), 0, names, measure, std::string(m, 'Q'),
                         request, stats.data()) != 0)
        return false;
    work.allocate(r.n, 6, r.pairs);
    r.packedIds.resize(r.packed.size());
    std::int32_t p = 0;
    for (int i = 2; i <= r.n; ++i)
        for (int j = 1; j < i; ++j)
            r.packedIds[static_cast<std::size_t>(p++)] = i * r.n + j;
    r.delta = r.packed;
    work.rankSort.sort(r.delta.data(), work.sortIndex.data(), r.pairs);
    r.ids.resize(r.packed.size());
    for (std::int32_t q = 0; q < r.pairs; ++q)
        r.ids[static_cast<std::size_t>(q)] =
            r.packedIds[static_cast<std::size_t>(work.sortIndex[static_cast<std::size_t>(q)] - 1)];
    return true;
}

void BM_RankDissimilarities500Rows(benchmark::State& state) {
    RankedInput r;
    DimensionWork work;
    // Besides the input, this call sets up the sortIndex storage that the timed sort writes to.
    if (!rankedInput(r, work)) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    for (auto _ : state) {
        // Restores the unsorted order before each sort. The copy, about half a megabyte, is part
        // of the measured time.
        r.delta = r.packed;
        work.rankSort.sort(r.delta.data(), work.sortIndex.data(), r.pairs);
        benchmark::DoNotOptimize(work.sortIndex.data());
    }
}
BENCHMARK(BM_RankDissimilarities500Rows)->Unit(benchmark::kMillisecond);

// All steps up to the loop are untimed setup: a short scaling run gives distances typical of a run
// under way, and the loop then repeats the fit on those unchanged distances.
void BM_MonotoneFit500Rows(benchmark::State& state) {
    RankedInput r;
    DimensionWork work;
    if (!rankedInput(r, work)) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    const int k = 2;
    std::vector<float> config(static_cast<std::size_t>(r.n) * k);
    std::int32_t seed = -71, s1 = 0, s2 = 0, s3 = 0;
    for (float& v : config)
        v = 100.0f * calc::UNIFRAND(seed, s1, s2, s3);
    NullObserver observer;
    calc::TextFile out;
    out.open("/dev/null", calc::TextFile::Mode::Write);
    DimensionSettings settings;
    settings.maxIterations = 20;
    DimensionResult res;
    // Updates `config` in place; the configuration it leaves is what the distances below are taken
    // from.
    dimensionRun(config.data(), r.n, k, r.delta.data(), r.ids.data(), r.pairs, settings, work, observer, out,
                 res);
    normaliseConfiguration(config.data(), r.n, k);
    std::vector<float> distances(static_cast<std::size_t>(r.pairs)), fitted(distances.size());
    // Passing the ranked ids puts the distances in the order of `delta`, which the fit relies on:
    // distances[q] and delta[q] must belong to the same pair.
    CFGDIST(config.data(), r.n, k, r.ids.data(), distances.data(), r.pairs);
    MonotoneFit fit;
    fit.allocate(r.pairs);
    // Needs the ranked dissimilarities, and must come before the first fitRanked, which works on
    // these tie blocks.
    fit.rankTies(r.delta.data(), r.pairs);
    std::int32_t blocks = 0, tied = 0;
    // The first fit puts the tie blocks in order; later ones time the rounds.
    fit.fitRanked(distances.data(), fitted.data(), r.pairs, r.ids.data(), 1, blocks, tied);
    for (auto _ : state) {
        fit.fitRanked(distances.data(), fitted.data(), r.pairs, r.ids.data(), 1, blocks, tied);
        benchmark::DoNotOptimize(fitted.data());
    }
}
BENCHMARK(BM_MonotoneFit500Rows)->Unit(benchmark::kMicrosecond);

void BM_MediumAutopilot500x150(benchmark::State& state) {
    const int n = 500, m = 150;
    benchsupport::EngineBenchFolder folder("bench_rankscaling7");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    // runRankScaling receives only a worker count; the table and the options reach it through the
    // files written here, so both must exist before the loop.
    folder.writeMatrix("WORK.QEL", n, m, communityMatrix(n, m, 5), "S", "sp", "Plot", "Species");
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"benchmark"})
        .set(Item::NmsDistance, {"1"})
        .set(Item::NMSAutopilot, {"2"})
        .set(Item::NMSSpeed, {"2"})
        .set(Item::NmsTieHandling, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build(331));
    // Argument: worker threads (0: one per core, as the program runs it).
    const auto workers = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        runRankScaling(workers > 0 ? workers : SideBySideRuns::defaultWorkers());
    // A failed analysis still prints a time, so read this counter along with it: 0 means the run
    // went through.
    state.counters["failed"] = folder.runFailed() ? 1 : 0;
}
BENCHMARK(BM_MediumAutopilot500x150)
    ->ArgName("workers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The number of pairs grows with the square of the rows: 124,750 at 500 rows and 7,998,000 at
// 4,000, about 64 times as many.
void BM_TwentyStarts2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = 300;
    benchsupport::EngineBenchFolder folder("bench_rankscaling7");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    folder.writeMatrix("WORK.QEL", n, m, communityMatrix(n, m, 17), "S", "sp", "Plot", "Species");
    testsupport::OptionsFileBuilder b;
    // With the autopilot option at 1 instead of the 2 used above, the settings are spelled out one
    // by one: 2 axes, 200 iterations at most, 20 real-data runs and 0 randomized ones.
    b.set(Item::Description, {"benchmark"})
        .set(Item::NmsDistance, {"1"})
        .set(Item::Coordinates, {"1"})
        .set(Item::Axes60, {"2"})
        .set(Item::MaxIterations, {"200"})
        .set(Item::Reduction, {"1"});
    b.set(Item::StepLength, {"0.2"})
        .set(Item::WriteConfiguration, {"1"})
        .set(Item::Rotation, {"1"})
        .set(Item::NMSRandomOption, {"2"})
        .set(Item::NMSRandomSeeds, {"4321", "0"})
        .set(Item::NmsRandomizationTest, {"1"});
    b.set(Item::NmsRandomizationRuns, {"0"})
        .set(Item::NMSRealRuns, {"20"})
        .set(Item::NMSStable, {"0.00001"})
        .set(Item::NMSLastN, {"10"})
        .set(Item::NMSStepDown, {"1"})
        .set(Item::NMSLogList, {"1"});
    b.set(Item::NMSStress, {"1"}).set(Item::NMSAutopilot, {"1"}).set(Item::NmsTieHandling, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build(331));
    for (auto _ : state)
        runRankScaling(SideBySideRuns::defaultWorkers());
    state.counters["failed"] = folder.runFailed() ? 1 : 0;
}
// Processor time covers all threads of the process and wall time the wait; their ratio shows how
// well the runs fill the cores.
BENCHMARK(BM_TwentyStarts2D)
    ->ArgName("rows")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
