#include "princoords7/PartialEigen.h"

#include "SymmetricEigenCore.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace princoords {

namespace {

using std::size_t;

// Rows per block of the reduction's passes. The blocks, and so every sum,
// depend on n alone, never on the threads that take them.
constexpr size_t BlockRows = 64;
// Below this many remaining rows a pass runs on the calling thread: the
// handing out of blocks would cost more than the pass.
constexpr size_t ThreadedRows = 384;

// One row of a pass, the columns j..n-1 of row j of the lower triangle held
// as row j of the transposed (row-major) view: first the pending rank-2
// update of the previous step, r -= pv(j) pq + pq(j) pv (when pv is given),
// then this step's product with v: the row's dot product goes to part[j]
// and its multiples of v(j) to part[j+1..n-1] (when v is given), which the
// first row of a block sets rather than adds to. Four partial sums in a
// fixed order; the same arithmetic on any machine.
__attribute__((target_clones("avx2", "default"))) void
passRow(double* __restrict r, size_t from, size_t n, const double* __restrict pv, const double* __restrict pq,
        const double* __restrict v, double* __restrict part, bool first) {
    const size_t j = from;
    if (pv) {
        const double a = pv[j], b = pq[j];
        for (size_t c = j; c < n; ++c)
            r[c] -= a * pq[c] + b * pv[c];
    }
    if (!v)
        return;
    const double vj = v[j];
    double s0 = r[j] * vj, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    size_t c = j + 1;
    if (first) {
        for (; c + 3 < n; c += 4) {
            s0 += r[c] * v[c];
            s1 += r[c + 1] * v[c + 1];
            s2 += r[c + 2] * v[c + 2];
            s3 += r[c + 3] * v[c + 3];
            part[c] = r[c] * vj;
            part[c + 1] = r[c + 1] * vj;
            part[c + 2] = r[c + 2] * vj;
            part[c + 3] = r[c + 3] * vj;
        }
        for (; c < n; ++c) {
            s0 += r[c] * v[c];
            part[c] = r[c] * vj;
        }
        part[j] = (s0 + s1) + (s2 + s3);
        return;
    }
    for (; c + 3 < n; c += 4) {
        s0 += r[c] * v[c];
        s1 += r[c + 1] * v[c + 1];
        s2 += r[c + 2] * v[c + 2];
        s3 += r[c + 3] * v[c + 3];
        part[c] += r[c] * vj;
        part[c + 1] += r[c + 1] * vj;
        part[c + 2] += r[c + 2] * vj;
        part[c + 3] += r[c + 3] * vj;
    }
    for (; c < n; ++c) {
        s0 += r[c] * v[c];
        part[c] += r[c] * vj;
    }
    part[j] += (s0 + s1) + (s2 + s3);
}

// The reduction. Step i (0..n-2) reflects row i's columns i+1..n-1 onto
// its first one; its update of the rows below is made in the pass of step
// i+1, together with that step's product, so each step reads the remaining
// triangle once. On return diag, off (off[i] = T(i, i-1)) and h (0 where
// no reflection was made) describe T and the reflections, whose vectors stay
// in row i, columns i+1..n-1, of the view.
bool reduce(double* m, size_t n, double* diag, double* off, double* h, calc::WorkerPool* pool,
            const std::function<bool(std::int32_t)>& step) {
    const size_t blocks = (n + BlockRows - 1) / BlockRows;
    // Block b's partial products cover columns b*BlockRows..n-1.
    std::vector<double> parts(blocks * n), p(n), q(n);
    bool pending = false; // q and the vector in row i-1 await their update
    const double* pv = nullptr;
    off[0] = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        double* row = m + i * n;
        // The pivot row first: the previous step's update, then its reflection.
        if (pending)
            for (size_t c = i; c < n; ++c)
                row[c] -= pv[i] * q[c] + q[i] * pv[c];
        double scale = 0.0;
        for (size_t c = i + 1; c < n; ++c)
            scale += std::fabs(row[c]);
        double hi = 0.0;
        const double* v = nullptr;
        if (i + 2 == n || scale == 0.0) {
            off[i + 1] = row[i + 1];
        } else {
            const double inv = 1.0 / scale;
            for (size_t c = i + 1; c < n; ++c) {
                row[c] *= inv;
                hi += row[c] * row[c];
            }
            const double f = row[i + 1];
            const double g = f >= 0.0 ? -std::sqrt(hi) : std::sqrt(hi);
            off[i + 1] = scale * g;
            hi -= f * g;
            row[i + 1] = f - g;
            v = row;
        }
        h[i] = hi;
        // The pass over rows i+1..n-1 in fixed blocks.
        const size_t first = (i + 1) / BlockRows, count = blocks - first;
        const double* updV = pending ? pv : nullptr;
        auto block = [&](size_t b) {
            const size_t r0 = std::max(b * BlockRows, i + 1), r1 = std::min((b + 1) * BlockRows, n);
            double* part = parts.data() + b * n;
            for (size_t j = r0; j < r1; ++j)
                passRow(m + j * n, j, n, updV, q.data(), v, part, j == r0);
        };
        if (updV || v) {
            if (pool && pool->size() > 1 && n - i - 1 >= ThreadedRows)
                pool->run(static_cast<std::int32_t>(count),
                          [&](std::int32_t b, int) { block(first + static_cast<size_t>(b)); });
            else
                for (size_t b = first; b < blocks; ++b)
                    block(b);
        }
        pending = false;
        if (v) {
            // p = A v / h from the blocks' partial products, in block order.
            const double* top = parts.data() + first * n;
            std::copy(top + i + 1, top + n, p.begin() + static_cast<std::ptrdiff_t>(i + 1));
            for (size_t b = first + 1; b < blocks; ++b) {
                const double* part = parts.data() + b * n;
                for (size_t c = b * BlockRows; c < n; ++c)
                    p[c] += part[c];
            }
            double f = 0.0;
            for (size_t c = i + 1; c < n; ++c) {
                p[c] /= hi;
                f += p[c] * v[c];
            }
            // q = p - (v'p / 2h) v: the update is A - v q' - q v'.
            const double hh = f / (hi + hi);
            std::fill(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(i + 1), 0.0);
            for (size_t c = i + 1; c < n; ++c)
                q[c] = p[c] - hh * v[c];
            pending = true;
            pv = v;
        }
        if (step(static_cast<std::int32_t>(i + 1)))
            return false;
    }
    if (n > 0)
        h[n - 1] = 0.0;
    for (size_t i = 0; i < n; ++i)
        diag[i] = m[i * n + i];
    return !step(static_cast<std::int32_t>(n));
}

