#include "calc/Distances.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace calc {

const char* const DISTMEASURES[11] = {
    "Sorensen (Bray-Curtis)",
    "Relative Sorensen",
    "Jaccard",
    "Euclidean (Pythagorean)",
    "Relative Euclidean",
    "Correlation",
    "Chi-squared",
    "Squared Euclidean",
    "Morisita-Horn",
    "Gower",
    "Gower ignore 0,0",
};

namespace {

constexpr int NAME_WIDTH = 30;

std::string paddedName(const char* text) {
    std::string s(text);
    s.resize(NAME_WIDTH, ' ');
    return s;
}

std::string packedName(int32_t code) {
    if (code == 2)
        return paddedName("Relative Sorensen (Kulcynski)");
    if (code == 11)
        return paddedName("Gower, ignore 0,0");
    return paddedName(DISTMEASURES[code - 1]);
}

// Pairs of one row are handled in column blocks of this many partner rows,
// so that the accumulators stay in the first-level cache.
constexpr int32_t BLOCK = 1024;

// Everything a row kernel needs, fixed for one call.
struct Context {
    int32_t code = 0;
    const float* x = nullptr; // n x m, column by column
    int32_t n = 0;
    int32_t m = 0;
    const double* T = nullptr;       // row totals
    const double* S = nullptr;       // row sums of squares (codes 5, 6, 9)
    const double* rootS = nullptr;   // sqrt(S) (code 5)
    const double* centS = nullptr;   // S - T^2/m (code 6)
    const double* colStat = nullptr; // column totals (7) or ranges (10, 11)
    // Codes 2, 5, 7, when there is room: every value divided by its row's
    // divisor (T, or sqrt S for code 5), n x m column by column; the same
    // quotients the pair loop would form, taken once instead of for every
    // pair. Null: the pair loop divides.
    const double* q = nullptr;
    // Sorensen of counts (whole numbers, every row's total at most 2^24):
    // each row's columns that are not 0, row r's at rowCols[rowStart[r]] up
    // to rowStart[r + 1]. Null: the pairs take every column.
    const int32_t* rowStart = nullptr;
    const int32_t* rowCols = nullptr;
    std::string_view types;
    bool packed = false;
    bool square = false;
    bool corrAsSimilarity = false;
};

// The first failing pair of a row, in row order.
struct Failure {
    int32_t status = 0;
    int32_t row = 0; // row number the message prints (1-based), 0 for none
    int32_t a = -1;  // pair (a, j), 0-based
    int32_t j = -1;
};

bool before(int32_t a1, int32_t j1, int32_t a2, int32_t j2) {
    return a1 < a2 || (a1 == a2 && j1 < j2);
}

struct Scratch {
    std::unique_ptr<double[]> acc;
    std::unique_ptr<double[]> aux;
    bool allocate() {
        acc.reset(new (std::nothrow) double[BLOCK]);
        aux.reset(new (std::nothrow) double[BLOCK]);
        return acc && aux;
    }
};

// Accumulates, for row a and partner rows lo..lo+len-1, the column sums of
// the measure in column order (one running sum per pair).
void accumulateGeneric(const Context& c, int32_t a, int32_t lo, int32_t len, double* acc, double* aux) {
    const int32_t n = c.n;
    for (int32_t t = 0; t < len; ++t) {
        acc[t] = 0.0;
        aux[t] = 0.0;
    }
    for (int32_t k = 0; k < c.m; ++k) {
        const float* col = c.x + static_cast<size_t>(k) * n;
        const float xa = col[a];
        const float* xj = col + lo;
        switch (c.code) {
        case 1:
            for (int32_t t = 0; t < len; ++t)
                acc[t] += static_cast<double>(std::fabs(xa - xj[t]));
            break;
        case 2: {
            const double qa = static_cast<double>(xa) / c.T[a];
            const double* Tj = c.T + lo;
            for (int32_t t = 0; t < len; ++t)
                acc[t] += std::fabs(qa - static_cast<double>(xj[t]) / Tj[t]);
            break;
        }
        case 3:
            for (int32_t t = 0; t < len; ++t)
                acc[t] += static_cast<double>(std::min(xa, xj[t]));
            break;
        case 4:
        case 8:
        case 9:
            for (int32_t t = 0; t < len; ++t) {
                const float d = xa - xj[t];
                acc[t] += static_cast<double>(d * d);
            }
            break;
        case 5: {
            const double qa = static_cast<double>(xa) / c.rootS[a];
            const double* Rj = c.rootS + lo;
            for (int32_t t = 0; t < len; ++t) {
                const double d = qa - static_cast<double>(xj[t]) / Rj[t];
                acc[t] += d * d;
            }
            break;
        }
        case 6:
            for (int32_t t = 0; t < len; ++t)
                acc[t] += static_cast<double>(xa * xj[t]);
            break;
        case 7: {
            const double qa = static_cast<double>(xa) / c.T[a];
            const double* Tj = c.T + lo;
            const double ck = c.colStat[k];
            for (int32_t t = 0; t < len; ++t) {
                const double d = qa - static_cast<double>(xj[t]) / Tj[t];
                acc[t] += d * d / ck;
            }
            break;
        }
        case 10:
        case 11:
            if (c.types.size() > static_cast<size_t>(k) && c.types[k] == 'C') {
                for (int32_t t = 0; t < len; ++t) {
                    acc[t] += xa != xj[t] ? 1.0 : 0.0;
                    aux[t] += 1.0;
                }
            } else {
                const double range = c.colStat[k];
                for (int32_t t = 0; t < len; ++t) {
                    acc[t] += static_cast<double>(std::fabs(xa - xj[t])) / range;
                    // Gower ignoring 0,0 counts a quantitative column only
                    // when at least one of the two values is not 0; the
                    // skipped column adds exactly 0 to the sum above.
                    aux[t] += (xa != 0.0f || xj[t] != 0.0f) ? 1.0 : 0.0;
                }
            }
            break;
        default:
            break;
        }
    }
}

// Register tile for the measures whose column term depends on the two
// values alone: TILE partner rows are summed at once, their running sums
// held in registers while the columns go by (in column order, as for any
// other pair); the partners' values of one column lie side by side.
constexpr int32_t TILE = 16;

// The column terms the tiles know: of the single-precision data (formed in
// single precision, summed in double) or of the double quotients.
enum class Term { AbsDiff, Min, SquaredDiff, Product, QuotAbsDiff, QuotSquaredDiff, QuotChiSquared };

constexpr bool onQuotients(Term t) {
    return t == Term::QuotAbsDiff || t == Term::QuotSquaredDiff || t == Term::QuotChiSquared;
}

// One column's term of values u (row a) and v (a partner); ck is the
// column's statistic (chi-squared only).
template <Term T> double term(float u, float v) {
    if constexpr (T == Term::AbsDiff)
        return static_cast<double>(std::fabs(u - v));
    else if constexpr (T == Term::Min)
        return static_cast<double>(std::min(u, v));
    else if constexpr (T == Term::SquaredDiff) {
        const float d = u - v;
        return static_cast<double>(d * d);
    } else
        return static_cast<double>(u * v);
}

template <Term T> double term(double u, double v, double ck) {
    if constexpr (T == Term::QuotAbsDiff)
        return std::fabs(u - v);
    else if constexpr (T == Term::QuotSquaredDiff) {
        const double d = u - v;
        return d * d;
    } else {
        const double d = u - v;
        return d * d / ck;
    }
}

// Portable tile: partners j0..j0+TILE-1 of row a; x is the data (float) or
// the quotients (double), n x m column by column.
template <Term T, typename Value>
void tile(const Value* x, size_t n, int32_t m, int32_t a, int32_t j0, [[maybe_unused]] const double* colStat,
          double* out) {
    double acc[TILE] = {};
    const Value* pa = x + a;
    const Value* pj = x + j0;
    for (int32_t k = 0; k < m; ++k, pa += n, pj += n) {
        const Value xa = *pa;
        for (int32_t t = 0; t < TILE; ++t) {
            if constexpr (onQuotients(T))
                acc[t] += term<T>(xa, pj[t], T == Term::QuotChiSquared ? colStat[k] : 1.0);
            else
                acc[t] += term<T>(xa, pj[t]);
        }
    }
    for (int32_t t = 0; t < TILE; ++t)
        out[t] = acc[t];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVREL_DIST_HAVE_AVX2 1

// The same tiles written out for AVX2 (chosen at run time on processors that
// have it), twice as wide: eight vectors of four running sums. Every lane
// does the portable tile's operations in the same order and precision;
// nothing is fused into a multiply-add (this code is not compiled for FMA),
// so both give identical results.
constexpr int32_t WIDE = 2 * TILE;

template <Term T> __attribute__((target("avx2"), always_inline)) inline __m256 termAvx2(__m256 u, __m256 v) {
    if constexpr (T == Term::AbsDiff)
        return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(u, v));
    else if constexpr (T == Term::Min)
        return _mm256_min_ps(v, u); // std::min(u, v): v when v < u, else u
    else if constexpr (T == Term::SquaredDiff) {
        const __m256 d = _mm256_sub_ps(u, v);
        return _mm256_mul_ps(d, d);
    } else
        return _mm256_mul_ps(u, v);
}

template <Term T>
__attribute__((target("avx2"), always_inline)) inline __m256d termAvx2(__m256d u, __m256d v, __m256d ck) {
    if constexpr (T == Term::QuotAbsDiff)
        return _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(u, v));
    else if constexpr (T == Term::QuotSquaredDiff) {
        const __m256d d = _mm256_sub_pd(u, v);
        return _mm256_mul_pd(d, d);
    } else {
        const __m256d d = _mm256_sub_pd(u, v);
        return _mm256_div_pd(_mm256_mul_pd(d, d), ck);
    }
}

