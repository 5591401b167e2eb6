// Principal coordinates of 2000 and 5000 rows (Sorensen distances), on one
// thread and on the machine's cores, and of 2000 rows with a 999-run
// randomization test. peak_MiB is the process's high-water mark: run one
// benchmark a process (--benchmark_filter) for the figure of that size.
//
// Figures: see the table at the end of this file.
#include "princoords7/PrincCoordsRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"
#include "calc/Distances.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

constexpr int Cols = 40;

// A survey-like table: counts along two latent gradients, most cells 0,
// every row holding its first species.
void writeSurvey(int rows, int cols) {
    std::vector<float> x(static_cast<std::size_t>(rows) * cols);
    std::uint32_t state = 2976;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    std::vector<double> pos(static_cast<std::size_t>(rows) * 2);
    for (double& v : pos)
        v = uniform();
    for (int j = 0; j < cols; ++j) {
        const double c1 = uniform(), c2 = uniform();
        for (int i = 0; i < rows; ++i) {
            const double d1 = pos[static_cast<std::size_t>(i)] - c1,
                         d2 = pos[static_cast<std::size_t>(rows + i)] - c2;
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * rows] =
                static_cast<float>(std::floor(40.0 * std::exp(-(d1 * d1 + d2 * d2) / 0.05) * uniform()));
        }
    }
    for (int i = 0; i < rows; ++i)
        x[static_cast<std::size_t>(i)] += 1.0f;
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", rows, cols, x, "R", "S", "Plot", "Species");
}

void writeMatrix(int rows) {
    std::vector<float> x(static_cast<std::size_t>(rows) * Cols);
    std::uint32_t state = 99;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int j = 0; j < Cols; ++j)
        for (int i = 0; i < rows; ++i) {
            const double d = 6.0 * i / rows - 0.15 * j;
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * rows] =
                static_cast<float>(std::floor(20.0 * std::exp(-0.5 * d * d) * uniform() + 1.0));
        }
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", rows, Cols, x, "R", "S", "Plot", "Species");
}

