#include "calc/Probabilities.h"

#include <cmath>

namespace calc {

float LOGGAMMA(float xin)
{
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

int32_t BETACF(float a, float b, float x, float& result)
{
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

int32_t BETAI(float a, float b, float x, float& result)
{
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

int32_t TPROB(float t, float df, float& p)
{
    if (df <= 0.0f)
        return 119;
    const float x = df / (t * t + df);
    return BETAI(0.5f * df, 0.5f, x, p);
}

} // namespace calc
