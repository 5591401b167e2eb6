#include "princoords7/TopEigenvalues.h"

#include "calc/Distances.h"
#include "calc/EigenSym.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

namespace princoords {

namespace {

using std::size_t;

// y = G x from the lower triangle, in one pass over it.
void symmetricProduct(const double* g, size_t n, const double* x, double* y) {
    std::fill(y, y + n, 0.0);
    for (size_t j = 0; j < n; ++j) {
        const double* col = g + j * n;
        const double xj = x[j];
        double sum = col[j] * xj;
        for (size_t i = j + 1; i < n; ++i) {
            y[i] += col[i] * xj;
            sum += col[i] * x[i];
        }
        y[j] += sum;
    }
}

double dotProduct(const double* a, const double* b, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

using Product = void (*)(const void* matrix, size_t n, const double* x, double* y);

bool lanczos(const void* matrix, Product product, std::int32_t n, std::int32_t k, double* values,
             std::vector<double>& work, std::int32_t maxSteps, double* vectors) {
    const size_t nn = static_cast<size_t>(n);
    const size_t steps = static_cast<size_t>(std::min(n, maxSteps));
    const size_t kk = static_cast<size_t>(std::min(k, n));
    // work: the Lanczos vectors, grown a step at a time (most runs settle
    // long before `steps`); small: w, alpha, beta, T and its eigenvalues.
    work.resize(nn);
    double* q = work.data();
    std::vector<double> small(nn + 2 * steps + steps * steps + steps);
    double* w = small.data();
    double* alpha = w + nn;
    double* beta = alpha + steps;
    double* t = beta + steps;
    double* theta = t + steps * steps;
    // A fixed start vector with no special relation to the data.
    for (size_t i = 0; i < nn; ++i)
        q[i] = std::sin(1.0 + 0.7548776662466927 * static_cast<double>(i)) + 0.5;
    double norm = std::sqrt(dotProduct(q, q, nn));
    for (size_t i = 0; i < nn; ++i)
        q[i] /= norm;
    for (size_t j = 0; j < steps; ++j) {
        double* qj = q + j * nn;
        product(matrix, nn, qj, w);
        alpha[j] = dotProduct(qj, w, nn);
        // Full reorthogonalization, twice (classical Gram-Schmidt).
        for (int pass = 0; pass < 2; ++pass)
            for (size_t p = 0; p <= j; ++p) {
                const double* qp = q + p * nn;
                const double c = dotProduct(qp, w, nn);
                for (size_t i = 0; i < nn; ++i)
                    w[i] -= c * qp[i];
            }
        beta[j] = std::sqrt(dotProduct(w, w, nn));
        const size_t m = j + 1;
        const bool exhausted = m == steps || beta[j] <= 1e-300;
        if (!exhausted && (m < kk || (m < kk + 10) || m % 5 != 0)) {
            work.resize((m + 1) * nn);
            q = work.data();
            double* next = q + m * nn;
            for (size_t i = 0; i < nn; ++i)
                next[i] = w[i] / beta[j];
            continue;
        }
        // Ritz values and the last components of their vectors.
        std::fill(t, t + m * m, 0.0);
        for (size_t p = 0; p < m; ++p) {
            t[p + p * m] = alpha[p];
            if (p + 1 < m)
                t[p + 1 + p * m] = beta[p];
        }
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMDOUBLEUNREPORTED(static_cast<std::int32_t>(m), status, row, t, theta,
                                       calc::EigenMode::ValuesAndVectors);
        if (status != 0)
            return false;
        bool converged = m >= kk;
        const double scale = std::max(std::fabs(theta[0]), std::fabs(theta[m - 1]));
        for (size_t i = 0; i < kk && i < m && converged; ++i) {
            // Eigenvalue i (descending) has its vector in column m-1-i.
            const double last = t[(m - 1) + (m - 1 - i) * m];
            converged = std::fabs(beta[j] * last) <= 1e-12 * scale || beta[j] <= 1e-300 || m == nn;
        }
        if (converged) {
            for (size_t i = 0; i < kk; ++i)
                values[i] = i < m ? theta[i] : 0.0;
            if (vectors) {
                for (size_t i = 0; i < kk && i < m; ++i) {
                    double* v = vectors + i * nn;
                    std::fill(v, v + nn, 0.0);
                    for (size_t p = 0; p < m; ++p) {
                        const double s = t[p + (m - 1 - i) * m];
                        const double* qp = q + p * nn;
                        for (size_t r = 0; r < nn; ++r)
                            v[r] += s * qp[r];
                    }
                    const double len = std::sqrt(dotProduct(v, v, nn));
                    if (len > 0.0)
                        for (size_t r = 0; r < nn; ++r)
                            v[r] /= len;
                }
            }
            return true;
        }
        if (exhausted)
            return false;
        work.resize((m + 1) * nn);
        q = work.data();
        double* next = q + m * nn;
        for (size_t i = 0; i < nn; ++i)
            next[i] = w[i] / beta[j];
    }
    return false;
}

// ---- block Lanczos for the passes -------------------------------------------

// Vectors a block holds at once: the distances are read once for all of
// them, so a pass streams its packed triangle a few dozen times instead of
// once for each of its Lanczos steps (the passes run side by side and
// would otherwise wait on memory, not compute).
constexpr size_t Block = 4;

// Y = -1/2 J D^2 J X for a block of Block vectors (row i of X, Y at
// i * Block), from the packed distances. The vectors are centred first (z);
// each pair adds its squared distance times the other row's centred
// values to both rows, the Block lanes side by side. Every sum is made in
// the same order in both versions below (no fused multiply-add), so they
// give the same figures to the bit.
void centreBlock(size_t n, const double* x, double* z) {
    double mean[Block] = {};
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < Block; ++c)
            mean[c] += x[i * Block + c];
    for (size_t c = 0; c < Block; ++c)
        mean[c] /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < Block; ++c)
            z[i * Block + c] = x[i * Block + c] - mean[c];
}

void uncentreBlock(size_t n, double* y) {
    double back[Block] = {};
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < Block; ++c)
            back[c] += y[i * Block + c];
    for (size_t c = 0; c < Block; ++c)
        back[c] /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < Block; ++c)
            y[i * Block + c] = -0.5 * (y[i * Block + c] - back[c]);
}

