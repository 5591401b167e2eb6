#include "traitdiversity7/FunctionalDiversity.h"

#include "calc/EigenSym.h"
#include "calc/GowerDistance.h"
#include "calc/PartialEigen.h"
#include "calc/ThreadTeam.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

namespace traitdiversity {

namespace {

std::size_t sz(std::int64_t v) {
    return static_cast<std::size_t>(v);
}

// Relative abundances of unit i: the species present and their shares.
void unitShares(const float* a, std::int32_t n, std::int32_t p, std::int32_t i,
                std::vector<std::int32_t>& idx, std::vector<double>& share) {
    idx.clear();
    share.clear();
    double total = 0.0;
    for (std::int32_t j = 0; j < p; ++j) {
        const float v = a[sz(i) + sz(j) * sz(n)];
        if (v > 0.0f) {
            idx.push_back(j);
            share.push_back(v);
            total += v;
        }
    }
    if (total > 0.0)
        for (double& s : share)
            s /= total;
}

// The double-centred matrix (I - 11'/p) E (I - 11'/p) of the elements
// E(i,j) = element(d(i,j)) off the diagonal, 0 on it, into b (p x p).
template <typename F>
void doubleCentred(const std::vector<double>& d, std::int32_t p, F&& element, std::vector<double>& b) {
    const std::size_t n = sz(p);
    // Every element is written below: a matrix kept from an earlier call
    // is not cleared first.
    b.resize(n * n);
    std::vector<double> rowMean(n, 0.0);
    double grand = 0.0;
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) {
            const double v = i == j ? 0.0 : element(d[i + j * n]);
            b[i + j * n] = v;
            rowMean[i] += v;
        }
    for (std::size_t i = 0; i < n; ++i) {
        rowMean[i] /= static_cast<double>(n);
        grand += rowMean[i];
    }
    grand /= static_cast<double>(n);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i)
            b[i + j * n] += grand - rowMean[i] - rowMean[j];
}

// Gower's centred matrix of -1/2 d^2 (off-diagonal d transformed by f
// first), into b (p x p, both triangles).
template <typename F>
void gowerCentred(const std::vector<double>& d, std::int32_t p, F&& f, std::vector<double>& b) {
    doubleCentred(
        d, p,
        [&f](double v) {
            const double t = f(v);
            return -0.5 * t * t;
        },
        b);
}

// Status of an eigenanalysis as the callers report it: 0, 9 (storage), 30
// (no convergence) or 50 (cancelled).
constexpr std::int32_t Cancelled = 50;

// The bar's share of the search for Cailliez's constant, before the
// eigenanalysis of the distances corrected by it.
constexpr double SearchShare = 0.3;

// Species from which the products with the centred matrices are shared
// among threads: below, waking them costs more than the product.
constexpr std::size_t ThreadedSpecies = 256;

// One eigenanalysis of the symmetric p x p matrix that build(m) puts in m
// (then overwritten), on the bar from `from` to `to`: all eigenvalues
// (descending) into values and the unit eigenvectors of the largest
// howMany(values) into vectors. With the eigenvalues settled but a vector
// not, the full routine takes over on the matrix built again.
std::int32_t analyse(std::vector<double>& m, std::int32_t p,
                     const std::function<void(std::vector<double>&)>& build,
                     const std::function<std::int32_t(const double*)>& howMany, std::vector<double>& values,
                     std::vector<double>& vectors, int threads, const PcoaProgress& progress, double from,
                     double to) {
    const std::size_t n = sz(p);
    build(m);
    values.assign(n, 0.0);
    std::int32_t failedRow = 0;
    const calc::PartialEigenStatus st = calc::partialEigen(
        m.data(), p, values.data(), howMany, vectors, threads,
        [&](std::int32_t s) {
            // Step s of the reduction leaves (p - s)^3 of its work.
            const double left = 1.0 - static_cast<double>(s) / p;
            return progress && progress(from + (to - from) * (1.0 - left * left * left));
        },
        failedRow);
    if (st == calc::PartialEigenStatus::Cancelled)
        return Cancelled;
    if (st == calc::PartialEigenStatus::NoConvergence)
        return 30;
    if (st == calc::PartialEigenStatus::VectorsUnsettled) {
        build(m);
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMDOUBLEUNREPORTED(p, status, row, m.data(), values.data(),
                                       calc::EigenMode::ValuesAndVectors);
        if (status != 0)
            return status == 9 ? 9 : 30;
        const std::size_t k = sz(howMany(values.data()));
        vectors.assign(n * k, 0.0);
        for (std::size_t q = 0; q < k; ++q)
            std::copy_n(m.data() + (n - 1 - q) * n, n, vectors.begin() + static_cast<std::ptrdiff_t>(q * n));
    }
    return 0;
}

