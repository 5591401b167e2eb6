#include "constrord7/PredictorPrep.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/Regression.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cmath>

namespace constrord {

namespace fmt = calc::fmt;

namespace {

constexpr std::int32_t NoVariance = 26;

float* column(std::vector<float>& z, std::int32_t n, std::int32_t j) {
    return z.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
}

// The correlation table among the predictors: names ten to a line, then per
// predictor its correlations ten to a line. Returns 26 on a constant pair.
std::int32_t correlationTable(Predictors& p, const float* w, std::int32_t weighted, calc::TextFile& out,
                              std::int32_t& status) {
    std::string line;
    for (std::int32_t j = 0; j < p.m2; ++j) {
        if (j % 10 == 0) {
            if (j > 0)
                out.writeLine(line);
            line = fmt::X(18);
        }
        line += " " + fmt::A(p.names[j], 12);
    }
    out.writeLine(line);
    for (std::int32_t j = 0; j < p.m2; ++j) {
        std::vector<float> r(static_cast<std::size_t>(p.m2), 0.0f);
        for (std::int32_t k = 0; k < p.m2; ++k) {
            std::int32_t st = 0;
            WCORR(column(p.z, p.n, j), column(p.z, p.n, k), r[k], p.n, w, weighted, out, st);
            if (st != 0) {
                status = st;
                return st;
            }
        }
        line = fmt::A(p.names[j], 12);
        for (std::int32_t k = 0; k < p.m2; ++k) {
            if (k > 0 && k % 10 == 0) {
                out.writeLine(line);
                line = fmt::X(12);
            }
            std::string field = fmt::FE(r[k], 13, 4);
            if (field[0] == '*')
                field = fmt::G(r[k], 13, 3);
            line += field;
        }
        out.writeLine(line);
    }
    return 0;
}

// Site scores that cannot be standardized: reported with their mean.
std::int32_t zeroScoreDeviation(calc::TextFile& out, double mean, std::int32_t& status) {
    out.writeLine("");
    out.writeLine("Error: Standard deviation of the site scores is zero.");
    out.writeLine("       This prevents standardization of the site scores.");
    out.writeLine("Mean of the site scores: " + fmt::G(mean, 13, 6));
    status = NoVariance;
    return calc::ERRREPORT(NoVariance, 0, 0, calc::errName());
}

// Predictors, in order, that are linear combinations of the predictors
// before them that are kept: a pivoted Cholesky factorization of the
// (weighted) cross-products of the prepared columns, taken column by column
// in double precision. A column whose residual sum of squares, after its
// regression on the kept columns, is at most RegressionPivotTolerance times
// its own sum of squares adds no dimension (its squared multiple
// correlation with them exceeds 1 - 1e-6, the threshold at which the
// regressions would refuse the normal equations). So of A, B and A + B the
// last is found, and of percentages that sum to a constant the last one.
// Columns without any spread are left to the later checks. Cost: order
// n m2^2 for the cross-products, m2^3 for the factor.
std::vector<std::int32_t> dependentColumns(const Predictors& p, const float* w) {
    const std::size_t k = static_cast<std::size_t>(p.m2), nn = static_cast<std::size_t>(p.n);
    std::vector<double> a(k * k, 0.0);
    for (std::size_t u = 0; u < k; ++u)
        for (std::size_t v = 0; v <= u; ++v) {
            const float* zu = p.z.data() + u * nn;
            const float* zv = p.z.data() + v * nn;
            double sum = 0.0;
            for (std::size_t i = 0; i < nn; ++i)
                sum += (w ? static_cast<double>(w[i]) : 1.0) * static_cast<double>(zu[i]) * zv[i];
            a[u + v * k] = a[v + u * k] = sum;
        }
    // l[j + c*k]: the factor's entry of column j on kept column c (in the
    // order kept).
    std::vector<double> l(k * k, 0.0);
    std::vector<std::size_t> kept;
    std::vector<std::int32_t> dependent;
    for (std::size_t j = 0; j < k; ++j) {
        const double own = a[j + j * k];
        if (!(own > 0.0)) {
            kept.push_back(j);
            l[j + (kept.size() - 1) * k] = 0.0;
            continue;
        }
        double residual = own;
        for (std::size_t c = 0; c < kept.size(); ++c) {
            const std::size_t q = kept[c];
            const double pivot = l[q + c * k];
            if (pivot == 0.0)
                continue;
            double e = a[j + q * k];
            for (std::size_t d = 0; d < c; ++d)
                e -= l[j + d * k] * l[q + d * k];
            e /= pivot;
            l[j + c * k] = e;
            residual -= e * e;
        }
        if (residual <= calc::RegressionPivotTolerance * own) {
            for (std::size_t c = 0; c < kept.size(); ++c)
                l[j + c * k] = 0.0;
            dependent.push_back(static_cast<std::int32_t>(j));
            continue;
        }
        kept.push_back(j);
        l[j + (kept.size() - 1) * k] = std::sqrt(residual);
    }
    return dependent;
}

} // namespace

std::int32_t ENVADJUST(Predictors& p, std::int32_t printcorr, std::int32_t run, std::int32_t m, bool cca,
                       const float* w, std::int32_t maxaxes, std::int32_t& naxes, std::int32_t& h,
                       std::vector<float>& sd, std::vector<float>& means, calc::TextFile& out,
                       calc::TextFile& log, std::int32_t& status) {
    status = 0;
    std::int32_t categorical = 0;
    for (std::int32_t j = 0; j < p.m2; ++j)
        if (p.types[j] == 'C' || p.types[j] == 'c')
            ++categorical;
    if (categorical == p.m2) {
        status = 115;
        return calc::ERRREPORT(115, 0, 0, calc::errName());
    }
    if (categorical > 0) {
        out.writeLine("");
        out.writeLine("The following CATEGORICAL VARIABLES ARE EXCLUDED from the analysis:");
        out.writeLine("--------------");
        std::int32_t kept = 0;
        const std::size_t nn = static_cast<std::size_t>(p.n);
        for (std::int32_t j = 0; j < p.m2; ++j) {
            if (p.types[j] == 'C' || p.types[j] == 'c') {
                out.writeLine("  " + p.names[j]);
                continue;
            }
            if (kept != j) {
                std::copy_n(p.z.begin() + static_cast<std::ptrdiff_t>(j * nn), nn,
                            p.z.begin() + static_cast<std::ptrdiff_t>(kept * nn));
                p.names[kept] = p.names[j];
                p.types[kept] = p.types[j];
            }
            ++kept;
        }
        out.writeLine("--------------");
        out.writeLine("Consider recoding the variables into binary variables");
        out.writeLine("(0/1 dummy variables), then treating them as Q=Quantitative.");
        out.writeLine("Note that a categorical variable with n categories should be");
        out.writeLine("represented by n-1 dummy variables.");
        p.m2 = kept;
        p.names.resize(static_cast<std::size_t>(kept));
        p.types.resize(static_cast<std::size_t>(kept));
        p.z.resize(static_cast<std::size_t>(kept) * nn);
    }
    if (p.m2 > 1 && printcorr == 1 && run == 1) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("CORRELATIONS AMONG VARIABLES IN SECOND MATRIX");
        if (correlationTable(p, w, 0, out, status) != 0)
            return calc::ERRREPORT(NoVariance, 2, 0, calc::errName());
    }
    h = std::min({p.n - 1, p.m2, cca ? m - 1 : m});
    naxes = std::min(maxaxes, h);