static_assert(Block == 4, "the wide kernel holds a block in one register");

// Rows are taken two at a time (i, i + 1), and each row's sum over the
// pairs in two parts (even and odd j), so that no addition waits on the
// one before it; y(j) takes row i's term, then row i + 1's.
__attribute__((target("avx2"))) void squaredProductAvx2(const float* d, size_t n, const double* z,
                                                        double* y) {
    for (size_t i = 1; i < n; i += 2) {
        const bool two = i + 1 < n;
        const float* row1 = d + i * (i - 1) / 2;
        const float* row2 = two ? d + (i + 1) * i / 2 : row1;
        const __m256d z1 = _mm256_loadu_pd(z + i * Block);
        const __m256d z2 = two ? _mm256_loadu_pd(z + (i + 1) * Block) : _mm256_setzero_pd();
        __m256d s1[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
        __m256d s2[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
        size_t j = 0;
        // Four pairs at a time: their distances squared side by side, then
        // each broadcast from its lane, in the order of the loop below.
        for (; j + 3 < i; j += 4) {
            const __m256d a = _mm256_cvtps_pd(_mm_loadu_ps(row1 + j));
            const __m256d b = two ? _mm256_cvtps_pd(_mm_loadu_ps(row2 + j)) : _mm256_setzero_pd();
            const __m256d aa = _mm256_mul_pd(a, a), bb = _mm256_mul_pd(b, b);
            const __m256d q1s[4] = {_mm256_permute4x64_pd(aa, 0x00), _mm256_permute4x64_pd(aa, 0x55),
                                    _mm256_permute4x64_pd(aa, 0xAA), _mm256_permute4x64_pd(aa, 0xFF)};
            const __m256d q2s[4] = {_mm256_permute4x64_pd(bb, 0x00), _mm256_permute4x64_pd(bb, 0x55),
                                    _mm256_permute4x64_pd(bb, 0xAA), _mm256_permute4x64_pd(bb, 0xFF)};
            for (size_t h = 0; h < 4; ++h) {
                const __m256d zj = _mm256_loadu_pd(z + (j + h) * Block);
                s1[h & 1] = _mm256_add_pd(s1[h & 1], _mm256_mul_pd(q1s[h], zj));
                s2[h & 1] = _mm256_add_pd(s2[h & 1], _mm256_mul_pd(q2s[h], zj));
                double* yj = y + (j + h) * Block;
                const __m256d once = _mm256_add_pd(_mm256_loadu_pd(yj), _mm256_mul_pd(q1s[h], z1));
                _mm256_storeu_pd(yj, _mm256_add_pd(once, _mm256_mul_pd(q2s[h], z2)));
            }
        }
        for (; j < i; ++j) {
            const double a = row1[j], b = two ? row2[j] : 0.0;
            const __m256d q1 = _mm256_set1_pd(a * a), q2 = _mm256_set1_pd(b * b);
            const __m256d zj = _mm256_loadu_pd(z + j * Block);
            s1[j & 1] = _mm256_add_pd(s1[j & 1], _mm256_mul_pd(q1, zj));
            s2[j & 1] = _mm256_add_pd(s2[j & 1], _mm256_mul_pd(q2, zj));
            double* yj = y + j * Block;
            const __m256d once = _mm256_add_pd(_mm256_loadu_pd(yj), _mm256_mul_pd(q1, z1));
            _mm256_storeu_pd(yj, _mm256_add_pd(once, _mm256_mul_pd(q2, z2)));
        }
        double* y1 = y + i * Block;
        if (two) {
            const double c = row2[i];
            const __m256d q = _mm256_set1_pd(c * c);
            s2[i & 1] = _mm256_add_pd(s2[i & 1], _mm256_mul_pd(q, z1));
            _mm256_storeu_pd(y1, _mm256_add_pd(_mm256_loadu_pd(y1), _mm256_mul_pd(q, z2)));
            double* y2 = y1 + Block;
            _mm256_storeu_pd(y2, _mm256_add_pd(_mm256_loadu_pd(y2), _mm256_add_pd(s2[0], s2[1])));
        }
        _mm256_storeu_pd(y1, _mm256_add_pd(_mm256_loadu_pd(y1), _mm256_add_pd(s1[0], s1[1])));
    }
}

// GCC would fuse the wide multiply-adds (the 512-bit instructions include
// them), which would change the figures' last bits.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")
#endif

// The same with two pairs (j, j + 1) in each wide register: lanes 0-3 hold
// the even j's block, lanes 4-7 the odd one's, which are just the two parts
// of the sums above, so every figure is the same to the bit.
__attribute__((target("avx512f"))) void squaredProductAvx512(const float* d, size_t n, const double* z,
                                                             double* y) {
    for (size_t i = 1; i < n; i += 2) {
        const bool two = i + 1 < n;
        const float* row1 = d + i * (i - 1) / 2;
        const float* row2 = two ? d + (i + 1) * i / 2 : row1;
        const __m256d z1 = _mm256_loadu_pd(z + i * Block);
        const __m256d z2 = two ? _mm256_loadu_pd(z + (i + 1) * Block) : _mm256_setzero_pd();
        double wide[2 * Block];
        _mm256_storeu_pd(wide, z1);
        _mm256_storeu_pd(wide + Block, z1);
        const __m512d z1w = _mm512_loadu_pd(wide);
        _mm256_storeu_pd(wide, z2);
        _mm256_storeu_pd(wide + Block, z2);
        const __m512d z2w = _mm512_loadu_pd(wide);
        __m512d s1w = _mm512_setzero_pd(), s2w = _mm512_setzero_pd();
        size_t j = 0;
        // Four pairs at a time: their distances squared side by side, then
        // spread over the two halves a pair of pairs at a time.
        const __m512i first = _mm512_set_epi64(1, 1, 1, 1, 0, 0, 0, 0);
        const __m512i second = _mm512_set_epi64(3, 3, 3, 3, 2, 2, 2, 2);
        for (; j + 3 < i; j += 4) {
            const __m256d a = _mm256_cvtps_pd(_mm_loadu_ps(row1 + j));
            const __m256d b = two ? _mm256_cvtps_pd(_mm_loadu_ps(row2 + j)) : _mm256_setzero_pd();
            const __m512d aa = _mm512_castpd256_pd512(_mm256_mul_pd(a, a));
            const __m512d bb = _mm512_castpd256_pd512(_mm256_mul_pd(b, b));
            for (size_t h = 0; h < 2; ++h) {
                const __m512i which = h == 0 ? first : second;
                const __m512d q1 = _mm512_maskz_permutexvar_pd(0xFF, which, aa);
                const __m512d q2 = _mm512_maskz_permutexvar_pd(0xFF, which, bb);
                const __m512d zj = _mm512_loadu_pd(z + (j + 2 * h) * Block);
                s1w = _mm512_add_pd(s1w, _mm512_mul_pd(q1, zj));
                s2w = _mm512_add_pd(s2w, _mm512_mul_pd(q2, zj));
                double* yj = y + (j + 2 * h) * Block;
                const __m512d once = _mm512_add_pd(_mm512_loadu_pd(yj), _mm512_mul_pd(q1, z1w));
                _mm512_storeu_pd(yj, _mm512_add_pd(once, _mm512_mul_pd(q2, z2w)));
            }
        }
        for (; j + 1 < i; j += 2) {
            const double a0 = row1[j], a1 = row1[j + 1];
            const double b0 = two ? row2[j] : 0.0, b1 = two ? row2[j + 1] : 0.0;
            const __m512d q1 = _mm512_mask_blend_pd(0xF0, _mm512_set1_pd(a0 * a0), _mm512_set1_pd(a1 * a1));
            const __m512d q2 = _mm512_mask_blend_pd(0xF0, _mm512_set1_pd(b0 * b0), _mm512_set1_pd(b1 * b1));
            const __m512d zj = _mm512_loadu_pd(z + j * Block);
            s1w = _mm512_add_pd(s1w, _mm512_mul_pd(q1, zj));
            s2w = _mm512_add_pd(s2w, _mm512_mul_pd(q2, zj));
            double* yj = y + j * Block;
            const __m512d once = _mm512_add_pd(_mm512_loadu_pd(yj), _mm512_mul_pd(q1, z1w));
            _mm512_storeu_pd(yj, _mm512_add_pd(once, _mm512_mul_pd(q2, z2w)));
        }
        _mm512_storeu_pd(wide, s1w);
        __m256d s1[2] = {_mm256_loadu_pd(wide), _mm256_loadu_pd(wide + Block)};
        _mm512_storeu_pd(wide, s2w);
        __m256d s2[2] = {_mm256_loadu_pd(wide), _mm256_loadu_pd(wide + Block)};
        for (; j < i; ++j) {
            const double a = row1[j], b = two ? row2[j] : 0.0;
            const __m256d q1 = _mm256_set1_pd(a * a), q2 = _mm256_set1_pd(b * b);
            const __m256d zj = _mm256_loadu_pd(z + j * Block);
            s1[j & 1] = _mm256_add_pd(s1[j & 1], _mm256_mul_pd(q1, zj));
            s2[j & 1] = _mm256_add_pd(s2[j & 1], _mm256_mul_pd(q2, zj));
            double* yj = y + j * Block;
            const __m256d once = _mm256_add_pd(_mm256_loadu_pd(yj), _mm256_mul_pd(q1, z1));
            _mm256_storeu_pd(yj, _mm256_add_pd(once, _mm256_mul_pd(q2, z2)));
        }
        double* y1 = y + i * Block;
        if (two) {
            const double c = row2[i];
            const __m256d q = _mm256_set1_pd(c * c);
            s2[i & 1] = _mm256_add_pd(s2[i & 1], _mm256_mul_pd(q, z1));
            _mm256_storeu_pd(y1, _mm256_add_pd(_mm256_loadu_pd(y1), _mm256_mul_pd(q, z2)));
            double* y2 = y1 + Block;
            _mm256_storeu_pd(y2, _mm256_add_pd(_mm256_loadu_pd(y2), _mm256_add_pd(s2[0], s2[1])));
        }
        _mm256_storeu_pd(y1, _mm256_add_pd(_mm256_loadu_pd(y1), _mm256_add_pd(s1[0], s1[1])));
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

void squaredProductPortable(const float* d, size_t n, const double* z, double* y) {
    for (size_t i = 1; i < n; i += 2) {
        const bool two = i + 1 < n;
        const float* row1 = d + i * (i - 1) / 2;
        const float* row2 = two ? d + (i + 1) * i / 2 : row1;
        const double* z1 = z + i * Block;
        const double zero[Block] = {};
        const double* z2 = two ? z + (i + 1) * Block : zero;
        double s1[2][Block] = {}, s2[2][Block] = {};
        for (size_t j = 0; j < i; ++j) {
            const double a = row1[j], b = two ? row2[j] : 0.0;
            const double q1 = a * a, q2 = b * b;
            const double* zj = z + j * Block;
            double* yj = y + j * Block;
            for (size_t c = 0; c < Block; ++c) {
                s1[j & 1][c] += q1 * zj[c];
                s2[j & 1][c] += q2 * zj[c];
                yj[c] = (yj[c] + q1 * z1[c]) + q2 * z2[c];
            }
        }
        double* y1 = y + i * Block;
        if (two) {
            const double e = row2[i];
            const double q = e * e;
            double* y2 = y1 + Block;
            for (size_t c = 0; c < Block; ++c) {
                s2[i & 1][c] += q * z1[c];
                y1[c] += q * z2[c];
                y2[c] += s2[0][c] + s2[1][c];
            }
        }
        for (size_t c = 0; c < Block; ++c)
            y1[c] += s1[0][c] + s1[1][c];
    }
}

void centredBlockProduct(const float* d, size_t n, const double* x, double* y, double* z) {
    centreBlock(n, x, z);
    std::fill(y, y + n * Block, 0.0);
    switch (calc::distanceKernels()) {
    case calc::DistKernels::Avx512:
        squaredProductAvx512(d, n, z, y);
        break;
    case calc::DistKernels::Avx2:
        squaredProductAvx2(d, n, z, y);
        break;
    case calc::DistKernels::Portable:
        squaredProductPortable(d, n, z, y);
        break;
    }
    uncentreBlock(n, y);
}

// Column c of a block stored row by row (n x Block).
inline double blockDot(const double* a, size_t ca, const double* b, size_t cb, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i)
        s += a[i * Block + ca] * b[i * Block + cb];
    return s;
}

// Orthogonalizes column c of w against the first `blocks` blocks of q and
// the columns of w before c, twice (classical Gram-Schmidt). Returns the
// column's length after.
double orthogonalizeColumn(const std::vector<double>& q, size_t blocks, double* w, size_t c, size_t n) {
    const size_t stride = n * Block;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t p = 0; p < blocks; ++p) {
            const double* qp = q.data() + p * stride;
            for (size_t cp = 0; cp < Block; ++cp) {
                const double h = blockDot(qp, cp, w, c, n);
                for (size_t i = 0; i < n; ++i)
                    w[i * Block + c] -= h * qp[i * Block + cp];
            }
        }
        for (size_t cp = 0; cp < c; ++cp) {
            const double h = blockDot(w, cp, w, c, n);
            for (size_t i = 0; i < n; ++i)
                w[i * Block + c] -= h * w[i * Block + cp];
        }
    }
    return std::sqrt(blockDot(w, c, w, c, n));
}

// W (n x Block) less its parts in blocks [from, to) of q, one block after
// the other (block modified Gram-Schmidt): each block's coefficients in
// one pass over the rows, then the update in another.
void subtractBlocks(const std::vector<double>& q, size_t from, size_t to, double* w, size_t n) {
    const size_t stride = n * Block;
    for (size_t p = from; p < to; ++p) {
        const double* qp = q.data() + p * stride;
        double h[Block][Block] = {}; // h[cp][c] = qp(:, cp)' w(:, c)
        for (size_t i = 0; i < n; ++i)
            for (size_t cp = 0; cp < Block; ++cp)
                for (size_t c = 0; c < Block; ++c)
                    h[cp][c] += qp[i * Block + cp] * w[i * Block + c];
        for (size_t i = 0; i < n; ++i)
            for (size_t c = 0; c < Block; ++c) {
                double v = w[i * Block + c];
                for (size_t cp = 0; cp < Block; ++cp)
                    v -= h[cp][c] * qp[i * Block + cp];
                w[i * Block + c] = v;
            }
    }
}

void columnLengths(const double* w, size_t n, double* lengths) {
    for (size_t c = 0; c < Block; ++c)
        lengths[c] = 0.0;
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < Block; ++c)
            lengths[c] += w[i * Block + c] * w[i * Block + c];
    for (size_t c = 0; c < Block; ++c)
        lengths[c] = std::sqrt(lengths[c]);
}

