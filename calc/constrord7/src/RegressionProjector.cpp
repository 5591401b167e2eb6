#include "constrord7/RegressionProjector.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/Regression.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace constrord {

namespace {

// A column whose Householder diagonal is at most this share of its own norm
// is, to double precision, a combination of the columns before it. The
// predictors reach the projector only after those that the others determine
// within the rounding of single precision have been left out, so this
// refuses only exact collinearity that the weights of a randomization made.
constexpr double SingularShare = 1.0e-10;

} // namespace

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
    if (k > n)
        return fail(calc::SingularMatrix, 0);
    // Householder QR of A = W^1/2 X in double precision (Golub & Van Loan
    // 2013, algorithm 5.2.1): then X'WX = R'R and T = R^-1 Q' W^1/2, with no
    // normal equations whose condition is the square of that of X.
    std::vector<double> a, root, beta, qt;
    try {
        a.assign(nn * kk, 0.0);
        root.assign(nn, 1.0);
        beta.assign(kk, 0.0);
        qt.assign(kk * nn, 0.0);
        t_.assign(kk * nn, 0.0);
    } catch (const std::bad_alloc&) {
        return fail(9, 1);
    }
    if (w)
        for (std::size_t i = 0; i < nn; ++i)
            root[i] = std::sqrt(std::max(0.0, static_cast<double>(w[i])));
    for (std::size_t j = 0; j < kk; ++j)
        for (std::size_t i = 0; i < nn; ++i)
            a[i + j * nn] = root[i] * static_cast<double>(x[i + j * nn]);
    for (std::size_t j = 0; j < kk; ++j) {
        double* aj = a.data() + j * nn;
        double own = 0.0, below = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            own += aj[i] * aj[i];
        for (std::size_t i = j; i < nn; ++i)
            below += aj[i] * aj[i];
        const double normBelow = std::sqrt(below);
        if (!(normBelow > SingularShare * std::sqrt(own)))
            return fail(calc::SingularMatrix, 0);
        // v = a(j:n) + sign(a_jj) |a(j:n)| e_1, kept in place of a(j:n);
        // the diagonal of R is -sign(a_jj) |a(j:n)|.
        const double alpha = aj[j] >= 0.0 ? -normBelow : normBelow;
        aj[j] -= alpha;
        double vv = 0.0;
        for (std::size_t i = j; i < nn; ++i)
            vv += aj[i] * aj[i];
        beta[j] = 2.0 / vv;
        for (std::size_t c = j + 1; c < kk; ++c) {
            double* ac = a.data() + c * nn;
            double d = 0.0;
            for (std::size_t i = j; i < nn; ++i)
                d += aj[i] * ac[i];
            d *= beta[j];
            for (std::size_t i = j; i < nn; ++i)
                ac[i] -= d * aj[i];
        }
        // The diagonal of R, beside the reflector.
        qt[j + j * kk] = alpha;
    }
    // Rows of Q' (k x n): Q' = H_k ... H_1 applied to the identity, taken as
    // the first k rows of H_k ... H_1, i.e. column u of Q = H_1 ... H_k e_u.
    std::vector<double> e(nn);
    std::vector<double> rdiag(kk);
    for (std::size_t u = 0; u < kk; ++u)
        rdiag[u] = qt[u + u * kk];
    for (std::size_t u = 0; u < kk; ++u) {
        std::fill(e.begin(), e.end(), 0.0);
        e[u] = 1.0;
        for (std::size_t j = kk; j-- > 0;) {
            const double* vj = a.data() + j * nn;
            double d = 0.0;
            for (std::size_t i = j; i < nn; ++i)
                d += vj[i] * e[i];
            d *= beta[j];
            for (std::size_t i = j; i < nn; ++i)
                e[i] -= d * vj[i];
        }
        // e is column u of Q: row u of Q'.
        for (std::size_t i = 0; i < nn; ++i)
            qt[u + i * kk] = e[i];
    }
    // T = R^-1 Q' W^1/2: back substitution on each column of Q', with R's
    // strict upper triangle in a (above the reflectors) and its diagonal
    // in rdiag.
    std::vector<double> col(kk);
    for (std::size_t i = 0; i < nn; ++i) {
        for (std::size_t u = kk; u-- > 0;) {
            double s = qt[u + i * kk];
            for (std::size_t c = u + 1; c < kk; ++c)
                s -= a[u + c * nn] * col[c];
            col[u] = s / rdiag[u];
        }
        for (std::size_t u = 0; u < kk; ++u)
            t_[u * nn + i] = col[u] * root[i];
    }
    return 0;
}

void RegressionProjector::coefficients(const float* y, double* b) const {
    const std::size_t nn = static_cast<std::size_t>(n_);
    for (std::int32_t u = 0; u < k_; ++u) {
        const double* tu = t_.data() + static_cast<std::size_t>(u) * nn;
        double sum = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            sum += static_cast<double>(y[i]) * tu[i];
        b[u] = sum;
    }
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
