#include "calc/PartialEigen.h"

#include "SymmetricEigenCore.h"
#include "calc/ThreadTeam.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace calc {

// The helpers have a namespace of their own: the library is built from
// merged sources, where other files have helpers of the same names.
namespace partialeigen {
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
    // The first row of a block sets part, the others add to it.
    for (; c + 8 <= n; c += 8) {
        const Lanes r0 = LANES_FROM(r + c), r1 = LANES_FROM(r + c + 4);
        s0 += r0 * LANES_FROM(v + c);
        s1 += r1 * LANES_FROM(v + c + 4);
        LANES_AT(part + c) = first ? r0 * w : LANES_FROM(part + c) + r0 * w;
        LANES_AT(part + c + 4) = first ? r1 * w : LANES_FROM(part + c + 4) + r1 * w;
    }
    for (; c < n; ++c) {
        tail += r[c] * v[c];
        part[c] = first ? r[c] * vj : part[c] + r[c] * vj;
    }
    const double dot =
        r[j] * vj + ((((s0[0] + s0[1]) + (s0[2] + s0[3])) + ((s1[0] + s1[1]) + (s1[2] + s1[3]))) + tail);
    part[j] = first ? dot : part[j] + dot;
}

// Rows j and j+1 of the product at once, as productRow would take them one
// after the other but reading and writing part once for both: their
// multiples of v(j) and v(j+1) are added to part in that order.
__attribute__((target_clones("avx2", "default"))) void productRows(const double* __restrict r0,
                                                                   const double* __restrict r1, size_t j,
                                                                   size_t n, const double* __restrict v,
                                                                   double* __restrict part, bool first) {
    const double w0 = v[j], w1 = v[j + 1];
    const Lanes a = {w0, w0, w0, w0}, b = {w1, w1, w1, w1};
    Lanes s00 = {0.0, 0.0, 0.0, 0.0}, s01 = s00, s10 = s00, s11 = s00;
    double t0 = 0.0, t1 = 0.0;
    size_t c = j + 2;
    // The first pair of a block sets part, the others add to it.
    for (; c + 8 <= n; c += 8) {
        const Lanes x0 = LANES_FROM(r0 + c), x1 = LANES_FROM(r0 + c + 4);
        const Lanes y0 = LANES_FROM(r1 + c), y1 = LANES_FROM(r1 + c + 4);
        const Lanes u0 = LANES_FROM(v + c), u1 = LANES_FROM(v + c + 4);
        s00 += x0 * u0;
        s01 += x1 * u1;
        s10 += y0 * u0;
        s11 += y1 * u1;
        const Lanes p0 = first ? x0 * a : LANES_FROM(part + c) + x0 * a;
        const Lanes p1 = first ? x1 * a : LANES_FROM(part + c + 4) + x1 * a;
        LANES_AT(part + c) = p0 + y0 * b;
        LANES_AT(part + c + 4) = p1 + y1 * b;
    }
    for (; c < n; ++c) {
        t0 += r0[c] * v[c];
        t1 += r1[c] * v[c];
        part[c] = (first ? r0[c] * w0 : part[c] + r0[c] * w0) + r1[c] * w1;
    }
    const double dot0 =
        r0[j] * w0 +
        (r0[j + 1] * w1 +
         ((((s00[0] + s00[1]) + (s00[2] + s00[3])) + ((s01[0] + s01[1]) + (s01[2] + s01[3]))) + t0));
    const double dot1 =
        r1[j + 1] * w1 +
        ((((s10[0] + s10[1]) + (s10[2] + s10[3])) + ((s11[0] + s11[1]) + (s11[2] + s11[3]))) + t1);
    part[j] = first ? dot0 : part[j] + dot0;
    part[j + 1] = (first ? r0[j + 1] * w0 : part[j + 1] + r0[j + 1] * w0) + dot1;
}

