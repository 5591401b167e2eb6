// The discrete path: observed counts of whole-number classes and the
// expected counts under fitted Poisson, binomial and negative binomial
// distributions.
#include "FreqRunContext.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "freqcurves7/FittedDistributions.h"
#include "freqcurves7/KernelDensity.h"

#include <cmath>

namespace freqcurves {
namespace {

// The class count is compared with this limit while still a double, before it is cast to an
// integer and used to size the table.
constexpr double MaxClasses = 1000.0;

// Filled by fitBinomial, then fitNegBinomial, and read by the row loop in discretePath. The zero
// defaults matter: a k left at 0 fails the loop's k - 1 >= 0 test, so its cells stay missing.
struct DiscreteFits {
    bool computable = true;
    bool binomialImpossible = false;
    bool negBinomialImpossible = false;
    float nEstimate = 0.0f; // binomial k (Nest)
    std::int32_t bigN = 0;
    float p = 0.0f, q = 0.0f;
    float k = 0.0f, kp = 0.0f, kq = 0.0f;
};

// Moment fit: with m = 4 and v = 2, k = 16 / 2 = 8 and p = q = 0.5. A variance above the mean
// gives a negative k and rules out the binomial, but leaves the negative binomial open.
void fitBinomial(FreqRunContext& run, float m, float v, DiscreteFits& f) {
    calc::TextFile& out = run.out;
    if (m != v) {
        f.nEstimate = m * m / (m - v);
    } else {
        // Equal mean and variance would divide by zero here and again in fitNegBinomial, so both
        // models are ruled out.
        f.nEstimate = 0.0f;
        f.binomialImpossible = true;
        f.negBinomialImpossible = true;
    }
    if (f.nEstimate <= 0.0f) {
        f.binomialImpossible = true;
        f.p = f.q = 0.0f;
        return;
    }
    // N may not lie below the largest observation, or that class would have no binomial
    // probability. With an estimate of 8 and a maximum of 10, N becomes 10 and p becomes 4 / 10 =
    // 0.4.
    const float bigM = std::round(run.stats.maximum);
    if (bigM > f.nEstimate) {
        f.bigN = static_cast<std::int32_t>(bigM);
        f.nEstimate = bigM;
    } else {
        // Only the whole-number N is rounded; p is still derived from the fractional estimate.
        f.bigN = static_cast<std::int32_t>(std::round(f.nEstimate));
    }
    f.p = m / f.nEstimate;
    const float variance = m - m * m / f.nEstimate;
    f.q = 1.0f - f.p;
    out.writeLine("");
    out.writeLine("Binomial parameters:");
    writeValueLine(out, f.nEstimate,
                   " = k = estimate of maximum possible number in sample = sample mean^2/(sample mean - "
                   "sample variance)");
    writeValueLine(out, variance, " = variance of binomial distribution = kpq = mean - (mean^2/k)");
    writeValueLine(out, f.p, " = p = probability of the event");
    writeValueLine(out, f.q, " = q = 1 - p");
}

// Called only when m and v differ, since k0 divides by v - m. With m = 2 and v = 4 the starting
// value is 4 / 2 = 2.
void fitNegBinomial(FreqRunContext& run, const DiscreteClasses& classes, float m, float v, DiscreteFits& f) {
    calc::TextFile& out = run.out;
    const float k0 = m * m / (v - m);
    // A variance below the mean gives a negative k0. It is stored so that discretePath later names
    // this curve MISSING.
    if (k0 <= 0.0f) {
        f.k = k0;
        return;
    }
    const NegBinomialSearch s = negBinomialMaxLikelihood(classes, run.n, m, k0);
    float k = s.k;
    if (!s.succeeded) {
        writeFreeLine(out, "Max likelihood estimate of k failed, so using moment estimate.");
        k = k0;
        // The row loop computes expectations only for k of at least 1, so a smaller k is raised on
        // both the fallback and the success branch.
        if (k0 < 1.0f) {
            writeFreeLine(out, "Fractional k rounded up to 1.");
            k = 1.0f;
        }
    } else {
        out.writeLine("");
        out.writeLine("Maximum likelihood estimate of k succeeded.");
        writeFreeLine(out, freeNumber(k0) + " = k, starting moment estimate");
        writeFreeLine(out, freeNumber(k) + " = k, maximum likelihood estimate");
        if (k < 1.0f) {
            writeFreeLine(out, "Fractional k rounded up to 1.");
            k = 1.0f;
        }
    }
    f.k = k;
    f.kp = m / k;
    f.kq = 1.0f + f.kp;
    out.writeLine("");
    out.writeLine("Negative binomial parameters:");
    writeValueLine(out, f.k, " = k = shape parameter (= dispersion parameter)");
    writeValueLine(out, f.kp, " = p = mean/k");
    writeValueLine(out, f.kq, " = q = 1 + p");
}

} // namespace

// Needs run.x, run.n and run.stats set, with the smallest value first in run.x. Leaves the rows,
// grid, table and curve names in run for FREQDIST to write to file, and returns 0 or an error
// code.
std::int32_t discretePath(FreqRunContext& run) {
    calc::TextFile& out = run.out;
    const double classCount = discreteClassCount(run.stats.minimum, run.stats.maximum);
    // The negated test also turns away a NaN count, which must not reach the integer cast.
    if (!(classCount <= MaxClasses)) {
        writeFreeLine(out, " Too many bins for a discrete distribution.");
        writeFreeLine(out, " Please select a continuous distribution.");
        return calc::ERRREPORT(241, 0, 0);
    }
    const std::int32_t b = static_cast<std::int32_t>(classCount);
    run.rows = b;
    run.curves = 4;
    run.gridX.assign(static_cast<std::size_t>(b), 0.0f);
    // Four cells per class, stored row by row. Prefilling with MissingValue means a model that is
    // skipped for a class needs no further handling.
    run.table.assign(static_cast<std::size_t>(b) * 4u, MissingValue);

    const DiscreteClasses classes = tabulateClasses(run.x, run.n, b);
    const float m = run.stats.mean;
    const float v = run.stats.sd * run.stats.sd;

    DiscreteFits f;
    // Negative data still get their observed counts; only the three expected columns stay missing.
    if (run.stats.minimum < 0.0f) {
        out.writeLine("");
        out.writeLine("Data contain negative numbers, so cannot calculate expected values.");
        f.computable = false;
    } else {
        fitBinomial(run, m, v, f);
        if (!f.negBinomialImpossible)
            fitNegBinomial(run, classes, m, v, f);
    }

    run.curveNames = {"Observed", "Poisson", "Binomial", "NegBinomial"};
    // Printed before the loop, so the heading keeps the model names. The later change to MISSING
    // reaches only run.curveNames.
    writeTableHeading(out, run.varName, true, run.curveNames);

    const double n = run.n;
    const double md = m;
    double poisson = 0.0;
    for (std::int32_t j = 1; j <= b; ++j) {
        const std::size_t r = static_cast<std::size_t>(j - 1);
        const float xv = classes.values[r];
        const std::int32_t x = static_cast<std::int32_t>(xv);
        float* row = run.table.data() + r * 4u;
        run.gridX[r] = xv;
        row[0] = static_cast<float>(classes.counts[r]);
        if (f.computable) {
            // P(x) = e^-m m^x / x!, built by the recurrence P(x) = P(x - 1) m / x.
            if (j == 1) {
                // The first class need not be 0: with a minimum of 3 the start is e^-m times m/1,
                // m/2 and m/3. Later rows need one multiplication each, which relies on the
                // classes being consecutive.
                poisson = std::exp(-md);
                for (std::int32_t i = 1; i <= x; ++i)
                    poisson *= md / i;
            } else {
                poisson *= md / x;
            }
            row[1] = static_cast<float>(n * poisson);
        }
        if (f.computable && !f.binomialImpossible && f.bigN >= 0 && x >= 0 && f.bigN - x >= 0) {
            // The coefficient stays in double: as a whole number it overflows
            // 32 bits from N = 34 on.
            const double c =
                std::round(std::exp(logFactorial(f.bigN) - logFactorial(x) - logFactorial(f.bigN - x)));
            row[2] = static_cast<float>(n * c * std::pow(static_cast<double>(f.p), x) *
                                        std::pow(static_cast<double>(f.q), f.bigN - x));
        }
        const float k = f.k;
        if (f.computable && !f.negBinomialImpossible && static_cast<float>(x) - 1.0f + k >= 0.0f &&
            k - 1.0f >= 0.0f && x >= 0) {
            // The factorial routine's range checks (242, 243) still govern
            // which classes can be computed; the value itself is exact.
            std::int32_t st = 0;
            double unused = 0.0;
            // A nonzero status ends the whole path, not just this cell. With k = 150 and x = 30
            // the argument is 179, above the limit of 170, so 243 is returned.
            LOGFACTBIG(static_cast<float>(x) + k - 1.0f, st, unused);
            if (st == 0)
                LOGFACTBIG(static_cast<float>(x), st, unused);
            if (st == 0)
                LOGFACTBIG(k - 1.0f, st, unused);
            if (st != 0)
                return calc::ERRREPORT(st, 0, 0);
            row[3] = static_cast<float>(negBinomialExpected(n, md, k, x));
        }
        writeTableRow(out, j - 1, xv, row, 4);
    }

    if (!f.computable) {
        run.curveNames[1] = run.curveNames[2] = run.curveNames[3] = "MISSING";
    } else {
        // Equal mean and variance leave both nEstimate and k at 0, so both names are replaced.
        if (f.nEstimate <= 0.0f)
            run.curveNames[2] = "MISSING";
        if (f.k <= 0.0f)
            run.curveNames[3] = "MISSING";
    }
    return 0;
}

} // namespace freqcurves
