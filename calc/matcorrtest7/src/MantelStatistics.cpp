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

inline std::size_t at(std::int32_t i, std::int32_t j, std::int32_t n) {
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
                sum += m[at(i, j, n)];
        const float mean = static_cast<float>(sum / h);
        double ss = 0.0;
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = j + 1; i < n; ++i) {
                const float d = m[at(i, j, n)] - mean;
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
            const double v = m[at(i, j, n)];
            s.S += v;
            s.Q += v * v;
            s.P += v * static_cast<double>(m[at(j, i, n)]);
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

void MANTELMOMENTS(const MantelSums& a, const MantelSums& b, std::int32_t n, double& expected, double& variance) {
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
                sx += x[at(i, j, n)];
                sy += y[at(i, j, n)];
            }
    const float mx = static_cast<float>(sx / count), my = static_cast<float>(sy / count);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            if (i != j) {
                const float dx = x[at(i, j, n)] - mx, dy = y[at(i, j, n)] - my;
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

std::int32_t PARTIALR(float rAB, float rAC, float rBC, float& rABC, calc::TextFile& result, std::int32_t& status) {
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
            packed[k++] = full[at(i, j, n)];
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

// One row of the permuted lower triangle: sum over j < i of col[perm[j]] y[j]
// (and c[j]). Products are formed in single precision from the single-
// precision elements and accumulated in double, four lanes at a time; the
// lanes and the tail are always added in the same order.
#if defined(__SSE2__)
inline void rowSums(const float* col, const std::int32_t* perm, const float* y, const float* c, std::int32_t len,
                    double& sumY, double& sumC) {
    __m128d y01 = _mm_setzero_pd(), y23 = _mm_setzero_pd();
    __m128d c01 = _mm_setzero_pd(), c23 = _mm_setzero_pd();
    std::int32_t j = 0;
    for (; j + 4 <= len; j += 4) {
        const __m128 v = _mm_setr_ps(col[perm[j]], col[perm[j + 1]], col[perm[j + 2]], col[perm[j + 3]]);
        const __m128 py = _mm_mul_ps(v, _mm_loadu_ps(y + j));
        y01 = _mm_add_pd(y01, _mm_cvtps_pd(py));
        y23 = _mm_add_pd(y23, _mm_cvtps_pd(_mm_movehl_ps(py, py)));
        if (c) {
            const __m128 pc = _mm_mul_ps(v, _mm_loadu_ps(c + j));
            c01 = _mm_add_pd(c01, _mm_cvtps_pd(pc));
            c23 = _mm_add_pd(c23, _mm_cvtps_pd(_mm_movehl_ps(pc, pc)));
        }
    }
    double ly[4], lc[4];
    _mm_storeu_pd(ly, y01);
    _mm_storeu_pd(ly + 2, y23);
    _mm_storeu_pd(lc, c01);
    _mm_storeu_pd(lc + 2, c23);
    double ty = (ly[0] + ly[1]) + (ly[2] + ly[3]);
    double tc = (lc[0] + lc[1]) + (lc[2] + lc[3]);
    for (; j < len; ++j) {
        const float v = col[perm[j]];
        ty += static_cast<double>(v * y[j]);
        if (c)
            tc += static_cast<double>(v * c[j]);
    }
    sumY += ty;
    sumC += tc;
}
#else
inline void rowSums(const float* col, const std::int32_t* perm, const float* y, const float* c, std::int32_t len,
                    double& sumY, double& sumC) {
    double ly[4] = {0, 0, 0, 0}, lc[4] = {0, 0, 0, 0};
    std::int32_t j = 0;
    for (; j + 4 <= len; j += 4)
        for (int k = 0; k < 4; ++k) {
            const float v = col[perm[j + k]];
            ly[k] += static_cast<double>(v * y[j + k]);
            if (c)
                lc[k] += static_cast<double>(v * c[j + k]);
        }
    double ty = (ly[0] + ly[1]) + (ly[2] + ly[3]);
    double tc = (lc[0] + lc[1]) + (lc[2] + lc[3]);
    for (; j < len; ++j) {
        const float v = col[perm[j]];
        ty += static_cast<double>(v * y[j]);
        if (c)
            tc += static_cast<double>(v * c[j]);
    }
    sumY += ty;
    sumC += tc;
}
#endif

} // namespace

void permutedCrossSums(const float* x, std::int32_t n, const std::int32_t* perm, const float* y, const float* c,
                       double& sumY, double& sumC) {
    // Row i of the permuted matrix is column perm[i] of X (X is symmetric), a
    // contiguous run that stays in cache while its elements are gathered; the
    // packed triangles are streamed once. The identity goes through the same
    // arithmetic, so the observed order drawn again gives the observed sum.
    std::vector<std::int32_t> identity;
    if (!perm) {
        identity.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        for (std::int32_t i = 0; i < n; ++i)
            identity[static_cast<std::size_t>(i)] = i;
        perm = identity.data();
    }
    double total = 0.0, totalC = 0.0;
    std::size_t offset = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const float* col = x + static_cast<std::size_t>(perm[i]) * static_cast<std::size_t>(n);
        rowSums(col, perm, y + offset, c ? c + offset : nullptr, i, total, totalC);
        offset += static_cast<std::size_t>(i);
    }
    sumY = total;
    sumC = totalC;
}

} // namespace matcorrtest