void runPcoa(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("pcoabench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const int runs = static_cast<int>(state.range(1));
    const int cols = static_cast<int>(state.range(3));
    if (cols > 0)
        writeSurvey(rows, cols);
    else
        writeMatrix(rows);
    // The widest vector instructions the kernels may use: 2 AVX-512, 1 AVX2,
    // 0 none (as far as the processor has them).
    calc::limitDistanceKernels(static_cast<calc::DistKernels>(state.range(4)));
    testsupport::OptionsFileBuilder b;
    b.set(Item::PCoADistance, {"1"})
        .set(Item::PCoARandomizationTest, {runs > 0 ? "2" : "1"})
        .set(Item::PCoARandomOption, {"2"})
        .set(Item::PCoARandomSeeds, {"17", "0"});
    b.set(Item::PCoARandomizationRuns, {std::to_string(runs > 0 ? runs : 1)})
        .set(Item::PCoAWriteRandomization, {"2"})
        .set(Item::PCoARandomizationFileName, {"RandEigsPCoA.csv"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state)
        princoords::runPrincCoords(static_cast<int>(state.range(2)));
    calc::limitDistanceKernels(calc::DistKernels::Avx512);
    if (folder.runFailed())
        state.SkipWithError("the run failed");
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MiB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}

} // namespace

// Arguments: rows, randomizations, threads (0: the machine's cores),
// columns of a survey-like table (0: the 40-column gradient table), the
// widest kernels (2 AVX-512, 1 AVX2, 0 none).
BENCHMARK(runPcoa)
    ->ArgNames({"rows", "runs", "threads", "survey_cols", "kernels"})
    ->Args({2000, 0, 0, 0, 2})
    ->Args({2000, 0, 1, 0, 2})
    ->Args({2000, 999, 0, 0, 2})
    ->Args({5000, 0, 0, 0, 2})
    ->Args({5000, 0, 1, 0, 2})
    ->Args({2976, 0, 8, 400, 2})
    ->Args({2976, 999, 8, 400, 2})
    ->Args({2976, 999, 8, 400, 1})
    ->Args({2976, 999, 8, 400, 0})
    ->Args({2976, 199, 8, 400, 2})
    ->Args({2976, 199, 8, 400, 1})
    ->Args({2976, 199, 8, 400, 0})
    ->Args({2976, 999, 1, 400, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// Figures, Dec 2026, 8-core AMD EPYC shared with other work (load average
// 40-50 throughout, so wall times are two to three times the CPU's own);
// old = the build before the eigenanalysis was reduced to what the report
// needs (a values-only analysis of a copy, then Lanczos vectors), run in
// turn with the new one in the same minutes. vegan: cmdscale(vegdist(x),
// k = 3, eig = TRUE) on the same data (R 4, vegan 2.6.4), same minutes.
//
//   rows  build        threads  wall        user CPU    peak memory
//   2000  old          cores    6.4-6.8 s   3.7-3.8 s    68 MB
//   2000  new          cores    2.4-2.6 s   1.7 s        46 MB
//   2000  new          1        2.9-3.8 s   1.6-2.2 s    46 MB
//   2000  vegan        -        28-36 s     15.5 s      368 MB
//   5000  old          cores    165 s       65 s        397 MB
//   5000  new          cores    51 s        33 s        257 MB
//   5000  new          1        69 s        29 s        257 MB
//   5000  vegan        -        470 s       215 s       1290 MB
//
// Figures, Dec 2026, second round: the reduction on a team of threads that
// keep their blocks of rows (a share whose thread has no core goes to one
// that has), the column sums threaded, the eigenvalues of the tridiagonal
// matrix by the root-free QL iteration, the centring threaded. old = the
// build of the table above, new = this one, run in turn in the same minutes
// on an 8-core Intel Xeon virtual machine (2 MB of L2 a core) under load
// averages of 15-20 at normal priority, and, as a stand-in for an idle
// machine, at real-time priority (chrt -f 10), which puts the run's threads
// ahead of everything else the machine runs. vegan: cmdscale(vegdist(x),
// k = 3, eig = TRUE) on the same data, same minutes, its own elapsed time.
// The eigenvalues of old and new agree to the seven decimals of the report,
// all 2000 of them; the first three agree with vegan's to the seventh
// significant digit (the distances here are single precision).
//
//   rows  build  priority, threads   wall         user CPU     peak memory
//   2000  old    normal, cores       0.99-1.23 s  1.11-1.26 s   46 MB
//   2000  new    normal, cores       0.72-0.86 s  0.98-1.33 s   46 MB
//   2000  old    real-time, cores    0.54-0.56 s  1.38-1.42 s   46 MB
//   2000  new    real-time, cores    0.29 s       1.29-1.31 s   46 MB
//   2000  old    real-time, 1        1.07 s       1.01 s        46 MB
//   2000  new    real-time, 1        0.99 s       0.96 s        46 MB
//   2000  vegan  normal, 1           7.4 s        7.3 s        373 MB
//   5000  old    normal, cores       19.5 s       26.1 s       256 MB
//   5000  new    normal, cores       17.9 s       21.9 s       256 MB
//   5000  old    real-time, cores    5.4 s        20.1 s       256 MB
//   5000  new    real-time, cores    4.0 s        19.1 s       256 MB
//
// Figures, 17 Dec 2026, the randomization passes by block Lanczos (four
// vectors a read of the distances) and a thread budget of 320 MB at the
// least (the build before ran 4 passes at a time at 2,976 rows), on the
// 2,976 x 400 survey-like table, 999 runs, machine shared at load average
// 41-47 (a process gets two or three cores, whatever it starts):
//
//   rows  threads  wall     user CPU   peak memory
//   2976  8        1621 s   947 s      367 MB
//   2976  8         295 s              367 MB   (load 16-29)
//   2976  1        1106 s   707 s       99 MB   (load 16-30)
//
// About 0.95 s of CPU a pass (distances 0.1 s, eigenvalues 0.8 s), as
// before the change (0.67-1.08 s a pass single-threaded in the same
// minutes, against 0.72-1.0 s): on 8 idle cores some 120 s, not the 60 s
// asked for. The eigenvalue files of the old and new builds are byte for
// byte the same (99 runs, seed 17, a 4 % non-zero table of that size).
//
// Figures, 17 Dec 2026, later: the passes' products and distances with
// AVX-512 kernels and a stopping rule on each eigenvalue's error bound, the
// same 2,976 x 400 table, 999 runs, seed 17, on the 8-core virtual machine
// with nothing else running (five runs in a row; the first figure is the
// session before's, on the same machine):
//
//   rows  runs  threads  wall                                 peak memory
//   2976  0     8        0.94 s (the real data's analysis)      99 MB
//   2976  999   8        59.9 s; 60.3, 62.4, 62.6, 65.5, 69.8 s  311 MB
//   2976  999   1        390 s (the session before)
//
// A pass alone takes 0.39 s; eight side by side take 0.50 s each. Of the
// time, the products with the distances take 36 %, the distances 32 %, the
// orthogonalization 13 % and the analysis of the small projected matrix
// 9 %. Running four batches' worth of passes at a time (so that a slow pass
// leaves no thread idle) gave 61.3 s for 217 MB more: not kept.
//
// Figures, 17 Dec 2026, last: Sorensen distances of whole counts from each
// row's list of non-zero species (the sum of the smaller counts, exact in
// single precision, so the distances are bit for bit those of the sums of
// differences), the distances of a pass on the pass's own thread while the
// passes run side by side, the convergence checks from the last components
// of the small matrix's eigenvectors instead of whole vectors, and the
// basis kept orthogonal against the last two blocks plus one full pass
// (repeated only where a vector lost most of its length). Same table, runs
// and seed, the same idle 8-core virtual machine; old = the build of the
// table above, run in turn in the same minutes:
//
//   rows  runs  threads  build  wall     peak memory
//   2976  199   8        old    13.8 s
//   2976  199   8        new     9.4 s
//   2976  999   8        old    61.4 s
//   2976  999   8        new    38.6 s   313 MB
//   2976  999   1        old    390 s
//   2976  999   1        new    224 s
//
// The eigenvalue files of old and new are byte for byte the same (199 runs
// on 8 threads, 999 runs on 8 threads and on one); the Lanczos bases keep
// their sizes (204-240 vectors, mostly 216). Of the time now, the products
// with the distances take 43-45 %, the distances 12-13 %, the small
// matrix's analysis 10-11 % and the orthogonalization 8 %. The products are
// bound by memory on 8 threads (a pass alone 0.27 s, side by side 0.44 s).
// Blocks of eight vectors needed 288-312 of them and were slower: not kept.
//
// Figures, 17 Dec 2026, each kernel level on one machine: this 8-core AMD
// EPYC has AVX-512 (avx512f/dq/bw/vl and more in /proc/cpuinfo) as well as
// AVX2 and FMA, so the benchmark's `kernels` argument caps the distances'
// and the products' kernels at AVX-512 (2), AVX2 (1) or none (0). 199 runs
// on 8 threads, the 2,976 x 400 table, seed 17, the machine shared (load
// average 30-43, so wall times are inflated; processor time is the
// comparison):
//
//   kernels                      wall     processor time (user)
//   AVX-512                      82.2 s    74.0 s
//   AVX2, before                 98.0 s   108.0 s
//   none                        206.9 s   207.8 s
//   AVX2, now                    80.4 s    76.7 s
//   AVX-512 (same minutes)       64.9 s    70.3 s
//   AVX2, now                    81.5 s    80.6 s
//   AVX-512 (same minutes)       79.4 s    72.0 s
//
// AVX2 took 1.46 times AVX-512's processor time: its Sorensen tile covered
// 32 partners where AVX-512's covers 64 (the count of row a broadcast and
// the column's address formed twice as often), and its products with the
// squared distances converted and squared the distances one at a time.
// Now the AVX2 tile covers 64 partners too (eight registers) and the
// products take four distances at a time, each then broadcast from its
// lane: 1.09-1.12 times AVX-512, with the same figures to the bit (the
// tests compare the levels). The full 999 runs on 8 threads, one after
// the other (load average 23-35): AVX-512 283.8 s wall, 348 s processor
// time; AVX2 329.1 s wall, 401 s processor time (1.16 and 1.15 times).
