#include "constrord7/RegressionProjector.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/Regression.h"

#include <cmath>
#include <new>

namespace constrord {

std::int32_t RegressionProjector::build(const float* x, std::int32_t n, std::int32_t k, const float* w,
                                        std::int32_t& status, bool reported) {
    status = 0;
    const auto fail = [&](std::int32_t code, std::int32_t fileCode) {
        status = code;
        return reported ? calc::ERRREPORT(code, fileCode, 0, calc::errName()) : code;
    };
    n_ = n;
    k_ = k;
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::size_t kk = static_cast<std::size_t>(k);
    std::vector<double> a;
    try {
        a.assign(kk * kk, 0.0);
        t_.assign(kk * nn, 0.0);
    } catch (const std::bad_alloc&) {
        return fail(9, 1);
    }
    // Normal equations X'WX; each product rounded to single precision
    // before it is summed in double, as the one-off regression does. Both
    // triangles are formed: the single-precision products (xu w) xv and
    // (xv w) xu may differ in their last bit.
    for (std::size_t v = 0; v < kk; ++v) {
        const float* xv = x + v * nn;
        for (std::size_t u = 0; u < kk; ++u) {
            const float* xu = x + u * nn;
            double sum = 0.0;
            for (std::size_t i = 0; i < nn; ++i) {
                const float p = w ? xu[i] * w[i] * xv[i] : xu[i] * xv[i];
                sum += static_cast<double>(p);
            }
            a[u + v * kk] = sum;
        }
    }
    // Unit-diagonal scaling makes the pivot tolerance a test of collinearity
    // (squared multiple correlation above 1 - 1e-6) whatever the units.
    std::vector<double> scale(kk);
    for (std::size_t u = 0; u < kk; ++u) {
        const double diag = a[u + u * kk];
        if (diag == 0.0) {
            return fail(calc::SingularMatrix, 0);
        }
        scale[u] = diag > 0.0 ? 1.0 / std::sqrt(diag) : 1.0;
    }
    for (std::size_t v = 0; v < kk; ++v)
        for (std::size_t u = 0; u < kk; ++u)
            a[u + v * kk] *= scale[u] * scale[v];
    if (calc::MATINVERSE(a.data(), k, k, status, calc::RegressionPivotTolerance) != 0) {
        if (status == 9)
            return fail(9, 1);
        return fail(status, 0);
    }
    for (std::size_t v = 0; v < kk; ++v)
        for (std::size_t u = 0; u < kk; ++u)
            a[u + v * kk] *= scale[u] * scale[v];
    for (std::size_t u = 0; u < kk; ++u) {
        double* tu = t_.data() + u * nn;
        for (std::size_t v = 0; v < kk; ++v) {
            const double inv = a[u + v * kk];
            const float* xv = x + v * nn;
            for (std::size_t i = 0; i < nn; ++i) {
                const float wx = w ? w[i] * xv[i] : xv[i];
                tu[i] += inv * static_cast<double>(wx);
            }
        }
    }
    return 0;
}

void RegressionProjector::coefficients(const float* y, float* b) const {
    const std::size_t nn = static_cast<std::size_t>(n_);
    for (std::int32_t u = 0; u < k_; ++u) {
        const double* tu = t_.data() + static_cast<std::size_t>(u) * nn;
        double sum = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            sum += static_cast<double>(y[i]) * tu[i];
        b[u] = static_cast<float>(sum);
    }
}

} // namespace constrord