// y less its mean.
void takeOutMean(double* y, std::size_t n) {
    double mean = 0.0;
    for (std::size_t j = 0; j < n; ++j)
        mean += y[j];
    mean /= static_cast<double>(n);
    for (std::size_t j = 0; j < n; ++j)
        y[j] -= mean;
}

// y = C E x for a centred x, where E(i,j) = f(d(i,j)) off the diagonal and
// 0 on it, and C takes out the mean: B(c) x for f(v) = -1/2 (v + c)^2 and
// B2 x for f(v) = -1/2 v (see approachCailliez), without forming the
// matrix. Column j of d gives y(j), its sum in a fixed order; the columns
// in stretches, one a share of the team.
template <typename F>
void centredProduct(const std::vector<double>& d, std::size_t n, const F& f, const double* x, double* y,
                    calc::ThreadTeam& team) {
    const std::size_t shares = team.shares();
    team.run([&](std::size_t w) {
        for (std::size_t j = n * w / shares; j < n * (w + 1) / shares; ++j) {
            const double* col = d.data() + j * n;
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            std::size_t i = 0;
            for (; i + 4 <= n; i += 4) {
                s0 += f(col[i]) * x[i];
                s1 += f(col[i + 1]) * x[i + 1];
                s2 += f(col[i + 2]) * x[i + 2];
                s3 += f(col[i + 3]) * x[i + 3];
            }
            for (; i < n; ++i)
                s0 += f(col[i]) * x[i];
            y[j] = ((s0 + s1) + (s2 + s3)) - f(col[j]) * x[j];
        }
    });
    takeOutMean(y, n);
}

// a = y'B2 y for a centred y (its part along the ones taken out first).
double halfDistanceForm(const std::vector<double>& d, std::size_t n, std::vector<double> y,
                        calc::ThreadTeam& team) {
    takeOutMean(y.data(), n);
    std::vector<double> by(n);
    centredProduct(
        d, n, [](double v) { return -0.5 * v; }, y.data(), by.data(), team);
    double a = 0.0;
    for (std::size_t j = 0; j < n; ++j)
        a += y[j] * by[j];
    return a;
}

// The next constant from c: the larger root of the parabola y'B(t)y =
// t^2/2 + 2a t + (g - 2a c - c^2/2) of a unit centred y with y'B(c)y = g < 0
// and a = y'B2 y (see approachCailliez); not above c when rounding has
// taken over.
double parabolaRoot(double c, double g, double a) {
    const double rest = g - 2.0 * a * c - 0.5 * c * c;
    return -2.0 * a + std::sqrt(std::max(4.0 * a * a - 2.0 * rest, 0.0));
}

// An eigenvalue within 1e-10 of the largest counts as zero.
double negligible(double largest) {
    return 1e-10 * std::max(std::fabs(largest), 1e-300);
}

// The bar from `from` towards `to` with every product of a Lanczos search
// (asked before each; true stops the search): two thirds of the way after
// 200 products, never all of it.
std::function<bool()> productSteps(const PcoaProgress& progress, double from, double to) {
    return [progress, from, to, products = 0]() mutable {
        const double done = products / (products + 100.0);
        ++products;
        return progress && progress(from + (to - from) * done);
    };
}

