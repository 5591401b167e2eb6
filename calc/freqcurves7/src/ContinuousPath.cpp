// The continuous path: lognormal parameters, four kernel widths and the six
// density curves on an even grid over the observed range.
#include "FreqRunContext.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugeShares.h"
#include "calc/Random.h"
#include "freqcurves7/FittedDistributions.h"
#include "freqcurves7/KernelDensity.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace freqcurves {
namespace {

namespace fmt = calc::fmt;

constexpr std::int32_t TrialWidths = 100;
constexpr std::int32_t SampleThreshold = 1000;
constexpr double ExpectedSample = 500.0;
constexpr std::size_t SampleCap = 1000;

struct LognormalParameters {
    bool computable = false;
    float constant = 0.0f;
    float mean = MissingValue;
    float sd = MissingValue;
};

LognormalParameters lognormalBlock(FreqRunContext& run, std::int32_t& status) {
    LognormalParameters p;
    const LognormalFit fit =
        lognormalConstant(run.stats.minimum, run.stats.smallestPositive, run.userConstant, run.constant);
    calc::TextFile& out = run.out;
    if (fit.negativeValues) {
        out.writeLine("");
        out.writeLine(
            "Could not calculate parameters for lognormal distribution because of negative values.");
        return p;
    }
    if (!fit.computable) {
        out.writeLine("");
        out.writeLine("Could not calculate parameters for lognormal distribution because ");
        out.writeLine("addition of constant did not make all values positive.");
        return p;
    }
    std::vector<float> y(static_cast<std::size_t>(run.n));
    for (std::int32_t i = 0; i < run.n; ++i)
        y[static_cast<std::size_t>(i)] = std::log10(run.x[i] + fit.constant);
    VarStatsResult ys;
    status = VARSTATS(y.data(), run.n, ys, &out);
    if (status != 0)
        return p;
    out.writeLine("");
    out.writeLine("Parameters for lognormal distribution, ln(X +" + fmt::G(fit.constant, 12, 4) + ")");
    writeValueLine(out, ys.mean, " = mean");
    writeValueLine(out, ys.sd, " = standard deviation");
    writeValueLine(out, ys.skewness, " = skewness");
    writeValueLine(out, ys.median, " = median");
    writeValueLine(out, ys.minimum, " = minimum");
    writeValueLine(out, ys.maximum, " = maximum");
    p.computable = true;
    p.constant = fit.constant;
    p.mean = ys.mean;
    p.sd = ys.sd;
    return p;
}

// Median absolute deviation width: median |x - median| / 0.6745. When every
// deviation is zero there is no spread to measure and the width is 0.
float madWidth(const FreqRunContext& run) {
    std::vector<float> d(static_cast<std::size_t>(run.n));
    for (std::int32_t i = 0; i < run.n; ++i)
        d[static_cast<std::size_t>(i)] = std::fabs(run.x[i] - run.stats.median);
    VarStatsResult ds;
    VARSTATS(d.data(), run.n, ds, nullptr);
    if (!ds.complete)
        return 0.0f;
    return ds.median / 0.6745f;
}

// About 500 rows drawn with probability 500/n each (at most 1,000), seeded
// from the clock.
std::vector<float> randomSample(FreqRunContext& run) {
    run.out.writeLine("");
    run.out.writeLine("Estimating smoothing parameter based on random sample.");
    const calc::LocalDateTime now = calc::localNow();
    std::int32_t seed = -(100 * now.second + now.hundredths);
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    calc::RANDSTATE.initialised = false; // the first draw of a run starts a new sequence
    calc::UNIFRAND(seed, s1, s2, s3);
    const double threshold = ExpectedSample / run.n;
    std::vector<float> sample;
    sample.reserve(SampleCap);
    for (std::int32_t i = 0; i < run.n && sample.size() < SampleCap; ++i)
        if (calc::UNIFRAND(seed, s1, s2, s3) <= threshold)
            sample.push_back(run.x[i]);
    writeFreeLine(run.out, std::to_string(sample.size()) + " = size of random sample");
    return sample;
}

} // namespace

void continuousWork(std::int32_t n, std::int32_t steps, double parts[2]) {
    // Large variables are validated on a sample of about ExpectedSample.
    const double validated = n >= SampleThreshold ? ExpectedSample : static_cast<double>(n);
    parts[0] = TrialWidths * validated * validated / 2.0;
    parts[1] = 4.0 * (steps + 1.0) * n;
}

