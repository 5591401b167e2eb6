// EIGENSYM: Householder reduction to tridiagonal form with the
// transformations accumulated (TRED2), then the QL algorithm with implicit
// shifts carrying the eigenvectors (TQL2), then ordering; Wilkinson &
// Reinsch (1971), Handbook for Automatic Computation II, contributions II/2
// and II/3. The inner loops are arranged along rows for unit stride (see
// SymmetricEigenCore.h); the arithmetic of the eigenvalues is that of the
// published procedures, so the values-only mode gives the same eigenvalues
// bit for bit.
#include "calc/EigenSym.h"

#include "SymmetricEigenCore.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "StatusCodes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace calc {
namespace {

using status::Cancelled;
using status::OutOfMemory;

// Progress of the four phases on one 1..4n scale.
class EigenProgress {
  public:
    EigenProgress(bool shown, std::int32_t n) : shown_(shown), last_(4 * n) {}
    // True when the user asked to stop (error 50 already reported).
    bool step(std::int32_t current) {
        if (!shown_)
            return false;
        GAUGESTEP(1, last_, current, lastShown_, cancelFlag());
        return CANCELCHECK(cancelFlag()) != 0;
    }

  private:
    bool shown_;
    std::int32_t last_;
    std::int32_t lastShown_ = -1;
};

// The eigenanalysis; `report` false leaves a failure to the caller, with
// the 1-based row of the eigenvalue that did not settle in `row`.
std::int32_t eigenSym(std::int32_t n, std::int32_t& status, std::int32_t& row, double* a, float* eigenvalues,
                      double* doubleEigenvalues, std::int32_t progress, EigenMode mode, bool report) {
    status = 0;
    row = 0;
    const bool shown = progress == 1;
    if (shown) {
        UPDATE("Performing eigenanalysis...", cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = Cancelled;
    }
    if (n <= 0)
        return 0;
    std::vector<double> d;
    std::vector<double> e;
    try {
        d.resize(static_cast<std::size_t>(n));
        e.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return report ? ERRREPORT(OutOfMemory, 0, 0, errName()) : status;
    }
    const bool vectors = mode == EigenMode::ValuesAndVectors;
    const double eps = eigencore::machineEpsilon();
    EigenProgress gauge(shown, n);

    eigencore::mirrorLowerTriangle(a, n);
    const eigencore::ReductionRule<double> rule{true, 0.0};
    // Reduction rows n..2 (1-based) report 2..n.
    if (!eigencore::reduceToTridiagonal(a, n, d.data(), e.data(), rule,
                                        [&](int row) { return gauge.step(n - row + 1); }))
        return status = Cancelled;
    if (!eigencore::accumulateTransform(a, n, d.data(), vectors,
                                        [&](int row) { return gauge.step(n + row + 1); }))
        return status = Cancelled;
    int failed = 0;
    const auto ql = eigencore::tridiagonalQl(d.data(), e.data(), n, vectors ? a : nullptr, eps, failed,
                                             [&](int l) { return gauge.step(2 * n + l + 1); });
    if (ql == eigencore::QlResult::Cancelled)
        return status = Cancelled;
    if (ql == eigencore::QlResult::NotConverged) {
        status = EigenNoConvergence;
        row = failed + 1;
        return report ? ERRREPORT(EigenNoConvergence, 0, row, errName()) : status;
    }
    if (!eigencore::sortAscending(d.data(), n, vectors ? a : nullptr,
                                  [&](int i) { return gauge.step(3 * n + i + 2); }))
        return status = Cancelled;
    for (std::int32_t i = 0; i < n; ++i) {
        if (eigenvalues)
            eigenvalues[n - 1 - i] = static_cast<float>(d[static_cast<std::size_t>(i)]);
        if (doubleEigenvalues)
            doubleEigenvalues[n - 1 - i] = d[static_cast<std::size_t>(i)];
    }
    return 0;
}

} // namespace

std::int32_t EIGENSYM(std::int32_t n, std::int32_t& status, double* a, float* eigenvalues,
                      std::int32_t progress, EigenMode mode) {
    std::int32_t row = 0;
    return eigenSym(n, status, row, a, eigenvalues, nullptr, progress, mode, true);
}

std::int32_t EIGENSYMDOUBLE(std::int32_t n, std::int32_t& status, double* a, double* eigenvalues,
                            std::int32_t progress, EigenMode mode) {
    std::int32_t row = 0;
    return eigenSym(n, status, row, a, nullptr, eigenvalues, progress, mode, true);
}

std::int32_t EIGENSYMDOUBLEUNREPORTED(std::int32_t n, std::int32_t& status, std::int32_t& row, double* a,
                                      double* eigenvalues, EigenMode mode) {
    return eigenSym(n, status, row, a, nullptr, eigenvalues, 0, mode, false);
}

std::int32_t eigenSymLastComponents(std::int32_t n, std::int32_t tail, double* a, double* eigenvalues,
                                    double* components) {
    if (n <= 0)
        return 0;
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::size_t width = static_cast<std::size_t>(std::clamp(tail, 0, n));
    std::vector<double> d(nn), e(nn), y(nn * width, 0.0);
    const auto never = [](int) { return false; };
    eigencore::mirrorLowerTriangle(a, n);
    const eigencore::ReductionRule<double> rule{true, 0.0};
    eigencore::reduceToTridiagonal(a, n, d.data(), e.data(), rule, never);
    // The whole transformation is the product of the reflectors of rows
    // 1 .. n-1 (each on the leading coordinates); its last columns are that
    // product applied to the last unit vectors, the last reflector first.
    // Row i holds reflector i in its first i entries and d(i) its h (0:
    // none), until the diagonal is collected below.
    for (std::size_t c = 0; c < width; ++c)
        y[(nn - width + c) * width + c] = 1.0;
    for (std::size_t i = nn - 1; i >= 1; --i) {
        const double h = d[i];
        if (h == 0.0)
            continue;
        const double* v = a + i * nn;
        for (std::size_t c = 0; c < width; ++c) {
            double g = 0.0;
            for (std::size_t k = 0; k < i; ++k)
                g += v[k] * y[k * width + c];
            g /= h;
            for (std::size_t k = 0; k < i; ++k)
                y[k * width + c] -= g * v[k];
        }
    }
    eigencore::accumulateTransform(a, n, d.data(), false, never);
    int failed = 0;
    const auto ql =
        eigencore::tridiagonalQl(d.data(), e.data(), n, width > 0 ? y.data() : nullptr,
                                 eigencore::machineEpsilon(), failed, never, static_cast<int>(width));
    if (ql != eigencore::QlResult::Converged)
        return EigenNoConvergence;
    eigencore::sortAscending(d.data(), n, width > 0 ? y.data() : nullptr, never, static_cast<int>(width));
    for (std::size_t k = 0; k < nn; ++k) {
        eigenvalues[nn - 1 - k] = d[k];
        for (std::size_t c = 0; c < width; ++c)
            components[(nn - 1 - k) * width + c] = y[k * width + c];
    }
    return 0;
}

std::int32_t EIGENSYMUNREPORTED(std::int32_t n, std::int32_t& status, std::int32_t& row, double* a,
                                float* eigenvalues, EigenMode mode) {
    return eigenSym(n, status, row, a, eigenvalues, nullptr, 0, mode, false);
}

namespace {

template <class T> void zeroEigenNoise(T* eigenvalues, std::int32_t n) {
    double sum = 0.0;
    for (std::int32_t k = 0; k < n; ++k)
        if (std::isfinite(eigenvalues[k]))
            sum += std::fabs(static_cast<double>(eigenvalues[k]));
    for (std::int32_t k = 0; k < n; ++k)
        if (fmt::zeroWithinRounding(static_cast<double>(eigenvalues[k]), sum, EigenRounding) == 0.0)
            eigenvalues[k] = T(0);
}

} // namespace

void zeroRoundingEigenvalues(float* eigenvalues, std::int32_t n) {
    zeroEigenNoise(eigenvalues, n);
}

void zeroRoundingEigenvalues(double* eigenvalues, std::int32_t n) {
    zeroEigenNoise(eigenvalues, n);
}

void zeroRoundingScores(float* scores, std::int32_t n, std::int32_t axes, const float* eigenvalues) {
    for (std::int32_t k = 0; k < axes; ++k) {
        float* s = scores + static_cast<std::size_t>(k) * static_cast<std::size_t>(std::max(n, 0));
        double largest = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            if (std::isfinite(s[i]))
                largest = std::max(largest, std::fabs(static_cast<double>(s[i])));
        for (std::int32_t i = 0; i < n; ++i)
            if ((eigenvalues && eigenvalues[k] == 0.0f) ||
                fmt::zeroWithinRounding(s[i], largest, EigenRounding) == 0.0)
                s[i] = 0.0f;
    }
}

} // namespace calc
