/*
 * Holds the numerical work behind the count models: log factorials, sorting observations into
 * classes, the search for the negative binomial k and its expected counts, and the choice of the
 * lognormal constant. The class count sizes the table that tabulateClasses fills, and the search
 * then reads the values and upper counts of that table. Apart from the cache of log factorials,
 * nothing is kept between calls.
 */
#include "freqcurves7/FittedDistributions.h"

#include <array>
#include <cmath>

namespace freqcurves {
namespace {

double lanczosLogFactorial(double x) {
    // ln Gamma(x + 1), x >= 0: six-term Lanczos series.
    const double t = x + 5.5;
    const double ser = 1.0 + 76.18009173 / (x + 1.0) - 86.50532033 / (x + 2.0) + 24.01409822 / (x + 3.0) -
                       1.231739516 / (x + 4.0) + 0.120858003e-2 / (x + 5.0) - 0.536382e-5 / (x + 6.0);
    return (x + 0.5) * std::log(t) - t + std::log(2.50662827465 * ser);
}

float nearestFloat(double v) {
    return static_cast<float>(std::round(v)); // halves away from zero
}

} // namespace

// Arguments up to 99 are computed on first use and then kept, with -1 marking an empty slot. A
// negative argument gives 0, the same as 0!, so callers must check the range themselves.
double logFactorial(std::int32_t n) {
    if (n < 0)
        return 0.0;
    static std::array<double, 100> cache = [] {
        std::array<double, 100> c{};
        c.fill(-1.0);
        return c;
    }();
    if (n > 99)
        return lanczosLogFactorial(n);
    double& slot = cache[static_cast<std::size_t>(n)];
    if (slot < 0.0)
        slot = lanczosLogFactorial(n);
    return slot;
}

float LOGFACT(std::int32_t n) {
    return static_cast<float>(logFactorial(n));
}

// Takes fractional arguments. The result is 0 on both error statuses as well as for x = 0, so
// status must be tested first.
void LOGFACTBIG(float x, std::int32_t& status, double& result) {
    result = 0.0;
    if (x < 0.0f) {
        status = 242;
        return;
    }
    status = 0;
    if (x == 0.0f)
        return;
    if (x > 170.0f) {
        status = 243;
        return;
    }
    // Exact ln Gamma(x + 1): Stirling's ln sqrt(2 pi) - x + (x + 1/2) ln x
    // falls short by up to 1/(12 x), which for the small arguments the
    // negative binomial meets (k - 1 near 0) multiplies the expectations
    // several-fold.
    result = std::lgamma(static_cast<double>(x) + 1.0);
}

// With n = 10, m = 1, k = 1 and x = 1 the probability is 1/2 times 1/2, giving 2.5 expected.
double negBinomialExpected(double n, double m, double k, std::int32_t x) {
    if (x < 0 || !(k > 0.0) || !(m >= 0.0))
        return 0.0;
    // A zero mean puts all observations in class 0; handled apart because log(0) would follow
    // below.
    if (m == 0.0)
        return x == 0 ? n : 0.0;
    // In logarithms throughout, so that neither Gamma(k + x) nor (1 + m/k)^x
    // can overflow: ln Gamma(k + x) - ln Gamma(k) - ln x! + x ln(m / (k + m))
    // + k ln(k / (k + m)), with log1p keeping the last term exact for m << k.
    const double xd = static_cast<double>(x);
    const double ratio = m / k;
    const double logMass = std::lgamma(k + xd) - std::lgamma(k) - std::lgamma(xd + 1.0) +
                           xd * (std::log(ratio) - std::log1p(ratio)) - k * std::log1p(ratio);
    return n * std::exp(logMass);
}

LognormalFit lognormalConstant(float minimum, float smallestPositive, bool userConstant, float constant) {
    LognormalFit fit;
    float c = constant;
    // For data with zeros the automatic constant is half the smallest positive value, so 0.2 gives
    // 0.1, except that 1 gives 1 (whole counts).
    if (!userConstant && minimum == 0.0f)
        c = smallestPositive == 1.0f ? 1.0f : 0.5f * smallestPositive;
    if (minimum < 0.0f) {
        fit.negativeValues = true;
        return fit;
    }
    // The logarithm needs a positive argument, so zeros with a user constant of 0 end here.
    if (minimum + c <= 0.0f)
        return fit;
    fit.computable = true;
    fit.constant = minimum == 0.0f ? c : 0.0f;
    return fit;
}

// Stays a double so that a huge range can be refused before any integer cast. From 2 to 5 there
// are 4 classes.
double discreteClassCount(float minimum, float maximum) {
    return std::round(static_cast<double>(maximum - minimum)) + 1.0;
}

// The first element must be the minimum. Data 0, 0, 1, 3 in four classes give counts 2, 1, 0, 1
// and above 2, 1, 1, 0, where above is the number of observations in higher classes.
DiscreteClasses tabulateClasses(const float* sorted, std::int32_t n, std::int32_t classCount) {
    DiscreteClasses c;
    c.count = classCount;
    const std::size_t b = static_cast<std::size_t>(classCount);
    c.counts.assign(b, 0);
    c.above.assign(b, 0.0f);
    c.values.assign(b, 0.0f);
    if (n <= 0 || classCount <= 0)
        return c;
    const float minimum = sorted[0];
    std::int32_t current = 1;
    float previous = sorted[0];
    c.counts[0] = 1;
    for (std::int32_t i = 1; i < n; ++i) {
        const float v = sorted[i];
        if (v != previous) {
            const double cls = std::round(static_cast<double>(v - minimum)) + 1.0;
            // Clamped so that the index below stays inside counts.
            current = static_cast<std::int32_t>(cls > classCount ? classCount : (cls < 1.0 ? 1.0 : cls));
            previous = v;
        }
        ++c.counts[static_cast<std::size_t>(current - 1)];
    }
    float running = 0.0f;
    for (std::int32_t j = classCount; j >= 1; --j) {
        const std::size_t k = static_cast<std::size_t>(j - 1);
        c.above[k] = running;
        running += static_cast<float>(c.counts[k]);
        c.values[k] = nearestFloat(static_cast<double>(static_cast<float>(j - 1) + minimum));
    }
    return c;
}

// Looks for the k at which f, the likelihood equation, reaches zero: a positive f shrinks k, a
// negative f enlarges it. k0 must be positive, and k then stays positive because it is only
// multiplied.
NegBinomialSearch negBinomialMaxLikelihood(const DiscreteClasses& classes, std::int32_t n, float mean,
                                           float k0) {
    NegBinomialSearch s;
    constexpr std::int32_t MaxEvaluations = 10000;
    float up = 1.1f, down = 0.5f, k = k0;
    enum class Move { None, Up, Down } last = Move::None;
    bool converged = false;
    const float nf = static_cast<float>(n);
    for (std::int32_t e = 1; e <= MaxEvaluations; ++e) {
        s.evaluations = e;
        float sum = 0.0f;
        for (std::int32_t j = 0; j < classes.count; ++j)
            sum += classes.above[static_cast<std::size_t>(j)] /
                   (k + classes.values[static_cast<std::size_t>(j)]);
        const float f = nf * std::log(1.0f + mean / k) - sum;
        if (std::fabs(f) < 1e-5f) {
            converged = e < MaxEvaluations;
            break;
        }
        if (f >= 0.0f) {
            // A change of direction means the root was passed, so the step being left is cut
            // tenfold: up goes from 1.1 to 1.01, down from 0.5 to 0.95.
            if (last == Move::Up)
                up = (up - 1.0f) / 10.0f + 1.0f;
            k *= down;
            last = Move::Down;
        } else {
            if (last == Move::Down)
                down = 1.0f - (1.0f - down) / 10.0f;
            k *= up;
            last = Move::Up;
        }
    }
    // The last k is returned even on failure, so the caller has to test succeeded before using it.
    s.k = k;
    s.succeeded = converged && k <= 10000.0f;
    return s;
}

} // namespace freqcurves
