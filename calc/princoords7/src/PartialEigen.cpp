#include "princoords7/PartialEigen.h"

#include "SymmetricEigenCore.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <chrono>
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
// Reflections per panel, whose updates of the remaining rows are made
// together.
constexpr size_t PanelSteps = 32;

// Four doubles, loaded and stored at any alignment; on machines without
// 256-bit registers the compiler splits each operation, lane by lane, so
// the arithmetic is the same everywhere.
typedef double Lanes __attribute__((vector_size(32), aligned(8)));

// The four doubles at p, to read or to assign (no function returns a
// vector: the kernels are built for two instruction sets).
#define LANES_AT(p) (*reinterpret_cast<Lanes*>(p))
#define LANES_FROM(p) (*reinterpret_cast<const Lanes*>(p))

// One row of the product A v over the lower triangle, the columns j..n-1
// of row j held as row j of the transposed (row-major) view: the row's dot
// product with v goes to part[j], its multiples of v(j) to part[j+1..n-1];
// the first row of a block sets part rather than adds to it. Eight partial
// sums in a fixed order.
__attribute__((target_clones("avx2", "default"))) void productRow(const double* __restrict r, size_t j,
                                                                  size_t n, const double* __restrict v,
                                                                  double* __restrict part, bool first) {
    const double vj = v[j];
    const Lanes w = {vj, vj, vj, vj};
    Lanes s0 = {0.0, 0.0, 0.0, 0.0}, s1 = s0;
    double tail = 0.0;
    size_t c = j + 1;
    if (first) {
        for (; c + 8 <= n; c += 8) {
            const Lanes r0 = LANES_FROM(r + c), r1 = LANES_FROM(r + c + 4);
            s0 += r0 * LANES_FROM(v + c);
            s1 += r1 * LANES_FROM(v + c + 4);
            LANES_AT(part + c) = r0 * w;
            LANES_AT(part + c + 4) = r1 * w;
        }
        for (; c < n; ++c) {
            tail += r[c] * v[c];
            part[c] = r[c] * vj;
        }
    } else {
        for (; c + 8 <= n; c += 8) {
            const Lanes r0 = LANES_FROM(r + c), r1 = LANES_FROM(r + c + 4);
            s0 += r0 * LANES_FROM(v + c);
            s1 += r1 * LANES_FROM(v + c + 4);
            LANES_AT(part + c) = LANES_FROM(part + c) + r0 * w;
            LANES_AT(part + c + 4) = LANES_FROM(part + c + 4) + r1 * w;
        }
        for (; c < n; ++c) {
            tail += r[c] * v[c];
            part[c] += r[c] * vj;
        }
    }
    const double dot =
        r[j] * vj + ((((s0[0] + s0[1]) + (s0[2] + s0[3])) + ((s1[0] + s1[1]) + (s1[2] + s1[3]))) + tail);
    part[j] = first ? dot : part[j] + dot;
}

// Chooses, pass by pass, between the calling thread alone and the pool
// with it, by the work each got through per second lately, and now and then
// tries the other way again: on a machine whose cores are busy with other
// work, threads that must all finish every step can be slower than one.
// The figures do not depend on the choice.
class PassTiming {
  public:
    bool threaded(bool possible) {
        ++passes_;
        if (!possible)
            return last_ = false;
        if (rate_[1] == 0.0)
            return last_ = true;
        if (rate_[0] == 0.0)
            return last_ = false;
        const bool faster = rate_[1] >= rate_[0];
        return last_ = passes_ % 16 == 0 ? !faster : faster;
    }
    void done(double units, double seconds) {
        if (seconds <= 0.0)
            return;
        double& rate = rate_[last_ ? 1 : 0];
        const double now = units / seconds;
        rate = rate == 0.0 ? now : 0.5 * (rate + now);
    }

  private:
    double rate_[2] = {0.0, 0.0}; // units a second: alone, with the pool; 0 unknown
    long passes_ = 0;
    bool last_ = false;
};