// Partners j0..j0+WIDE-1 of row a.
template <Term T>
__attribute__((target("avx2"))) void
wideTileAvx2([[maybe_unused]] const float* x, [[maybe_unused]] const double* q, size_t n, int32_t m,
             int32_t a, int32_t j0, [[maybe_unused]] const double* colStat, double* out) {
    __m256d acc[8];
    for (auto& v : acc)
        v = _mm256_setzero_pd();
    if constexpr (onQuotients(T)) {
        const double* pa = q + a;
        const double* pj = q + j0;
        for (int32_t k = 0; k < m; ++k, pa += n, pj += n) {
            const __m256d u = _mm256_set1_pd(*pa);
            const __m256d ck = _mm256_set1_pd(T == Term::QuotChiSquared ? colStat[k] : 1.0);
            for (int v = 0; v < 8; ++v)
                acc[v] = _mm256_add_pd(acc[v], termAvx2<T>(u, _mm256_loadu_pd(pj + 4 * v), ck));
        }
    } else {
        const float* pa = x + a;
        const float* pj = x + j0;
        for (int32_t k = 0; k < m; ++k, pa += n, pj += n) {
            const __m256 u = _mm256_set1_ps(*pa);
            for (int v = 0; v < 4; ++v) {
                const __m256 t = termAvx2<T>(u, _mm256_loadu_ps(pj + 8 * v));
                acc[2 * v] = _mm256_add_pd(acc[2 * v], _mm256_cvtps_pd(_mm256_castps256_ps128(t)));
                acc[2 * v + 1] = _mm256_add_pd(acc[2 * v + 1], _mm256_cvtps_pd(_mm256_extractf128_ps(t, 1)));
            }
        }
    }
    for (int v = 0; v < 8; ++v)
        _mm256_storeu_pd(out + 4 * v, acc[v]);
}

// The same tiles for AVX-512, twice as wide again: eight vectors of eight
// running sums. Each lane still does the portable tile's operations in the
// same order and precision: the absolute value clears the sign bit as the
// AVX2 tile's mask does, and this file is compiled without contraction, so
// no product and sum are fused into one multiply-add.
constexpr int32_t WIDEST = 4 * TILE;
// Masks of every lane: the masked forms of a few instructions give the plain
// forms' results, without the compiler's warning about their unset inputs.
constexpr __mmask16 AllLanes16 = 0xFFFF;
constexpr __mmask8 AllLanes8 = 0xFF;