std::int32_t continuousPath(FreqRunContext& run) {
    calc::TextFile& out = run.out;
    std::int32_t status = 0;
    const LognormalParameters logn = lognormalBlock(run, status);
    if (status != 0)
        return status;

    const float range = run.range;
    const float h2 = normalOptimalWidth(run.stats.sd, run.n);
    const float h3 = madWidth(run);

    const bool sampled = run.n >= SampleThreshold;
    std::vector<float> sample;
    if (sampled)
        sample = randomSample(run);
    const CrossValidation cv(sampled ? sample.data() : run.x,
                             sampled ? static_cast<std::int32_t>(sample.size()) : run.n);
    // The search for the smoothing width and the curves on one bar, by
    // their work.
    double work[2];
    continuousWork(run.n, run.steps, work);
    calc::GaugeShares bar({work[0], work[1]});
    bar.enter(0);
    double best = 9.9e30;
    float h1 = 0.0f;
    std::int32_t lastShown = -1;
    std::int32_t& cancel = calc::cancelFlag();
    for (std::int32_t a = 1; a <= TrialWidths; ++a) {
        const float h = static_cast<float>(a) * range / 100.0f;
        calc::UPDATE("Optimizing smoothing parameter...", cancel);
        if (cancel != 0)
            return calc::ERRREPORT(50, 0, 0);
        calc::GAUGESTEP(1, TrialWidths, a, lastShown, cancel);
        if (cancel != 0)
            return calc::ERRREPORT(50, 0, 0);
        const double score = cv.score(h);
        if (score < best) {
            best = score;
            h1 = h;
        }
    }
    const float h4 = run.fixedPercent * range / 100.0f;

    out.writeLine("");
    out.writeLine("Smoothing parameter, H, selected by various methods");
    writeValueLine(out, h1, " = H, from cross validation method (kernel method 1)");
    writeValueLine(out, h2, " = H, normal optimal smoothing parameter (kernel method 2)");
    writeValueLine(out, h3, " = H, median absolute deviation method (kernel method 3)");
    out.writeLine(fmt::G(h4, 12, 4) + " = H, fixed width," + fmt::F(run.fixedPercent, 6, 1) + ",% of range");
    if (h3 <= 0.0f)
        out.writeLine(fmt::X(15) + "Because median difference is zero, median estimator cannot be used.");

    run.curves = 6;
    run.curveNames = {"Kernel 1", "Kernel 2", "Kernel 3", "Kernel 4", "Normal", "Lognormal"};
    writeTableHeading(out, run.varName, false, run.curveNames);

    run.rows = run.steps + 1;
    run.gridX.assign(static_cast<std::size_t>(run.rows), 0.0f);
    run.table.assign(static_cast<std::size_t>(run.rows) * 6u, MissingValue);

    bar.enter(1);
    calc::UPDATE("Calculating distribution curves...", cancel);
    if (calc::CANCELCHECK(cancel) != 0)
        return 50;

    const KernelDensity kernel(run.x, run.n);
    const float widths[4] = {h1, h2, h3, h4};
    // Each grid point is the minimum plus i steps, formed in double and
    // stored as a single: a sum of single steps drifts (the last point of
    // 0..8 came out 7.999995, and the plot's range with it), while this
    // grid ends on the maximum itself.
    const double lowest = run.stats.minimum;
    const double step = (static_cast<double>(run.stats.maximum) - lowest) / run.steps;
    for (std::int32_t i = 0; i < run.rows; ++i)
        run.gridX[static_cast<std::size_t>(i)] =
            i == run.steps ? run.stats.maximum : static_cast<float>(lowest + i * step);
    // Rows are computed a chunk at a time so that the gauge moves and a
    // cancel is seen while long variables are summed.
    const std::int32_t chunk =
        std::max<std::int32_t>(8, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
    lastShown = -1;
    for (std::int32_t first = 0; first < run.rows; first += chunk) {
        const std::int32_t last = std::min(run.rows, first + chunk);
        kernelRows(kernel, run.gridX.data(), widths, first, last, run.table.data(), 6);
        for (std::int32_t i = first + 1; i <= last; ++i) {
            calc::GAUGESTEP(1, run.rows, i, lastShown, cancel);
            if (calc::CANCELCHECK(cancel) != 0)
                return 50;
            float* row = run.table.data() + static_cast<std::size_t>(i - 1) * 6u;
            const float gx = run.gridX[static_cast<std::size_t>(i - 1)];
            row[4] = NORMDENS(gx, run.stats.mean, run.stats.sd);
            if (logn.computable)
                row[5] = NORMDENS(std::log10(gx + logn.constant), logn.mean, logn.sd);
            writeTableRow(out, i - 1, gx, row, 6);
        }
    }

    if (!logn.computable)
        run.curveNames[5] = "MISSING";
    if (h3 <= 0.0f)
        run.curveNames[2] = "MISSING";
    return 0;
}

} // namespace freqcurves