// The trailing update at the end of a panel of `steps` reflections, on
// rows j0..j1-1, columns j..n-1 of each: r -= v_s(j) q_s + q_s(j) v_s for
// s = 0, 1, ... in turn (V and Q hold the panel's vectors, n apart), the
// arithmetic of the steps' own rank-2 updates made one after another. Four
// rows and eight columns at a time stay in registers over the panel.
__attribute__((target_clones("avx2", "default"))) void updateRows(double* m, size_t n, size_t j0, size_t j1,
                                                                  const double* __restrict vv,
                                                                  const double* __restrict qq, size_t steps) {
    auto one = [&](double* r, size_t j, size_t from, size_t to) {
        for (size_t s = 0; s < steps; ++s) {
            const double a = vv[s * n + j], b = qq[s * n + j];
            const double* __restrict qs = qq + s * n;
            const double* __restrict vs = vv + s * n;
            for (size_t c = from; c < to; ++c)
                r[c] -= a * qs[c] + b * vs[c];
        }
    };
    size_t j = j0;
    for (; j + 4 <= j1; j += 4) {
        double* r[4] = {m + j * n, m + (j + 1) * n, m + (j + 2) * n, m + (j + 3) * n};
        const size_t c0 = std::min(j + 4, n);
        for (size_t u = 0; u < 4; ++u)
            one(r[u], j + u, j + u, c0);
        size_t c = c0;
        for (; c + 8 <= n; c += 8) {
            Lanes acc[4][2];
            for (size_t u = 0; u < 4; ++u) {
                acc[u][0] = LANES_FROM(r[u] + c);
                acc[u][1] = LANES_FROM(r[u] + c + 4);
            }
            for (size_t s = 0; s < steps; ++s) {
                const double* qs = qq + s * n;
                const double* vs = vv + s * n;
                const Lanes q0 = LANES_FROM(qs + c), q1 = LANES_FROM(qs + c + 4);
                const Lanes v0 = LANES_FROM(vs + c), v1 = LANES_FROM(vs + c + 4);
                for (size_t u = 0; u < 4; ++u) {
                    const double au = vs[j + u], bu = qs[j + u];
                    const Lanes a = {au, au, au, au}, b = {bu, bu, bu, bu};
                    acc[u][0] -= a * q0 + b * v0;
                    acc[u][1] -= a * q1 + b * v1;
                }
            }
            for (size_t u = 0; u < 4; ++u) {
                LANES_AT(r[u] + c) = acc[u][0];
                LANES_AT(r[u] + c + 4) = acc[u][1];
            }
        }
        for (size_t u = 0; u < 4; ++u)
            one(r[u], j + u, c, n);
    }
    for (; j < j1; ++j)
        one(m + j * n, j, j, n);
}