// W less its parts in the first `blocks` blocks of q. Nearly all of a new
// block lies in the last two (the three-term recurrence), so those are
// taken out first; one pass over every block then takes out what rounding
// left in the others, and is repeated only where it removed much of a
// column (Daniel, Gragg, Kaufman and Stewart, 1976). The Krylov basis is
// read from memory half as often as by two full passes, which is what a
// step costs beside its product when the passes run side by side.
void orthogonalizeBlock(const std::vector<double>& q, size_t blocks, double* w, size_t n) {
    subtractBlocks(q, blocks > 2 ? blocks - 2 : 0, blocks, w, n);
    for (int pass = 0; pass < 2; ++pass) {
        double before[Block], after[Block];
        columnLengths(w, n, before);
        subtractBlocks(q, 0, blocks, w, n);
        columnLengths(w, n, after);
        bool kept = true;
        for (size_t c = 0; c < Block; ++c)
            kept = kept && after[c] >= 0.7071067811865476 * before[c];
        if (kept)
            break;
    }
}

// A fixed vector for column `seed` of a block: the start, and the
// replacement of a column that the Krylov space has run out of.
// (Values of a hash of the row and the seed, splitmix64, uniform in
// [-1/2, 1/2): vectors of different seeds are independent of each other.)
void fixedVector(double* w, size_t c, size_t n, size_t seed) {
    for (size_t i = 0; i < n; ++i) {
        std::uint64_t h = (static_cast<std::uint64_t>(seed) << 32) + i + 0x9e3779b97f4a7c15ull;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
        h ^= h >> 31;
        w[i * Block + c] = static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5;
    }
}

