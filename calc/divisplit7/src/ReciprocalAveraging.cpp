// Weights and the block iteration of the group ordination.
//
// Arithmetic is double precision: in single precision the rounding floor
// of the residual (about 6e-8 for unit vectors) sits at the 1e-7 tolerance,
// so whether a group "converged" would depend on rounding noise.
#include "divisplit7/ReciprocalAveraging.h"

#include "calc/EntryFrame.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"

#include <algorithm>
#include <cmath>

namespace divisplit {

namespace fmt = calc::fmt;

namespace {

// An eigenvalue at or below this makes a group indivisible. The same bound also cuts the inner
// chain short: when the second or third diagonal term falls under it, the remaining vectors stay
// zero.
constexpr double SmallestEigenvalue = 0.00001;
// The limit is tested before the counter rises, so a group that does not settle leaves the loop
// with a count of 1000, not 999.
constexpr std::int32_t IterationLimit = 999;
constexpr int InnerLimit = 100;

// Multiplies by the weighted incidence matrix F, whose entry is w_i v_k where member i holds
// attribute k and zero elsewhere, without ever storing it. It keeps references only, so the group
// and the weights must outlive it.
class RaKernel {
  public:
    RaKernel(const LocalGroup& g, const RaWeights& wt) : g_(g), wt_(wt) {}

    // out_k = v_k * sum over members i holding k of w_i x_i.
    void speciesScores(const std::vector<double>& x, std::vector<double>& out) const {
        // Cleared on each call because the loop adds into it; sampleScores overwrites every
        // element and needs only the size.
        out.assign(static_cast<std::size_t>(g_.attributes()), 0.0);
        for (std::int32_t i = 0; i < g_.members(); ++i) {
            const double wx = wt_.w[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
            for (std::int64_t e = g_.start[static_cast<std::size_t>(i)];
                 e < g_.start[static_cast<std::size_t>(i) + 1]; ++e)
                out[static_cast<std::size_t>(g_.entries[static_cast<std::size_t>(e)])] += wx;
        }
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] *= wt_.v[k];
    }
    // out_i = w_i * sum over attributes k of i of v_k y_k.
    void sampleScores(const std::vector<double>& y, std::vector<double>& out) const {
        out.resize(static_cast<std::size_t>(g_.members()));
        for (std::int32_t i = 0; i < g_.members(); ++i) {
            double s = 0.0;
            for (std::int64_t e = g_.start[static_cast<std::size_t>(i)];
                 e < g_.start[static_cast<std::size_t>(i) + 1]; ++e) {
                const std::size_t k = static_cast<std::size_t>(g_.entries[static_cast<std::size_t>(e)]);
                s += wt_.v[k] * y[k];
            }
            out[static_cast<std::size_t>(i)] = wt_.w[static_cast<std::size_t>(i)] * s;
        }
    }
    // z = F D_C^-1 F' x: one reciprocal-averaging step before division by R.
    void step(const std::vector<double>& x, const std::vector<double>& c, std::vector<double>& y,
              std::vector<double>& z) const {
        speciesScores(x, y);
        // c must hold the column totals of F, as RECIPAVG computes them. An attribute with a zero
        // total would give 0/0 here and spread NaN to its members.
        for (std::size_t k = 0; k < y.size(); ++k)
            y[k] /= c[k];
        sampleScores(y, z);
    }