// Gaussian elimination with partial pivoting of the tridiagonal T - s I
// (diagonal d, off-diagonal e, e[i] = T(i, i-1)), kept to solve for several
// right-hand sides; zero pivots become `tiny` (Wilkinson's device, so that
// the solution grows in the direction of the eigenvector).
struct TridiagonalLu {
    std::vector<double> u0, u1, u2, mult;
    std::vector<char> swapped;

    void factor(const double* d, const double* e, size_t n, double s, double tiny) {
        u0.assign(n, 0.0);
        u1.assign(n, 0.0);
        u2.assign(n, 0.0);
        mult.assign(n, 0.0);
        swapped.assign(n, 0);
        double diag = d[0] - s, sup = n > 1 ? e[1] : 0.0;
        for (size_t i = 0; i + 1 < n; ++i) {
            const double sub = e[i + 1];
            const double nextDiag = d[i + 1] - s;
            const double nextSup = i + 2 < n ? e[i + 2] : 0.0;
            if (std::fabs(diag) >= std::fabs(sub)) {
                if (diag == 0.0)
                    diag = tiny;
                u0[i] = diag;
                u1[i] = sup;
                u2[i] = 0.0;
                mult[i] = sub / diag;
                diag = nextDiag - mult[i] * sup;
                sup = nextSup;
            } else {
                swapped[i] = 1;
                u0[i] = sub;
                u1[i] = nextDiag;
                u2[i] = nextSup;
                mult[i] = diag / sub;
                const double newDiag = sup - mult[i] * nextDiag;
                sup = -mult[i] * nextSup;
                diag = newDiag;
            }
        }
        if (n > 0)
            u0[n - 1] = diag == 0.0 ? tiny : diag;
    }

    // Solves in place.
    void solve(double* x, size_t n) const {
        for (size_t i = 0; i + 1 < n; ++i) {
            if (swapped[i]) {
                std::swap(x[i], x[i + 1]);
            }
            x[i + 1] -= mult[i] * x[i];
        }
        for (size_t i = n; i-- > 0;) {
            double t = x[i];
            if (i + 1 < n)
                t -= u1[i] * x[i + 1];
            if (i + 2 < n)
                t -= u2[i] * x[i + 2];
            x[i] = t / u0[i];
        }
    }
};

double norm2(const double* x, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i)
        s += x[i] * x[i];
    return std::sqrt(s);
}

// Largest residual |(T - s I) x| of a unit vector x.
double residual(const double* d, const double* e, size_t n, double s, const double* x) {
    double worst = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = (d[i] - s) * x[i];
        if (i > 0)
            t += e[i] * x[i - 1];
        if (i + 1 < n)
            t += e[i + 1] * x[i + 1];
        worst = std::max(worst, std::fabs(t));
    }
    return worst;
}

// Removes from x its components along the unit vectors given, twice.
void orthogonalize(double* x, size_t n, const std::vector<const double*>& against) {
    for (int pass = 0; pass < 2; ++pass)
        for (const double* y : against) {
            double c = 0.0;
            for (size_t i = 0; i < n; ++i)
                c += y[i] * x[i];
            for (size_t i = 0; i < n; ++i)
                x[i] -= c * y[i];
        }
}