// Lingoes' constant: minus the smallest eigenvalue of B1 (Gower's centred
// matrix of -1/2 d^2) on the centred vectors where that is negative, else
// 0, from Lanczos steps whose products are made from d on the fly, run until
// the smallest Ritz value has settled to within 1e-10 of the largest (the
// rule of the eigenanalysis that follows and checks it). The bar moves from
// `from` towards `to` with every product. Returns 0 or Cancelled.
std::int32_t approachLingoes(const std::vector<double>& d, std::int32_t p, double& constant,
                             calc::ThreadTeam& team, const PcoaProgress& progress, double from, double to) {
    const std::size_t n = sz(p);
    std::vector<double> y;
    calc::CentredEigenpair pair;
    const calc::SmallestEigenStatus st = calc::smallestCentredEigenpair(
        [&](const double* x, double* out) {
            centredProduct(
                d, n, [](double v) { return -0.5 * v * v; }, x, out, team);
        },
        p, y, 300, 3000,
        [](double, double residual, double largest) { return residual <= negligible(largest); },
        productSteps(progress, from, to), pair);
    if (st == calc::SmallestEigenStatus::Cancelled)
        return Cancelled;
    if (pair.value < -negligible(pair.largest))
        constant = -pair.value;
    return 0;
}

// Cailliez's constant c* is the largest c at which the centred matrix of
// d + c, B(c) = B1 + 2c B2 + c^2/2 J (B1, B2 those of -1/2 d^2 and -1/2 d),
// is singular on the complement of the ones; from c* on it is positive
// semi-definite. With y a unit centred vector whose y'B(c)y = g is
// negative (best, the eigenvector of B(c)'s smallest eigenvalue),
// y'B(t)y = t^2/2 + 2a t + (g - 2a c - c^2/2), a = y'B2 y, is a convex
// parabola in t that bounds that smallest eigenvalue from above, so its
// larger root lies between c and c*: from `constant`, each step moves up to
// it (a Newton step for the minimum of such parabolas, quadratic near c*).
// The smallest eigenpair of each B(c) comes from Lanczos steps started from
// the last one's vector, each a product with B(c) made from d on the fly:
// a few dozen O(p^2) products in all where each eigenanalysis is O(p^3).
// Stops, with `constant` at most c*, once that eigenvalue has settled no
// lower than -1e-10 of the largest (the rule of the eigenanalysis that
// follows and checks it), or when the Lanczos steps do not settle. The bar
// moves from `from` towards `to` with every product. Returns 0 or
// Cancelled.
std::int32_t approachCailliez(const std::vector<double>& d, std::int32_t p, double& constant,
                              calc::ThreadTeam& team, const PcoaProgress& progress, double from, double to) {
    const std::size_t n = sz(p);
    std::vector<double> y;
    const std::function<bool()> stop = productSteps(progress, from, to);
    for (int step = 0; step < 100; ++step) {
        const double c = constant;
        const auto shifted = [c](double v) {
            const double t = v + c;
            return -0.5 * t * t;
        };
        calc::CentredEigenpair pair;
        const calc::SmallestEigenStatus st = calc::smallestCentredEigenpair(
            [&](const double* x, double* out) { centredProduct(d, n, shifted, x, out, team); }, p, y, 300,
            3000,
            [](double value, double residual, double largest) {
                const double tol = negligible(largest);
                // Settled to within tol, or a vector good for a step.
                return residual <= tol || (value + residual < -tol && residual <= 1e-3 * -value);
            },
            stop, pair);
        if (st == calc::SmallestEigenStatus::Cancelled)
            return Cancelled;
        if (!(pair.value < -negligible(pair.largest)))
            return 0;
        const double next = parabolaRoot(c, pair.value, halfDistanceForm(d, n, y, team));
        if (!(next > c))
            return 0;
        constant = next;
        if (st == calc::SmallestEigenStatus::Unsettled)
            return 0;
    }
    return 0;
}

} // namespace

bool isCategorical(const std::string& types, std::int32_t k) {
    const std::size_t u = sz(k);
    return u < types.size() && (types[u] == 'C' || types[u] == 'c');
}

std::vector<double> standardized(const double* x, std::int32_t p, std::int32_t t, const std::string& types,
                                 Standardize how) {
    std::vector<double> z(x, x + sz(p) * sz(t));
    if (how == Standardize::None)
        return z;
    for (std::int32_t k = 0; k < t; ++k) {
        if (isCategorical(types, k))
            continue;
        double* v = z.data() + sz(k) * sz(p);
        if (how == Standardize::Range) {
            const auto [lo, hi] = std::minmax_element(v, v + p);
            const double low = *lo, range = *hi - *lo;
            for (std::int32_t j = 0; j < p; ++j)
                v[j] = range > 0.0 ? (v[j] - low) / range : 0.0;
        } else {
            double mean = 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                mean += v[j];
            mean /= p;
            double ss = 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                ss += (v[j] - mean) * (v[j] - mean);
            const double sd = p > 1 ? std::sqrt(ss / (p - 1)) : 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                v[j] = sd > 0.0 ? (v[j] - mean) / sd : 0.0;
        }
    }
    return z;
}

