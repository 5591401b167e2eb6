#include "princoords7/TopEigenvalues.h"

#include "calc/EigenSym.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace princoords {

namespace {

using std::size_t;

// y = G x from the lower triangle, in one pass over it.
void symmetricProduct(const double* g, size_t n, const double* x, double* y) {
    std::fill(y, y + n, 0.0);
    for (size_t j = 0; j < n; ++j) {
        const double* col = g + j * n;
        const double xj = x[j];
        double sum = col[j] * xj;
        for (size_t i = j + 1; i < n; ++i) {
            y[i] += col[i] * xj;
            sum += col[i] * x[i];
        }
        y[j] += sum;
    }
}

double dotProduct(const double* a, const double* b, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

// y = -1/2 J D^2 J x from the packed distances (J = I - 11'/n), the
// centred matrix applied without forming it.
void centredProduct(const float* d, size_t n, const double* x, double* y) {
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i)
        mean += x[i];
    mean /= static_cast<double>(n);
    std::fill(y, y + n, 0.0);
    for (size_t i = 1; i < n; ++i) {
        const float* row = d + i * (i - 1) / 2;
        const double zi = x[i] - mean;
        double sum = 0.0;
        for (size_t j = 0; j < i; ++j) {
            const double dij = row[j];
            const double sq = dij * dij;
            sum += sq * (x[j] - mean);
            y[j] += sq * zi;
        }
        y[i] += sum;
    }
    double back = 0.0;
    for (size_t i = 0; i < n; ++i)
        back += y[i];
    back /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
        y[i] = -0.5 * (y[i] - back);
}

using Product = void (*)(const void* matrix, size_t n, const double* x, double* y);

bool lanczos(const void* matrix, Product product, std::int32_t n, std::int32_t k, double* values,
             std::vector<double>& work, std::int32_t maxSteps, double* vectors) {
    const size_t nn = static_cast<size_t>(n);
    const size_t steps = static_cast<size_t>(std::min(n, maxSteps));
    const size_t kk = static_cast<size_t>(std::min(k, n));
    // work: the Lanczos vectors, grown a step at a time (most runs settle
    // long before `steps`); small: w, alpha, beta, T and its eigenvalues.
    work.resize(nn);
    double* q = work.data();
    std::vector<double> small(nn + 2 * steps + steps * steps + steps);
    double* w = small.data();
    double* alpha = w + nn;
    double* beta = alpha + steps;
    double* t = beta + steps;
    double* theta = t + steps * steps;
    // A fixed start vector with no special relation to the data.
    for (size_t i = 0; i < nn; ++i)
        q[i] = std::sin(1.0 + 0.7548776662466927 * static_cast<double>(i)) + 0.5;
    double norm = std::sqrt(dotProduct(q, q, nn));
    for (size_t i = 0; i < nn; ++i)
        q[i] /= norm;
    for (size_t j = 0; j < steps; ++j) {
        double* qj = q + j * nn;
        product(matrix, nn, qj, w);
        alpha[j] = dotProduct(qj, w, nn);
        // Full reorthogonalization, twice (classical Gram-Schmidt).
        for (int pass = 0; pass < 2; ++pass)
            for (size_t p = 0; p <= j; ++p) {
                const double* qp = q + p * nn;
                const double c = dotProduct(qp, w, nn);
                for (size_t i = 0; i < nn; ++i)
                    w[i] -= c * qp[i];
            }
        beta[j] = std::sqrt(dotProduct(w, w, nn));
        const size_t m = j + 1;
        const bool exhausted = m == steps || beta[j] <= 1e-300;
        if (!exhausted && (m < kk || (m < kk + 10) || m % 5 != 0)) {
            work.resize((m + 1) * nn);
            q = work.data();
            double* next = q + m * nn;
            for (size_t i = 0; i < nn; ++i)
                next[i] = w[i] / beta[j];
            continue;
        }
        // Ritz values and the last components of their vectors.
        std::fill(t, t + m * m, 0.0);
        for (size_t p = 0; p < m; ++p) {
            t[p + p * m] = alpha[p];
            if (p + 1 < m)
                t[p + 1 + p * m] = beta[p];
        }
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMDOUBLEUNREPORTED(static_cast<std::int32_t>(m), status, row, t, theta,
                                       calc::EigenMode::ValuesAndVectors);
        if (status != 0)
            return false;
        bool converged = m >= kk;
        const double scale = std::max(std::fabs(theta[0]), std::fabs(theta[m - 1]));
        for (size_t i = 0; i < kk && i < m && converged; ++i) {
            // Eigenvalue i (descending) has its vector in column m-1-i.
            const double last = t[(m - 1) + (m - 1 - i) * m];
            converged = std::fabs(beta[j] * last) <= 1e-12 * scale || beta[j] <= 1e-300 || m == nn;
        }
        if (converged) {
            for (size_t i = 0; i < kk; ++i)
                values[i] = i < m ? theta[i] : 0.0;
            if (vectors) {
                for (size_t i = 0; i < kk && i < m; ++i) {
                    double* v = vectors + i * nn;
                    std::fill(v, v + nn, 0.0);
                    for (size_t p = 0; p < m; ++p) {
                        const double s = t[p + (m - 1 - i) * m];
                        const double* qp = q + p * nn;
                        for (size_t r = 0; r < nn; ++r)
                            v[r] += s * qp[r];
                    }
                    const double len = std::sqrt(dotProduct(v, v, nn));
                    if (len > 0.0)
                        for (size_t r = 0; r < nn; ++r)
                            v[r] /= len;
                }
            }
            return true;
        }
        if (exhausted)
            return false;
        work.resize((m + 1) * nn);
        q = work.data();
        double* next = q + m * nn;
        for (size_t i = 0; i < nn; ++i)
            next[i] = w[i] / beta[j];
    }
    return false;
}

} // namespace

bool topEigenvalues(const double* g, std::int32_t n, std::int32_t k, double* values,
                    std::vector<double>& work, std::int32_t maxSteps, double* vectors) {
    const Product product = [](const void* m, size_t nn, const double* x, double* y) {
        symmetricProduct(static_cast<const double*>(m), nn, x, y);
    };
    return lanczos(g, product, n, k, values, work, maxSteps, vectors);
}

bool topCentredEigenvalues(const float* d, std::int32_t n, std::int32_t k, double* values,
                           std::vector<double>& work, std::int32_t maxSteps) {
    const Product product = [](const void* m, size_t nn, const double* x, double* y) {
        centredProduct(static_cast<const float*>(m), nn, x, y);
    };
    return lanczos(d, product, n, k, values, work, maxSteps, nullptr);
}

} // namespace princoords
