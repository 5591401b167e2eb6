// Rotations of a scaling configuration.
//
// Principal axes: eigenvectors of the cross-product matrix of the centred
// configuration (EIGENSYM), largest eigenvalue first.
//
// Varimax: Kaiser, H.F. (1958) The varimax criterion for analytic rotation
// in factor analysis. Psychometrika 23: 187-200; all axes are rotated at
// once by the orthogonal polar factor of the criterion's gradient, the
// (M'M)^-1/2 being formed from the eigen-decomposition of M'M by the HTDQL
// procedure. The configuration is held in single precision, the small k x k
// algebra in double (see VARIMAXROT). An eigenvalue of M'M near zero (a
// configuration axis without spread) makes 1/sqrt(lambda) blow up, which the
// caller sees as a rotation that failed to stabilise.
#include "calc/Rotation.h"

#include "SymmetricEigenCore.h"
#include "calc/EigenSym.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/TextFile.h"
#include "StatusCodes.h"

#include <cmath>
#include <new>
#include <vector>

namespace calc {
namespace {

using status::NoVariance;
using status::OutOfMemory;
constexpr std::int32_t EigenFailed = 30;
using status::Cancelled;
constexpr std::int32_t NotStable = 1;

inline std::size_t idx(std::int32_t i, std::int32_t j, std::int32_t ld) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld);
}

// The HTDQL procedure in either precision: Householder reduction without
// row scaling (rows whose leading sum of squares is at most tol are left
// alone), QL with deflation at eps (|d| + |e|), ascending order. Sets k to
// 0 and returns 1 when an eigenvalue does not settle in 30 iterations.
template <typename T>
std::int32_t symmetricQl(std::int32_t& k, const T* w, T* eigenvalues, T* vectors, T eps, T tol) {
    const std::int32_t n = k;
    if (n <= 0)
        return 0;
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = j; i < n; ++i)
            vectors[idx(i, j, n)] = w[idx(i, j, n)];
    std::vector<T> e(static_cast<std::size_t>(n));
    auto never = [](int) { return false; };
    eigencore::mirrorLowerTriangle(vectors, n);
    const eigencore::ReductionRule<T> rule{false, tol};
    eigencore::reduceToTridiagonal(vectors, n, eigenvalues, e.data(), rule, never);
    eigencore::accumulateTransform(vectors, n, eigenvalues, true, never);
    int failed = 0;
    if (eigencore::tridiagonalQl(eigenvalues, e.data(), n, vectors, eps, failed, never) ==
        eigencore::QlResult::NotConverged) {
        k = 0;
        return NotStable;
    }
    eigencore::sortAscending(eigenvalues, n, vectors, never);
    return 0;
}

} // namespace

std::int32_t HTDQL(std::int32_t& k, const float* w, float* eigenvalues, float* vectors, float eps, float tol,
                   std::int32_t& status) {
    return status = symmetricQl(k, w, eigenvalues, vectors, eps, tol);
}

std::int32_t ROTATECONFIG(float* x, float* rotated, std::int32_t n, std::int32_t k, std::int32_t& status,
                          TextFile& out) {
    status = 0;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Principal axes rotation of" + fmt::I(k, 2) + "-dimensional solution.");
    std::vector<double> c;
    std::vector<float> values;
    std::vector<float> means;
    try {
        c.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(k), 0.0);
        values.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(k), 0.0f);
        means.assign(static_cast<std::size_t>(k), 0.0f);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    for (std::int32_t j = 0; j < k; ++j) {
        const float* col = x + idx(0, j, n);
        long double sum = 0.0L;
        for (std::int32_t i = 0; i < n; ++i)
            sum += col[i];
        means[j] = static_cast<float>(sum / n);
        long double ss = 0.0L;
        for (std::int32_t i = 0; i < n; ++i) {
            const long double dev = static_cast<long double>(col[i]) - means[j];
            ss += dev * dev;
        }
        if (!(ss > 0.0L)) {
            status = NoVariance;
            return ERRREPORT(NoVariance, 0, j + 1, errName("RawScore"));
        }
    }
    for (std::int32_t j = 0; j < k; ++j) {
        float* col = x + idx(0, j, n);
        for (std::int32_t i = 0; i < n; ++i)
            col[i] -= means[j];
    }
    for (std::int32_t m = 0; m < k; ++m) {
        const float* cm = x + idx(0, m, n);
        for (std::int32_t l = m; l < k; ++l) {
            const float* cl = x + idx(0, l, n);
            long double sum = 0.0L;
            for (std::int32_t i = 0; i < n; ++i)
                sum += static_cast<long double>(cl[i]) * cm[i];
            c[idx(l, m, k)] = static_cast<double>(sum);
        }
    }
    std::int32_t eigenStatus = 0;
    EIGENSYM(k, eigenStatus, c.data(), values.data(), 0);
    if (eigenStatus == Cancelled) {
        status = Cancelled;
        return ERRREPORT(Cancelled, 0, 0, errName());
    }
    if (eigenStatus != 0) {
        out.writeLine("");
        out.writeLine("Error in eigenanalysis routine during rotation.");
        // The failed eigenanalysis leaves no eigenvalues to show.
        out.writeLine(" Eigenvalues: not computed.");
        status = EigenFailed;
        return ERRREPORT(EigenFailed, 0, 0, errName());
    }
    UPDATE("Writing results...", cancelFlag());
    if (CANCELCHECK(cancelFlag()) != 0)
        return status = Cancelled;
    const std::int32_t axes = k < 6 ? k : 6;
    for (std::int32_t j = 0; j < axes; ++j) {
        const double* v = c.data() + idx(0, k - 1 - j, k);
        float* target = rotated + idx(0, j, n);
        for (std::int32_t i = 0; i < n; ++i) {
            long double sum = 0.0L;
            for (std::int32_t l = 0; l < k; ++l)
                sum += static_cast<long double>(x[idx(i, l, n)]) * v[l];
            target[i] = static_cast<float>(sum);
        }
    }
    return 0;
}

