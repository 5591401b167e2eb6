// The rows' side of an eigenanalysis of cross-products: for a table with
// fewer rows than columns, Z Z' (n x n) has the nonzero eigenvalues of
// Z'Z (m x m), and Z'Z's eigenvectors follow from Z Z''s (Z'w for an
// eigenvector w of Z Z'), so the work falls from m^3 to n^2 m.
#include "calc/RowSide.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

template <class T> void gramOf(const T* x, std::int64_t n, std::int32_t m, double divisor, double* g) {
    const std::size_t rows = static_cast<std::size_t>(n), cols = static_cast<std::size_t>(m);
    std::fill(g, g + rows * rows, 0.0);
    std::vector<double> column(rows);
    for (std::size_t j = 0; j < cols; ++j) {
        const T* xj = x + j * rows;
        for (std::size_t i = 0; i < rows; ++i)
            column[i] = xj[i];
        // Column l of the lower triangle gains x(l,j) times rows l..n-1.
        for (std::size_t l = 0; l < rows; ++l) {
            const double f = column[l];
            if (f == 0.0)
                continue;
            double* gl = g + l * rows;
            for (std::size_t i = l; i < rows; ++i)
                gl[i] += column[i] * f;
        }
    }
    for (std::size_t l = 0; l < rows; ++l)
        for (std::size_t i = l; i < rows; ++i)
            g[i + l * rows] /= divisor;
}

// Removes from v (length m) its components along the unit vectors before
// it (modified Gram-Schmidt) and returns the squared length left.
double orthogonalize(double* v, const double* before, std::int32_t count, std::size_t m) {
    for (std::int32_t p = 0; p < count; ++p) {
        const double* u = before + static_cast<std::size_t>(p) * m;
        double dot = 0.0;
        for (std::size_t j = 0; j < m; ++j)
            dot += u[j] * v[j];
        for (std::size_t j = 0; j < m; ++j)
            v[j] -= dot * u[j];
    }
    double length = 0.0;
    for (std::size_t j = 0; j < m; ++j)
        length += v[j] * v[j];
    return length;
}

template <class T>
void eigenvectorsOf(const T* a, std::int64_t n, std::int32_t m, const double* scale, const double* w,
                    std::int32_t axes, double nil, double* v) {
    const std::size_t rows = static_cast<std::size_t>(n), cols = static_cast<std::size_t>(m);
    double first = 0.0;
    for (std::int32_t k = 0; k < axes; ++k) {
        double* vk = v + static_cast<std::size_t>(k) * cols;
        double length = 0.0;
        for (std::size_t j = 0; j < cols && k < n; ++j) {
            const double* wk = w + static_cast<std::size_t>(k) * rows;
            const T* x = a + j * rows;
            double s = 0.0;
            for (std::size_t i = 0; i < rows; ++i)
                s += static_cast<double>(x[i]) * wk[i];
            vk[j] = scale ? s * scale[j] : s;
            length += vk[j] * vk[j];
        }
        if (k == 0)
            first = length;
        // |Z'w|^2 is lambda times the divisor: the ratio of lengths is the
        // ratio of eigenvalues.
        if (length > nil * first && first > 0.0) {
            length = orthogonalize(vk, v, k, cols);
        } else {
            // Nil eigenvalue: the first unit column direction that keeps a
            // substantial part once the axes before it are removed.
            length = 0.0;
            for (std::size_t e = 0; e < cols && length < 0.25; ++e) {
                std::fill(vk, vk + cols, 0.0);
                vk[e] = 1.0;
                length = orthogonalize(vk, v, k, cols);
            }
        }
        const double scale = 1.0 / std::sqrt(length);
        for (std::size_t j = 0; j < cols; ++j)
            vk[j] *= scale;
    }
}

} // namespace

void rowGram(const float* x, std::int64_t n, std::int32_t m, double divisor, double* g) {
    gramOf(x, n, m, divisor, g);
}

void rowGram(const double* x, std::int64_t n, std::int32_t m, double divisor, double* g) {
    gramOf(x, n, m, divisor, g);
}

// Z'w of a nil axis is rounding only: of single-precision values about
// 1e-6 of the first axis's length, of double-precision ones about 1e-14.
void rowSideEigenvectors(const float* a, std::int64_t n, std::int32_t m, const double* scale, const double* w,
                         std::int32_t axes, double* v) {
    eigenvectorsOf(a, n, m, scale, w, axes, 1e-12, v);
}

void rowSideEigenvectors(const double* a, std::int64_t n, std::int32_t m, const double* scale,
                         const double* w, std::int32_t axes, double* v) {
    eigenvectorsOf(a, n, m, scale, w, axes, 1e-28, v);
}

} // namespace calc