void speciesDistances(const double* x, std::int32_t p, std::int32_t t, const std::string& types,
                      TraitDistance measure, Standardize how, std::vector<double>& d) {
    const std::size_t n = sz(p);
    d.assign(n * n, 0.0);
    if (measure == TraitDistance::Gower) {
        calc::gowerDistances(x, p, t, types, d.data());
        return;
    }
    const std::vector<double> z = standardized(x, p, t, types, how);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = j + 1; i < n; ++i) {
            double ss = 0.0;
            for (std::size_t k = 0; k < sz(t); ++k) {
                const double diff = z[i + k * n] - z[j + k * n];
                ss += diff * diff;
            }
            d[i + j * n] = d[j + i * n] = std::sqrt(ss);
        }
}

void singleTraitDistances(const double* x, std::int32_t p, std::int32_t t, std::int32_t k,
                          const std::string& types, TraitDistance measure, Standardize how,
                          std::vector<double>& d) {
    const std::size_t n = sz(p);
    d.assign(n * n, 0.0);
    if (measure == TraitDistance::Gower) {
        calc::gowerVariableDistances(x, p, k, types, d.data());
        return;
    }
    const std::vector<double> z = standardized(x, p, t, types, how);
    const double* v = z.data() + sz(k) * n;
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i)
            d[i + j * n] = std::fabs(v[i] - v[j]);
}

void communityWeightedMeans(const float* a, std::int32_t n, std::int32_t p, const double* x, std::int32_t t,
                            double* cwm) {
    std::vector<double> total(sz(n), 0.0);
    std::fill(cwm, cwm + sz(n) * sz(t), 0.0);
    for (std::int32_t j = 0; j < p; ++j) {
        const float* col = a + sz(j) * sz(n);
        for (std::int32_t i = 0; i < n; ++i) {
            const double w = col[i];
            if (w == 0.0)
                continue;
            total[sz(i)] += w;
            for (std::int32_t k = 0; k < t; ++k)
                cwm[sz(i) + sz(k) * sz(n)] += w * x[sz(j) + sz(k) * sz(p)];
        }
    }
    for (std::int32_t k = 0; k < t; ++k)
        for (std::int32_t i = 0; i < n; ++i)
            cwm[sz(i) + sz(k) * sz(n)] = total[sz(i)] > 0.0 ? cwm[sz(i) + sz(k) * sz(n)] / total[sz(i)] : 0.0;
}

void raoQ(const float* a, std::int32_t n, std::int32_t p, const double* d, double* out,
          calc::WorkerPool* pool) {
    constexpr std::int32_t Chunk = 64;
    const std::int32_t chunks = (n + Chunk - 1) / Chunk;
    auto work = [&](std::int32_t c, int) {
        std::vector<std::int32_t> idx;
        std::vector<double> share;
        for (std::int32_t i = c * Chunk; i < std::min(n, (c + 1) * Chunk); ++i) {
            unitShares(a, n, p, i, idx, share);
            double q = 0.0;
            for (std::size_t u = 0; u < idx.size(); ++u) {
                const double* dcol = d + sz(idx[u]) * sz(p);
                double inner = 0.0;
                for (std::size_t v = 0; v < idx.size(); ++v)
                    inner += dcol[idx[v]] * share[v];
                q += share[u] * inner;
            }
            out[i] = q;
        }
    };
    if (pool)
        pool->run(chunks, work);
    else
        for (std::int32_t c = 0; c < chunks; ++c)
            work(c, 0);
}

