// Speed of EIGENSYM (vectors and values-only) on a 500 x 500 covariance
// matrix, next to LAPACK's divide-and-conquer dsyevd on the same matrix.
// Targets: full EIGENSYM within 3x of dsyevd; values-only at least 3x
// faster than full. Compare the reported times in one run.
#include "calc/EigenSym.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#ifdef TAVREL_HAVE_LAPACK
// LAPACK's Fortran interface: every argument goes by pointer, scalars included, and matrices are
// stored column by column with lda as the column stride.
extern "C" void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                        double* w, double* work, const int* lwork, int* iwork, const int* liwork, int* info);
#endif

namespace {

// Covariance matrix of 2n pseudo-random observations (column by column).
std::vector<double> covariance(int n) {
    // Twice as many observations as variables, so the matrix is not short of rank merely for lack
    // of rows.
    const int rows = 2 * n;
    std::uint32_t state = 2024u;
    std::vector<double> data(static_cast<std::size_t>(rows) * n);
    for (auto& x : data) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed seed gives the same
        // sequence on every platform and both solvers get an identical matrix.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, and 16777216 is 2^24, so x lies in [-0.5, 0.5). A
        // shifted state of 8388608, for example, gives exactly 0.
        x = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    }
    std::vector<double> c(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k <= j; ++k) {
            double s = 0.0;
            for (int i = 0; i < rows; ++i)
                s += data[static_cast<std::size_t>(j) * rows + i] *
                     data[static_cast<std::size_t>(k) * rows + i];
            // Only k <= j is summed, and the result is stored in both triangles, so a solver may
            // read either one.
            c[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * n] = s / (rows - 1);
            c[static_cast<std::size_t>(k) + static_cast<std::size_t>(j) * n] = s / (rows - 1);
        }
    return c;
}

void eigensym(benchmark::State& state, calc::EigenMode mode) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = covariance(n);
    std::vector<double> a;
    std::vector<float> values(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        // The solver gets a writable pointer, so each iteration restores the input first. The copy
        // is kept out of the measured time.
        a = c;
        state.ResumeTiming();
        std::int32_t status = 0;
        calc::EIGENSYM(n, status, a.data(), values.data(), 0, mode);
        benchmark::DoNotOptimize(values.data());
        if (status != 0)
            state.SkipWithError("EIGENSYM failed");
    }
}

void BM_EigenSymFull(benchmark::State& state) {
    eigensym(state, calc::EigenMode::ValuesAndVectors);
}
void BM_EigenSymValuesOnly(benchmark::State& state) {
    eigensym(state, calc::EigenMode::ValuesOnly);
}
BENCHMARK(BM_EigenSymFull)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenSymValuesOnly)->Arg(500)->Unit(benchmark::kMillisecond);

#ifdef TAVREL_HAVE_LAPACK
void BM_LapackDsyevd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = covariance(n);
    std::vector<double> a;
    std::vector<double> w(static_cast<std::size_t>(n));
    int lwork = -1;
    int liwork = -1;
    int info = 0;
    double workQuery = 0;
    int iworkQuery = 0;
    a = c;
    // Workspace query: with lwork and liwork at -1, dsyevd only stores the best sizes in the first
    // elements of work and iwork and solves nothing. Allocating once here keeps it out of the
    // timed loop.
    dsyevd_("V", "L", &n, a.data(), &n, w.data(), &workQuery, &lwork, &iworkQuery, &liwork, &info);
    lwork = static_cast<int>(workQuery);
    liwork = iworkQuery;
    std::vector<double> work(static_cast<std::size_t>(lwork));
    std::vector<int> iwork(static_cast<std::size_t>(liwork));
    for (auto _ : state) {
        state.PauseTiming();
        // With "V" dsyevd overwrites the matrix with the eigenvectors; without this copy the
        // second iteration would solve a different problem.
        a = c;
        state.ResumeTiming();
        dsyevd_("V", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork, &info);
        benchmark::DoNotOptimize(w.data());
        if (info != 0)
            state.SkipWithError("dsyevd failed");
    }
}
BENCHMARK(BM_LapackDsyevd)->Arg(500)->Unit(benchmark::kMillisecond);
#endif

} // namespace