// Eigenvectors z (n x k) of the tridiagonal matrix for the eigenvalues
// `values` (descending). Eigenvalues closer than a thousandth of the
// matrix's norm form a cluster, whose vectors are kept orthogonal to one
// another; equal shifts are moved apart by a few units of rounding so that
// each solution differs. False when a vector does not settle.
bool tridiagonalVectors(const double* d, const double* e, size_t n, const double* values, size_t k,
                        double* z) {
    double tnorm = 0.0;
    for (size_t i = 0; i < n; ++i)
        tnorm = std::max(tnorm, std::fabs(d[i]) + (i > 0 ? std::fabs(e[i]) : 0.0) +
                                    (i + 1 < n ? std::fabs(e[i + 1]) : 0.0));
    if (tnorm == 0.0)
        tnorm = 1.0;
    const double eps = calc::eigencore::machineEpsilon();
    const double tiny = eps * tnorm;
    const double clusterGap = 1e-3 * tnorm;
    const double settled = 10.0 * static_cast<double>(n) * eps * tnorm;
    TridiagonalLu lu;
    std::vector<const double*> cluster;
    double shift = 0.0;
    for (size_t j = 0; j < k; ++j) {
        double s = values[j];
        if (j > 0 && values[j - 1] - values[j] <= clusterGap) {
            // Perturb a shift that coincides (to rounding) with the last one.
            const double apart = 10.0 * eps * std::max(std::fabs(s), tiny);
            if (shift - s < apart)
                s = shift - apart;
        } else {
            cluster.clear();
        }
        shift = s;
        lu.factor(d, e, n, s, tiny);
        double* x = z + j * n;
        // A fixed start with no special relation to the matrix.
        std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(j + 1);
        for (size_t i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            x[i] = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        }
        bool done = false;
        int extra = 0;
        for (int iteration = 0; iteration < 12 && !done; ++iteration) {
            lu.solve(x, n);
            orthogonalize(x, n, cluster);
            double len = norm2(x, n);
            if (!(len > 0.0) || !std::isfinite(len))
                return false;
            for (size_t i = 0; i < n; ++i)
                x[i] /= len;
            if (residual(d, e, n, values[j], x) <= settled) {
                // One more step after settling sharpens the direction.
                done = ++extra == 2;
            }
        }
        if (!done)
            return false;
        orthogonalize(x, n, cluster);
        const double len = norm2(x, n);
        for (size_t i = 0; i < n; ++i)
            x[i] /= len;
        cluster.push_back(x);
    }
    return true;
}

} // namespace

void orientVector(double* x, std::int32_t n) {
    const size_t nn = static_cast<size_t>(n);
    double largest = 0.0;
    for (size_t i = 0; i < nn; ++i)
        largest = std::max(largest, std::fabs(x[i]));
    for (size_t i = 0; i < nn; ++i) {
        if (std::fabs(x[i]) >= largest * (1.0 - 1e-9)) {
            if (x[i] < 0.0)
                for (size_t r = 0; r < nn; ++r)
                    x[r] = -x[r];
            return;
        }
    }
}

PartialEigenStatus partialEigen(double* a, std::int32_t n, double* values,
                                const std::function<std::int32_t(const double* values)>& howMany,
                                std::vector<double>& vectors, calc::WorkerPool* pool,
                                const std::function<bool(std::int32_t)>& step, std::int32_t& failedRow) {
    failedRow = 0;
    if (n <= 0)
        return PartialEigenStatus::Done;
    const size_t nn = static_cast<size_t>(n);
    std::vector<double> diag(nn), off(nn), h(nn);
    // Column j of the caller's matrix is row j of the view: its lower
    // triangle is the view's upper one, rows read from the diagonal on.
    if (!reduce(a, nn, diag.data(), off.data(), h.data(), pool, step))
        return PartialEigenStatus::Cancelled;
    std::vector<double> d(diag), e(off);
    int failed = 0;
    const auto ql =
        calc::eigencore::tridiagonalQl(d.data(), e.data(), n, static_cast<double*>(nullptr),
                                       calc::eigencore::machineEpsilon(), failed, [](int) { return false; });
    if (ql != calc::eigencore::QlResult::Converged) {
        failedRow = failed + 1;
        return PartialEigenStatus::NoConvergence;
    }
    std::sort(d.begin(), d.end(), [](double x, double y) { return x > y; });
    std::copy(d.begin(), d.end(), values);
    const size_t kk = static_cast<size_t>(std::clamp(howMany(values), 0, n));
    vectors.assign(nn * kk, 0.0);
    if (kk == 0)
        return PartialEigenStatus::Done;
    if (!tridiagonalVectors(diag.data(), off.data(), nn, values, kk, vectors.data()))
        return PartialEigenStatus::VectorsUnsettled;
    // x = P(0) P(1) ... P(n-3) z: the last reflection first.
    for (size_t i = nn; i-- > 0;) {
        if (h[i] == 0.0)
            continue;
        const double* v = a + i * nn;
        for (size_t j = 0; j < kk; ++j) {
            double* x = vectors.data() + j * nn;
            double s = 0.0;
            for (size_t c = i + 1; c < nn; ++c)
                s += v[c] * x[c];
            s /= h[i];
            for (size_t c = i + 1; c < nn; ++c)
                x[c] -= s * v[c];
        }
    }
    for (size_t j = 0; j < kk; ++j)
        orientVector(vectors.data() + j * nn, n);
    return PartialEigenStatus::Done;
}

} // namespace princoords
