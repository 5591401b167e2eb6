// Kruskal's iteration for one dimensionality. Everything per pair is single
// precision, in pair order, so that a run is reproducible bit for bit; only
// the instability sums are double. Stress sums over many pairs in single
// precision lose the last digits for large P; the stopping rules tolerate
// that, the printed digits rely on it.
#include "rankscaling7/ScalingKernel.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "calc/GraphFile.h"
#include "calc/MonotoneRegression.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rankscaling {

namespace fmt = calc::fmt;

void DimensionWork::allocate(std::int32_t n, std::int32_t maxAxes, std::int32_t pairs, bool forRanking,
                             bool withRows, const std::function<void(double)>& touched) {
    const auto p = static_cast<std::size_t>(pairs);
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(maxAxes);
    // Four bytes a pair in each vector of pairs.
    const double vectors = 2.0 + (forRanking ? 2.0 : 0.0) + (withRows ? 1.0 : 0.0);
    double filled = 0.0;
    const auto fill = [&](auto& v, auto value) {
        if (!touched) {
            v.assign(p, value);
            return;
        }
        fillInSlices(v, p, value, [&](double share) { touched((filled + share) / vectors); });
        filled += 1.0;
    };
    fill(distances, 0.0f);
    fill(disparities, 0.0f);
    monotone.allocate(pairs);
    if (forRanking) {
        fill(sortIndex, std::int32_t{0});
        fill(pairScratch, std::int32_t{0});
    }
    if (withRows)
        fill(rows, PairRows{0, 0});
    else
        rows.clear();
    pointScratch.assign(8 * static_cast<std::size_t>(n), 0.0f);
    gradient.assign(cells, 0.0f);
    previousGradient.assign(cells, 0.0f);
    stressHistory.assign(500, 0.0f);
    instabilityHistory.assign(500, 0.0);
}

std::int32_t normaliseConfiguration(float* x, std::int32_t n, std::int32_t k) {
    if (n < 1)
        return 96;
    for (std::int32_t l = 0; l < k; ++l) {
        float* axis = x + static_cast<std::size_t>(l) * static_cast<std::size_t>(n);
        float sum = 0.0f;
        for (std::int32_t i = 0; i < n; ++i)
            sum += axis[i];
        const float mean = sum / static_cast<float>(n);
        for (std::int32_t i = 0; i < n; ++i)
            axis[i] -= mean;
    }
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);
    float q = 0.0f;
    for (std::size_t c = 0; c < cells; ++c)
        q += x[c] * x[c];
    if (q < 0.0f)
        return 37;
    if (q == 0.0f)
        return 26;
    const float scale = std::sqrt(q / static_cast<float>(n));
    for (std::size_t c = 0; c < cells; ++c)
        x[c] /= scale;
    return 0;
}

void graphFileValues(float* x, std::int32_t n, std::int32_t k) {
    for (std::int32_t l = 0; l < k; ++l) {
        float* axis = x + static_cast<std::size_t>(l) * static_cast<std::size_t>(n);
        const fmt::ColumnForm form = calc::graphAxisForm(axis, n);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string field = form(axis[i]);
            double read = 0.0;
            if (field[0] != '*' && fmt::readReal(field, 5, read))
                axis[i] = static_cast<float>(read);
        }
    }
}

std::int32_t NORMCONFIG(float* x, std::int32_t n, std::int32_t k, std::int32_t& status) {
    status = 0;
    if (const std::int32_t code = normaliseConfiguration(x, n, k); code != 0)
        return status = calc::ERRREPORT(code, 0, 0);
    return 0;
}

void decodePairRows(const std::int32_t* ids, std::int32_t n, PairRows* rows, std::int32_t from,
                    std::int32_t to) {
    const PairDecoder decoder(n);
    for (std::int32_t p = from; p < to; ++p) {
        std::int32_t i, j;
        decoder.decode(ids[p], i, j);
        rows[p] = PairRows{static_cast<std::uint16_t>(i - 1), static_cast<std::uint16_t>(j - 1)};
    }
}