// A bound on the error of Ritz value i (theta descending, with the
// residuals of every Ritz pair). An interval of the residual's half-width
// about a Ritz value holds an eigenvalue, so the spectrum apart from the
// eigenvalue nearest theta_i is taken to lie at least
// gap = min over p != i of |theta_i - theta_p| - r_p away; the error is
// then at most r_i^2 / gap (Parlett, The Symmetric Eigenvalue Problem,
// ch. 11), and never more than r_i itself. Where the gap is small or not
// positive, the residual alone (the tight test) is the bound: the values
// settle long before the vectors unless the eigenvalues crowd.
double ritzValueError(const double* theta, const double* r, size_t m, size_t i) {
    double gap = INFINITY;
    for (size_t p = 0; p < m; ++p)
        if (p != i)
            gap = std::min(gap, std::fabs(theta[i] - theta[p]) - r[p]);
    return gap > r[i] ? r[i] * (r[i] / gap) : r[i];
}

bool blockLanczos(const float* d, std::int32_t n, std::int32_t k, double* values, std::vector<double>& work,
                  std::int32_t maxSize) {
    const size_t nn = static_cast<size_t>(n);
    const size_t kk = static_cast<size_t>(std::min(k, n));
    // A small matrix is cheaper to analyse whole, and a block must not
    // reach beyond the space.
    if (nn < 8 * Block)
        return false;
    // The projected matrix grows a block at a time, up to the whole space.
    const size_t most =
        std::min(nn, static_cast<size_t>(std::max(maxSize, static_cast<std::int32_t>(Block))));
    const size_t maxBlocks = (most + Block - 1) / Block;
    const size_t stride = nn * Block;
    std::vector<double> w(stride), z(stride), t, theta, residual, tails;
    work.resize(stride);
    // The start block: fixed vectors, made orthonormal. Columns beyond the
    // space (n < Block) stay 0.
    size_t seed = 0;
    auto fillColumn = [&](double* block, size_t c, size_t blocks) {
        // Fixed vectors until one stands out of the space so far.
        for (int attempt = 0; attempt < 4; ++attempt) {
            fixedVector(block, c, nn, seed++);
            const double before = std::sqrt(blockDot(block, c, block, c, nn));
            const double after = orthogonalizeColumn(work, blocks, block, c, nn);
            if (after > 1e-8 * before) {
                for (size_t i = 0; i < nn; ++i)
                    block[i * Block + c] /= after;
                return true;
            }
        }
        for (size_t i = 0; i < nn; ++i)
            block[i * Block + c] = 0.0;
        return false;
    };
    {
        std::fill(w.begin(), w.end(), 0.0);
        for (size_t c = 0; c < Block && c < nn; ++c)
            fillColumn(w.data(), c, 0);
        std::copy(w.begin(), w.end(), work.begin());
    }
    // T (m x m, column by column): A_j on the diagonal, B_j below it.
    std::vector<double> blocksA, blocksB; // Block x Block each, row r column c at r * Block + c
    for (size_t j = 0; j < maxBlocks; ++j) {
        const double* qj = work.data() + j * stride;
        centredBlockProduct(d, nn, qj, w.data(), z.data());
        // A_j = Q_j' W, symmetrized.
        blocksA.resize((j + 1) * Block * Block);
        double* a = blocksA.data() + j * Block * Block;
        for (size_t r = 0; r < Block; ++r)
            for (size_t c = 0; c < Block; ++c)
                a[r * Block + c] = blockDot(qj, r, w.data(), c, nn);
        for (size_t r = 0; r < Block; ++r)
            for (size_t c = 0; c < r; ++c)
                a[r * Block + c] = a[c * Block + r] = 0.5 * (a[r * Block + c] + a[c * Block + r]);
        // W less its parts in every block so far, then W = Q_{j+1} B_j.
        blocksB.resize((j + 1) * Block * Block);
        double* b = blocksB.data() + j * Block * Block;
        std::fill(b, b + Block * Block, 0.0);
        const size_t m = (j + 1) * Block;
        bool exhausted = m >= nn;
        if (!exhausted) {
            // W = Q_{j+1} B_j after its parts in every block so far are
            // taken out (B_j upper triangular: its column c holds the
            // projections of W's column c on the new columns before it and
            // the length that is left).
            double lengths[Block];
            for (size_t c = 0; c < Block; ++c)
                lengths[c] = std::sqrt(blockDot(w.data(), c, w.data(), c, nn));
            orthogonalizeBlock(work, j + 1, w.data(), nn);
            for (size_t c = 0; c < Block; ++c) {
                for (size_t r = 0; r < c; ++r)
                    b[r * Block + c] = blockDot(w.data(), r, w.data(), c, nn);
                double after = orthogonalizeColumn(work, 0, w.data(), c, nn);
                // Much of the column cancelled: once more against every
                // block, so that the new column stays orthogonal to them.
                if (after < 1e-2 * lengths[c])
                    after = orthogonalizeColumn(work, j + 1, w.data(), c, nn);
                if (after > 1e-10 * lengths[c] && after > 0.0) {
                    b[c * Block + c] = after;
                    for (size_t i = 0; i < nn; ++i)
                        w[i * Block + c] /= after;
                } else if (!fillColumn(w.data(), c, j + 1)) {
                    exhausted = true;
                }
            }
        }
        // Ritz values of T_m and their residuals.
        t.assign(m * m, 0.0);
        for (size_t p = 0; p <= j; ++p) {
            const double* ap = blocksA.data() + p * Block * Block;
            for (size_t r = 0; r < Block; ++r)
                for (size_t c = 0; c < Block; ++c)
                    t[(p * Block + r) + (p * Block + c) * m] = ap[r * Block + c];
            if (p < j) {
                const double* bp = blocksB.data() + p * Block * Block;
                for (size_t r = 0; r < Block; ++r)
                    for (size_t c = 0; c < Block; ++c) {
                        // Row block p+1, column block p: B_p; and its transpose.
                        t[((p + 1) * Block + r) + (p * Block + c) * m] = bp[r * Block + c];
                        t[(p * Block + c) + ((p + 1) * Block + r) * m] = bp[r * Block + c];
                    }
            }
        }
        if (exhausted)
            return false; // the caller takes the full analysis
        // Checked every few blocks: the analysis of T costs m^3.
        const bool check = m >= kk + Block && (m >= most || j % 3 == 2);
        if (check) {
            theta.assign(m, 0.0);
            tails.resize(m * Block);
            if (calc::eigenSymLastComponents(static_cast<std::int32_t>(m), static_cast<std::int32_t>(Block),
                                             t.data(), theta.data(), tails.data()) != 0)
                return false;
            const double scale = std::max(std::fabs(theta[0]), std::fabs(theta[m - 1]));
            // Residual of every Ritz pair: B_j times the last block of its
            // vector (eigenvalue i, descending).
            residual.resize(m);
            for (size_t i = 0; i < m; ++i) {
                const double* v = tails.data() + i * Block;
                double r2 = 0.0;
                for (size_t r = 0; r < Block; ++r) {
                    double e = 0.0;
                    for (size_t c = r; c < Block; ++c)
                        e += b[r * Block + c] * v[c];
                    r2 += e * e;
                }
                residual[i] = std::sqrt(r2);
            }
            bool converged = true;
            for (size_t i = 0; i < kk && converged; ++i)
                converged = ritzValueError(theta.data(), residual.data(), m, i) <= 1e-12 * scale;
            if (converged) {
                for (size_t i = 0; i < kk; ++i)
                    values[i] = i < m ? theta[i] : 0.0;
                return true;
            }
        }
        work.resize((j + 2) * stride);
        std::copy(w.begin(), w.end(), work.begin() + static_cast<std::ptrdiff_t>((j + 1) * stride));
    }
    return false;
}

} // namespace

bool topEigenvalues(const double* g, std::int32_t n, std::int32_t k, double* values,
                    std::vector<double>& work, std::int32_t maxSteps, double* vectors) {
    const Product product = [](const void* m, size_t nn, const double* x, double* y) {
        symmetricProduct(static_cast<const double*>(m), nn, x, y);
    };
    return lanczos(g, product, n, k, values, work, maxSteps, vectors);
}

bool topCentredEigenvalues(const float* d, std::int32_t n, std::int32_t k, double* values,
                           std::vector<double>& work, std::int32_t maxSteps) {
    return blockLanczos(d, n, k, values, work, 2 * maxSteps);
}

} // namespace princoords
