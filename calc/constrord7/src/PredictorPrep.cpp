#include "constrord7/PredictorPrep.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/Regression.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace constrord {

namespace fmt = calc::fmt;

namespace {

constexpr std::int32_t NoVariance = 26;

// The largest magnitude among n values.
double largestOf(const float* x, std::int32_t n) {
    double largest = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(x[i])));
    return largest;
}

// The sum of n row weights, or n without them.
double weightSumOf(const float* w, std::int32_t n) {
    if (!w)
        return static_cast<double>(n);
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        sum += static_cast<double>(w[i]);
    return sum;
}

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
            WCORR(column(p.z, p.n, j), column(p.z, p.n, k), r[k], p.n, w, weighted, out, st, Spread::AsRead,
                  Spread::AsRead);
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
// A predictor is named by its number and name where one is given.
std::int32_t zeroScoreDeviation(calc::TextFile& out, double mean, std::int32_t& status,
                                std::int32_t variable = 0, std::string_view name = {}) {
    out.writeLine("");
    out.writeLine("Error: Standard deviation of the site scores is zero.");
    out.writeLine("       This prevents standardization of the site scores.");
    out.writeLine("Mean of the site scores: " + fmt::G(mean, 13, 6));
    status = NoVariance;
    return calc::ERRREPORT(NoVariance, 0, variable, calc::errName(name));
}

// Predictors, in order, that add no dimension to the ones kept before
// them. Each column is centred on its (weighted) mean and, for CCA,
// multiplied by the square roots of the row weights, as vegan's cca and rda
// hand the predictors to R's qr; modified Gram-Schmidt with one
// reorthogonalization (Golub & Van Loan 2013, section 5.2.8) in double
// precision gives what remains of it after its projection on the kept
// columns. It is left out where R's qr (LINPACK dqrdc2, tolerance 1e-7)
// drops it: what remains is at most LeftOutTolerance of its own centred
// length. It is left out too where what remains is within the rounding of
// the single precision it is held in, had it been made from the kept
// columns (RoundingShare of their lengths, uncentred, times its
// coefficients on them): a sum or multiple of others rounded to single
// precision, whatever offset the values carry. A column that differs from
// such a combination by more than both is kept, however close to constant
// it is (7 and 7.0000005 alternately, as R keeps it). A column without
// variance (withoutVarianceAsRead) is neither left out nor kept: it is
// refused by the checks of the standardization and the correlations.
// Cost: order n m2^2.
std::vector<std::int32_t> leftOutColumns(const Predictors& p, const float* w) {
    // Sixteen times the unit roundoff of single precision.
    constexpr double RoundingShare = 1.0e-6;
    const std::size_t nn = static_cast<std::size_t>(p.n), k = static_cast<std::size_t>(p.m2);
    std::vector<double> root(nn);
    double total = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
        root[i] = w ? std::sqrt(std::max(0.0, static_cast<double>(w[i]))) : 1.0;
        total += root[i] * root[i];
    }
    // Orthonormal basis of the kept centred columns (column by column), the
    // uncentred lengths of the columns it was made from, and the triangular
    // factor r (b x b, column by column): kept column c = sum_a r(a, c) q_a.
    std::vector<double> q, norms, r;
    std::vector<std::int32_t> leftOut;
    std::vector<double> v(nn), proj;
    for (std::size_t j = 0; j < k; ++j) {
        const float* z = p.z.data() + j * nn;
        double mean = 0.0, largest = 0.0, norm = 0.0;
        for (std::size_t i = 0; i < nn; ++i) {
            const double zi = static_cast<double>(z[i]);
            mean += root[i] * root[i] * zi;
            largest = std::max(largest, std::fabs(zi));
            norm += root[i] * root[i] * zi * zi;
        }
        norm = std::sqrt(norm);
        mean = total > 0.0 ? mean / total : 0.0;
        double own = 0.0;
        for (std::size_t i = 0; i < nn; ++i) {
            v[i] = root[i] * (static_cast<double>(z[i]) - mean);
            own += v[i] * v[i];
        }
        if (withoutVarianceAsRead(own, largest, total))
            continue;
        const std::size_t b = norms.size();
        proj.assign(b, 0.0);
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t c = 0; c < b; ++c) {
                const double* qc = q.data() + c * nn;
                double d = 0.0;
                for (std::size_t i = 0; i < nn; ++i)
                    d += qc[i] * v[i];
                for (std::size_t i = 0; i < nn; ++i)
                    v[i] -= d * qc[i];
                proj[c] += d;
            }
        double ss = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            ss += v[i] * v[i];
        const double remaining = std::sqrt(ss);
        // Its coefficients on the kept columns: r coef = proj.
        std::vector<double> coef(b, 0.0);
        double scale = 0.0;
        for (std::size_t a = b; a-- > 0;) {
            double sum = proj[a];
            for (std::size_t c = a + 1; c < b; ++c)
                sum -= r[a + c * b] * coef[c];
            coef[a] = sum / r[a + a * b];
            scale += std::fabs(coef[a]) * norms[a];
        }
        if (!(remaining > LeftOutTolerance * std::sqrt(own)) || !(remaining > RoundingShare * scale)) {
            leftOut.push_back(static_cast<std::int32_t>(j));
            continue;
        }
        for (std::size_t i = 0; i < nn; ++i)
            q.push_back(v[i] / remaining);
        std::vector<double> grown((b + 1) * (b + 1), 0.0);
        for (std::size_t c = 0; c < b; ++c)
            for (std::size_t a = 0; a <= c; ++a)
                grown[a + c * (b + 1)] = r[a + c * b];
        for (std::size_t a = 0; a < b; ++a)
            grown[a + b * (b + 1)] = proj[a];
        grown[b + b * (b + 1)] = remaining;
        r.swap(grown);
        norms.push_back(norm);
    }
    return leftOut;
}

} // namespace

