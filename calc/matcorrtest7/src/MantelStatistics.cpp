#include "matcorrtest7/MantelStatistics.h"

#include "calc/ErrorReport.h"
#include "calc/Permutations.h"
#include "calc/TextFile.h"

#include <cmath>
#include <cstddef>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace matcorrtest {

namespace {

inline std::size_t triIndex(std::int32_t i, std::int32_t j, std::int32_t n) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
}

} // namespace

std::int32_t MANTELSTAT(std::int32_t n, float* m, MantelSums& s, std::vector<double>& rowSums,
                        std::vector<double>& colSums, std::int32_t standardize, std::int32_t& status) {
    s = MantelSums{};
    status = 0;
    try {
        rowSums.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
        colSums.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    } catch (const std::bad_alloc&) {
        status = calc::ERRREPORT(9, 0, 0);
        return status;
    }
    if (n < 1)
        return status;

    if (standardize == 1 && n >= 2) {
        // Two passes (mean first, then squared deviations from the rounded
        // mean): the one-pass formula cancels badly for distances with a
        // large mean and a small spread.
        const double h = 0.5 * static_cast<double>(n) * static_cast<double>(n - 1);
        double sum = 0.0;
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = j + 1; i < n; ++i)
                sum += m[triIndex(i, j, n)];
        const float mean = static_cast<float>(sum / h);
        double ss = 0.0;
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = j + 1; i < n; ++i) {
                const float d = m[triIndex(i, j, n)] - mean;
                ss += static_cast<double>(d) * d;
            }
        const float sd = h > 1.0 ? static_cast<float>(std::sqrt(ss / (h - 1.0))) : 0.0f;
        if (!(sd > 0.0f)) {
            status = calc::ERRREPORT(26, 0, 0);
            return status;
        }
        const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
        for (std::size_t k = 0; k < cells; ++k)
            m[k] = (m[k] - mean) / sd;
    }

    for (std::int32_t j = 0; j < n; ++j) {
        double colSum = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double v = m[triIndex(i, j, n)];
            s.S += v;
            s.Q += v * v;
            s.P += v * static_cast<double>(m[triIndex(j, i, n)]);
            rowSums[static_cast<std::size_t>(i)] += v;
            colSum += v;
        }
        colSums[static_cast<std::size_t>(j)] = colSum;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const double r = rowSums[static_cast<std::size_t>(i)], c = colSums[static_cast<std::size_t>(i)];
        s.RR += r * r;
        s.CC += c * c;
        s.RC += r * c;
    }
    s.S2 = s.S * s.S;
    s.RRmQ = s.RR - s.Q;
    s.CCmQ = s.CC - s.Q;
    s.RCmP = s.RC - s.P;
    s.W = s.S2 + s.Q + s.P - s.RR - s.CC - 2.0 * s.RC;
    return status;
}

void MANTELMOMENTS(const MantelSums& a, const MantelSums& b, std::int32_t n, double& expected,
                   double& variance) {
    // Expanding E(Z_full^2) by which of the four indices of two ordered pairs
    // coincide: the same pair (Q), the reversed pair (P), a shared first,
    // second or crossed index (RR - Q, CC - Q, RC - P over n-2 third units),
    // or four distinct units (W over (n-2)(n-3)).
    const double nn = static_cast<double>(n) * static_cast<double>(n - 1);
    const double n2 = static_cast<double>(n - 2), n3 = static_cast<double>(n - 3);
    const double bracket = a.Q * b.Q + a.P * b.P +
                           (a.RRmQ * b.RRmQ + a.CCmQ * b.CCmQ + 2.0 * a.RCmP * b.RCmP) / n2 +
                           a.W * b.W / (n2 * n3) - a.S2 * b.S2 / nn;
    variance = 0.25 * bracket / nn;
    expected = a.S * b.S / nn / 2.0;
}

std::int32_t DISTPEARSON(const float* x, const float* y, float& r, std::int32_t n, std::int32_t& status) {
    r = 0.0f;
    if (n < 2) {
        status = calc::ERRREPORT(63, 0, 0);
        return status;
    }
    const double count = static_cast<double>(n) * static_cast<double>(n - 1);
    double sx = 0.0, sy = 0.0;
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            if (i != j) {
                sx += x[triIndex(i, j, n)];
                sy += y[triIndex(i, j, n)];
            }
    const float mx = static_cast<float>(sx / count), my = static_cast<float>(sy / count);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            if (i != j) {
                const float dx = x[triIndex(i, j, n)] - mx, dy = y[triIndex(i, j, n)] - my;
                sxy += static_cast<double>(dx) * dy;
                sxx += static_cast<double>(dx) * dx;
                syy += static_cast<double>(dy) * dy;
            }
    const double d = sxx * syy;
    if (d == 0.0) {
        status = calc::ERRREPORT(26, 0, 0);
        return status;
    }
    if (d < 0.0) {
        status = calc::ERRREPORT(37, 0, 0);
        return status;
    }
    r = static_cast<float>(sxy / std::sqrt(d));
    status = 0;
    return status;
}

