#include "calc/Probabilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calc {

float LOGGAMMA(float xin) {
    // Lanczos (1964) series with gamma = 5 and six terms; the terms are
    // added in this order so the rounding is reproducible.
    const double x = xin;
    const double y = x - 1.0;
    double tmp = y + 5.5;
    tmp = (y + 0.5) * std::log(tmp) - tmp;
    double ser = 1.0;
    ser += 76.18009173 / (y + 1.0);
    ser -= 86.50532033 / (y + 2.0);
    ser += 24.01409822 / (y + 3.0);
    ser -= 1.231739516 / (y + 4.0);
    ser += 0.00120858003 / (y + 5.0);
    ser -= 0.00000536382 / (y + 6.0);
    return static_cast<float>(tmp + std::log(2.50662827465 * ser));
}

int32_t BETACF(float a, float b, float x, float& result) {
    constexpr int ITMAX = 100;
    constexpr float EPS = 3.0e-7f;
    const float qab = a + b;
    const float qap = a + 1.0f;
    const float qam = a - 1.0f;
    float am = 1.0f;
    float bm = 1.0f;
    float az = 1.0f;
    float bz = 1.0f - qab * x / qap;
    for (int m = 1; m <= ITMAX; ++m) {
        const float em = static_cast<float>(m);
        const float tem = em + em;
        float d = em * (b - em) * x / ((qam + tem) * (a + tem));
        const float ap = az + d * am;
        const float bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
        const float app = ap + d * az;
        const float bpp = bp + d * bz;
        const float aold = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0f;
        if (std::fabs(az - aold) < EPS * std::fabs(az)) {
            result = az;
            return 0;
        }
    }
    result = az;
    return 118;
}

int32_t BETAI(float a, float b, float x, float& result) {
    if (x < 0.0f || x > 1.0f)
        return 117;
    float bt = 0.0f;
    if (x != 0.0f && x != 1.0f) {
        const float lnab = LOGGAMMA(a + b);
        const float lna = LOGGAMMA(a);
        const float lnb = LOGGAMMA(b);
        const float expo = lnab - lna - lnb + a * std::log(x) + b * std::log(1.0f - x);
        bt = std::exp(expo);
    }
    float cf = 0.0f;
    if (x < (a + 1.0f) / (a + b + 2.0f)) {
        if (const int32_t st = BETACF(a, b, x, cf); st != 0)
            return st;
        result = bt * cf / a;
    } else {
        if (const int32_t st = BETACF(b, a, 1.0f - x, cf); st != 0)
            return st;
        result = 1.0f - bt * cf / b;
    }
    return 0;
}

int32_t TPROB(float t, float df, float& p) {
    if (df <= 0.0f)
        return 119;
    const float x = df / (t * t + df);
    return BETAI(0.5f * df, 0.5f, x, p);
}

namespace {

// The continued fraction of I_x(a, b) (Abramowitz & Stegun 26.5.8), by the
// modified Lentz method; converges quickly for x < (a + 1) / (a + b + 2).
double betaFraction(double a, double b, double x) {
    constexpr double tiny = 1e-300, eps = 1e-15;
    double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
    d = std::fabs(d) < tiny ? tiny : d;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        // Even step: d_{2m} = m (b - m) x / ((a + 2m - 1)(a + 2m)).
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1.0 + aa / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1.0 / d;
        h *= d * c;
        // Odd step: d_{2m+1} = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)).
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1.0 + aa / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < eps)
            break;
    }
    return h;
}

// I_x(a, b) in double precision.
double incompleteBeta(double a, double b, double x) {
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    const double logFront =
        a * std::log(x) + b * std::log1p(-x) + std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b);
    if (x < (a + 1.0) / (a + b + 2.0))
        return std::exp(logFront) * betaFraction(a, b, x) / a;
    return 1.0 - std::exp(logFront) * betaFraction(b, a, 1.0 - x) / b;
}

// a ln a - a - ln Gamma(a), the part of the incomplete gamma prefactor that
// cancels badly for large a.
double stirlingRemainder(double a) {
    if (a < 10.0)
        return a * std::log(a) - a - std::lgamma(a);
    const double inv = 1.0 / a, inv2 = inv * inv;
    // ln Gamma(a) = (a - 1/2) ln a - a + ln(2 pi)/2 + 1/(12a) - 1/(360a^3) + 1/(1260a^5) - ...
    const double series = inv * (1.0 / 12.0 - inv2 * (1.0 / 360.0 - inv2 * (1.0 / 1260.0 - inv2 / 1680.0)));
    return 0.5 * std::log(a) - 0.5 * std::log(2.0 * 3.14159265358979323846) - series;
}

// ln(x^a e^-x / Gamma(a)).
double logPrefactor(double a, double x) {
    const double u = (x - a) / a;
    // a ln(x/a) - (x - a) = a (log1p(u) - u), exact in its small differences.
    return a * (std::log1p(u) - u) + stirlingRemainder(a);
}

// P(a, x) and Q(a, x) = 1 - P(a, x), each from the expansion that gives it
// without cancellation.
void gammaTails(double a, double x, double& lower, double& upper) {
    if (!(a > 0.0) || !(x > 0.0)) {
        lower = 0.0;
        upper = 1.0;
        return;
    }
    if (std::isinf(x)) {
        lower = 1.0;
        upper = 0.0;
        return;
    }
    const double front = std::exp(logPrefactor(a, x));
    // Both expansions take of the order of sqrt(a) terms near x = a.
    const int limit = 200 + static_cast<int>(20.0 * std::sqrt(a));
    constexpr double eps = 1e-16;
    if (x < a + 1.0) {
        double term = 1.0 / a, sum = term, ap = a;
        for (int i = 0; i < limit; ++i) {
            ap += 1.0;
            term *= x / ap;
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * eps)
                break;
        }
        lower = std::min(1.0, sum * front);
        upper = 1.0 - lower;
        return;
    }
    constexpr double tiny = 1e-300;
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i <= limit; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < eps)
            break;
    }
    upper = std::clamp(front * h, 0.0, 1.0);
    lower = 1.0 - upper;
}

} // namespace

double GAMMAP(double a, double x) {
    double lower = 0.0, upper = 0.0;
    gammaTails(a, x, lower, upper);
    return lower;
}

double PEARSON3LOWER(double t, double skew) {
    if (std::isnan(t) || std::isnan(skew))
        return std::nan("");
    const double normal = 0.5 * std::erfc(-t / std::sqrt(2.0));
    if (std::fabs(skew) < 1e-5) {
        const double density = std::exp(-0.5 * t * t) / std::sqrt(2.0 * 3.14159265358979323846);
        return std::clamp(normal - skew / 6.0 * (t * t - 1.0) * density, 0.0, 1.0);
    }
    const double shape = 4.0 / (skew * skew);
    // G = shape (1 + t skew / 2) for the positive case; the mirror image
    // takes the upper tail at the same point.
    const double x = shape * (1.0 + 0.5 * t * skew);
    if (x <= 0.0)
        return skew > 0.0 ? 0.0 : 1.0;
    double lower = 0.0, upper = 0.0;
    gammaTails(shape, x, lower, upper);
    return skew > 0.0 ? lower : upper;
}

double TPROBD(double t, double df) {
    if (!(df > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    return incompleteBeta(0.5 * df, 0.5, df / (t * t + df));
}

double NORMALTWOTAIL(double z) {
    if (std::isnan(z))
        return z;
    return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

} // namespace calc