std::int32_t principalCoordinates(const std::vector<double>& d, std::int32_t p, Correction correction,
                                  bool withCoordinates, PrincipalCoordinates& out,
                                  const PcoaProgress& progress, int threads) {
    out = PrincipalCoordinates{};
    const std::size_t n = sz(p);
    if (p < 1)
        return 0;
    try {
        // One matrix of p x p for every analysis and the centred matrix
        // returned: each new one would cost as much again in the system's
        // fresh pages as in the filling.
        std::vector<double> b, values, vectors;
        const auto smallestOnly = [](const double*) { return std::int32_t{1}; };
        const auto negligibleOf = [](const std::vector<double>& v) { return negligible(v.front()); };
        double constant = 0.0, from = 0.0;
        // The centred matrix of the distances corrected by the constant so
        // far, and its negative.
        const auto corrected = [&](std::vector<double>& m) {
            if (correction == Correction::Cailliez)
                gowerCentred(
                    d, p, [constant](double v) { return v + constant; }, m);
            else if (correction == Correction::Lingoes && constant != 0.0)
                gowerCentred(
                    d, p, [constant](double v) { return std::sqrt(v * v + 2.0 * constant); }, m);
            else
                gowerCentred(
                    d, p, [](double v) { return v; }, m);
        };
        const auto negated = [&](std::vector<double>& m) {
            corrected(m);
            for (double& v : m)
                v = -v;
        };
        const auto positiveAxes = [&](const double* v) {
            if (!withCoordinates)
                return std::int32_t{0};
            const double tol = negligible(v[0]);
            std::int32_t k = 0;
            while (k < p && v[k] > tol)
                ++k;
            return k;
        };
        // The spectrum the axes are counted from: the last analysis of the
        // matrix of the constant found (with the vectors of the axes when
        // `kept`).
        bool counted = false, kept = false;
        const int wanted = threads > 0 ? threads : calc::WorkerPool::defaultThreads();
        calc::ThreadTeam team(
            correction != Correction::None && n >= ThreadedSpecies ? static_cast<std::size_t>(wanted) : 1);
        // The analysis after a search, which checks the constant, takes
        // nearly all the bar left; one after it (seldom) most of what is
        // left then.
        const auto checkingAnalysis = [&](const auto& build, const auto& howMany) {
            const double to = from + 0.9 * (1.0 - from);
            const std::int32_t st =
                analyse(b, p, build, howMany, values, vectors, threads, progress, from, to);
            from = to;
            return st;
        };
        if (correction == Correction::Lingoes) {
            // Lanczos steps find the constant (see approachLingoes); the
            // eigenanalysis of the corrected matrix then gives the spectrum
            // and checks that none is negative. Should one be, the
            // correction shifts every eigenvalue on the centred vectors by
            // the change of the constant, so the constant takes it up and
            // the analysis is made again.
            if (const std::int32_t st = approachLingoes(d, p, constant, team, progress, 0.0, SearchShare))
                return st;
            from = SearchShare;
            for (int step = 0; !counted; ++step) {
                if (step == 3)
                    return 30;
                if (const std::int32_t st = checkingAnalysis(corrected, positiveAxes))
                    return st;
                if (values.back() >= -negligibleOf(values))
                    counted = kept = true;
                else
                    constant -= values.back();
            }
        } else if (correction == Correction::Cailliez) {
            // Lanczos steps bring the constant to c* (see
            // approachCailliez); the eigenanalysis of B(c*) then gives the
            // spectrum the axes are counted from and checks that none is
            // negative. Should one be, Newton steps on eigenanalyses of
            // -B(c), whose largest eigenvector is B(c)'s smallest, go on.
            if (const std::int32_t st = approachCailliez(d, p, constant, team, progress, 0.0, SearchShare))
                return st;
            from = SearchShare;
            for (int step = 0; !counted; ++step) {
                if (step == 100)
                    return 30;
                if (const std::int32_t st = checkingAnalysis(negated, smallestOnly))
                    return st;
                std::reverse(values.begin(), values.end());
                for (double& v : values)
                    v = -v;
                const double g = values.back();
                if (g >= -negligibleOf(values)) {
                    counted = true;
                    break;
                }
                const double c = constant;
                constant = parabolaRoot(c, g, halfDistanceForm(d, n, vectors, team));
                if (!(constant > c))
                    return 30; // the parabola cannot lie below: rounding has taken over
            }
        }
        if (!counted || (withCoordinates && !kept)) {
            if (const std::int32_t st =
                    analyse(b, p, corrected, positiveAxes, values, vectors, threads, progress, from, 1.0))
                return st;
        }
        // The analyses leave b reduced.
        corrected(b);
        out.constant = constant;
        const double tol = negligibleOf(values);
        std::vector<std::size_t> pos, neg;
        for (std::size_t k = 0; k < n; ++k) {
            if (values[k] > tol)
                pos.push_back(k);
            else if (correction == Correction::None && values[k] < -tol)
                neg.push_back(k);
        }
        // negative axes: the most negative first
        std::reverse(neg.begin(), neg.end());
        out.positive = static_cast<std::int32_t>(pos.size());
        out.negative = static_cast<std::int32_t>(neg.size());
        for (const auto* list : {&pos, &neg})
            for (std::size_t k : *list)
                out.values.push_back(values[k]);
        if (withCoordinates) {
            out.coords.assign(n * pos.size(), 0.0);
            for (std::size_t k = 0; k < pos.size(); ++k) {
                const double root = std::sqrt(values[k]);
                for (std::size_t j = 0; j < n; ++j)
                    out.coords[j + k * n] = vectors[j + k * n] * root;
            }
        }
        out.centred = std::move(b);
    } catch (const std::bad_alloc&) {
        return 9;
    }
    return 0;
}

