// Speed of the placement engine: new rows placed into a 1,000-row, 3-axis
// calibration (40 columns), whole runs from the input files to the score
// files, the gauge unbound:
//   - 20 and 100 new rows, one axis at a time (51 trials per row and axis);
//   - new rows by simultaneous axes (27,051 trials per row), per row;
// each on all cores and on the calling thread alone; and the ranking of
// the calibration dissimilarities alone (the 499,500 Bray-Curtis values of
// 1,000 rows of counts, sorted in place with their positions) on 8 threads
// and on one.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"
#include "calc/SheetWriter.h"
#include "placerows7/GridSearch.h"
#include "placerows7/PlaceRowsRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

// A linear congruential generator on 32 bits of state: the unsigned arithmetic wraps modulo 2^32,
// so a given seed yields the same data in every run.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Keeping the top 24 bits makes the conversion to float exact, so the result lies in [0,
        // 1) and cannot round up to 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Community-like counts along three latent axes; the latent positions
// serve as the calibration scores.
void writeMatrix(const std::string& file, int n, int m, Lcg& rng, std::vector<float>* positions) {
    // Positions are stored axis by axis: row i has its three coordinates at i, n + i and 2n + i.
    std::vector<float> pos(static_cast<std::size_t>(n) * 3);
    for (float& v : pos)
        v = rng.next();
    // The centres come from their own fixed seed, not from rng, so two calls with the same m give
    // each species the same centre. That keeps the new rows comparable with the calibration rows.
    Lcg centres{777u};
    std::vector<float> x(static_cast<std::size_t>(n) * m);
    for (int j = 0; j < m; ++j) {
        const float c1 = centres.next(), c2 = centres.next(), c3 = centres.next();
        for (int i = 0; i < n; ++i) {
            const float d1 = pos[static_cast<std::size_t>(i)] - c1;
            const float d2 = pos[static_cast<std::size_t>(n + i)] - c2;
            const float d3 = pos[static_cast<std::size_t>(2 * n + i)] - c3;
            // Cells are stored column by column. A row standing on a species' centre gets a count
            // of 15 to about 45; at a squared distance of 0.1 the exponential is 0.37 and the
            // count falls to 5 to 16; far away it floors to 0.
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n] =
                std::floor(30.0f * std::exp(-(d1 * d1 + d2 * d2 + d3 * d3) / 0.1f) * (0.5f + rng.next()));
        }
    }
    // One more of the first species in every row leaves no row empty, so no dissimilarity between
    // rows divides by a zero total.
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] += 1.0f;
    std::vector<std::string> rows, cols;
    // Names are padded to 12 characters: "R1" gets 10 spaces, "R1000" gets 7.
    for (int i = 0; i < n; ++i)
        rows.push_back("R" + std::to_string(i + 1) + std::string(11 - std::to_string(i + 1).size(), ' '));
    for (int j = 0; j < m; ++j)
        cols.push_back("S" + std::to_string(j + 1) + std::string(11 - std::to_string(j + 1).size(), ' '));
    std::string types(static_cast<std::size_t>(m), 'Q'), re = "Plot        ", ce = "Species     ";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    calc::WRITESHEET(f, n, m, x.data(), rows, cols, types, re, ce, 0, 1, 1);
    if (f)
        std::fclose(f);
    // Only the calibration call passes a vector; its positions are also written as the 3-axis
    // score file. The new rows have none, since their scores are what the run looks for.
    if (positions) {
        *positions = pos;
        std::int32_t st = 0;
        calc::WRITEGRAPH("CALIB.GPH", "calibration", 3, 3, n, positions->data(), rows, 0, st);
    }
}

void placeRows(benchmark::State& state, int method) {
    const int newRows = static_cast<int>(state.range(0));
    const std::int32_t threads = static_cast<std::int32_t>(state.range(1));
    benchsupport::EngineBenchFolder folder("placerows-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    // Both matrices draw from this one generator in turn, so swapping or adding a call changes the
    // data of those after it.
    Lcg rng{2024u};
    std::vector<float> positions;
    writeMatrix("CALIB.QEL", 1000, 40, rng, &positions);
    writeMatrix("WORK.QEL", newRows, 40, rng, nullptr);
    testsupport::OptionsFileBuilder b;
    b.set(Item::NmsDistance, {"1"})
        .set(Item::CalibrationDataFile, {"CALIB.QEL"})
        .set(Item::CalibrationScoresFile, {"CALIB.GPH"})
        .set(Item::Method, {std::to_string(method)});
    b.set(Item::Flag, {"1"})
        .set(Item::Limit, {"5."})
        .set(Item::Intermediate, {"1"})
        .set(Item::NmsTieHandling, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        if (placerows::runPlaceRows(threads) != 0)
            state.SkipWithError("placement failed");
    }
    state.counters["rows"] = newRows;
}

void BM_OneAxisAtATime(benchmark::State& state) {
    placeRows(state, 2);
}
void BM_SimultaneousAxes(benchmark::State& state) {
    placeRows(state, 1);
}

void BM_RankCalibrationPairs(benchmark::State& state) {
    const int n = 1000, m = 40;
    Lcg rng{7};
    // Stored row by row, unlike the matrix files above, so the loop over k reads adjacent cells.
    std::vector<float> counts(static_cast<std::size_t>(n) * m);
    for (float& c : counts) {
        const float u = rng.next();
        // About 60% of the cells are 0; the rest run from 10 (u = 0.6 gives 10.8) to 29.
        c = u < 0.6f ? 0.0f : std::floor(u * u * 30.0f);
    }
    std::vector<float> dissim;
    dissim.reserve(static_cast<std::size_t>(n) * (n - 1) / 2);
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            double diff = 0.0, sum = 0.0;
            for (int k = 0; k < m; ++k) {
                const double a = counts[static_cast<std::size_t>(i) * m + k],
                             b = counts[static_cast<std::size_t>(j) * m + k];
                diff += std::fabs(a - b);
                sum += a + b;
            }
            // Two rows without any counts would give 0/0; they count as identical.
            dissim.push_back(sum > 0.0 ? static_cast<float>(diff / sum) : 0.0f);
        }
    const auto count = static_cast<std::int32_t>(dissim.size());
    placerows::LevelEvaluator pool(static_cast<std::int32_t>(state.range(0)));
    std::vector<float> values(dissim.size());
    std::vector<placerows::PairRow> slots(dissim.size());
    for (auto _ : state) {
        state.PauseTiming();
        // Ranking sorts in place, so each iteration needs the unsorted values back; the copy is
        // kept out of the timing.
        values = dissim;
        state.ResumeTiming();
        pool.rankValues(values.data(), slots.data(), count);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(slots.data());
    }
    state.counters["values"] = count;
}

} // namespace

// The argument is the thread count. Wall time is reported because the work is spread over threads,
// and the CPU time covers the whole process, not just the calling thread.
BENCHMARK(BM_RankCalibrationPairs)
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// Arguments: new rows, then threads (0: all cores).
BENCHMARK(BM_OneAxisAtATime)
    ->Args({20, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
// One row is enough here: its 27,051 trials exceed the 15,300 (100 x 3 x 51) that 100 rows take
// one axis at a time.
BENCHMARK(BM_SimultaneousAxes)->Args({1, 0})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
