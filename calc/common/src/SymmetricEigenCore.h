// Householder tridiagonalisation followed by the implicit-shift QL iteration
// (the TRED2 / TQL2 pair of Wilkinson & Reinsch, Handbook for Automatic
// Computation vol. II, 1971, contributions II/2 and II/3), shared by the
// double-precision EIGENSYM and the single-precision HTDQL of the varimax
// rotation.
//
// Layout. The classic procedures walk columns of a column-stored matrix in
// their inner loops. Here the caller's column-stored n x n buffer is read as
// a row-major matrix (its transpose), so that:
//   - the lower triangle the caller filled becomes the upper triangle of the
//     row-major view, and is first mirrored into the view's lower triangle;
//   - every inner loop of the reduction works along rows of that triangle;
//   - the accumulated transformation is built as Q' (rows = columns of Q),
//     and the QL plane rotations update two rows of Q' instead of two
//     columns of Q;
//   - on return row k of the view, which is column k of the caller's
//     column-stored matrix, is eigenvector k.
//
// Stability. The reduction is backward stable; scaling each row by the sum
// of absolute values (as TRED2 does) avoids spurious underflow of the sum of
// squares. The QL iteration deflates when |e(m)| <= eps * max over rows so
// far of (|d| + |e|), the test of TQL2; 30 iterations per eigenvalue are
// allowed. Eigenvectors of (nearly) equal eigenvalues are an arbitrary
// orthonormal basis of their space, as with every method.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace calc::eigencore {

// Reduction options: TRED2 scales each row by the sum of its absolute values;
// the single-precision variant skips the scaling and instead leaves a row
// alone when the sum of squares before its subdiagonal is at most `skipTol`.
template <typename T> struct ReductionRule {
    bool scaleRows = true;
    T skipTol = T(0);
};

// Dot product of two rows with four partial sums (no serial dependency
// chain; the order of summation is fixed, so results are reproducible).
template <typename T> T dot(const T* __restrict x, const T* __restrict y, int n) {
    T s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 3 < n; k += 4) {
        s0 += x[k] * y[k];
        s1 += x[k + 1] * y[k + 1];
        s2 += x[k + 2] * y[k + 2];
        s3 += x[k + 3] * y[k + 3];
    }
    for (; k < n; ++k)
        s0 += x[k] * y[k];
    return (s0 + s1) + (s2 + s3);
}

// Mirrors the caller's lower triangle (upper triangle of the row-major view)
// into the lower triangle of the view.
template <typename T> void mirrorLowerTriangle(T* m, int n) {
    const std::size_t nn = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < nn; ++i) {
        T* row = m + i * nn;
        for (std::size_t j = 0; j < i; ++j)
            row[j] = m[j * nn + i];
    }
}

