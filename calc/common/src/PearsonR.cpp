// Pearson product-moment correlation r = Sxy / sqrt(Sxx Syy), by the
// two-pass (centred) formula, which avoids the cancellation of the one-pass
// sum-of-products form. The single-precision rounding of the means and of
// each deviation and product fixes the last bits of r.
#include "calc/PearsonR.h"

#include "calc/FieldFormat.h"
#include "calc/TextFile.h"

#include <cmath>
#include <string>

namespace calc {
namespace {

// A number written free-form: one leading blank, then the value in
// general notation without padding.
std::string freeForm(double value) {
    return " " + std::string(fmt::trimLeft(fmt::trimRight(fmt::G(value, 24, 15))));
}

} // namespace

std::int32_t PEARSONR(const float* x, const float* y, float& r, std::int32_t n, std::int32_t& status,
                      TextFile& out) {
    r = 0.0f;
    if (n < 2)
        return status = 63;
    long double sumX = 0.0L;
    long double sumY = 0.0L;
    for (std::int32_t i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    const float mx = static_cast<float>(sumX / n);
    const float my = static_cast<float>(sumY / n);
    long double sxx = 0.0L;
    long double syy = 0.0L;
    long double sxy = 0.0L;
    for (std::int32_t i = 0; i < n; ++i) {
        const float dx = x[i] - mx;
        const float dy = y[i] - my;
        const float dxx = dx * dx;
        const float dyy = dy * dy;
        const float dxy = dx * dy;
        sxx += dxx;
        syy += dyy;
        sxy += dxy;
    }
    const long double q = sxx * syy;
    if (static_cast<double>(q) == 0.0) {
        out.writeLine("");
        out.writeLine(" ERROR IN PEARSON CORRELATION: NO VARIANCE IN ONE OR BOTH VARIABLES");
        out.writeLine(freeForm(static_cast<double>(sxx)) + " = variance of X");
        out.writeLine(freeForm(static_cast<double>(syy)) + " = variance of Y");
        out.writeLine("        " + freeForm(mx) + " = mean of X");
        out.writeLine("        " + freeForm(my) + " = mean of Y");
        out.writeLine(" Error: Zero variance in estimates or observed values in sample.");
        out.writeLine("        If using bootstrap samples, use larger sample size.");
        out.writeLine("        or smaller minimum neighborhood size for estimate or both.");
        return status = 26;
    }
    if (q > 0.0L) {
        r = static_cast<float>(sxy / std::sqrt(q));
        return status = 0;
    }
    return status = 37;
}

} // namespace calc