void centredDispersion(const float* a, std::int32_t n, std::int32_t p, const double* b, double* out) {
    std::vector<std::int32_t> idx;
    std::vector<double> share, row;
    for (std::int32_t i = 0; i < n; ++i) {
        unitShares(a, n, p, i, idx, share);
        // |y_j - c|^2 = b_jj - 2 (B s)_j + s'B s for the shares s.
        row.assign(idx.size(), 0.0);
        double centre = 0.0;
        for (std::size_t u = 0; u < idx.size(); ++u) {
            const double* col = b + sz(idx[u]) * sz(p);
            double r = 0.0;
            for (std::size_t v = 0; v < idx.size(); ++v)
                r += col[idx[v]] * share[v];
            row[u] = r;
            centre += share[u] * r;
        }
        double f = 0.0;
        for (std::size_t u = 0; u < idx.size(); ++u) {
            const double s2 = b[sz(idx[u]) * (sz(p) + 1)] - 2.0 * row[u] + centre;
            f += share[u] * std::sqrt(std::max(s2, 0.0));
        }
        out[i] = f;
    }
}

void functionalDispersion(const float* a, std::int32_t n, std::int32_t p, const double* y, std::int32_t axes,
                          std::int32_t positive, double* out) {
    std::vector<std::int32_t> idx;
    std::vector<double> share, centroid(sz(axes));
    for (std::int32_t i = 0; i < n; ++i) {
        unitShares(a, n, p, i, idx, share);
        std::fill(centroid.begin(), centroid.end(), 0.0);
        for (std::int32_t k = 0; k < axes; ++k)
            for (std::size_t u = 0; u < idx.size(); ++u)
                centroid[sz(k)] += share[u] * y[sz(idx[u]) + sz(k) * sz(p)];
        double f = 0.0;
        for (std::size_t u = 0; u < idx.size(); ++u) {
            double s2 = 0.0;
            for (std::int32_t k = 0; k < axes; ++k) {
                const double diff = y[sz(idx[u]) + sz(k) * sz(p)] - centroid[sz(k)];
                s2 += k < positive ? diff * diff : -diff * diff;
            }
            f += share[u] * std::sqrt(std::max(s2, 0.0));
        }
        out[i] = f;
    }
}

void basicDiversity(const double* v, std::int32_t n, std::int32_t m, double* richness, double* shannon,
                    double* simpson) {
    for (std::int32_t i = 0; i < n; ++i) {
        double total = 0.0;
        std::int32_t present = 0;
        for (std::int32_t k = 0; k < m; ++k)
            if (const double x = v[sz(i) + sz(k) * sz(n)]; x > 0.0) {
                total += x;
                ++present;
            }
        double h = 0.0, sumSq = 0.0;
        for (std::int32_t k = 0; present > 0 && k < m; ++k)
            if (const double x = v[sz(i) + sz(k) * sz(n)]; x > 0.0) {
                const double share = x / total;
                h -= share * std::log(share);
                sumSq += share * share;
            }
        richness[i] = static_cast<double>(present);
        shannon[i] = h;
        simpson[i] = present > 0 ? 1.0 - sumSq : 0.0;
    }
}

} // namespace traitdiversity