  private:
    const LocalGroup& g_;
    const RaWeights& wt_;
};

// The plain product is enough for vectors out of step(): z still carries the factor R, so dot(z,
// x) equals the R-weighted product of z/r with x.
double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

double sum(const std::vector<double>& a) {
    double s = 0.0;
    for (double v : a)
        s += v;
    return s;
}

// R-weighted norm.
double rNorm(const std::vector<double>& x, const std::vector<double>& r) {
    double s = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        s += r[i] * x[i] * x[i];
    return std::sqrt(s);
}

} // namespace

void RAWEIGHTS(const LocalGroup& group, const std::vector<double>& itemWeight,
               const std::vector<double>& attributeWeight, RaWeights& weights) {
    const std::size_t n = static_cast<std::size_t>(group.members());
    weights.w.resize(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        weights.w[i] = itemWeight[static_cast<std::size_t>(group.member[i])];
        total += weights.w[i];
    }
    weights.freq.assign(static_cast<std::size_t>(group.attributes()), 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::int64_t e = group.start[i]; e < group.start[i + 1]; ++e)
            weights.freq[static_cast<std::size_t>(group.entries[static_cast<std::size_t>(e)])] +=
                weights.w[i];
    weights.v.resize(weights.freq.size());
    for (std::size_t k = 0; k < weights.freq.size(); ++k) {
        // Attributes held by less than a fifth of the group's weight are played down in
        // proportion. With a total of 10 and a frequency of 1 the share is 0.1, r is 0.5 and the
        // factor 0.505; from a frequency of 2 upwards the factor is 1. A group of zero total
        // weight gets 0.01 throughout.
        const double r = std::min(0.2, total > 0.0 ? weights.freq[k] / total : 0.0) / 0.2;
        weights.v[k] = (0.01 + 0.99 * r) * attributeWeight[static_cast<std::size_t>(group.attribute[k])];
    }
}

// Return value 0 does not mean that a division was found: empty and indivisible groups also return
// 0, with the result still in its reset state. Callers must look at result.divisible. A cancelled
// run returns another status.
std::int32_t RECIPAVG(const LocalGroup& group, const RaWeights& weights, RaResult& result,
                      calc::TextFile* out) {
    const std::size_t n = static_cast<std::size_t>(group.members());
    RaKernel kernel(group, weights);
    result = RaResult{};
    if (n < 1)
        return 0;

    std::vector<double> c, r, ones(n, 1.0), onesA(static_cast<std::size_t>(group.attributes()), 1.0);
    // Vectors of ones give the column totals c and row totals r of F; both add up to the same
    // total.
    kernel.speciesScores(ones, c);
    kernel.sampleScores(onesA, r);
    const double total = sum(c);

    std::vector<double> x0(n), x1(n), x2(n), x3(n), y, z;
    x0[0] = 1.1;
    for (std::size_t i = 1; i < n; ++i)
        x0[i] = static_cast<double>(i + 1);
    std::int32_t count = 0;
    std::int32_t shown = -1;
    double lambda = 0.0, beta1 = 0.0;
    for (;;) {
        // a. Centre and scale.
        double mean = 0.0;
        // Constant scores always solve the averaging equations with eigenvalue 1. Taking out the
        // R-weighted mean removes that trivial solution, which would otherwise win the iteration.
        for (std::size_t i = 0; i < n; ++i)
            mean += r[i] * x0[i];
        mean /= total;
        for (double& v : x0)
            v -= mean;
        const double norm0 = rNorm(x0, r);
        for (double& v : x0)
            v /= norm0;

        // b. Power step.
        kernel.step(x0, c, y, z);
        // x0 has unit R-norm here, so this product is the Rayleigh quotient, the current estimate
        // of the eigenvalue.
        lambda = dot(z, x0);
        double s = sum(z);
        // Written as a negated comparison so that NaN, which arises when norm0 is zero, also
        // counts as not divisible.
        if (!(lambda > SmallestEigenvalue))
            return 0; // not divisible
        // c.
        for (std::size_t i = 0; i < n; ++i)
            x1[i] = z[i] / r[i] - s / total - lambda * x0[i];
        // x1 is what remains of z/r without its constant part (s / total) and its part along x0.
        // Its norm is zero for an exact eigenvector and so serves as the residual.
        beta1 = rNorm(x1, r);
        if (beta1 > 0.0)
            for (double& v : x1)
                v /= beta1;
        // d.
        if (beta1 < RaTolerance || count > IterationLimit)
            break;
        ++count;
        // The first hundred iterations fill the division's share of the
        // bar; a slower group keeps it full (rather than starting it again
        // on a longer scale) and the pulse keeps the stop seen.
        if (count <= 100) {
            calc::GAUGESTEP(1, 100, count, shown, calc::cancelFlag());
            if (calc::cancelFlag() == 1)
                return calc::CANCELCHECK(1);
        } else if (calc::gaugePulseCancelled()) {
            return 50;
        }

        double alpha1 = 0.0, alpha2 = 0.0, alpha3 = 0.0, beta2 = 0.0, beta3 = 0.0;
        // Cleared each time because the next start vector adds x2 and x3 even when the chain stops
        // early; values left from the previous iteration would otherwise leak in.
        std::fill(x2.begin(), x2.end(), 0.0);
        std::fill(x3.begin(), x3.end(), 0.0);
        // e. Second step.
        kernel.step(x1, c, y, z);
        alpha1 = dot(z, x1);
        if (alpha1 >= SmallestEigenvalue) {
            s = sum(z);
            const double p0 = dot(z, x0);
            // In exact arithmetic p0 equals beta1. Subtracting the measured product instead keeps
            // x2 orthogonal to x0 in spite of rounding, and x3 is treated likewise.
            for (std::size_t i = 0; i < n; ++i)
                x2[i] = z[i] / r[i] - s / total - alpha1 * x1[i] - p0 * x0[i];
            beta2 = rNorm(x2, r);
            if (beta2 > 0.0)
                for (double& v : x2)
                    v /= beta2;
            // f. Third step.
            kernel.step(x2, c, y, z);
            alpha2 = dot(z, x2);
            if (alpha2 >= SmallestEigenvalue) {
                s = sum(z);
                const double q0 = dot(z, x0), q1 = dot(z, x1);
                for (std::size_t i = 0; i < n; ++i)
                    x3[i] = z[i] / r[i] - alpha2 * x2[i] - s / total - q0 * x0[i] - q1 * x1[i];
                beta3 = rNorm(x3, r);
                if (beta3 > 0.0)
                    for (double& v : x3)
                        v /= beta3;
                // g. Fourth step.
                kernel.step(x3, c, y, z);
                alpha3 = dot(z, x3);
            }
        }

        // h. The 4 x 4 tridiagonal problem, by power iteration on its square.
        const double diag[4] = {lambda, alpha1, alpha2, alpha3};
        // The alphas and betas represent the averaging operator in the basis x0 to x3, so the
        // leading eigenvector of this small matrix gives the best mixture of the four.
        const double off[3] = {beta1, beta2, beta3};
        auto multiply = [&](const double(&u)[4], double(&t)[4]) {
            for (int k = 0; k < 4; ++k) {
                t[k] = diag[k] * u[k];
                if (k > 0)
                    t[k] += off[k - 1] * u[k - 1];
                if (k < 3)
                    t[k] += off[k] * u[k + 1];
            }
        };
        double u[4] = {1.0, 0.1, 0.01, 0.001};
        for (int rep = 1; rep <= InnerLimit; ++rep) {
            double t[4], un[4];
            // Two products per pass apply the square of the matrix, so d approaches the square of
            // its leading eigenvalue and the sign of u cannot alternate.
            multiply(u, t);
            multiply(t, un);
            const double d = std::sqrt(un[0] * un[0] + un[1] * un[1] + un[2] * un[2] + un[3] * un[3]);
            for (double& v : un)
                v /= d;
            bool done = false;
            if (rep % 5 == 0) {
                // With u settled, the half-way product t divided by the eigenvalue e equals un;
                // their distance is the convergence measure.
                const double e = std::sqrt(d);
                double dist = 0.0;
                for (int k = 0; k < 4; ++k)
                    dist += (un[k] - t[k] / e) * (un[k] - t[k] / e);
                done = std::sqrt(dist) < 0.05 * RaTolerance;
            }
            // Copied before the exit test so that the mixture uses the latest vector. The new x0
            // needs no scaling here, as the next pass centres and scales it first.
            for (int k = 0; k < 4; ++k)
                u[k] = un[k];
            if (done)
                break;
        }
        // i. Next start vector.
        for (std::size_t i = 0; i < n; ++i)
            x0[i] = u[0] * x0[i] + u[1] * x1[i] + u[2] * x2[i] + u[3] * x3[i];
    }

    // The loop is left only after centring and scaling, so these scores have R-weighted mean 0 and
    // R-norm 1.
    result.scores = x0;
    result.eigenvalue = lambda;
    result.residual = beta1;
    result.iterations = count;
    result.divisible = true;
    if (out) {
        out->writeLine("Eigenvalue:" + fmt::F(lambda, 7, 4) + "  at iteration" + fmt::I(count, 5));
        // Reached with a large residual only through the iteration limit. The scores are still
        // returned as divisible; the text is just a warning.
        if (beta1 > RaTolerance) {
            out->writeLine("RA TROUBLE:  AFTER" + fmt::I(count, 6) + " ITERATIONS RESIDUAL IS STILL" +
                           fmt::F(beta1, 13, 8));
            out->writeLine("   INSTEAD OF " + fmt::F(RaTolerance, 13, 8) + " (THE TOLERANCE)");
        }
    }
    return 0;
}

} // namespace divisplit