template <Term T>
__attribute__((target("avx512f"), always_inline)) inline __m512 termAvx512(__m512 u, __m512 v) {
    if constexpr (T == Term::AbsDiff)
        return _mm512_abs_ps(_mm512_sub_ps(u, v));
    else if constexpr (T == Term::Min)
        return _mm512_maskz_min_ps(AllLanes16, v, u); // std::min(u, v): v when v < u, else u
    else if constexpr (T == Term::SquaredDiff) {
        const __m512 d = _mm512_sub_ps(u, v);
        return _mm512_mul_ps(d, d);
    } else
        return _mm512_mul_ps(u, v);
}

template <Term T>
__attribute__((target("avx512f"), always_inline)) inline __m512d termAvx512(__m512d u, __m512d v,
                                                                            __m512d ck) {
    if constexpr (T == Term::QuotAbsDiff)
        return _mm512_abs_pd(_mm512_sub_pd(u, v));
    else if constexpr (T == Term::QuotSquaredDiff) {
        const __m512d d = _mm512_sub_pd(u, v);
        return _mm512_mul_pd(d, d);
    } else {
        const __m512d d = _mm512_sub_pd(u, v);
        return _mm512_div_pd(_mm512_mul_pd(d, d), ck);
    }
}

// Partners j0..j0+WIDEST-1 of row a.
template <Term T>
__attribute__((target("avx512f"))) void
widestTileAvx512([[maybe_unused]] const float* x, [[maybe_unused]] const double* q, size_t n, int32_t m,
                 int32_t a, int32_t j0, [[maybe_unused]] const double* colStat, double* out) {
    __m512d acc[8];
    for (auto& v : acc)
        v = _mm512_setzero_pd();
    if constexpr (onQuotients(T)) {
        const double* pa = q + a;
        const double* pj = q + j0;
        for (int32_t k = 0; k < m; ++k, pa += n, pj += n) {
            const __m512d u = _mm512_set1_pd(*pa);
            const __m512d ck = _mm512_set1_pd(T == Term::QuotChiSquared ? colStat[k] : 1.0);
            for (int v = 0; v < 8; ++v)
                acc[v] = _mm512_add_pd(acc[v], termAvx512<T>(u, _mm512_loadu_pd(pj + 8 * v), ck));
        }
    } else {
        const float* pa = x + a;
        const float* pj = x + j0;
        for (int32_t k = 0; k < m; ++k, pa += n, pj += n) {
            const __m512 u = _mm512_set1_ps(*pa);
            for (int v = 0; v < 4; ++v) {
                const __m512 t = termAvx512<T>(u, _mm512_loadu_ps(pj + 16 * v));
                const __m512d both = _mm512_castps_pd(t);
                const __m256 low = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(AllLanes8, both, 0));
                const __m256 high = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(AllLanes8, both, 1));
                acc[2 * v] = _mm512_add_pd(acc[2 * v], _mm512_maskz_cvtps_pd(AllLanes8, low));
                acc[2 * v + 1] = _mm512_add_pd(acc[2 * v + 1], _mm512_maskz_cvtps_pd(AllLanes8, high));
            }
        }
    }
    for (int v = 0; v < 8; ++v)
        _mm512_storeu_pd(out + 8 * v, acc[v]);
}

// Sums of minima over row a's listed columns for partners j0..j0+WIDEST-1
// (counts: every sum is exact in single precision, in any order).
__attribute__((target("avx512f"))) void countTileAvx512(const float* x, size_t n, const int32_t* cols,
                                                        int32_t count, int32_t a, int32_t j0, float* out) {
    __m512 acc[4];
    for (auto& v : acc)
        v = _mm512_setzero_ps();
    for (int32_t i = 0; i < count; ++i) {
        const float* col = x + static_cast<size_t>(cols[i]) * n;
        const __m512 u = _mm512_set1_ps(col[a]);
        const float* pj = col + j0;
        for (int v = 0; v < 4; ++v)
            acc[v] = _mm512_add_ps(acc[v], _mm512_maskz_min_ps(AllLanes16, _mm512_loadu_ps(pj + 16 * v), u));
    }
    for (int v = 0; v < 4; ++v)
        _mm512_storeu_ps(out + 16 * v, acc[v]);
}

// The same for partners j0..j0+8*Vectors-1: with 8 vectors (as many
// partners as the AVX-512 tile) the broadcast of row a's count and the
// column's address are shared by twice the partners of 4.
template <int Vectors>
__attribute__((target("avx2"))) void countTileAvx2(const float* x, size_t n, const int32_t* cols,
                                                   int32_t count, int32_t a, int32_t j0, float* out) {
    __m256 acc[Vectors];
    for (auto& v : acc)
        v = _mm256_setzero_ps();
    for (int32_t i = 0; i < count; ++i) {
        const float* col = x + static_cast<size_t>(cols[i]) * n;
        const __m256 u = _mm256_set1_ps(col[a]);
        const float* pj = col + j0;
        for (int v = 0; v < Vectors; ++v)
            acc[v] = _mm256_add_ps(acc[v], _mm256_min_ps(_mm256_loadu_ps(pj + 8 * v), u));
    }
    for (int v = 0; v < Vectors; ++v)
        _mm256_storeu_ps(out + 8 * v, acc[v]);
}

// The widest kernels this processor (and its system) can run, within the
// limit set by limitDistanceKernels.
std::atomic<int> kernelLimit{static_cast<int>(DistKernels::Avx512)};

int kernelLevel() {
    static const int available = __builtin_cpu_supports("avx512f") ? static_cast<int>(DistKernels::Avx512)
                                 : __builtin_cpu_supports("avx2")  ? static_cast<int>(DistKernels::Avx2)
                                                                   : static_cast<int>(DistKernels::Portable);
    return std::min(available, kernelLimit.load(std::memory_order_relaxed));
}
#endif