void CFGDIST(const float* x, std::int32_t n, std::int32_t k, const std::int32_t* ids, float* distances,
             std::int32_t pairs) {
    const PairDecoder decoder(n);
    const std::size_t ld = static_cast<std::size_t>(n);
    for (std::int32_t p = 0; p < pairs; ++p) {
        std::int32_t i, j;
        decoder.decode(ids[p], i, j);
        const float* xi = x + (i - 1);
        const float* xj = x + (j - 1);
        float sum = 0.0f;
        for (std::int32_t l = 0; l < k; ++l) {
            const float diff = xi[l * ld] - xj[l * ld];
            sum += diff * diff;
        }
        distances[p] = std::sqrt(sum);
    }
}

namespace {

// The configuration row by row, four floats a row (axes beyond k zero).
float* toPointMajor(const float* x, std::int32_t n, std::int32_t k, float* scratch) {
    const std::size_t ld = static_cast<std::size_t>(n);
    std::fill(scratch, scratch + 4 * ld, 0.0f);
    for (std::int32_t l = 0; l < k; ++l)
        for (std::size_t i = 0; i < ld; ++i)
            scratch[4 * i + static_cast<std::size_t>(l)] = x[static_cast<std::size_t>(l) * ld + i];
    return scratch;
}

// Pair p's coefficient b (d - disparity) - a d of the stress gradient,
// whose terms divide by the distance d: a distance of zero is first made a
// tiny one, in the list too. `d` is given the distance used.
inline float pairCoefficient(float* distances, const float* disparities, std::int32_t p, float a, float b,
                             float& d) {
    d = distances[p];
    if (d == 0.0f) {
        d = 0.000001f;
        distances[p] = d;
    }
    return b * (d - disparities[p]) - a * d;
}

#if defined(__SSE2__)
// pairCoefficient of the four pairs from p on (a and b in every lane of va
// and vb), lane for lane the same figures.
inline __m128 pairCoefficients(float* distances, const float* disparities, std::int32_t p, __m128 va,
                               __m128 vb, __m128& d) {
    d = _mm_loadu_ps(distances + p);
    const __m128 isZero = _mm_cmpeq_ps(d, _mm_setzero_ps());
    if (_mm_movemask_ps(isZero) != 0) {
        d = _mm_or_ps(_mm_and_ps(isZero, _mm_set1_ps(0.000001f)), _mm_andnot_ps(isZero, d));
        _mm_storeu_ps(distances + p, d);
    }
    return _mm_sub_ps(_mm_mul_ps(vb, _mm_sub_ps(d, _mm_loadu_ps(disparities + p))), _mm_mul_ps(va, d));
}

// The coordinate differences x_q - x_r of four pairs on one axis, gathered
// lane by lane.
inline __m128 gatherDifferences(const float* axis, const PairRows* pr) {
    return _mm_sub_ps(_mm_setr_ps(axis[pr[0].q], axis[pr[1].q], axis[pr[2].q], axis[pr[3].q]),
                      _mm_setr_ps(axis[pr[0].r], axis[pr[1].r], axis[pr[2].r], axis[pr[3].r]));
}
#endif

} // namespace