// Chooses, pass by pass, between the calling thread alone and the team,
// by the work each got through per second lately on passes of about the
// same size (the rows left, within a factor of two: the cost of a pass is
// not in proportion to its work, and the cost of waking the threads weighs
// most on the small ones), and now and then tries the other way again: on
// a machine whose cores are busy with other work, threads that must all
// finish every step can be slower than one. The figures do not depend on
// the choice.
class PassTiming {
  public:
    bool threaded(bool possible, size_t rows) {
        if (!possible)
            return last_ = false;
        size_t k = 0;
        while (rows > 1 && k + 1 < Sizes) {
            rows >>= 1;
            ++k;
        }
        size_ = k;
        double* rate = rate_[size_];
        const long passes = ++passes_[size_];
        if (rate[1] == 0.0)
            return last_ = true;
        if (rate[0] == 0.0)
            return last_ = false;
        const bool faster = rate[1] >= rate[0];
        return last_ = passes % 32 == 0 ? !faster : faster;
    }
    void done(double units, double seconds) {
        if (seconds <= 0.0)
            return;
        double& rate = rate_[size_][last_ ? 1 : 0];
        const double now = units / seconds;
        rate = rate == 0.0 ? now : 0.5 * (rate + now);
    }

  private:
    static constexpr size_t Sizes = 40;
    double rate_[Sizes][2] = {}; // units a second: alone, with the team; 0 unknown
    long passes_[Sizes] = {};
    size_t size_ = 0;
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

// The files compiled with this one in a batch keep these names free.
#undef LANES_AT
#undef LANES_FROM

// r[c] -= a q[c] + b v[c] for c = from..n-1.
__attribute__((target_clones("avx2", "default"))) void axpy2(double* __restrict r, size_t from, size_t n,
                                                             double a, const double* __restrict q, double b,
                                                             const double* __restrict v) {
    for (size_t c = from; c < n; ++c)
        r[c] -= a * q[c] + b * v[c];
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
//
// A step's product runs in two passes over the team: blocks of rows give
// their partial products (and their columns' shares of the dot products
// the correction needs), then stretches of columns add up the blocks, in
// block order, and correct the sum. Block b belongs to one share of the
// team for the whole reduction (and so, as a rule, to one thread and its
// cache), the blocks dealt out back and forth (0..T-1, T-1..0, ...) so
// that the shares of the shrinking triangle stay even.
bool reduce(double* m, size_t n, double* diag, double* off, double* h, calc::ThreadTeam& team,
            const std::function<bool(std::int32_t)>& step) {
    const size_t blocks = (n + BlockRows - 1) / BlockRows;
    const size_t threads = team.shares();
    // Block b's partial products cover columns b*BlockRows..n-1; its dot
    // products (q_s'v, v_s'v for the panel's earlier steps s) those of its
    // own rows.
    std::vector<double> parts(blocks * n), y(n), vv(PanelSteps * n), qq(PanelSteps * n),
        dots(blocks * 2 * PanelSteps);
    std::vector<size_t> owner(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t round = b / threads, place = b % threads;
        owner[b] = round % 2 == 0 ? place : threads - 1 - place;
    }
    PassTiming productTiming, updateTiming;
    // Runs work(b, r0, r1) on the blocks from row `from` on: on their
    // threads, or on the calling thread alone.
    auto inBlocks = [&](size_t from, bool threaded, const auto& work) {
        const size_t first = from / BlockRows;
        auto block = [&](size_t b) {
            const size_t r0 = std::max(b * BlockRows, from), r1 = std::min((b + 1) * BlockRows, n);
            work(b, r0, r1);
        };
        if (threaded)
            team.run([&](size_t w) {
                for (size_t b = first; b < blocks; ++b)
                    if (owner[b] == w)
                        block(b);
            });
        else
            for (size_t b = first; b < blocks; ++b)
                block(b);
    };
    auto seconds = [](std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    };
    const bool several = threads > 1;
    off[0] = 0.0;
    for (size_t p0 = 0; p0 + 1 < n; p0 += PanelSteps) {
        const size_t steps = std::min(PanelSteps, n - 1 - p0);
        for (size_t t = 0; t < steps; ++t) {
            const size_t i = p0 + t;
            double* row = m + i * n;
            // The pivot row brought up to date by the panel's earlier steps.
            for (size_t s = 0; s < t; ++s)
                axpy2(row, i, n, vv[s * n + i], qq.data() + s * n, qq[s * n + i], vv.data() + s * n);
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
                const size_t first = (i + 1) / BlockRows;
                const size_t rest = n - i - 1;
                const bool threaded = productTiming.threaded(several && rest >= ThreadedRows, rest);
                const auto start = std::chrono::steady_clock::now();
                // A v from the rows below as the panel found them, and the
                // blocks' shares of q_s'v and v_s'v.
                inBlocks(i + 1, threaded, [&](size_t b, size_t r0, size_t r1) {
                    double* part = parts.data() + b * n;
                    size_t j = r0;
                    for (; j + 2 <= r1; j += 2)
                        productRows(m + j * n, m + (j + 1) * n, j, n, vt, part, j == r0);
                    if (j < r1)
                        productRow(m + j * n, j, n, vt, part, j == r0);
                    double* d = dots.data() + b * 2 * PanelSteps;
                    for (size_t s = 0; s < t; ++s) {
                        const double* qs = qq.data() + s * n;
                        const double* vs = vv.data() + s * n;
                        double dq = 0.0, dv = 0.0;
                        for (size_t c = r0; c < r1; ++c) {
                            dq += qs[c] * vt[c];
                            dv += vs[c] * vt[c];
                        }
                        d[2 * s] = dq;
                        d[2 * s + 1] = dv;
                    }
                });
                // The sums of the blocks for columns c0..c1-1, less what the
                // panel's earlier updates take from them, over h. Each column
                // is added up alone, so the stretches may follow the threads.
                auto columns = [&](size_t c0, size_t c1) {
                    if (c0 >= c1)
                        return;
                    double total[2 * PanelSteps];
                    for (size_t s = 0; s < 2 * t; ++s) {
                        double sum = 0.0;
                        for (size_t b = first; b < blocks; ++b)
                            sum += dots[b * 2 * PanelSteps + s];
                        total[s] = sum;
                    }
                    const double* top = parts.data() + first * n;
                    std::copy(top + c0, top + c1, y.begin() + static_cast<std::ptrdiff_t>(c0));
                    for (size_t b = first + 1; b < blocks && b * BlockRows < c1; ++b) {
                        const double* part = parts.data() + b * n;
                        for (size_t c = std::max(c0, b * BlockRows); c < c1; ++c)
                            y[c] += part[c];
                    }
                    for (size_t s = 0; s < t; ++s) {
                        const double* qs = qq.data() + s * n;
                        const double* vs = vv.data() + s * n;
                        const double dq = total[2 * s], dv = total[2 * s + 1];
                        for (size_t c = c0; c < c1; ++c)
                            y[c] -= vs[c] * dq + qs[c] * dv;
                    }
                    for (size_t c = c0; c < c1; ++c)
                        y[c] /= hi;
                };
                if (threaded)
                    team.run([&](size_t w) {
                        columns(i + 1 + rest * w / threads, i + 1 + rest * (w + 1) / threads);
                    });
                else
                    columns(i + 1, n);
                productTiming.done(static_cast<double>(rest) * static_cast<double>(rest), seconds(start));
                // p = A v / h; q = p - (v'p / 2h) v.
                double f2 = 0.0;
                for (size_t c = i + 1; c < n; ++c)
                    f2 += y[c] * vt[c];
                const double hh = f2 / (hi + hi);
                for (size_t c = i + 1; c < n; ++c)
                    qt[c] = y[c] - hh * vt[c];
            }
            h[i] = hi;
            if (step(static_cast<std::int32_t>(i + 1)))
                return false;
        }
        // The panel's updates of the rows below it.
        const size_t rest = n - p0 - steps;
        const bool threaded = updateTiming.threaded(several && rest >= ThreadedRows, rest);
        const auto start = std::chrono::steady_clock::now();
        inBlocks(p0 + steps, threaded, [&](size_t, size_t r0, size_t r1) {
            updateRows(m, n, r0, r1, vv.data(), qq.data(), steps);
        });
        updateTiming.done(static_cast<double>(rest) * static_cast<double>(rest) * static_cast<double>(steps),
                          seconds(start));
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

double dot(const double* a, const double* b, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

double norm2(const double* x, size_t n) {
    return std::sqrt(dot(x, x, n));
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
            const double c = dot(y, x, n);
            for (size_t i = 0; i < n; ++i)
                x[i] -= c * y[i];
        }
}

// A fixed vector with no special relation to any matrix, one for each seed.
void pseudoRandom(double* x, size_t n, std::uint32_t seed) {
    std::uint32_t state = seed;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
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
        pseudoRandom(x, n, 2654435761u * static_cast<std::uint32_t>(j + 1));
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

// The eigenvalues of the tridiagonal matrix (diagonal d, off-diagonal off,
// off[i] = T(i, i-1)) into d, unordered, by the QL iteration in its
// root-free form (Pal, Walker & Kahan; Parlett 1998, sec. 8.15), which works
// on the squares of the off-diagonal and takes no square root in its sweeps:
// about three times as fast as the iteration with rotations. Wilkinson's
// shift from the leading 2 x 2 block; an element is negligible below eps
// times the largest |d| + |e| met so far, as in the shared routine. False
// when an eigenvalue does not settle in 30 sweeps or a figure leaves the
// range of doubles; d is then undefined.
bool tridiagonalValues(double* d, const double* off, size_t n) {
    if (n == 0)
        return true;
    std::vector<double> e2(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i)
        e2[i] = off[i + 1] * off[i + 1];
    const double eps = calc::eigencore::machineEpsilon();
    double b = 0.0;
    for (size_t l = 0; l < n; ++l) {
        b = std::max(b, eps * (std::fabs(d[l]) + std::sqrt(e2[l])));
        const double b2 = b * b;
        for (int sweeps = 0;; ++sweeps) {
            size_t m = l;
            while (m + 1 < n && e2[m] > b2)
                ++m;
            if (m == l)
                break;
            if (sweeps == 30)
                return false;
            const double root = std::sqrt(e2[l]);
            double sigma = (d[l + 1] - d[l]) / (root + root);
            const double r = std::hypot(sigma, 1.0);
            sigma = d[l] - root / (sigma + (sigma >= 0.0 ? r : -r));
            double c = 1.0, sn = 0.0, gamma = d[m] - sigma, p = gamma * gamma;
            for (size_t i = m; i-- > l;) {
                const double bb = e2[i];
                const double rr = p + bb;
                if (i + 1 != m)
                    e2[i + 1] = sn * rr;
                const double oldC = c;
                c = p / rr;
                sn = bb / rr;
                const double oldGamma = gamma;
                const double alpha = d[i];
                gamma = c * (alpha - sigma) - sn * oldGamma;
                d[i + 1] = oldGamma + (alpha - gamma);
                p = c != 0.0 ? gamma * gamma / c : oldC * bb;
            }
            e2[l] = sn * p;
            d[l] = sigma + gamma;
            if (!std::isfinite(d[l]) || !std::isfinite(e2[l]))
                return false;
        }
    }
    return true;
}

} // namespace
} // namespace partialeigen

void orientVector(double* x, std::int32_t n) {
    using namespace partialeigen;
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
                                std::vector<double>& vectors, int threads,
                                const std::function<bool(std::int32_t)>& step, std::int32_t& failedRow) {
    using namespace partialeigen;
    failedRow = 0;
    if (n <= 0)
        return PartialEigenStatus::Done;
    const size_t nn = static_cast<size_t>(n);
    std::vector<double> diag(nn), off(nn), h(nn);
    // Column j of the caller's matrix is row j of the view: its lower
    // triangle is the view's upper one, rows read from the diagonal on.
    {
        // No threads for a matrix too small for any pass to be threaded.
        const int wanted = threads > 0 ? threads : calc::WorkerPool::defaultThreads();
        calc::ThreadTeam team(nn > ThreadedRows ? static_cast<size_t>(wanted) : 1);
        if (!reduce(a, nn, diag.data(), off.data(), h.data(), team, step))
            return PartialEigenStatus::Cancelled;
    }
    std::vector<double> d(diag);
    if (!tridiagonalValues(d.data(), off.data(), nn)) {
        // The iteration with rotations, which reports where it stopped.
        std::vector<double> e(off);
        d = diag;
        int failed = 0;
        const auto ql = calc::eigencore::tridiagonalQl(d.data(), e.data(), n, static_cast<double*>(nullptr),
                                                       calc::eigencore::machineEpsilon(), failed,
                                                       [](int) { return false; });
        if (ql != calc::eigencore::QlResult::Converged) {
            failedRow = failed + 1;
            return PartialEigenStatus::NoConvergence;
        }
    }
    std::sort(d.begin(), d.end(), [](double x, double y) { return x > y; });
    std::copy(d.begin(), d.end(), values);
    const size_t kk = static_cast<size_t>(std::clamp(howMany(values), 0, n));
    vectors.assign(nn * kk, 0.0);
    if (kk == 0)
        return PartialEigenStatus::Done;
    if (!tridiagonalVectors(diag.data(), off.data(), nn, values, kk, vectors.data()))
        return PartialEigenStatus::VectorsUnsettled;
    // x = P(0) P(1) ... P(n-3) z: the last reflection first. Up to four
    // vectors at a time, their sums side by side (each in its own order).
    for (size_t j0 = 0; j0 < kk; j0 += 4) {
        const size_t group = std::min<size_t>(4, kk - j0);
        double* x[4];
        for (size_t u = 0; u < 4; ++u)
            x[u] = vectors.data() + (j0 + std::min(u, group - 1)) * nn;
        for (size_t i = nn; i-- > 0;) {
            if (h[i] == 0.0)
                continue;
            const double* v = a + i * nn;
            double s[4] = {0.0, 0.0, 0.0, 0.0};
            for (size_t c = i + 1; c < nn; ++c) {
                s[0] += v[c] * x[0][c];
                s[1] += v[c] * x[1][c];
                s[2] += v[c] * x[2][c];
                s[3] += v[c] * x[3][c];
            }
            for (size_t u = 0; u < group; ++u) {
                const double su = s[u] / h[i];
                for (size_t c = i + 1; c < nn; ++c)
                    x[u][c] -= su * v[c];
            }
        }
    }
    for (size_t j = 0; j < kk; ++j)
        orientVector(vectors.data() + j * nn, n);
    return PartialEigenStatus::Done;
}

SmallestEigenStatus smallestCentredEigenpair(const std::function<void(const double*, double*)>& product,
                                             std::int32_t n, std::vector<double>& vector, std::int32_t basis,
                                             std::int32_t maxSteps,
                                             const std::function<bool(double, double, double)>& enough,
                                             const std::function<bool()>& stop, CentredEigenpair& out) {
    using namespace partialeigen;
    out = CentredEigenpair{};
    const size_t nn = n > 0 ? static_cast<size_t>(n) : 0;
    if (nn < 2) {
        // No centred vector but 0.
        vector.assign(nn, 0.0);
        return SmallestEigenStatus::Settled;
    }
    // At most n - 1 steps: the centred vectors have n - 1 dimensions.
    const size_t most = std::min(static_cast<size_t>(std::max(basis, 1)), nn - 1);
    std::vector<double> q, w(nn), alpha, beta, values, off, z(most);
    const std::vector<double> ones(nn, 1.0 / std::sqrt(static_cast<double>(nn)));
    std::vector<const double*> against;
    // x less its parts along the ones and the first `count` Lanczos vectors.
    const auto orthogonalTo = [&](double* x, size_t count) {
        against.assign(1, ones.data());
        for (size_t p = 0; p < count; ++p)
            against.push_back(q.data() + p * nn);
        orthogonalize(x, nn, against);
    };
    // The start: the centred part of the one given, else the fixed vector.
    std::vector<double> x(nn, 0.0);
    if (vector.size() == nn)
        x = vector;
    const double whole = norm2(x.data(), nn);
    orthogonalTo(x.data(), 0);
    const double given = norm2(x.data(), nn);
    if (!(given > 1e-8 * whole) || !std::isfinite(given)) {
        pseudoRandom(x.data(), nn, 2463534242u);
        orthogonalTo(x.data(), 0);
    }
    const double eps = calc::eigencore::machineEpsilon();
    std::int32_t steps = 0;
    for (;;) {
        orthogonalTo(x.data(), 0);
        double length = norm2(x.data(), nn);
        q.assign(x.begin(), x.end());
        for (double& v : q)
            v /= length;
        alpha.clear();
        beta.clear();
        double theta = 0.0, residual = 0.0, largest = 0.0;
        bool settled = false;
        size_t m = 0;
        while (m < most) {
            if (stop())
                return SmallestEigenStatus::Cancelled;
            const double* qj = q.data() + m * nn;
            product(qj, w.data());
            ++steps;
            alpha.push_back(dot(qj, w.data(), nn));
            orthogonalTo(w.data(), m + 1);
            const double b = norm2(w.data(), nn);
            beta.push_back(b);
            ++m;
            // The Ritz values of the tridiagonal matrix of the steps so far.
            values.assign(alpha.begin(), alpha.end());
            off.assign(m, 0.0);
            for (size_t i = 1; i < m; ++i)
                off[i] = beta[i - 1];
            if (!tridiagonalValues(values.data(), off.data(), m))
                return SmallestEigenStatus::Unsettled;
            std::sort(values.begin(), values.end());
            theta = values.front();
            largest = values.back();
            const double scale = std::max({std::fabs(theta), std::fabs(largest), 1e-300});
            // The space is used up (an invariant subspace, or every centred
            // direction): the Ritz values are eigenvalues.
            const bool exhausted = b <= 10.0 * eps * scale || m == nn - 1;
            if (!tridiagonalVectors(alpha.data(), off.data(), m, &theta, 1, z.data()))
                return SmallestEigenStatus::Unsettled;
            residual = exhausted ? 0.0 : std::fabs(b * z[m - 1]);
            settled = exhausted || enough(theta, residual, largest);
            if (settled || m == most || steps >= maxSteps)
                break;
            q.resize((m + 1) * nn);
            double* next = q.data() + m * nn;
            for (size_t i = 0; i < nn; ++i)
                next[i] = w[i] / b;
        }
        // The Ritz vector of theta.
        std::fill(x.begin(), x.end(), 0.0);
        for (size_t p = 0; p < m; ++p) {
            const double* qp = q.data() + p * nn;
            for (size_t i = 0; i < nn; ++i)
                x[i] += z[p] * qp[i];
        }
        if (settled || steps >= maxSteps) {
            orthogonalTo(x.data(), 0);
            const double length = norm2(x.data(), nn);
            for (double& v : x)
                v /= length;
            product(x.data(), w.data());
            out.value = dot(x.data(), w.data(), nn);
            out.residual = residual;
            out.largest = largest;
            out.steps = steps;
            vector = std::move(x);
            return settled ? SmallestEigenStatus::Settled : SmallestEigenStatus::Unsettled;
        }
    }
}

} // namespace calc