// Householder reduction of the lower triangle of row-major `m` to symmetric
// tridiagonal form. On return e[i] (i >= 1) is the subdiagonal element
// T(i, i-1), d[i] the Householder scalar h of row i (0 = no reflection), and
// row i, columns 0..i-1, holds the reflector v with H = I - v v'/h. The
// diagonal of the tridiagonal matrix is left on the diagonal of `m`.
// `step(i)` is called once per row, from the last row down to row 1, and
// returns true to stop (the function then returns false).
template <typename T, typename Step>
bool reduceToTridiagonal(T* m, int n, T* d, T* e, const ReductionRule<T>& rule, Step&& step) {
    const std::size_t nn = static_cast<std::size_t>(n);
    for (int i = n - 1; i >= 1; --i) {
        const int l = i - 1;
        T* __restrict v = m + static_cast<std::size_t>(i) * nn;
        T h = 0;
        bool reflect = false;
        if (rule.scaleRows) {
            T scale = 0;
            for (int k = 0; k <= l; ++k)
                scale += std::fabs(v[k]);
            if (l == 0 || scale == T(0)) {
                e[i] = v[l];
            } else {
                const T inv = T(1) / scale;
                for (int k = 0; k <= l; ++k) {
                    v[k] *= inv;
                    h += v[k] * v[k];
                }
                const T f = v[l];
                const T g = f >= T(0) ? -std::sqrt(h) : std::sqrt(h);
                e[i] = scale * g;
                h -= f * g;
                v[l] = f - g;
                reflect = true;
            }
        } else {
            for (int k = 0; k < l; ++k)
                h += v[k] * v[k];
            const T f = v[l];
            if (h <= rule.skipTol) {
                e[i] = f;
                h = 0;
            } else {
                h += f * f;
                const T g = f >= T(0) ? -std::sqrt(h) : std::sqrt(h);
                e[i] = g;
                h -= f * g;
                v[l] = f - g;
                reflect = true;
            }
        }
        if (reflect) {
            // p = A v / h over the leading (l+1) block, from its lower
            // triangle: row j contributes a dot product to p(j) and, by
            // symmetry, an axpy to p(0..j-1). e(0..l) is free scratch here.
            T* __restrict p = e;
            for (int k = 0; k <= l; ++k)
                p[k] = 0;
            for (int j = 0; j <= l; ++j) {
                const T* __restrict rj = m + static_cast<std::size_t>(j) * nn;
                const T vj = v[j];
                // Four partial sums break the dependency chain of the dot
                // product so that the loop runs at the speed of the axpy.
                T s0 = 0, s1 = 0, s2 = 0, s3 = 0;
                int k = 0;
                for (; k + 3 < j; k += 4) {
                    s0 += rj[k] * v[k];
                    s1 += rj[k + 1] * v[k + 1];
                    s2 += rj[k + 2] * v[k + 2];
                    s3 += rj[k + 3] * v[k + 3];
                    p[k] += rj[k] * vj;
                    p[k + 1] += rj[k + 1] * vj;
                    p[k + 2] += rj[k + 2] * vj;
                    p[k + 3] += rj[k + 3] * vj;
                }
                for (; k < j; ++k) {
                    s0 += rj[k] * v[k];
                    p[k] += rj[k] * vj;
                }
                p[j] += rj[j] * vj + ((s0 + s1) + (s2 + s3));
            }
            T f = 0;
            const T invH = T(1) / h;
            for (int k = 0; k <= l; ++k) {
                p[k] *= invH;
                f += p[k] * v[k];
            }
            // q = p - (v'p / 2h) v; A <- A - v q' - q v' (lower triangle).
            const T hh = f / (h + h);
            for (int k = 0; k <= l; ++k)
                p[k] -= hh * v[k];
            for (int j = 0; j <= l; ++j) {
                T* __restrict rj = m + static_cast<std::size_t>(j) * nn;
                const T vj = v[j];
                const T qj = p[j];
                for (int k = 0; k <= j; ++k)
                    rj[k] -= vj * p[k] + qj * v[k];
            }
        }
        d[i] = h;
        if (step(i))
            return false;
    }
    d[0] = 0;
    e[0] = 0;
    return true;
}

// Turns the stored reflectors into Q' = H(2) H(3) ... H(n-1) in place (rows of
// `m`), and moves the tridiagonal diagonal into d. Without vectors only the
// diagonal is collected. `step(i)` as above, rows 0..n-1 in order.
template <typename T, typename Step> bool accumulateTransform(T* m, int n, T* d, bool vectors, Step&& step) {
    const std::size_t nn = static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
        T* __restrict v = m + static_cast<std::size_t>(i) * nn;
        if (vectors) {
            const T h = d[i];
            if (h != T(0)) {
                const T invH = T(1) / h;
                for (int r = 0; r < i; ++r) {
                    T* __restrict x = m + static_cast<std::size_t>(r) * nn;
                    const T g = dot(x, v, i) * invH;
                    for (int k = 0; k < i; ++k)
                        x[k] -= g * v[k];
                }
            }
        }
        d[i] = v[i];
        if (vectors) {
            for (int k = 0; k < i; ++k) {
                v[k] = 0;
                m[static_cast<std::size_t>(k) * nn + static_cast<std::size_t>(i)] = 0;
            }
            v[i] = 1;
        }
        if (step(i))
            return false;
    }
    return true;
}

enum class QlResult { Converged, Cancelled, NotConverged };