std::int32_t PARTIALR(float rAB, float rAC, float rBC, float& rABC, calc::TextFile& result,
                      std::int32_t& status) {
    const float a = std::fabs(rAB), b = std::fabs(rAC), c = std::fabs(rBC);
    if (a > 1.0001f || b > 1.0001f || c > 1.0001f || std::isnan(a + b + c)) {
        status = calc::ERRREPORT(257, 0, 0);
        return status;
    }
    if (a > 0.9999f || b > 0.9999f || c > 0.9999f) {
        result.writeLine("");
        result.writeLine("");
        result.writeLine("Two matrices are essentially identical.");
        result.writeLine("Check selection of file names.");
        status = calc::ERRREPORT(258, 0, 0);
        return status;
    }
    const float f = std::sqrt(1.0f - rAC * rAC) * std::sqrt(1.0f - rBC * rBC);
    if (f == 0.0f) {
        status = calc::ERRREPORT(258, 0, 0);
        return status;
    }
    rABC = (rAB - rAC * rBC) / f;
    status = 0;
    return status;
}

void PERMUTEDIST(std::int32_t* perm, std::int32_t* work, std::int32_t n, std::int32_t& s1, std::int32_t& s2,
                 std::int32_t& s3) {
    // Drawing without replacement from the identity: each draw is a fresh
    // uniform permutation. (Swapping every unit with some other unit in turn
    // makes n transpositions and so reaches only permutations of one parity;
    // with n odd the observed order itself could never be drawn.)
    for (std::int32_t i = 0; i < n; ++i)
        perm[i] = i;
    calc::RANDPERM(perm, work, nullptr, n, s1, s2, s3);
}

void packLowerTriangle(const float* full, std::int32_t n, float* packed) {
    std::size_t k = 0;
    for (std::int32_t i = 1; i < n; ++i)
        for (std::int32_t j = 0; j < i; ++j)
            packed[k++] = full[triIndex(i, j, n)];
}

double packedDot(const float* a, const float* b, std::int64_t pairs) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::int64_t k = 0;
    for (; k + 4 <= pairs; k += 4) {
        s0 += static_cast<double>(a[k]) * b[k];
        s1 += static_cast<double>(a[k + 1]) * b[k + 1];
        s2 += static_cast<double>(a[k + 2]) * b[k + 2];
        s3 += static_cast<double>(a[k + 3]) * b[k + 3];
    }
    for (; k < pairs; ++k)
        s0 += static_cast<double>(a[k]) * b[k];
    return (s0 + s1) + (s2 + s3);
}