// CFGDIST on pairs already decoded, four pairs at a time. Each lane makes
// the same operations as one pair of CFGDIST: the squared differences
// summed axis by axis from zero (0 + a^2 is a^2 exactly), then a correctly
// rounded square root.
void distancesOfRows(const float* x, std::int32_t n, std::int32_t k, const PairRows* rows, float* distances,
                     std::int32_t pairs, float* pointScratch) {
    const std::size_t ld = static_cast<std::size_t>(n);
    std::int32_t p = 0;
#if defined(__SSE2__)
    if (pointScratch != nullptr && k <= 4) {
        // Each row's coordinates side by side: a pair's differences on all
        // axes are one subtraction of two loads. Four pairs are transposed
        // to axis rows so that the sums still run axis by axis.
        const float* xp = toPointMajor(x, n, k, pointScratch);
        for (; p + 4 <= pairs; p += 4) {
            const PairRows* pr = rows + p;
            __m128 r0 = _mm_sub_ps(_mm_loadu_ps(xp + 4 * pr[0].q), _mm_loadu_ps(xp + 4 * pr[0].r));
            __m128 r1 = _mm_sub_ps(_mm_loadu_ps(xp + 4 * pr[1].q), _mm_loadu_ps(xp + 4 * pr[1].r));
            __m128 r2 = _mm_sub_ps(_mm_loadu_ps(xp + 4 * pr[2].q), _mm_loadu_ps(xp + 4 * pr[2].r));
            __m128 r3 = _mm_sub_ps(_mm_loadu_ps(xp + 4 * pr[3].q), _mm_loadu_ps(xp + 4 * pr[3].r));
            r0 = _mm_mul_ps(r0, r0);
            r1 = _mm_mul_ps(r1, r1);
            r2 = _mm_mul_ps(r2, r2);
            r3 = _mm_mul_ps(r3, r3);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            __m128 sum = r0;
            if (k > 1)
                sum = _mm_add_ps(sum, r1);
            if (k > 2)
                sum = _mm_add_ps(sum, r2);
            if (k > 3)
                sum = _mm_add_ps(sum, r3);
            _mm_storeu_ps(distances + p, _mm_sqrt_ps(sum));
        }
    }
    for (; p + 4 <= pairs; p += 4) {
        const PairRows* pr = rows + p;
        __m128 diff = gatherDifferences(x, pr);
        __m128 sum = _mm_mul_ps(diff, diff);
        for (std::int32_t l = 1; l < k; ++l) {
            diff = gatherDifferences(x + static_cast<std::size_t>(l) * ld, pr);
            sum = _mm_add_ps(sum, _mm_mul_ps(diff, diff));
        }
        _mm_storeu_ps(distances + p, _mm_sqrt_ps(sum));
    }
#endif
    for (; p < pairs; ++p) {
        const PairRows pr = rows[p];
        float sum = 0.0f;
        for (std::int32_t l = 0; l < k; ++l) {
            const std::size_t o = static_cast<std::size_t>(l) * ld;
            const float diff = x[o + pr.q] - x[o + pr.r];
            sum += diff * diff;
        }
        distances[p] = std::sqrt(sum);
    }
}