    sd.assign(static_cast<std::size_t>(p.m2), 0.0f);
    means.assign(static_cast<std::size_t>(p.m2), 0.0f);
    if (cca) {
        if (run == 1) {
            log.writeLine("");
            log.writeLine("");
            log.writeLine("Standardizing and centering environmental data....");
        }
        for (std::int32_t j = 0; j < p.m2; ++j) {
            float* z = column(p.z, p.n, j);
            double mean = 0.0;
            for (std::int32_t i = 0; i < p.n; ++i)
                mean += static_cast<double>(w[i] * z[i]);
            double ss = 0.0;
            for (std::int32_t i = 0; i < p.n; ++i) {
                const double d = static_cast<double>(z[i]) - mean;
                ss += static_cast<double>(w[i]) * d * d;
            }
            const float s = static_cast<float>(std::sqrt(ss));
            sd[j] = s;
            means[j] = static_cast<float>(mean);
            if (!(s > 0.0f)) {
                return zeroScoreDeviation(out, mean, status);
            }
            const float mf = static_cast<float>(mean);
            for (std::int32_t i = 0; i < p.n; ++i)
                z[i] = (z[i] - mf) / s;
        }
        if (p.m2 > 1 && printcorr == 1 && run == 1) {
            out.writeLine("");
            out.writeLine("");
            out.writeLine("WEIGHTED CORRELATIONS AMONG VARIABLES IN SECOND MATRIX");
            out.writeLine("(weighted by row totals in main matrix)");
            if (correlationTable(p, w, 1, out, status) != 0) {
                out.writeLine(" Error returning from subroutine WCORR in routine ENVADJUST");
                return calc::ERRREPORT(NoVariance, 2, 0, calc::errName());
            }
        }
    } else if (run == 1) {
        std::vector<std::string> names = p.names;
        if (RESPVARCHECK(p.z.data(), p.n, p.m2, means, 0, names, out, status) != 0)
            return status;
    }
    if (run == 1 && p.m2 > 1) {
        // A predictor that the others determine exactly adds no constraint
        // and would make the regressions singular: it is named and left out,
        // and the run goes on with the rest. Shuffling whole rows keeps such
        // relations, so the later runs see the same predictors.
        const std::vector<std::int32_t> dependent = dependentColumns(p, cca ? w : nullptr);
        if (!dependent.empty()) {
            out.writeLine("");
            for (std::int32_t j : dependent)
                out.writeLine(std::string(fmt::trimRight(p.names[static_cast<std::size_t>(j)])) +
                              " is a linear combination of the other predictors and was left out.");
            const std::size_t nn = static_cast<std::size_t>(p.n);
            std::int32_t kept = 0;
            std::size_t next = 0;
            for (std::int32_t j = 0; j < p.m2; ++j) {
                if (next < dependent.size() && dependent[next] == j) {
                    ++next;
                    continue;
                }
                if (kept != j) {
                    std::copy_n(p.z.begin() + static_cast<std::ptrdiff_t>(j * nn), nn,
                                p.z.begin() + static_cast<std::ptrdiff_t>(kept * nn));
                    p.names[static_cast<std::size_t>(kept)] = p.names[static_cast<std::size_t>(j)];
                    p.types[static_cast<std::size_t>(kept)] = p.types[static_cast<std::size_t>(j)];
                    sd[static_cast<std::size_t>(kept)] = sd[static_cast<std::size_t>(j)];
                    means[static_cast<std::size_t>(kept)] = means[static_cast<std::size_t>(j)];
                }
                ++kept;
            }
            p.m2 = kept;
            p.names.resize(static_cast<std::size_t>(kept));
            p.types.resize(static_cast<std::size_t>(kept));
            p.z.resize(static_cast<std::size_t>(kept) * nn);
            sd.resize(static_cast<std::size_t>(kept));
            means.resize(static_cast<std::size_t>(kept));
            h = std::min({p.n - 1, p.m2, cca ? m - 1 : m});
            naxes = std::min(maxaxes, h);
        }
    }
    return 0;
}