namespace {

// K relabellings at once over the packed triangles: each row of y (and c) is
// loaded once and used K times, which keeps the streamed triangle from
// dominating the memory traffic. For every relabelling the arithmetic is the
// same whatever K: products of single-precision elements are formed in single
// precision and accumulated in double, four lanes per row, the lanes and the
// tail added in a fixed order, then the row total added to the sum.
template <int K, bool WithC>
void blockSums(const float* x, std::int32_t n, const std::int32_t* const* permList, const float* y,
               const float* c, double* sumY, double* sumC) {
    const std::int32_t* perms[K];
    for (int k = 0; k < K; ++k)
        perms[k] = permList[k];
    double totalY[K], totalC[K];
    for (int k = 0; k < K; ++k)
        totalY[k] = totalC[k] = 0.0;
    std::size_t offset = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const float* yRow = y + offset;
        const float* cRow = WithC ? c + offset : nullptr;
        const float* xRow[K];
        for (int k = 0; k < K; ++k)
            xRow[k] = x + static_cast<std::size_t>(perms[k][i]) * static_cast<std::size_t>(n);
        std::int32_t j = 0;
#if defined(__SSE2__)
        __m128d y01[K], y23[K], c01[K], c23[K];
        for (int k = 0; k < K; ++k)
            y01[k] = y23[k] = c01[k] = c23[k] = _mm_setzero_pd();
        for (; j + 4 <= i; j += 4) {
            const __m128 yv = _mm_loadu_ps(yRow + j);
            const __m128 cv = WithC ? _mm_loadu_ps(cRow + j) : _mm_setzero_ps();
            for (int k = 0; k < K; ++k) {
                const std::int32_t* p = perms[k] + j;
                const float* cl = xRow[k];
                const __m128 v = _mm_setr_ps(cl[p[0]], cl[p[1]], cl[p[2]], cl[p[3]]);
                const __m128 py = _mm_mul_ps(v, yv);
                y01[k] = _mm_add_pd(y01[k], _mm_cvtps_pd(py));
                y23[k] = _mm_add_pd(y23[k], _mm_cvtps_pd(_mm_movehl_ps(py, py)));
                if (WithC) {
                    const __m128 pc = _mm_mul_ps(v, cv);
                    c01[k] = _mm_add_pd(c01[k], _mm_cvtps_pd(pc));
                    c23[k] = _mm_add_pd(c23[k], _mm_cvtps_pd(_mm_movehl_ps(pc, pc)));
                }
            }
        }
        double ly[K][4], lc[K][4];
        for (int k = 0; k < K; ++k) {
            _mm_storeu_pd(ly[k], y01[k]);
            _mm_storeu_pd(ly[k] + 2, y23[k]);
            _mm_storeu_pd(lc[k], c01[k]);
            _mm_storeu_pd(lc[k] + 2, c23[k]);
        }
#else
        double ly[K][4] = {}, lc[K][4] = {};
        for (; j + 4 <= i; j += 4)
            for (int k = 0; k < K; ++k)
                for (int l = 0; l < 4; ++l) {
                    const float v = xRow[k][perms[k][j + l]];
                    ly[k][l] += static_cast<double>(v * yRow[j + l]);
                    if (WithC)
                        lc[k][l] += static_cast<double>(v * cRow[j + l]);
                }
#endif
        for (int k = 0; k < K; ++k) {
            double ty = (ly[k][0] + ly[k][1]) + (ly[k][2] + ly[k][3]);
            double tc = (lc[k][0] + lc[k][1]) + (lc[k][2] + lc[k][3]);
            for (std::int32_t t = j; t < i; ++t) {
                const float v = xRow[k][perms[k][t]];
                ty += static_cast<double>(v * yRow[t]);
                if (WithC)
                    tc += static_cast<double>(v * cRow[t]);
            }
            totalY[k] += ty;
            totalC[k] += tc;
        }
        offset += static_cast<std::size_t>(i);
    }
    for (int k = 0; k < K; ++k) {
        sumY[k] = totalY[k];
        if (sumC)
            sumC[k] = totalC[k];
    }
}

} // namespace

void permutedCrossSumsBlock(const float* x, std::int32_t n, const std::int32_t* const* perms, int count,
                            const float* y, const float* c, double* sumY, double* sumC) {
    switch (count * 2 + (c ? 1 : 0)) {
    case 2:
        return blockSums<1, false>(x, n, perms, y, c, sumY, sumC);
    case 3:
        return blockSums<1, true>(x, n, perms, y, c, sumY, sumC);
    case 4:
        return blockSums<2, false>(x, n, perms, y, c, sumY, sumC);
    case 5:
        return blockSums<2, true>(x, n, perms, y, c, sumY, sumC);
    case 6:
        return blockSums<3, false>(x, n, perms, y, c, sumY, sumC);
    case 7:
        return blockSums<3, true>(x, n, perms, y, c, sumY, sumC);
    case 8:
        return blockSums<4, false>(x, n, perms, y, c, sumY, sumC);
    case 9:
        return blockSums<4, true>(x, n, perms, y, c, sumY, sumC);
    default:
        for (int k = 0; k < count; k += 4)
            permutedCrossSumsBlock(x, n, perms + k, count - k < 4 ? count - k : 4, y, c, sumY + k,
                                   sumC ? sumC + k : nullptr);
    }
}

void permutedCrossSums(const float* x, std::int32_t n, const std::int32_t* perm, const float* y,
                       const float* c, double& sumY, double& sumC) {
    // Row i of the permuted matrix is row perm[i] of X, a contiguous run
    // (X comes row by row) that stays in cache while its elements are
    // gathered. The
    // identity goes through the same arithmetic, so the observed order drawn
    // again gives the observed sum.
    std::vector<std::int32_t> identity;
    if (!perm) {
        identity.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        for (std::int32_t i = 0; i < n; ++i)
            identity[static_cast<std::size_t>(i)] = i;
        perm = identity.data();
    }
    double sy = 0.0, sc = 0.0;
    permutedCrossSumsBlock(x, n, &perm, 1, y, c, &sy, c ? &sc : nullptr);
    sumY = sy;
    sumC = sc;
}

} // namespace matcorrtest
