// The Pearson type III lower tail against a numerical integration of its
// density, written out here from the definition: mean 0, variance 1,
// skewness g; shape 4/g^2, rate 2/g, starting at -2/g (ending there when g
// is negative).
#include "calc/Probabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

double density(double y, double g) {
    if (g == 0.0)
        return std::exp(-0.5 * y * y) / std::sqrt(2.0 * M_PI);
    const double alpha = 4.0 / (g * g), beta = 2.0 / g, origin = -2.0 / g;
    const double z = beta * (y - origin); // gamma variate of rate 1, shape alpha
    if (z <= 0.0)
        return 0.0;
    return std::fabs(beta) * std::exp((alpha - 1.0) * std::log(z) - z - std::lgamma(alpha));
}

double simpson(const std::function<double(double)>& f, double a, double b, double fa, double fm, double fb,
               double whole, int depth) {
    const double m = 0.5 * (a + b), lm = 0.5 * (a + m), rm = 0.5 * (m + b);
    const double flm = f(lm), frm = f(rm);
    const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm), right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    if (depth <= 0 || std::fabs(left + right - whole) < 1e-13)
        return left + right + (left + right - whole) / 15.0;
    return simpson(f, a, m, fa, flm, fm, left, depth - 1) + simpson(f, m, b, fm, frm, fb, right, depth - 1);
}

double integrate(const std::function<double(double)>& f, double a, double b) {
    // Pieces of width 0.25 keep every piece smooth enough for Simpson's rule.
    const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / 0.25)));
    double sum = 0.0;
    for (int k = 0; k < pieces; ++k) {
        const double lo = a + (b - a) * k / pieces, hi = a + (b - a) * (k + 1) / pieces;
        const double flo = f(lo), fhi = f(hi), fm = f(0.5 * (lo + hi));
        sum += simpson(f, lo, hi, flo, fm, fhi, (hi - lo) / 6.0 * (flo + 4.0 * fm + fhi), 40);
    }
    return sum;
}

double integratedTail(double t, double g) {
    const auto f = [g](double y) { return density(y, g); };
    double from = -40.0;
    if (g > 0.0)
        from = -2.0 / g; // the support starts there
    if (t <= from)
        return 0.0;
    return integrate(f, from, t);
}

TEST(PearsonTypeThree, LowerTailEqualsTheIntegralOfTheDensity) {
    for (double g : {-1.2, -0.6, -0.05, 0.0, 0.05, 0.6, 1.2})
        for (double t : {-3.0, -2.0, -1.0, -0.3, 0.0, 0.4, 1.0, 2.5})
            EXPECT_NEAR(calc::PEARSON3LOWER(t, g), integratedTail(t, g), 1e-6)
                << "skewness " << g << " t " << t;
}

TEST(PearsonTypeThree, OutsideTheSupportAndAtZeroSkewness) {
    // Positive skewness: nothing below -2/g; negative: everything above -2/g.
    EXPECT_EQ(calc::PEARSON3LOWER(-2.5, 1.0), 0.0);
    EXPECT_EQ(calc::PEARSON3LOWER(2.5, -1.0), 1.0);
    EXPECT_NEAR(calc::PEARSON3LOWER(-1.959963984540054, 0.0), 0.025, 1e-12);
    // A skewness too small for the gamma form joins the normal smoothly.
    EXPECT_NEAR(calc::PEARSON3LOWER(-1.0, 2e-5), calc::PEARSON3LOWER(-1.0, 0.99e-5), 1e-8);
    EXPECT_NEAR(calc::PEARSON3LOWER(-1.0, 1e-3), integratedTail(-1.0, 1e-3), 1e-6);
}

TEST(PearsonTypeThree, IncompleteGammaKnownValues) {
    // P(1, x) = 1 - exp(-x); P(1/2, x) = erf(sqrt x).
    for (double x : {0.1, 1.0, 3.0, 20.0}) {
        EXPECT_NEAR(calc::GAMMAP(1.0, x), 1.0 - std::exp(-x), 1e-14) << x;
        EXPECT_NEAR(calc::GAMMAP(0.5, x), std::erf(std::sqrt(x)), 1e-13) << x;
    }
    EXPECT_EQ(calc::GAMMAP(3.0, 0.0), 0.0);
}

} // namespace