std::int32_t RESPVARCHECK(float* x, std::int32_t n, std::int32_t p, std::vector<float>& means,
                          std::int32_t standardize, const std::vector<std::string>& names,
                          calc::TextFile& out, std::int32_t& status) {
    status = 0;
    means.assign(static_cast<std::size_t>(p), 0.0f);
    const std::size_t nn = static_cast<std::size_t>(n);
    for (std::int32_t j = 0; j < p; ++j) {
        float* c = x + static_cast<std::size_t>(j) * nn;
        double sum = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            sum += c[i];
        const float mean = static_cast<float>(sum / n);
        means[j] = mean;
        for (std::size_t i = 0; i < nn; ++i)
            c[i] -= mean;
    }
    if (standardize == 0)
        return 0;
    for (std::int32_t j = 0; j < p; ++j) {
        float* c = x + static_cast<std::size_t>(j) * nn;
        double ss = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            ss += static_cast<double>(c[i]) * c[i];
        const float s = n > 1 ? static_cast<float>(std::sqrt(ss / (n - 1))) : 0.0f;
        if (!(s > 0.0f)) {
            out.writeLine(" Error: no variance in response variable " + fmt::A(names[j], 12));
            status = NoVariance;
            return calc::ERRREPORT(NoVariance, 0, j + 1, calc::errName(names[j]));
        }
        for (std::size_t i = 0; i < nn; ++i)
            c[i] = static_cast<float>(static_cast<double>(c[i]) / s);
    }
    return 0;
}