bool withoutVariance(double ss, double largest, double weightSum) {
    const double level = ZeroSpreadUlps * static_cast<double>(FLT_EPSILON) * largest;
    return !(ss > level * level * weightSum);
}

bool withoutVarianceAsRead(double ss, double largest, double weightSum) {
    const double level = ZeroSpreadAsRead * largest;
    return !(ss > level * level * weightSum);
}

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
    if (run == 1) {
        // A predictor that the others determine within rounding adds no
        // constraint and would make the regressions singular: it is named
        // and left out, and the run goes on with the rest. Shuffling whole
        // rows keeps such relations, so the later runs see the same
        // predictors.
        const std::vector<std::int32_t> gone = leftOutColumns(p, cca ? w : nullptr);
        if (!gone.empty()) {
            out.writeLine("");
            for (const std::int32_t j : gone)
                out.writeLine(std::string(fmt::trimRight(p.names[static_cast<std::size_t>(j)])) +
                              " is a linear combination of the other predictors and was left out.");
            const std::size_t nn = static_cast<std::size_t>(p.n);
            std::int32_t kept = 0;
            std::size_t next = 0;
            for (std::int32_t j = 0; j < p.m2; ++j) {
                if (next < gone.size() && gone[next] == j) {
                    ++next;
                    continue;
                }
                if (kept != j) {
                    std::copy_n(p.z.begin() + static_cast<std::ptrdiff_t>(j * nn), nn,
                                p.z.begin() + static_cast<std::ptrdiff_t>(kept * nn));
                    p.names[static_cast<std::size_t>(kept)] = p.names[static_cast<std::size_t>(j)];
                    p.types[static_cast<std::size_t>(kept)] = p.types[static_cast<std::size_t>(j)];
                }
                ++kept;
            }
            p.m2 = kept;
            p.names.resize(static_cast<std::size_t>(kept));
            p.types.resize(static_cast<std::size_t>(kept));
            p.z.resize(static_cast<std::size_t>(kept) * nn);
        }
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
        // In double precision, the mean over the weights' own sum: a
        // predictor whose values are all equal has no deviation at all,
        // and one whose values differ by a unit of their last place keeps
        // its deviations whole.
        const double weightSum = weightSumOf(w, p.n);
        for (std::int32_t j = 0; j < p.m2; ++j) {
            float* z = column(p.z, p.n, j);
            double mean = 0.0;
            for (std::int32_t i = 0; i < p.n; ++i)
                mean += static_cast<double>(w[i]) * static_cast<double>(z[i]);
            mean = weightSum > 0.0 ? mean / weightSum : 0.0;
            double ss = 0.0;
            for (std::int32_t i = 0; i < p.n; ++i) {
                const double d = static_cast<double>(z[i]) - mean;
                ss += static_cast<double>(w[i]) * d * d;
            }
            const double s = std::sqrt(ss);
            sd[j] = static_cast<float>(s);
            means[j] = static_cast<float>(mean);
            if (withoutVarianceAsRead(ss, largestOf(z, p.n), weightSum))
                return zeroScoreDeviation(out, mean, status, j + 1, p.names[j]);
            for (std::int32_t i = 0; i < p.n; ++i)
                z[i] = static_cast<float>((static_cast<double>(z[i]) - mean) / s);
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
        p.raw = p.z;
        std::vector<std::string> names = p.names;
        if (RESPVARCHECK(p.z.data(), p.n, p.m2, means, 0, names, out, status) != 0)
            return status;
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
           calc::TextFile& out, std::int32_t& status, Spread xSpread, Spread ySpread) {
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
    const double weightSum = weighted == 1 ? weightSumOf(w, n) : static_cast<double>(n);
    const auto none = [weightSum, n](double ss, const float* v, Spread spread) {
        return spread == Spread::AsRead ? withoutVarianceAsRead(ss, largestOf(v, n), weightSum)
                                        : withoutVariance(ss, largestOf(v, n), weightSum);
    };
    if (!(sxx * syy > 0.0) || none(sxx, x, xSpread) || none(syy, y, ySpread)) {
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
    if (sd > 0.0f && !withoutVariance(ss, largestOf(x, n), weightSumOf(w, n))) {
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