// Tiles over partners lo..lo+len-1 as far as whole tiles go; returns how
// many partners they covered (the rest is left to the generic loop).
template <Term T> int32_t tiles(const Context& c, int32_t a, int32_t lo, int32_t len, double* acc) {
    const size_t n = static_cast<size_t>(c.n);
    int32_t t = 0;
#ifdef TAVREL_DIST_HAVE_AVX2
    const int level = kernelLevel();
    if (level >= static_cast<int>(DistKernels::Avx512))
        for (; t + WIDEST <= len; t += WIDEST)
            widestTileAvx512<T>(c.x, c.q, n, c.m, a, lo + t, c.colStat, acc + t);
    if (level >= static_cast<int>(DistKernels::Avx2))
        for (; t + WIDE <= len; t += WIDE)
            wideTileAvx2<T>(c.x, c.q, n, c.m, a, lo + t, c.colStat, acc + t);
#endif
    for (; t + TILE <= len; t += TILE) {
        if constexpr (onQuotients(T))
            tile<T>(c.q, n, c.m, a, lo + t, c.colStat, acc + t);
        else
            tile<T>(c.x, n, c.m, a, lo + t, c.colStat, acc + t);
    }
    return t;
}

// Sorensen of counts: sum |x_a - x_j| = T_a + T_j - 2 sum min(x_a, x_j), and
// the minima are 0 wherever row a has 0, so only row a's columns that are
// not 0 are visited. With whole numbers and row totals of at most 2^24
// every term, every sum of minima (in single precision) and every total is
// exact: the result is the same to the bit as the sum of the absolute
// differences over every column, in a fraction of the time on sparse
// tables.
void accumulateCounts(const Context& c, int32_t a, int32_t lo, int32_t len, double* acc) {
    const size_t n = static_cast<size_t>(c.n);
    const int32_t* cols = c.rowCols + c.rowStart[a];
    const int32_t count = c.rowStart[a + 1] - c.rowStart[a];
    alignas(64) float mins[BLOCK];
    int32_t t = 0;
#ifdef TAVREL_DIST_HAVE_AVX2
    const int level = kernelLevel();
    if (level >= static_cast<int>(DistKernels::Avx512))
        for (; t + WIDEST <= len; t += WIDEST)
            countTileAvx512(c.x, n, cols, count, a, lo + t, mins + t);
    if (level >= static_cast<int>(DistKernels::Avx2)) {
        for (; t + WIDEST <= len; t += WIDEST)
            countTileAvx2<WIDEST / 8>(c.x, n, cols, count, a, lo + t, mins + t);
        for (; t + WIDE <= len; t += WIDE)
            countTileAvx2<WIDE / 8>(c.x, n, cols, count, a, lo + t, mins + t);
    }
#endif
    for (int32_t u = t; u < len; ++u)
        mins[u] = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float* col = c.x + static_cast<size_t>(cols[i]) * n;
        const float xa = col[a];
        for (int32_t u = t; u < len; ++u)
            mins[u] += std::min(xa, col[lo + u]);
    }
    for (int32_t u = 0; u < len; ++u)
        acc[u] = (c.T[a] + c.T[lo + u]) - 2.0 * static_cast<double>(mins[u]);
}

void accumulate(const Context& c, int32_t a, int32_t lo, int32_t len, double* acc, double* aux) {
    int32_t done = 0;
    switch (c.code) {
    case 1:
        if (c.rowCols) {
            accumulateCounts(c, a, lo, len, acc);
            return;
        }
        done = tiles<Term::AbsDiff>(c, a, lo, len, acc);
        break;
    case 2:
        if (c.q)
            done = tiles<Term::QuotAbsDiff>(c, a, lo, len, acc);
        break;
    case 3:
        done = tiles<Term::Min>(c, a, lo, len, acc);
        break;
    case 4:
    case 8:
    case 9:
        done = tiles<Term::SquaredDiff>(c, a, lo, len, acc);
        break;
    case 5:
        if (c.q)
            done = tiles<Term::QuotSquaredDiff>(c, a, lo, len, acc);
        break;
    case 6:
        done = tiles<Term::Product>(c, a, lo, len, acc);
        break;
    case 7:
        if (c.q)
            done = tiles<Term::QuotChiSquared>(c, a, lo, len, acc);
        break;
    default:
        break;
    }
    if (done < len)
        accumulateGeneric(c, a, lo + done, len - done, acc + done, aux + done);
}

// Turns the column sums of pair (a, lo + t) into the distance; returns false
// and fills `fail` when the pair's guard fires.
bool finishPair(const Context& c, int32_t a, int32_t j, double acc, double aux, float& result,
                Failure& fail) {
    const auto failWith = [&](int32_t status, int32_t row) {
        fail.status = status;
        fail.row = row;
        fail.a = a;
        fail.j = j;
        return false;
    };
    float d = 0.0f;
    switch (c.code) {
    case 1: {
        const double den = c.T[a] + c.T[j];
        if (den == 0.0)
            return failWith(77, 0);
        d = static_cast<float>(acc / den);
        break;
    }
    case 2:
        if (c.T[a] == 0.0)
            return failWith(77, a + 1);
        if (c.T[j] == 0.0)
            return failWith(77, j + 1);
        d = static_cast<float>(0.5 * acc);
        break;
    case 3: {
        const double sum = c.T[a] + c.T[j];
        if (sum == 0.0)
            return failWith(77, 0);
        const double den = sum - acc;
        if (den == 0.0)
            return failWith(77, 0);
        d = static_cast<float>(1.0 - acc / den);
        break;
    }
    case 4:
    case 7:
        d = static_cast<float>(std::sqrt(acc));
        break;
    case 5:
        if (c.S[a] == 0.0)
            return failWith(77, a + 1);
        if (c.S[j] == 0.0)
            return failWith(77, j + 1);
        d = static_cast<float>(std::sqrt(acc));
        break;
    case 6: {
        const double v = c.centS[a] * c.centS[j];
        if (v < 0.0)
            return failWith(26, 0);
        const double root = std::sqrt(v);
        if (root == 0.0)
            return failWith(26, 0);
        const double num = acc - c.T[a] * c.T[j] / static_cast<double>(c.m);
        const float r = static_cast<float>(num / root);
        if (c.corrAsSimilarity)
            d = r;
        else if (c.packed)
            d = std::sqrt((1.0f - r) / 2.0f);
        else
            d = (1.0f - r) / 2.0f;
        break;
    }
    case 8:
        d = static_cast<float>(acc);
        break;
    case 9:
        d = static_cast<float>(acc / (c.S[a] + c.S[j]));
        break;
    case 10:
        d = static_cast<float>(acc / static_cast<double>(c.m));
        break;
    case 11:
        // Two rows that are 0 in every quantitative column and have no
        // categorical column share everything counted: distance 0.
        d = aux > 0.0 ? static_cast<float>(acc / aux) : 0.0f;
        break;
    default:
        return failWith(60, 0);
    }
    if (c.square)
        d = d * d;
    result = d;
    return true;
}