// stressGradient on pairs already decoded. The coefficients and the terms
// t = c (x_q - x_r) / d are formed four pairs at a time (the divisions are
// the cost of this loop, and four-wide they cost about what one does); the
// terms are then added to the gradient pair by pair in the original order,
// so every gradient element receives the same terms in the same order.
void gradientOfRows(const float* x, std::int32_t n, std::int32_t k, const PairRows* rows, float* distances,
                    const float* disparities, std::int32_t pairs, float stress, float rawE, float rawD,
                    float* gradient, float* pointScratch) {
    const float a = stress / rawD;
    const float b = stress / rawE;
    const std::size_t ld = static_cast<std::size_t>(n);
    std::fill(gradient, gradient + ld * static_cast<std::size_t>(k), 0.0f);
    std::int32_t p = 0;
#if defined(__SSE2__)
    if (pointScratch != nullptr && k >= 3 && k <= 4) {
        // With three or four axes, one pair at a time with the axes side by
        // side: one division and two four-wide updates a pair instead of
        // one scattered update per axis. (With two axes the division a pair
        // costs more than the scattered updates save.)
        const float* xp = toPointMajor(x, n, k, pointScratch);
        float* gp = pointScratch + 4 * ld;
        std::fill(gp, gp + 4 * ld, 0.0f);
        for (; p < pairs; ++p) {
            const PairRows pr = rows[p];
            float d;
            const float coefficient = pairCoefficient(distances, disparities, p, a, b, d);
            const __m128 diff = _mm_sub_ps(_mm_loadu_ps(xp + 4 * pr.q), _mm_loadu_ps(xp + 4 * pr.r));
            const __m128 t = _mm_div_ps(_mm_mul_ps(_mm_set1_ps(coefficient), diff), _mm_set1_ps(d));
            _mm_storeu_ps(gp + 4 * pr.r, _mm_add_ps(_mm_loadu_ps(gp + 4 * pr.r), t));
            _mm_storeu_ps(gp + 4 * pr.q, _mm_sub_ps(_mm_loadu_ps(gp + 4 * pr.q), t));
        }
        for (std::int32_t l = 0; l < k; ++l)
            for (std::size_t i = 0; i < ld; ++i)
                gradient[static_cast<std::size_t>(l) * ld + i] = gp[4 * i + static_cast<std::size_t>(l)];
        return;
    }
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);
    if (pointScratch != nullptr && k == 2) {
        // With two axes, each row's two coordinates and two gradient
        // elements side by side: the terms of two pairs are formed in one
        // four-wide product and quotient, and a pair's update of a row is
        // one eight-byte add. Every element still receives its terms in
        // pair order.
        float* xp = pointScratch;
        float* gp = pointScratch + 4 * ld;
        for (std::size_t i = 0; i < ld; ++i) {
            xp[2 * i] = x[i];
            xp[2 * i + 1] = x[ld + i];
        }
        std::fill(gp, gp + 2 * ld, 0.0f);
        // Two floats in the low lanes (the high lanes zero, never stored).
        auto point = [](const float* base, std::uint32_t row) {
            return _mm_loadl_pi(_mm_setzero_ps(),
                                reinterpret_cast<const __m64*>(base + 2 * static_cast<std::size_t>(row)));
        };
        auto update = [gp, &point](std::uint32_t row, __m128 term, bool add) {
            const __m128 old = point(gp, row);
            _mm_storel_pi(reinterpret_cast<__m64*>(gp + 2 * static_cast<std::size_t>(row)),
                          add ? _mm_add_ps(old, term) : _mm_sub_ps(old, term));
        };
        for (; p + 4 <= pairs; p += 4) {
            const PairRows* pr = rows + p;
            __m128 d;
            const __m128 coefficient = pairCoefficients(distances, disparities, p, va, vb, d);
            const __m128 diff01 = _mm_movelh_ps(_mm_sub_ps(point(xp, pr[0].q), point(xp, pr[0].r)),
                                                _mm_sub_ps(point(xp, pr[1].q), point(xp, pr[1].r)));
            const __m128 diff23 = _mm_movelh_ps(_mm_sub_ps(point(xp, pr[2].q), point(xp, pr[2].r)),
                                                _mm_sub_ps(point(xp, pr[3].q), point(xp, pr[3].r)));
            const __m128 t01 = _mm_div_ps(_mm_mul_ps(_mm_unpacklo_ps(coefficient, coefficient), diff01),
                                          _mm_unpacklo_ps(d, d));
            const __m128 t23 = _mm_div_ps(_mm_mul_ps(_mm_unpackhi_ps(coefficient, coefficient), diff23),
                                          _mm_unpackhi_ps(d, d));
            const __m128 t1 = _mm_movehl_ps(t01, t01), t3 = _mm_movehl_ps(t23, t23);
            update(pr[0].r, t01, true);
            update(pr[0].q, t01, false);
            update(pr[1].r, t1, true);
            update(pr[1].q, t1, false);
            update(pr[2].r, t23, true);
            update(pr[2].q, t23, false);
            update(pr[3].r, t3, true);
            update(pr[3].q, t3, false);
        }
        for (; p < pairs; ++p) {
            const PairRows pr = rows[p];
            float d;
            const float coefficient = pairCoefficient(distances, disparities, p, a, b, d);
            for (std::size_t l = 0; l < 2; ++l) {
                const float term = coefficient * (xp[2 * pr.q + l] - xp[2 * pr.r + l]) / d;
                gp[2 * pr.r + l] += term;
                gp[2 * pr.q + l] -= term;
            }
        }
        for (std::size_t i = 0; i < ld; ++i) {
            gradient[i] = gp[2 * i];
            gradient[ld + i] = gp[2 * i + 1];
        }
        return;
    }
    alignas(16) float t[4];
    for (; p + 4 <= pairs; p += 4) {
        const PairRows* pr = rows + p;
        __m128 d;
        const __m128 coefficient = pairCoefficients(distances, disparities, p, va, vb, d);
        for (std::int32_t l = 0; l < k; ++l) {
            const std::size_t o = static_cast<std::size_t>(l) * ld;
            _mm_store_ps(t, _mm_div_ps(_mm_mul_ps(coefficient, gatherDifferences(x + o, pr)), d));
            float* g = gradient + o;
            for (int j = 0; j < 4; ++j) {
                g[pr[j].r] += t[j];
                g[pr[j].q] -= t[j];
            }
        }
    }
#endif
    for (; p < pairs; ++p) {
        const PairRows pr = rows[p];
        float d;
        const float coefficient = pairCoefficient(distances, disparities, p, a, b, d);
        for (std::int32_t l = 0; l < k; ++l) {
            const std::size_t o = static_cast<std::size_t>(l) * ld;
            const float term = coefficient * (x[o + pr.q] - x[o + pr.r]) / d;
            gradient[o + pr.r] += term;
            gradient[o + pr.q] -= term;
        }
    }
}