// Implicit-shift QL on the tridiagonal matrix (diagonal d, subdiagonal in
// e(1..n-1) as left by the reduction). With `w` non-null, the plane rotations
// are applied to rows of the row-major n x `width` matrix w (n x n unless
// told: a rotation updates each column on its own, so a few columns of the
// transformation come out as they would in the whole). On NotConverged,
// `failed` receives the 0-based index of the eigenvalue that did not settle
// within 30 iterations. `step(l)` is called once per eigenvalue.
template <typename T, typename Step>
QlResult tridiagonalQl(T* d, T* e, int n, T* w, T eps, int& failed, Step&& step, int width = -1) {
    const std::size_t nn = static_cast<std::size_t>(width < 0 ? n : width);
    for (int i = 1; i < n; ++i)
        e[i - 1] = e[i];
    if (n > 0)
        e[n - 1] = 0;
    T f = 0;
    T b = 0;
    for (int l = 0; l < n; ++l) {
        b = std::max(b, eps * (std::fabs(d[l]) + std::fabs(e[l])));
        int m = l;
        while (m < n - 1 && std::fabs(e[m]) > b)
            ++m;
        if (m != l) {
            int iterations = 0;
            do {
                if (iterations == 30) {
                    failed = l;
                    return QlResult::NotConverged;
                }
                ++iterations;
                // Shift from the leading 2 x 2 block (Wilkinson's shift).
                T g = d[l];
                T p = (d[l + 1] - g) / (e[l] + e[l]);
                T r = std::sqrt(p * p + T(1));
                d[l] = e[l] / (p + (p >= T(0) ? r : -r));
                T h = g - d[l];
                for (int i = l + 1; i < n; ++i)
                    d[i] -= h;
                f += h;
                p = d[m];
                T c = 1;
                T s = 0;
                for (int i = m - 1; i >= l; --i) {
                    g = c * e[i];
                    h = c * p;
                    // Ratio of the smaller to the larger, against overflow.
                    if (std::fabs(p) >= std::fabs(e[i])) {
                        c = e[i] / p;
                        r = std::sqrt(c * c + T(1));
                        e[i + 1] = s * p * r;
                        s = c / r;
                        c = T(1) / r;
                    } else {
                        c = p / e[i];
                        r = std::sqrt(c * c + T(1));
                        e[i + 1] = s * e[i] * r;
                        s = T(1) / r;
                        c = c / r;
                    }
                    p = c * d[i] - s * g;
                    d[i + 1] = h + s * (c * g + s * d[i]);
                    if (w) {
                        T* __restrict wi = w + static_cast<std::size_t>(i) * nn;
                        T* __restrict wi1 = wi + nn;
                        for (std::size_t k = 0; k < nn; ++k) {
                            const T lower = wi1[k];
                            wi1[k] = s * wi[k] + c * lower;
                            wi[k] = c * wi[k] - s * lower;
                        }
                    }
                }
                e[l] = s * p;
                d[l] = c * p;
            } while (std::fabs(e[l]) > b);
        }
        d[l] += f;
        if (step(l))
            return QlResult::Cancelled;
    }
    return QlResult::Converged;
}

// Selection sort into ascending order; a later equal value never displaces
// an earlier one. Rows of w (if any, n x `width`) follow their values.
template <typename T, typename Step> bool sortAscending(T* d, int n, T* w, Step&& step, int width = -1) {
    const std::size_t nn = static_cast<std::size_t>(width < 0 ? n : width);
    for (int i = 0; i + 1 < n; ++i) {
        int k = i;
        T p = d[i];
        for (int j = i + 1; j < n; ++j) {
            if (d[j] < p) {
                k = j;
                p = d[j];
            }
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            if (w)
                std::swap_ranges(w + static_cast<std::size_t>(i) * nn,
                                 w + static_cast<std::size_t>(i + 1) * nn,
                                 w + static_cast<std::size_t>(k) * nn);
        }
        if (step(i))
            return false;
    }
    return true;
}

// The smallest power of two whose sum with 1 still differs from 1, found by
// halving (2^-52 for double).
inline double machineEpsilon() {
    volatile double eps = 1.0;
    volatile double sum = 2.0;
    while (sum > 1.0) {
        eps = eps * 0.5;
        sum = 1.0 + eps;
    }
    return eps * 2.0;
}

} // namespace calc::eigencore