// Pairs of row a with partner rows [lo, hi), stored through `store`.
// Returns false at the first failing pair (earlier pairs are stored).
template <typename Store>
bool computeRow(const Context& c, int32_t a, int32_t lo, int32_t hi, Scratch& s, Failure& fail, Store store) {
    for (int32_t b = lo; b < hi; b += BLOCK) {
        const int32_t len = std::min(BLOCK, hi - b);
        accumulate(c, a, b, len, s.acc.get(), s.aux.get());
        for (int32_t t = 0; t < len; ++t) {
            float d;
            if (!finishPair(c, a, b + t, s.acc[t], s.aux[t], d, fail))
                return false;
            store(a, b + t, d);
        }
    }
    return true;
}

// Rows handed to a thread at once, and the partners they take together: a
// chunk of partners' data, once fetched (a column's values of PART partners
// lie side by side, the columns a whole matrix column apart), serves every
// row of the group from the cache instead of being fetched again from
// memory for each row.
constexpr int32_t GROUP = 8;
constexpr int32_t PART = 256;
static_assert(PART <= BLOCK, "a chunk fits the scratch");

// Rows r0..r1-1 (at most GROUP) of `range`: row g's partners lo..hi-1 are
// taken in chunks lo + q*PART, one chunk of every row in turn, so that each
// row still goes through its partners in order and stops at its first
// failing pair. Rows whose a is beyond `skipAfter` are left out. Calls
// `failed(f)` for every row that fails.
template <typename RowRange, typename Store, typename Failed>
void computeGroup(const Context& c, int32_t r0, int32_t r1, RowRange range, int32_t skipAfter, Scratch& s,
                  Store store, Failed failed) {
    int32_t a[GROUP], lo[GROUP], hi[GROUP];
    bool active[GROUP];
    const int32_t count = r1 - r0;
    for (int32_t g = 0; g < count; ++g) {
        range(r0 + g, a[g], lo[g], hi[g]);
        active[g] = a[g] <= skipAfter && lo[g] < hi[g];
    }
    for (int32_t start = 0;; start += PART) {
        bool any = false;
        for (int32_t g = 0; g < count; ++g) {
            if (!active[g])
                continue;
            const int32_t b = lo[g] + start;
            if (b >= hi[g]) {
                active[g] = false;
                continue;
            }
            any = true;
            const int32_t len = std::min(PART, hi[g] - b);
            accumulate(c, a[g], b, len, s.acc.get(), s.aux.get());
            for (int32_t t = 0; t < len; ++t) {
                float d;
                Failure f;
                if (!finishPair(c, a[g], b + t, s.acc[t], s.aux[t], d, f)) {
                    failed(f);
                    active[g] = false;
                    break;
                }
                store(a[g], b + t, d);
            }
        }
        if (!any)
            break;
    }
}