float kruskalStress(const float* distances, const float* disparities, std::int32_t pairs, float& rawE,
                    float& rawD) {
    float e = 0.0f, d = 0.0f;
    for (std::int32_t p = 0; p < pairs; ++p) {
        const float diff = distances[p] - disparities[p];
        e += diff * diff;
        d += distances[p] * distances[p];
    }
    rawE = e;
    rawD = d;
    return d > 0.0f ? std::sqrt(e / d) : 0.0f;
}

void stressGradient(const float* x, std::int32_t n, std::int32_t k, const std::int32_t* ids, float* distances,
                    const float* disparities, std::int32_t pairs, float stress, float rawE, float rawD,
                    float* gradient) {
    const float a = stress / rawD;
    const float b = stress / rawE;
    const std::size_t ld = static_cast<std::size_t>(n);
    std::fill(gradient, gradient + ld * static_cast<std::size_t>(k), 0.0f);
    const PairDecoder decoder(n);
    for (std::int32_t p = 0; p < pairs; ++p) {
        std::int32_t q, r;
        decoder.decode(ids[p], q, r);
        float d;
        const float coefficient = pairCoefficient(distances, disparities, p, a, b, d);
        const float* xq = x + (q - 1);
        const float* xr = x + (r - 1);
        float* gq = gradient + (q - 1);
        float* gr = gradient + (r - 1);
        for (std::int32_t l = 0; l < k; ++l) {
            const std::size_t o = static_cast<std::size_t>(l) * ld;
            const float t = coefficient * (xq[o] - xr[o]) / d;
            gr[o] += t;
            gq[o] -= t;
        }
    }
}

namespace {

void listingHead(calc::TextFile& out) {
    out.writeLine("");
    out.writeLine("List of stress, step length, and magnitude of the gradient");
    out.writeLine("    vector at each iteration.");
    out.writeLine("");
    out.writeLine("  Step    Stress Instability  StepLength    Mag(G)");
}

} // namespace

std::int32_t dimensionRun(float* x, std::int32_t n, std::int32_t k, const float* delta, std::int32_t* ids,
                          std::int32_t pairs, const DimensionSettings& settings, DimensionWork& work,
                          IterationObserver& observer, calc::TextFile& out, DimensionResult& result) {
    PairRows* rows = work.rows.data();
    decodePairRows(ids, n, rows, 0, pairs);
    const std::int32_t status =
        dimensionRunOnRows(x, n, k, delta, rows, pairs, settings, work, observer, out, result);
    for (std::int32_t p = 0; p < pairs; ++p)
        ids[p] = pairIdentifier(rows[p], n);
    return status;
}

