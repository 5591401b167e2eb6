#include "graphs/ordination/core/ContourSurface.h"

#include "graphs/common/core/KernelSmoother.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

namespace graphs {

namespace {

// Runs fn(k) for k = 0..count-1 on up to 8 threads. Each k's work is
// self-contained, so the results do not depend on the sharing.
template <class Fn> void forEachShared(std::size_t count, Fn&& fn) {
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t threads = std::min<std::size_t>(cores, count);
    if (threads <= 1) {
        for (std::size_t k = 0; k < count; ++k)
            fn(k);
        return;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < count; k = next++)
            fn(k);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

// exp(-(d / s)^2 / 2) as a single. The exponent is formed in double and
// rounded once; the single-precision exponential then agrees with the
// double one rounded to a single within an ulp of the kernel's value,
// at a fraction of the cost (the fit evaluates N^2 kernels per flexibility).
inline float kernel(float d, float s) {
    const double u = static_cast<double>(d) / static_cast<double>(s);
    return std::exp(static_cast<float>(-u * u / 2.0));
}

struct Range {
    float xmin, xmax, ymin, ymax;
};

Range plottedRange(const SurfaceData& d) {
    Range r{0, 0, 0, 0};
    if (d.size() == 0)
        return r;
    const auto [xl, xh] = std::minmax_element(d.x.begin(), d.x.end());
    const auto [yl, yh] = std::minmax_element(d.y.begin(), d.y.end());
    r = {*xl, *xh, *yl, *yh};
    return r;
}

// One pass at the points.
struct PointPass {
    std::vector<float> fitted, loo;
    double neighbourhood = 0, cvNeighbourhood = 0;
    int fittedCount = 0, looCount = 0, looMissing = 0;
};

void finishPass(PointPass& p, const double* sumW, const double* sumWZ, const double* own, const double* ownZ,
                std::size_t n, float minimumN);

PointPass fitAtPoints(const SurfaceData& d, float flexibility, float minimumN, const Range& r) {
    const std::size_t n = d.size();
    const float sx = KernelWidth(flexibility, r.xmax - r.xmin);
    const float sy = KernelWidth(flexibility, r.ymax - r.ymin);
    PointPass p;
    std::vector<double> sumW(n), sumWZ(n), own(n), ownZ(n);
    constexpr std::size_t kChunk = 64;
    forEachShared((n + kChunk - 1) / kChunk, [&](std::size_t chunk) {
        const std::size_t end = std::min(n, (chunk + 1) * kChunk);
        for (std::size_t i = chunk * kChunk; i < end; ++i) {
            // Four running sums over j mod 4, added in one fixed order: the
            // same result on every machine, without one long dependency chain.
            double w4[4] = {0, 0, 0, 0}, wz4[4] = {0, 0, 0, 0};
            const float xi = d.x[i], yi = d.y[i];
            for (std::size_t j = 0; j < n; ++j) {
                const float k = kernel(d.x[j] - xi, sx) * kernel(d.y[j] - yi, sy);
                w4[j & 3] += k;
                wz4[j & 3] += static_cast<double>(k) * d.z[j];
            }
            const double w = (w4[0] + w4[1]) + (w4[2] + w4[3]);
            const double wz = (wz4[0] + wz4[1]) + (wz4[2] + wz4[3]);
            const float kii = kernel(0.0f, sx) * kernel(0.0f, sy);
            sumW[i] = w;
            sumWZ[i] = wz;
            own[i] = kii;
            ownZ[i] = static_cast<double>(kii) * d.z[i];
        }
    });
    finishPass(p, sumW.data(), sumWZ.data(), own.data(), ownZ.data(), n, minimumN);
    return p;
}

// The fitted and leave-one-out values from the weight sums at each point
// and the point's own weight in them.
void finishPass(PointPass& p, const double* sumW, const double* sumWZ, const double* own, const double* ownZ,
                std::size_t n, float minimumN) {
    p.fitted.assign(n, kContourMissing);
    p.loo.assign(n, kContourMissing);
    const double minN = minimumN;
    for (std::size_t i = 0; i < n; ++i) {
        if (sumW[i] > minN) {
            p.fitted[i] = static_cast<float>(sumWZ[i] / sumW[i]);
            p.neighbourhood += sumW[i];
            ++p.fittedCount;
        }
        const double w = sumW[i] - own[i];
        if (w > minN) {
            p.loo[i] = static_cast<float>((sumWZ[i] - ownZ[i]) / w);
            p.cvNeighbourhood += w;
            ++p.looCount;
        } else {
            ++p.looMissing;
        }
    }
}

// exp(x) for x <= 0 as a single, written without branches so that the
// compiler can run it over a block of points at once. 2^(x log2 e) is split
// into a whole power, set straight into the exponent bits, and a fraction
// in [-0.5, 0.5] whose power comes from a degree-7 series (error under a
// single's rounding). Below -87 the value would be a denormal single and is
// taken as 0: such weights cannot move a sum of singles.
inline float kernelExp(float x) {
    const float xc = x > -87.0f ? x : -87.0f;
    const float t = xc * 1.44269504f;
    // Adding and taking away 1.5 x 2^23 rounds to the nearest whole number.
    const float n = (t + 12582912.0f) - 12582912.0f;
    const float f = (t - n) * 0.693147181f;
    float p = 1.0f / 5040.0f;
    p = p * f + 1.0f / 720.0f;
    p = p * f + 1.0f / 120.0f;
    p = p * f + 1.0f / 24.0f;
    p = p * f + 1.0f / 6.0f;
    p = p * f + 0.5f;
    p = p * f + 1.0f;
    p = p * f + 1.0f;
    const float scale = std::bit_cast<float>((static_cast<std::int32_t>(n) + 127) << 23);
    const float keep = x > -87.0f ? 1.0f : 0.0f;
    return p * scale * keep;
}

constexpr int kSearchSteps = 20;

// The weight sums of all 20 flexibilities of the search in one sweep over
// the point pairs. The scaled squared distance of a pair is formed once;
// each flexibility only multiplies it by the square of its width ratio and
// takes one exponential. Sums run in file order over j mod 4, as in the
// single fit, so the outcome does not depend on the thread count.
struct SearchSums {
    std::vector<double> sumW, sumWZ; // [k * n + i]
};

SearchSums searchSums(const SurfaceData& d, const Range& r) {
    const std::size_t n = d.size();
    // Widths at the first flexibility; the others relate to them by a
    // fixed ratio per step, the same on both axes.
    const float sx0 = KernelWidth(0.5f, r.xmax - r.xmin);
    const float sy0 = KernelWidth(0.5f, r.ymax - r.ymin);
    const float ax = static_cast<float>(0.5 / (static_cast<double>(sx0) * sx0));
    const float ay = static_cast<float>(0.5 / (static_cast<double>(sy0) * sy0));
    float ratio[kSearchSteps];
    for (int k = 0; k < kSearchSteps; ++k) {
        const double s = KernelWidth(0.5f * static_cast<float>(k + 1), 1.0f) / KernelWidth(0.5f, 1.0f);
        ratio[k] = static_cast<float>(-1.0 / (s * s));
    }
    SearchSums out;
    out.sumW.assign(static_cast<std::size_t>(kSearchSteps) * n, 0.0);
    out.sumWZ.assign(static_cast<std::size_t>(kSearchSteps) * n, 0.0);
    constexpr std::size_t kBlock = 512;
    forEachShared(n, [&](std::size_t i) {
        alignas(32) float e[kBlock];
        alignas(32) float w[kBlock];
        double acc[kSearchSteps][8] = {};
        const float xi = d.x[i], yi = d.y[i];
        for (std::size_t j0 = 0; j0 < n; j0 += kBlock) {
            const std::size_t m = std::min(kBlock, n - j0);
            const float* xs = d.x.data() + j0;
            const float* ys = d.y.data() + j0;
            const float* zs = d.z.data() + j0;
            float nearest = 3.4e38f;
            for (std::size_t j = 0; j < m; ++j) {
                const float dx = xs[j] - xi, dy = ys[j] - yi;
                e[j] = dx * dx * ax + dy * dy * ay;
                nearest = std::min(nearest, e[j]);
            }
            for (int k = 0; k < kSearchSteps; ++k) {
                const float c = ratio[k];
                // Narrower kernels only shrink the weights: once the whole
                // block is beyond reach it stays so.
                if (nearest * c <= -87.0f)
                    break;
                for (std::size_t j = 0; j < m; ++j)
                    w[j] = kernelExp(e[j] * c);
                // j0 is a multiple of 4, so lane j & 3 is kept across blocks.
                double w0 = acc[k][0], w1 = acc[k][1], w2 = acc[k][2], w3 = acc[k][3];
                double z0 = acc[k][4], z1 = acc[k][5], z2 = acc[k][6], z3 = acc[k][7];
                std::size_t j = 0;
                for (; j + 4 <= m; j += 4) {
                    w0 += w[j];
                    w1 += w[j + 1];
                    w2 += w[j + 2];
                    w3 += w[j + 3];
                    z0 += static_cast<double>(w[j]) * zs[j];
                    z1 += static_cast<double>(w[j + 1]) * zs[j + 1];
                    z2 += static_cast<double>(w[j + 2]) * zs[j + 2];
                    z3 += static_cast<double>(w[j + 3]) * zs[j + 3];
                }
                acc[k][0] = w0, acc[k][1] = w1, acc[k][2] = w2, acc[k][3] = w3;
                acc[k][4] = z0, acc[k][5] = z1, acc[k][6] = z2, acc[k][7] = z3;
                for (; j < m; ++j) {
                    acc[k][j & 3] += w[j];
                    acc[k][4 + (j & 3)] += static_cast<double>(w[j]) * zs[j];
                }
            }
        }
        for (int k = 0; k < kSearchSteps; ++k) {
            out.sumW[static_cast<std::size_t>(k) * n + i] = (acc[k][0] + acc[k][1]) + (acc[k][2] + acc[k][3]);
            out.sumWZ[static_cast<std::size_t>(k) * n + i] =
                (acc[k][4] + acc[k][5]) + (acc[k][6] + acc[k][7]);
        }
    });
    return out;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

std::string formatOneDecimal(double v) {
    std::string s = fixed(v, 1);
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::string surfaceDataProblem(const SurfaceData& data, std::size_t variableRows) {
    const std::size_t n = data.size();
    if (variableRows != n || data.y.size() != n || data.z.size() != n)
        return "The variable's matrix has " + std::to_string(variableRows) + " rows, but the graph has " +
               std::to_string(n) + " points.";
    if (n == 0)
        return "There are no points to fit a surface to.";
    const Range r = plottedRange(data);
    if (!(r.xmax - r.xmin > 0) || !(r.ymax - r.ymin > 0))
        return "All points lie at one position on an axis: the kernel width is 0 and no surface can be "
               "fitted.";
    return {};
}

bool calcFitR2(const std::vector<float>& fitted, const std::vector<float>& observed, float& r2, int& count,
               std::string& message) {
    r2 = kContourMissing;
    count = 0;
    long double sum = 0;
    const std::size_t n = std::min(fitted.size(), observed.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!contourMissing(fitted[i])) {
            ++count;
            sum += observed[i];
        }
    if (count < 2) {
        message = "Sample size = " + std::to_string(count) + " in Correlation function.";
        return false;
    }
    const long double mean = sum / count;
    long double ssTot = 0, ssRes = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!contourMissing(fitted[i])) {
            const long double o = observed[i];
            ssTot += (o - mean) * (o - mean);
            ssRes += (fitted[i] - o) * (fitted[i] - o);
        }
    if (!(ssTot > 0)) {
        message = "Response variable has zero variance; attempt to divide by zero.";
        return false;
    }
    r2 = static_cast<float>(1.0L - ssRes / ssTot);
    return true;
}

ContourFit fitContourSurface(const SurfaceData& data, bool optimize, float flexibility, float minimumN,
                             std::size_t matrixRows, const SurfaceProgress& progress) {
    ContourFit f;
    f.flexibility = flexibility;
    f.message = surfaceDataProblem(data, data.z.size());
    if (!f.message.empty())
        return f;
    const std::size_t n = data.size();
    const Range r = plottedRange(data);
    auto r2Pair = [&](const PointPass& p, float& r2, float& xr2, bool& r2ok, bool& xr2ok) {
        int count = 0;
        std::string xMessage;
        xr2ok = calcFitR2(p.loo, data.z, xr2, count, xMessage);
        f.message.clear();
        r2ok = calcFitR2(p.fitted, data.z, r2, count, f.message);
        // A failure is never reported as success: the xR2 message stands
        // when R2 itself had none.
        if (f.message.empty() && !xr2ok)
            f.message = xMessage;
    };

    // After a search, the final fit at the best flexibility is the search's
    // own pass there.
    PointPass bestPass;
    if (optimize) {
        f.table.resize(20);
        const double needed =
            std::min(2.0 * std::sqrt(static_cast<double>(n)), static_cast<double>(matrixRows) / 2.0);
        double best = -std::numeric_limits<double>::infinity();
        int optimum = -1;
        if (progress && !progress(0)) {
            f.message = "User aborted";
            return f;
        }
        const SearchSums sums = searchSums(data, r);
        // A point's own weight is exp(0) = 1 at every flexibility.
        const std::vector<double> own(n, 1.0);
        std::vector<double> ownZ(data.z.begin(), data.z.end());
        for (int k = 0; k < kSearchSteps; ++k) {
            if (progress && !progress(k * 1000 / 19)) {
                f.message = "User aborted";
                return f;
            }
            FlexibilityRow& row = f.table[static_cast<std::size_t>(k)];
            row.flexibility = 0.5f * static_cast<float>(k + 1);
            f.flexibility = row.flexibility;
            PointPass p;
            const std::size_t at = static_cast<std::size_t>(k) * n;
            finishPass(p, sums.sumW.data() + at, sums.sumWZ.data() + at, own.data(), ownZ.data(), n,
                       minimumN);
            float r2 = kContourMissing, xr2 = kContourMissing;
            bool r2ok = false, xr2ok = false;
            r2Pair(p, r2, xr2, r2ok, xr2ok);
            row.r2 = r2;
            row.percentMissing = static_cast<float>(p.looMissing * 100.0 / static_cast<double>(n));
            row.xr2 = row.percentMissing <= 5.0f ? xr2 : kContourMissing;
            row.meanNeighbourhood =
                p.fittedCount > 0 ? static_cast<float>(p.neighbourhood / p.fittedCount) : kContourMissing;
            if (!contourMissing(row.xr2) && row.xr2 > best && !contourMissing(row.meanNeighbourhood) &&
                row.meanNeighbourhood >= needed) {
                best = row.xr2;
                optimum = k;
                bestPass = std::move(p);
            }
        }
        if (optimum < 0) {
            f.message = "No acceptable flexibility found; we recommend trying a lower minimum N to plot.";
            return f;
        }
        const FlexibilityRow& o = f.table[static_cast<std::size_t>(optimum)];
        f.optimumFlexibility = o.flexibility;
        f.meanNeighbourhood = o.meanNeighbourhood;
        f.flexibility = o.flexibility;
    } else {
        f.table.assign(1, FlexibilityRow{});
    }

    const PointPass p = optimize ? std::move(bestPass) : fitAtPoints(data, f.flexibility, minimumN, r);
    bool r2ok = false, xr2ok = false;
    r2Pair(p, f.r2, f.xr2, r2ok, xr2ok);
    f.fitted = p.fitted;
    f.leaveOneOut = p.loo;
    if (!r2ok || !xr2ok)
        return f;
    if (p.looMissing * 100.0 / static_cast<double>(n) <= 5.0 && p.looCount > 0)
        f.meanCvNeighbourhood = static_cast<float>(p.cvNeighbourhood / p.looCount);
    if (optimize) {
        for (const FlexibilityRow& row : f.table)
            if (row.flexibility == f.optimumFlexibility) {
                f.r2 = row.r2;
                f.xr2 = row.xr2;
            }
    }
    f.ok = true;
    return f;
}

float ContourGrid::xAt(int a) const {
    return xmin + static_cast<float>(a) * ((xmax - xmin) / 99.0f);
}

float ContourGrid::yAt(int b) const {
    return ymin + static_cast<float>(b) * ((ymax - ymin) / 99.0f);
}

bool calcContourGrid(const SurfaceData& data, float flexibility, float minimumN, float stdDevFactor,
                     ContourGrid& grid, std::string& message, const SurfaceProgress& progress) {
    grid = ContourGrid{};
    if (!(flexibility > 0)) {
        message = "Flexibility is zero.";
        return false;
    }
    message = surfaceDataProblem(data, data.z.size());
    if (!message.empty())
        return false;
    constexpr int S = ContourGrid::kSteps;
    const std::size_t n = data.size();
    const Range r = plottedRange(data);
    grid.xmin = r.xmin;
    grid.xmax = r.xmax;
    grid.ymin = r.ymin;
    grid.ymax = r.ymax;
    grid.flexibility = flexibility;
    const float sx = KernelWidth(flexibility, r.xmax - r.xmin);
    const float sy = KernelWidth(flexibility, r.ymax - r.ymin);
    // The separable tables: one row of N kernel values per grid step.
    std::vector<float> wx(static_cast<std::size_t>(S) * n), wy(static_cast<std::size_t>(S) * n);
    for (int s = 0; s < S; ++s) {
        const float x = grid.xAt(s), y = grid.yAt(s);
        float* rx = &wx[static_cast<std::size_t>(s) * n];
        float* ry = &wy[static_cast<std::size_t>(s) * n];
        for (std::size_t j = 0; j < n; ++j) {
            rx[j] = kernel(data.x[j] - x, sx);
            ry[j] = kernel(data.y[j] - y, sy);
        }
    }
    grid.nodes.assign(static_cast<std::size_t>(S * S), kContourMissing);
    const double minN = minimumN;
    const float* z = data.z.data();
    // Four batches of 25 columns, the progress asked between batches.
    constexpr int kBatches = 4, kColumns = S / kBatches;
    for (int batch = 0; batch < kBatches; ++batch) {
        if (progress && !progress(batch * 1000 / (kBatches - 1))) {
            grid = ContourGrid{};
            message = "User aborted";
            return false;
        }
        forEachShared(kColumns, [&](std::size_t k) {
            const int a = batch * kColumns + static_cast<int>(k);
            const float* rx = &wx[static_cast<std::size_t>(a) * n];
            for (int b = 0; b < S; ++b) {
                const float* ry = &wy[static_cast<std::size_t>(b) * n];
                double w4[4] = {0, 0, 0, 0}, wz4[4] = {0, 0, 0, 0};
                for (std::size_t j = 0; j < n; ++j) {
                    const float k2 = rx[j] * ry[j];
                    w4[j & 3] += k2;
                    wz4[j & 3] += static_cast<double>(k2) * z[j];
                }
                const double w = (w4[0] + w4[1]) + (w4[2] + w4[3]);
                const double wz = (wz4[0] + wz4[1]) + (wz4[2] + wz4[3]);
                if (!(w > minN))
                    continue;
                const double m = wz / w;
                double ss = 0;
                if (stdDevFactor > 0)
                    for (std::size_t j = 0; j < n; ++j) {
                        const double d = z[j] - m;
                        ss += static_cast<double>(rx[j] * ry[j]) * d * d;
                    }
                grid.nodes[static_cast<std::size_t>(a * S + b)] =
                    static_cast<float>(std::sqrt(ss / w) * stdDevFactor + m);
            }
        });
    }
    grid.minimum = 3.4e38f;
    grid.maximum = -3.4e38f;
    for (float v : grid.nodes)
        if (!contourMissing(v)) {
            ++grid.validCount;
            grid.minimum = std::min(grid.minimum, v);
            grid.maximum = std::max(grid.maximum, v);
        }
    const auto [zl, zh] = std::minmax_element(data.z.begin(), data.z.end());
    grid.variableMinimum = *zl;
    grid.variableMaximum = *zh;
    if (!grid.valid()) {
        message = "Data too sparse to contour at Flexibility = " + formatOneDecimal(flexibility) +
                  "\rand Minimum N to Plot = " + fixed(minimumN, 2);
        grid = ContourGrid{};
        return false;
    }
    message.clear();
    return true;
}

} // namespace graphs