std::int32_t VARIMAXROT(const float* x, float* rotated, float* work, std::int32_t n, std::int32_t k,
                        std::int32_t& limit, float threshold, std::int32_t& status, TextFile& out) {
    status = 0;
    // The k x k algebra of an iteration (M, M'M, its eigenvectors and the
    // polar factor) is carried in double: in single precision the polar
    // factor is orthogonal only to a few units in the last place, the
    // configuration then drifts by that much every iteration, and the
    // criterion (often of the order of 1e3) never settles within the
    // absolute threshold. The n x k configuration stays single precision.
    const std::size_t kk = static_cast<std::size_t>(k) * static_cast<std::size_t>(k);
    std::vector<double> m;
    std::vector<double> w;
    std::vector<double> v;
    std::vector<double> lambda;
    std::vector<double> p;
    std::vector<double> t;
    try {
        m.assign(kk, 0.0);
        w.assign(kk, 0.0);
        v.assign(kk, 0.0);
        lambda.assign(static_cast<std::size_t>(k), 0.0);
        p.assign(kk, 0.0);
        t.assign(kk, 0.0);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    // Precision of the deflation test: the smallest power of two whose sum
    // with 1 differs from 1 in double precision (2^-52), halved in single.
    float halving = 1.0f;
    while (1.0 + static_cast<double>(halving * 0.5f) != 1.0)
        halving *= 0.5f;
    const double eps = halving;
    // The smallest positive single (2^-149) divided by eps.
    const double tol = static_cast<double>(std::ldexp(1.0f, -149)) / eps;

    out.writeLine("");
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Simultaneous VARIMAX rotation of" + fmt::I(k, 2) + "-dimensional solution.");
    out.writeLine("Varimax criterion of Kaiser (1958), all axes rotated at once.");

    const std::size_t nk = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < nk; ++i)
        rotated[i] = x[i];
    double previous = 0.0;
    std::int32_t stable = 0;
    std::int32_t iteration = 1;
    for (; iteration <= limit; ++iteration) {
        for (std::int32_t j = 0; j < k; ++j) {
            float* b = rotated + idx(0, j, n);
            float ss = 0.0f;
            for (std::int32_t i = 0; i < n; ++i)
                ss += b[i] * b[i];
            const float d = ss / static_cast<float>(n);
            for (std::int32_t i = 0; i < n; ++i)
                b[i] = b[i] * b[i] * b[i] - b[i] * d;
        }
        // M = X'Z, W = M'M.
        for (std::int32_t c = 0; c < k; ++c) {
            const float* z = rotated + idx(0, c, n);
            for (std::int32_t r = 0; r < k; ++r) {
                const float* xr = x + idx(0, r, n);
                double sum = 0.0;
                for (std::int32_t i = 0; i < n; ++i)
                    sum += static_cast<double>(xr[i] * z[i]);
                m[idx(r, c, k)] = sum;
            }
        }
        for (std::int32_t c = 0; c < k; ++c)
            for (std::int32_t r = 0; r < k; ++r) {
                double sum = 0.0;
                for (std::int32_t l = 0; l < k; ++l)
                    sum += m[idx(l, r, k)] * m[idx(l, c, k)];
                w[idx(r, c, k)] = sum;
            }
        // The eigen-solver zeroes its order on failure; our k must survive.
        std::int32_t order = k;
        if ((status = symmetricQl(order, w.data(), lambda.data(), v.data(), eps, tol)) != 0) {
            out.writeLine("");
            out.writeLine("");
            out.writeLine(" *** WARNING: Varimax rotation failed to stabilize");
            out.writeLine(" after 30 iterations; subroutine HTDQL terminated.");
            out.writeLine("");
            return status;
        }
        double criterion = 0.0;
        for (std::int32_t j = 0; j < k; ++j) {
            criterion += lambda[j];
            lambda[j] = 1.0 / std::sqrt(lambda[j]);
        }
        // P = V diag(s) V' = (M'M)^-1/2; T = M P, the orthogonal polar factor.
        for (std::int32_t c = 0; c < k; ++c)
            for (std::int32_t r = 0; r < k; ++r) {
                double sum = 0.0;
                for (std::int32_t l = 0; l < k; ++l)
                    sum += v[idx(r, l, k)] * lambda[l] * v[idx(c, l, k)];
                p[idx(r, c, k)] = sum;
                work[idx(r, c, k)] = static_cast<float>(sum);
            }
        for (std::int32_t c = 0; c < k; ++c)
            for (std::int32_t r = 0; r < k; ++r) {
                double sum = 0.0;
                for (std::int32_t l = 0; l < k; ++l)
                    sum += m[idx(r, l, k)] * p[idx(l, c, k)];
                t[idx(r, c, k)] = sum;
            }
        // B = X T.
        for (std::int32_t c = 0; c < k; ++c) {
            float* b = rotated + idx(0, c, n);
            for (std::int32_t i = 0; i < n; ++i) {
                double sum = 0.0;
                for (std::int32_t l = 0; l < k; ++l)
                    sum += static_cast<double>(x[idx(i, l, n)]) * t[idx(l, c, k)];
                b[i] = static_cast<float>(sum);
            }
        }
        if (criterion - previous - static_cast<double>(threshold) <= 0.0) {
            if (++stable == 4)
                break;
        } else {
            stable = 0;
        }
        previous = criterion;
    }
    limit = iteration;
    return 0;
}

} // namespace calc
