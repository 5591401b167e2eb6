// Kruskal's iteration for one dimensionality. Everything per pair is single
// precision, in pair order, so that a run is reproducible bit for bit; only
// the instability sums are double. Stress sums over many pairs in single
// precision lose the last digits for large P; the stopping rules tolerate
// that, the printed digits rely on it.
#include "rankscaling7/ScalingKernel.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MonotoneRegression.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cmath>

namespace rankscaling {

namespace fmt = calc::fmt;

void DimensionWork::allocate(std::int32_t n, std::int32_t maxAxes, std::int32_t pairs) {
    const auto p = static_cast<std::size_t>(pairs);
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(maxAxes);
    distances.assign(p, 0.0f);
    disparities.assign(p, 0.0f);
    monotone.allocate(pairs);
    sortScratch.assign(p, 0.0f);
    sortIndex.assign(p, 0);
    pairScratch.assign(p, 0);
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

std::int32_t NORMCONFIG(float* x, std::int32_t n, std::int32_t k, std::int32_t& status) {
    status = 0;
    if (const std::int32_t code = normaliseConfiguration(x, n, k); code != 0)
        return status = calc::ERRREPORT(code, 0, 0);
    return 0;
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
        float d = distances[p];
        if (d == 0.0f) {
            d = 0.000001f;
            distances[p] = d;
        }
        const float coefficient = b * (d - disparities[p]) - a * d;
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
        CFGDIST(x, n, k, ids, d, pairs);
        std::int32_t blocks = 0, tied = 0;
        work.monotone.fitRanked(d, dhat, pairs, ids, settings.tieMode, blocks, tied);
        if (i == 1)
            result.dependsOnTieOrder = work.monotone.equalTiedDistances();
        result.tieBlocks = blocks;
        result.tiedElements = tied;

        float e = 0.0f, dd = 0.0f;
        const float s = kruskalStress(d, dhat, pairs, e, dd);
        hist[i - 1] = s;
        result.stress = s;
        result.iterations = i;

        if (std::int32_t st = observer.afterStress(i, s); st != 0)
            return st;

        if (s <= 0.0f) {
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
            instability = sumS2 - sumS * sumS / count;
        } else {
            const double v = (sumS2 - sumS * sumS / count) / count;
            instability = v > 1e-8 ? std::sqrt(v) : 0.0;
        }
        instHist[i - 1] = instability;
        result.instability = instability;

        if (i >= 10 && instability <= static_cast<double>(settings.stabilityCriterion)) {
            if (settings.writeStabilityStop)
                out.writeLine(fmt::I(i, 6) + fmt::F(100.0f * s, 10, 5) + fmt::F(instability, 12, 8));
            return 0;
        }

        stressGradient(x, n, k, ids, d, dhat, pairs, s, e, dd, g);
        float g2 = 0.0f;
        for (std::size_t c = 0; c < cells; ++c)
            g2 += g[c] * g[c];
        const float mag = std::sqrt(g2 / static_cast<float>(n));

        if (settings.listIterations) {
            std::string line = fmt::I(i, 6) + fmt::F(100.0f * s, 10, 5);
            line += i < 10 ? fmt::X(12) : fmt::F(instability, 12, 8);
            line += fmt::F(step, 12, 5) + fmt::F(mag, 14, 9);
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