std::int32_t TOTALVAR(const float* x, std::int32_t n, std::int32_t p, std::vector<float>& var, double& total,
                      std::int32_t print, calc::TextFile& out, std::int32_t& status) {
    status = 0;
    var.assign(static_cast<std::size_t>(p), 0.0f);
    total = 0.0;
    if (n < 2) {
        status = 5;
        return calc::ERRREPORT(5, 0, 0, calc::errName());
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    for (std::int32_t j = 0; j < p; ++j) {
        const float* c = x + static_cast<std::size_t>(j) * nn;
        double ss = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            ss += static_cast<double>(c[i]) * c[i];
        var[j] = static_cast<float>(ss / (n - 1));
        total += ss / (n - 1);
    }
    if (print == 1)
        out.writeLine("Total variance: " + fmt::G(total, 14, 5));
    return 0;
}

void WCORR(const float* x, const float* y, float& r, std::int32_t n, const float* w, std::int32_t weighted,
           calc::TextFile& out, std::int32_t& status) {
    if (n <= 1) {
        out.writeLine(" Sample size = " + fmt::I(n, 3) + " in correlation subroutine");
        out.writeLine("    coefficient set to zero");
        r = 0.0f;
        return;
    }
    double mx = 0.0, my = 0.0;
    if (weighted == 1) {
        for (std::int32_t i = 0; i < n; ++i) {
            mx += static_cast<double>(w[i]) * x[i];
            my += static_cast<double>(w[i]) * y[i];
        }
    } else {
        for (std::int32_t i = 0; i < n; ++i) {
            mx += x[i];
            my += y[i];
        }
        mx /= n;
        my /= n;
    }
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        const double wi = weighted == 1 ? static_cast<double>(w[i]) : 1.0;
        sxy += wi * dx * dy;
        sxx += wi * dx * dx;
        syy += wi * dy * dy;
    }
    if (!(sxx * syy > 0.0)) {
        out.writeLine(" Error in subroutine WCORR, attempt to divide by zero.");
        status = NoVariance;
        return;
    }
    r = static_cast<float>(sxy / std::sqrt(syy * sxx));
}

std::int32_t STDSCORESUNREPORTED(float* x, const float* w, std::int32_t n, float& sd, double& mean) {
    mean = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        mean += static_cast<double>(w[i]) * x[i];
    double ss = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = x[i] - mean;
        ss += static_cast<double>(w[i]) * d * d;
    }
    sd = static_cast<float>(std::sqrt(ss));
    if (n <= 0)
        return 0;
    if (sd > 0.0f) {
        const double s = std::sqrt(ss);
        for (std::int32_t i = 0; i < n; ++i)
            x[i] = static_cast<float>((x[i] - mean) / s);
        return 0;
    }
    return NoVariance;
}

std::int32_t STDSCORES(float* x, const float* w, std::int32_t n, float& sd, calc::TextFile& out,
                       std::int32_t& status) {
    status = 0;
    double mean = 0.0;
    if (STDSCORESUNREPORTED(x, w, n, sd, mean) == 0)
        return 0;
    return zeroScoreDeviation(out, mean, status);
}

void CONVCHECK(double diff, float tol, std::int32_t iteration, std::int32_t maxiter, std::int32_t run,
               std::int32_t& counter, std::int32_t& more, calc::TextFile& out, calc::TextFile& log) {
    const std::string residualLine =
        "Residual = " + fmt::E(diff, 10, 2) + " at iteration" + fmt::I(iteration, 5);
    if (diff > tol && iteration < maxiter) {
        more = 1;
        if (run != 1)
            return;
        if (iteration <= 10) {
            out.writeLine(residualLine);
        } else if (++counter >= 10) {
            out.writeLine(residualLine);
            counter = 0;
        }
        return;
    }
    more = 0;
    if (run != 1)
        return;
    if (diff > tol) {
        out.writeLine("Solution did not reach tolerance after" + fmt::I(maxiter, 5) + " iterations.");
        out.writeLine(fmt::E(tol, 14, 6) + " = tolerance");
        out.writeLine(fmt::E(diff, 14, 6) + " = difference from previous iteration");
        return;
    }
    out.writeLine(residualLine);
    const std::string reached = "Solution reached tolerance of " + fmt::E(tol, 12, 6) + " after" +
                                fmt::I(iteration, 5) + " iterations.";
    out.writeLine(reached);
    log.writeLine(reached);
}

} // namespace constrord