// The reduction, in panels of PanelSteps reflections (the lazy form of
// Dongarra, Hammarling & Sorensen 1989). Step i (0..n-2) reflects row i's
// columns i+1..n-1 onto its first one with v and h, and the remaining
// matrix becomes A - v q' - q v'. Within a panel the remaining rows are not
// updated: a pivot row is brought up to date from the panel's earlier v and
// q alone, and the product A v is taken from the matrix as the panel found
// it, corrected by the same vectors; the updates of the whole panel are
// then made in one pass. On return diag, off (off[i] = T(i, i-1)) and h
// (0 where no reflection was made) describe T and the reflections, whose
// vectors stay in row i, columns i+1..n-1, of the view.
bool reduce(double* m, size_t n, double* diag, double* off, double* h, calc::WorkerPool* pool,
            const std::function<bool(std::int32_t)>& step) {
    const size_t blocks = (n + BlockRows - 1) / BlockRows;
    // Block b's partial products cover columns b*BlockRows..n-1.
    std::vector<double> parts(blocks * n), y(n), vv(PanelSteps * n), qq(PanelSteps * n);
    PassTiming productTiming, updateTiming;
    auto inBlocks = [&](size_t from, double units, PassTiming& timing, const auto& work) {
        const size_t first = from / BlockRows;
        auto block = [&](size_t b) {
            const size_t r0 = std::max(b * BlockRows, from), r1 = std::min((b + 1) * BlockRows, n);
            work(b, r0, r1);
        };
        const bool threaded = timing.threaded(pool && pool->size() > 1 && n - from >= ThreadedRows);
        const auto start = std::chrono::steady_clock::now();
        if (threaded)
            pool->run(static_cast<std::int32_t>(blocks - first),
                      [&](std::int32_t b, int) { block(first + static_cast<size_t>(b)); });
        else
            for (size_t b = first; b < blocks; ++b)
                block(b);
        timing.done(units, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    off[0] = 0.0;
    for (size_t p0 = 0; p0 + 1 < n; p0 += PanelSteps) {
        const size_t steps = std::min(PanelSteps, n - 1 - p0);
        for (size_t t = 0; t < steps; ++t) {
            const size_t i = p0 + t;
            double* row = m + i * n;
            // The pivot row brought up to date by the panel's earlier steps.
            for (size_t s = 0; s < t; ++s) {
                const double a = vv[s * n + i], b = qq[s * n + i];
                const double* qs = qq.data() + s * n;
                const double* vs = vv.data() + s * n;
                for (size_t c = i; c < n; ++c)
                    row[c] -= a * qs[c] + b * vs[c];
            }
            double scale = 0.0;
            for (size_t c = i + 1; c < n; ++c)
                scale += std::fabs(row[c]);
            double hi = 0.0;
            double* vt = vv.data() + t * n;
            double* qt = qq.data() + t * n;
            std::fill(vt, vt + n, 0.0);
            std::fill(qt, qt + n, 0.0);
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
                std::copy(row + i + 1, row + n, vt + i + 1);
                // A v from the rows below as the panel found them.
                const double rest = static_cast<double>(n - i - 1);
                inBlocks(i + 1, rest * rest, productTiming, [&](size_t b, size_t r0, size_t r1) {
                    double* part = parts.data() + b * n;
                    for (size_t j = r0; j < r1; ++j)
                        productRow(m + j * n, j, n, vt, part, j == r0);
                });
                const size_t first = (i + 1) / BlockRows;
                const double* top = parts.data() + first * n;
                std::copy(top + i + 1, top + n, y.begin() + static_cast<std::ptrdiff_t>(i + 1));
                for (size_t b = first + 1; b < blocks; ++b) {
                    const double* part = parts.data() + b * n;
                    for (size_t c = b * BlockRows; c < n; ++c)
                        y[c] += part[c];
                }
                // ... less what the panel's earlier updates take from it.
                for (size_t s = 0; s < t; ++s) {
                    const double* qs = qq.data() + s * n;
                    const double* vs = vv.data() + s * n;
                    double dq = 0.0, dv = 0.0;
                    for (size_t c = i + 1; c < n; ++c) {
                        dq += qs[c] * vt[c];
                        dv += vs[c] * vt[c];
                    }
                    for (size_t c = i + 1; c < n; ++c)
                        y[c] -= vs[c] * dq + qs[c] * dv;
                }
                // p = A v / h; q = p - (v'p / 2h) v.
                double f2 = 0.0;
                for (size_t c = i + 1; c < n; ++c) {
                    y[c] /= hi;
                    f2 += y[c] * vt[c];
                }
                const double hh = f2 / (hi + hi);
                for (size_t c = i + 1; c < n; ++c)
                    qt[c] = y[c] - hh * vt[c];
            }
            h[i] = hi;
            if (step(static_cast<std::int32_t>(i + 1)))
                return false;
        }
        // The panel's updates of the rows below it.
        const double rest = static_cast<double>(n - p0 - steps);
        inBlocks(
            p0 + steps, rest * rest * static_cast<double>(steps), updateTiming,
            [&](size_t, size_t r0, size_t r1) { updateRows(m, n, r0, r1, vv.data(), qq.data(), steps); });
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