std::int32_t dimensionRunOnRows(float* x, std::int32_t n, std::int32_t k, const float* delta, PairRows* rows,
                                std::int32_t pairs, const DimensionSettings& settings, DimensionWork& work,
                                IterationObserver& observer, calc::TextFile& out, DimensionResult& result) {
    result = DimensionResult{};
    float* d = work.distances.data();
    float* dhat = work.disparities.data();
    float* g = work.gradient.data();
    float* gPrev = work.previousGradient.data();
    float* hist = work.stressHistory.data();
    double* instHist = work.instabilityHistory.data();
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);

    float step = settings.stepLength;
    double sumS = 0.0, sumS2 = 0.0;
    float count = 0.0f;
    float g2Prev = 0.0f;
    const std::int32_t lastN = settings.lastN;
    const std::int32_t maxIter = std::clamp(settings.maxIterations, 1, 500);

    if (settings.listIterations)
        listingHead(out);
    work.monotone.rankTies(delta, pairs);
    work.monotone.prepareFits(pairs, settings.tieMode);

    std::int32_t i = 0;
    for (i = 1; i <= maxIter; ++i) {
        if (std::int32_t st = observer.beforeIteration(i); st != 0)
            return st;
        if (settings.reportFailures) {
            std::int32_t status = 0;
            if (NORMCONFIG(x, n, k, status) != 0)
                return status;
        } else if (const std::int32_t code = normaliseConfiguration(x, n, k); code != 0) {
            result.failedIteration = i;
            return code;
        }
        distancesOfRows(x, n, k, rows, d, pairs, work.pointScratch.data());
        std::int32_t blocks = 0, tied = 0;
        float e = 0.0f, dd = 0.0f;
        // The fit reorders the rows within tie blocks along with the
        // distances: the rows stay the order of the pairs.
        const float s =
            work.monotone.fitRankedWithStress(d, dhat, pairs, rows, settings.tieMode, blocks, tied, e, dd);
        if (i == 1)
            result.dependsOnTieOrder = work.monotone.equalTiedDistances();
        result.tieBlocks = blocks;
        result.tiedElements = tied;

        hist[i - 1] = s;
        result.stress = s;
        result.iterations = i;

        if (std::int32_t st = observer.afterStress(i, s); st != 0)
            return st;

        if (s <= 0.0f) {
            result.stoppedWithNote = true;
            if (settings.firstRunOfPass) {
                out.writeLine("");
                out.writeLine("");
                out.writeLine("Iterations stopped, stress now less than or equal to cutoff = " +
                              fmt::E(0.0, 17, 11));
            }
            return 0;
        }

        // Instability: standard deviation of the last N stresses, from
        // running sums (double; cancellation makes tiny variances noisy,
        // hence the 1e-8 floor).
        sumS += s;
        if (i <= lastN) {
            const float s2 = s * s;
            sumS2 += s2;
            count += 1.0f;
        } else {
            const float old = hist[i - lastN - 1];
            const float diff2 = s * s - old * old;
            sumS2 += diff2;
            sumS -= old;
        }
        double instability;
        if (i == 1) {
            // The deviation of a single stress from itself: zero, where the
            // running sums would leave their rounding (even below zero).
            instability = 0.0;
        } else {
            const double v = (sumS2 - sumS * sumS / count) / count;
            instability = v > 1e-8 ? std::sqrt(v) : 0.0;
        }
        instHist[i - 1] = instability;
        result.instability = instability;

        if (i >= 10 && instability <= static_cast<double>(settings.stabilityCriterion)) {
            if (settings.writeStabilityStop)
                out.writeLine(fmt::I(i, 6) + fmt::FS(100.0f * s, 10, 5) + fmt::FS(instability, 12, 8));
            return 0;
        }

        gradientOfRows(x, n, k, rows, d, dhat, pairs, s, e, dd, g, work.pointScratch.data());
        float g2 = 0.0f;
        for (std::size_t c = 0; c < cells; ++c)
            g2 += g[c] * g[c];
        const float mag = std::sqrt(g2 / static_cast<float>(n));

        if (settings.listIterations) {
            std::string line = fmt::I(i, 6) + fmt::FS(100.0f * s, 10, 5);
            line += i < 10 ? fmt::X(12) : fmt::FS(instability, 12, 8);
            line += fmt::FS(step, 12, 5) + fmt::FS(mag, 14, 9);
            out.writeLine(line);
        }

        if (i >= 2) {
            const float goodLuck = std::min(1.0f, s / hist[i - 2]);
            float gg = 0.0f;
            for (std::size_t c = 0; c < cells; ++c)
                gg += g[c] * gPrev[c];
            const float denom = std::sqrt(g2 * g2Prev);
            const float cosTheta = denom > 0.0f ? gg / denom : 0.0f;
            const float angle = std::pow(4.0f, cosTheta * cosTheta * cosTheta);
            const float back = i > 5 ? hist[i - 6] : hist[0];
            const float ratio = std::min(1.0f, s / back);
            const float ratio5 = ratio * ratio * ratio * ratio * ratio;
            const float relax = 1.6f / (1.0f + ratio5);
            step = step * angle * relax * goodLuck;
        }

        if (mag <= 0.0f) {
            result.stoppedWithNote = true;
            if (settings.firstRunOfPass) {
                out.writeLine("");
                out.writeLine("");
                out.writeLine(" Mag(g)= 0, therefore iterations stopped.");
            }
            return 0;
        }

        const float move = step / mag;
        for (std::size_t c = 0; c < cells; ++c)
            x[c] += move * g[c];
        std::copy(g, g + cells, gPrev);
        g2Prev = g2;
    }
    return 0;
}

} // namespace rankscaling