// Runs every row of the triangle, over all cores when the work is large
// enough to pay for the threads. Rows are handed out in order of
// decreasing work. `progress(rowsDone)` is called on the calling thread only
// and returns true to stop (user cancel). Returns 0, 9 (no scratch) or 50;
// a failing pair is returned in `fail` (the first in row order).
template <typename RowRange, typename Store, typename Progress>
int32_t runRows(const Context& c, int32_t rows, RowRange range, Store store, bool useProgress,
                Progress progress, Failure& fail) {
    const double work = static_cast<double>(c.n) * (c.n - 1) / 2.0 * std::max(c.m, 1);
    unsigned threads = std::thread::hardware_concurrency();
    if (threads == 0)
        threads = 1;
    if (work < 2.0e6 || WorkerPool::inSharedTask())
        threads = 1;
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max(rows, 1)));

    std::atomic<int32_t> nextRow{0};
    std::atomic<int32_t> rowsDone{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> noMemory{false};
    std::mutex failMutex;
    Failure first;
    // Row (in serial order) of the earliest failure found so far: later rows
    // need not be computed.
    std::atomic<int32_t> failRow{INT32_MAX};
    std::mutex doneMutex;
    std::condition_variable doneCv;

    // Wakes the watching thread. The lock between the change and the
    // notification keeps the wakeup from falling between the watcher's last
    // look at the counts and its wait (it would then sleep its full wait).
    const auto wakeWatcher = [&]() {
        { std::lock_guard<std::mutex> lock(doneMutex); }
        doneCv.notify_all();
    };

    auto worker = [&]() {
        Scratch s;
        if (!s.allocate()) {
            noMemory = true;
            stop = true;
            wakeWatcher();
            return;
        }
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                break;
            const int32_t r = nextRow.fetch_add(GROUP);
            if (r >= rows)
                break;
            const int32_t r1 = std::min(rows, r + GROUP);
            computeGroup(c, r, r1, range, failRow.load(std::memory_order_relaxed), s, store,
                         [&](const Failure& f) {
                             std::lock_guard<std::mutex> lock(failMutex);
                             if (first.status == 0 || before(f.a, f.j, first.a, first.j))
                                 first = f;
                             int32_t cur = failRow.load();
                             while (f.a < cur && !failRow.compare_exchange_weak(cur, f.a)) {
                             }
                         });
            // The watcher looks at the count on its own every few
            // milliseconds; it is woken only for the end of the work (a
            // wakeup for every group costs more than the group's gauge step
            // is worth).
            if (rowsDone.fetch_add(r1 - r) + (r1 - r) >= rows && useProgress)
                wakeWatcher();
        }
    };

    // Threads that cannot be started (resource limits) leave the work to
    // those that could, or to this thread alone.
    // With the gauge this thread only watches progress; without it, it
    // works as one of the threads.
    std::vector<std::thread> pool;
    if (threads > 1) {
        const unsigned spawn = useProgress ? threads : threads - 1;
        pool.reserve(spawn);
        for (unsigned t = 0; t < spawn; ++t) {
            try {
                pool.emplace_back(worker);
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    int32_t status = 0;
    if (pool.empty() && !useProgress) {
        worker();
    } else if (pool.empty()) {
        // One thread, with the gauge: work row by row on this thread.
        Scratch s;
        if (!s.allocate()) {
            noMemory = true;
        } else {
            for (int32_t r = 0; r < rows; ++r) {
                if (progress(r + 1)) {
                    status = 50;
                    break;
                }
                int32_t a, lo, hi;
                range(r, a, lo, hi);
                Failure f;
                if (!computeRow(c, a, lo, hi, s, f, store)) {
                    first = f;
                    break;
                }
            }
        }
    } else {
        if (useProgress) {
            std::unique_lock<std::mutex> lock(doneMutex);
            for (;;) {
                const int32_t done = rowsDone.load();
                // The gauge belongs to this thread: workers only count rows.
                lock.unlock();
                const bool cancel = progress(std::min(done + 1, rows));
                lock.lock();
                if (cancel) {
                    stop = true;
                    status = 50;
                    break;
                }
                if (done >= rows || stop.load())
                    break;
                doneCv.wait_for(lock, std::chrono::milliseconds(10),
                                [&] { return rowsDone.load() >= rows || stop.load(); });
            }
        } else {
            // This thread takes its share of the rows too.
            worker();
        }
        for (auto& t : pool)
            t.join();
    }
    if (status == 0 && noMemory)
        status = 9;
    fail = first;
    return status;
}

int32_t checkNonNegative(const float* x, size_t count) {
    for (size_t p = 0; p < count; ++p)
        if (x[p] < 0.0f)
            return ERRREPORT(185, 0, 0);
    return 0;
}

// Everything DISTMATRIX does before the pairs: totals, guards, preparation.
// Holds the work vectors for the pairs.
struct Prepared {
    std::unique_ptr<double[]> T, S, rootS, centS, Q;
    std::unique_ptr<int32_t[]> rowStart, rowCols;
};

// The column lists of Sorensen of counts (see accumulateCounts), when the
// data are whole numbers with row totals of at most 2^24 and there is room;
// otherwise the pairs take every column, with the same results.
void prepareCountLists(const float* x, int32_t n, int32_t m, Prepared& p) {
    const size_t nn = static_cast<size_t>(n);
    const size_t values = nn * static_cast<size_t>(m);
    size_t nonZero = 0;
    for (size_t v = 0; v < values; ++v) {
        // Non-negative here; above 2^24 a row total is too large anyway.
        if (!(x[v] <= 16777216.0f) || static_cast<float>(static_cast<int32_t>(x[v])) != x[v])
            return;
        nonZero += x[v] != 0.0f ? 1 : 0;
    }
    for (int32_t i = 0; i < n; ++i)
        if (!(p.T[i] <= 16777216.0))
            return;
    p.rowStart.reset(new (std::nothrow) int32_t[nn + 1]);
    p.rowCols.reset(new (std::nothrow) int32_t[std::max<size_t>(nonZero, 1)]);
    if (!p.rowStart || !p.rowCols || nonZero > static_cast<size_t>(INT32_MAX)) {
        p.rowStart.reset();
        p.rowCols.reset();
        return;
    }
    int32_t* start = p.rowStart.get();
    std::fill(start, start + nn + 1, 0);
    for (int32_t k = 0; k < m; ++k) {
        const float* col = x + static_cast<size_t>(k) * nn;
        for (size_t i = 0; i < nn; ++i)
            start[i + 1] += col[i] != 0.0f ? 1 : 0;
    }
    for (size_t i = 0; i < nn; ++i)
        start[i + 1] += start[i];
    // Filled column by column, so each row's list is in column order; each
    // row's start serves as its cursor and ends at the next row's start,
    // so the starts are then moved back by one row.
    for (int32_t k = 0; k < m; ++k) {
        const float* col = x + static_cast<size_t>(k) * nn;
        for (size_t i = 0; i < nn; ++i)
            if (col[i] != 0.0f)
                p.rowCols[static_cast<size_t>(start[i]++)] = k;
    }
    for (size_t i = nn; i > 0; --i)
        start[i] = start[i - 1];
    start[0] = 0;
}

// The quotients of codes 2, 5 and 7 are kept when they take no more room
// than the distances being computed (m at most (n-1)/4), so that a very
// wide matrix does not double its memory for them; without room the pairs
// divide as they go, with the same results.
void prepareQuotients(int32_t code, const float* x, int32_t n, int32_t m, Prepared& p) {
    if (code != 2 && code != 5 && code != 7)
        return;
    const size_t nn = static_cast<size_t>(n);
    const size_t values = nn * static_cast<size_t>(m);
    if (values == 0 || values * sizeof(double) > nn * (nn - 1) / 2 * sizeof(float))
        return;
    p.Q.reset(new (std::nothrow) double[values]);
    if (!p.Q)
        return;
    const double* divisor = code == 5 ? p.rootS.get() : p.T.get();
    for (int32_t k = 0; k < m; ++k) {
        const float* col = x + static_cast<size_t>(k) * nn;
        double* to = p.Q.get() + static_cast<size_t>(k) * nn;
        for (int32_t i = 0; i < n; ++i)
            to[i] = static_cast<double>(col[i]) / divisor[i];
    }
}

// Every row of the matrix whose total fails `usable` is named in one
// refusal, not only the first.
template <typename Usable>
int32_t refuseEmptyTotals(const double* T, int32_t n, int32_t emptyCode,
                          const std::vector<std::string>* rowNames, Usable usable) {
    std::vector<int32_t> empty;
    for (int32_t i = 0; i < n; ++i)
        if (!usable(T[i]))
            empty.push_back(i + 1);
    return empty.empty() ? 0 : EMPTYREPORT(emptyCode, empty, rowNames);
}

int32_t prepare(int32_t code, float* x, int32_t n, int32_t m, const std::vector<std::string>& colNames,
                std::string_view types, int32_t& statsRequest, double* colStats, int32_t emptyCode,
                Prepared& p, const std::vector<std::string>* rowNames) {
    const size_t nn = static_cast<size_t>(n);
    p.T.reset(new (std::nothrow) double[nn]);
    p.S.reset(new (std::nothrow) double[nn]);
    if (!p.T || !p.S)
        return ERRREPORT(9, 0, 0);
    double* T = p.T.get();
    double* S = p.S.get();
    for (int32_t i = 0; i < n; ++i) {
        T[i] = 0.0;
        S[i] = 0.0;
    }
    // Column by column, so that the reads are sequential; each row's sum is
    // still taken in column order.
    for (int32_t k = 0; k < m; ++k) {
        const float* col = x + static_cast<size_t>(k) * n;
        for (int32_t i = 0; i < n; ++i)
            T[i] += static_cast<double>(col[i]);
    }

    switch (code) {
    case 7:
        if (statsRequest >= 1) {
            if (const int32_t st = ROWTOTALS(statsRequest, colStats, x, n, m, types, colNames); st != 0)
                return st;
        }
        if (const int32_t st =
                refuseEmptyTotals(T, n, emptyCode, rowNames, [](double t) { return t != 0.0; });
            st != 0)
            return st;
        break;
    case 9:
        if (const int32_t st = refuseEmptyTotals(T, n, emptyCode, rowNames, [](double t) { return t > 0.0; });
            st != 0)
            return st;
        if (const int32_t st = checkNonNegative(x, nn * static_cast<size_t>(m)); st != 0)
            return st;
        for (int32_t k = 0; k < m; ++k) {
            float* col = x + static_cast<size_t>(k) * n;
            for (int32_t i = 0; i < n; ++i)
                col[i] = static_cast<float>(static_cast<double>(col[i]) / T[i]);
        }
        break;
    case 10:
    case 11:
        if (statsRequest >= 1) {
            if (const int32_t st = ROWTOTALS(statsRequest, colStats, x, n, m, types, colNames); st != 0)
                return st;
        }
        break;
    default:
        if (code < 4) {
            if (const int32_t st = checkNonNegative(x, nn * static_cast<size_t>(m)); st != 0)
                return st;
        }
        break;
    }

    if (code == 5 || code == 6 || code == 9) {
        for (int32_t k = 0; k < m; ++k) {
            const float* col = x + static_cast<size_t>(k) * n;
            for (int32_t i = 0; i < n; ++i) {
                const float v = col[i];
                S[i] += static_cast<double>(v * v);
            }
        }
    }
    if (code == 5) {
        p.rootS.reset(new (std::nothrow) double[nn]);
        if (!p.rootS)
            return ERRREPORT(9, 0, 0);
        for (int32_t i = 0; i < n; ++i)
            p.rootS[i] = std::sqrt(S[i]);
    }
    if (code == 6) {
        p.centS.reset(new (std::nothrow) double[nn]);
        if (!p.centS)
            return ERRREPORT(9, 0, 0);
        const double dm = static_cast<double>(m);
        for (int32_t i = 0; i < n; ++i)
            p.centS[i] = S[i] - T[i] * T[i] / dm;
    }
    prepareQuotients(code, x, n, m, p);
    if (code == 1)
        prepareCountLists(x, n, m, p);
    return 0;
}

Context makeContext(int32_t code, const float* x, int32_t n, int32_t m, const Prepared& p,
                    const double* colStats, std::string_view types, int32_t squareFlag) {
    Context c;
    c.code = code;
    c.x = x;
    c.n = n;
    c.m = m;
    c.T = p.T.get();
    c.S = p.S.get();
    c.rootS = p.rootS.get();
    c.centS = p.centS.get();
    c.q = p.Q.get();
    c.rowStart = p.rowStart.get();
    c.rowCols = p.rowCols.get();
    c.colStat = colStats;
    c.types = types;
    c.square = squareFlag == 1;
    return c;
}

} // namespace

DistKernels distanceKernels() {
#ifdef TAVREL_DIST_HAVE_AVX2
    return static_cast<DistKernels>(kernelLevel());
#else
    return DistKernels::Portable;
#endif
}

void limitDistanceKernels(DistKernels widest) {
#ifdef TAVREL_DIST_HAVE_AVX2
    kernelLimit.store(static_cast<int>(widest), std::memory_order_relaxed);
#else
    (void)widest;
#endif
}

int32_t ROWTOTALS(int32_t& request, double* results, const float* matrix, int32_t lineLength, int32_t nLines,
                  std::string_view types, const std::vector<std::string>& names) {
    if (request != 1 && request != 2) {
        request = 0;
        return 0;
    }
    const auto nameOf = [&](int32_t line) {
        return errName(static_cast<size_t>(line) < names.size() ? std::string_view(names[line])
                                                                : std::string_view());
    };
    for (int32_t l = 0; l < nLines; ++l) {
        const float* v = matrix + static_cast<size_t>(l) * lineLength;
        if (request == 1) {
            double total = 0.0;
            for (int32_t i = 0; i < lineLength; ++i) {
                if (v[i] < 0.0f)
                    return ERRREPORT(185, 0, 0);
                total += static_cast<double>(v[i]);
            }
            if (total == 0.0)
                return ERRREPORT(63, 0, l + 1, nameOf(l));
            results[l] = total;
        } else {
            if (static_cast<size_t>(l) < types.size() && types[l] == 'C') {
                results[l] = 1.0;
                continue;
            }
            if (lineLength < 1)
                return ERRREPORT(63, 0, l + 1, nameOf(l));
            float lo = v[0];
            float hi = v[0];
            for (int32_t i = 1; i < lineLength; ++i) {
                lo = std::min(lo, v[i]);
                hi = std::max(hi, v[i]);
            }
            const float range = hi - lo;
            if (range == 0.0f)
                return ERRREPORT(63, 0, l + 1, nameOf(l));
            results[l] = static_cast<double>(range);
        }
    }
    request = 0;
    return 0;
}

namespace {

// An empty-row failure names every row the measure cannot take (a total of
// 0, for code 5 a sum of squares of 0), not only the first pair's, so that
// one edit of the matrix mends them all.
int32_t reportEmptyRows(const Context& c, int32_t n, int32_t reportCode, int32_t firstRow,
                        const std::vector<std::string>* rowNames) {
    const double* size = c.code == 5 ? c.S : c.T;
    std::vector<int32_t> empty;
    for (int32_t i = 0; size && i < n; ++i)
        if (size[i] == 0.0)
            empty.push_back(i + 1);
    if (empty.empty())
        return ERRREPORT(reportCode, 0, firstRow);
    return EMPTYREPORT(reportCode, empty, rowNames);
}

} // namespace

int32_t DISTMATRIX(int32_t code, float* x, int32_t n, int32_t m, float* out, int32_t squareFlag,
                   const std::vector<std::string>& colNames, std::string& name, int32_t corrFlag,
                   int32_t transposed, std::string_view types, int32_t& statsRequest, double* colStats,
                   int32_t gaugeOff, DistLayout layout, const std::vector<std::string>* rowNames) {
    name.assign(NAME_WIDTH, ' ');
    if (code >= 1 && code <= 11)
        name = paddedName(DISTMEASURES[code - 1]);
    if (n < 2)
        return ERRREPORT(5, 0, 0);
    const int32_t emptyCode = transposed == 1 ? 76 : 77;
    Prepared p;
    if (const int32_t st =
            prepare(code, x, n, m, colNames, types, statsRequest, colStats, emptyCode, p, rowNames);
        st != 0)
        return st;

    const size_t nn = static_cast<size_t>(n);
    const bool full = layout == DistLayout::Full;
    const float diag = (corrFlag == 1 && code == 6) ? 1.0f : 0.0f;
    if (full)
        for (size_t i = 0; i < nn; ++i)
            out[i * nn + i] = diag;

    // The gauge advances once per row, as the serial loop would call it; the
    // first row's step comes before the code check.
    const bool useGauge = n > 10 && gaugeOff != 1;
    int32_t lastShown = -1;
    const auto progress = [&](int32_t current) { return gaugeStepCancelled(1, n - 1, current, lastShown); };
    if (code < 1 || code > 11) {
        if (useGauge && progress(1))
            return ERRREPORT(50, 0, 0);
        return ERRREPORT(60, 0, 0);
    }

    Context c = makeContext(code, x, n, m, p, colStats, types, squareFlag);
    c.corrAsSimilarity = corrFlag == 1 && code == 6;
    // Row a pairs with the rows after it; each pair goes to both triangles.
    const auto range = [n](int32_t r, int32_t& a, int32_t& lo, int32_t& hi) {
        a = r;
        lo = r + 1;
        hi = n;
    };
    const auto storeFull = [out, nn](int32_t a, int32_t j, float d) {
        out[static_cast<size_t>(a) * nn + static_cast<size_t>(j)] = d;
        out[static_cast<size_t>(j) * nn + static_cast<size_t>(a)] = d;
    };
    // Row a's partners j > a are column a below the diagonal: contiguous.
    const auto storeLower = [out, nn](int32_t a, int32_t j, float d) {
        const size_t k = static_cast<size_t>(a);
        out[k * nn - k * (k + 1) / 2 + static_cast<size_t>(j - a - 1)] = d;
    };
    // Pair (a, j), a < j, is row j's entry a.
    const auto storeRows = [out](int32_t a, int32_t j, float d) {
        const size_t r = static_cast<size_t>(j);
        out[r * (r - 1) / 2 + static_cast<size_t>(a)] = d;
    };
    Failure fail;
    const int32_t status = full ? runRows(c, n - 1, range, storeFull, useGauge, progress, fail)
                           : layout == DistLayout::LowerByColumn
                               ? runRows(c, n - 1, range, storeLower, useGauge, progress, fail)
                               : runRows(c, n - 1, range, storeRows, useGauge, progress, fail);
    if (status != 0)
        return ERRREPORT(status, 0, 0);
    if (fail.status == 77)
        return reportEmptyRows(c, n, emptyCode, fail.row, rowNames);
    if (fail.status != 0)
        return ERRREPORT(fail.status, 0, fail.row);
    return 0;
}

int32_t DISTMATRIX(int32_t code, float* x, int32_t n, int32_t m, float* out, int32_t squareFlag,
                   const std::vector<std::string>& colNames, std::string& name, std::string_view types,
                   int32_t& statsRequest, double* colStats, int32_t gaugeOff,
                   const std::vector<std::string>* rowNames) {
    name.assign(NAME_WIDTH, ' ');
    if (n < 2)
        return ERRREPORT(5, 0, 0);
    Prepared p;
    if (const int32_t st = prepare(code, x, n, m, colNames, types, statsRequest, colStats, 77, p, rowNames);
        st != 0)
        return st;
    if (code < 1 || code > 11)
        return ERRREPORT(60, 0, 0);
    name = packedName(code);

    Context c = makeContext(code, x, n, m, p, colStats, types, squareFlag);
    c.packed = true;
    // Row a (0-based) pairs with the rows before it, stored contiguously at
    // a(a-1)/2. The rows with most pairs (the last ones) go first.
    const auto range = [n](int32_t r, int32_t& a, int32_t& lo, int32_t& hi) {
        a = n - 1 - r;
        lo = 0;
        hi = a;
    };
    const auto store = [out](int32_t a, int32_t j, float d) {
        out[static_cast<size_t>(a) * static_cast<size_t>(a - 1) / 2 + static_cast<size_t>(j)] = d;
    };
    Failure fail;
    const bool useGauge = n > 10 && gaugeOff != 1;
    int32_t lastShown = -1;
    const auto progress = [&](int32_t current) { return gaugeStepCancelled(1, n - 1, current, lastShown); };
    const int32_t status = runRows(c, n - 1, range, store, useGauge, progress, fail);
    if (status != 0)
        return ERRREPORT(status, 0, 0);
    if (fail.status == 77)
        return reportEmptyRows(c, n, 77, fail.row, rowNames);
    if (fail.status != 0)
        return ERRREPORT(fail.status, 0, fail.row);
    return 0;
}

} // namespace calc
