#include "traitdiversity7/FunctionalDiversity.h"

#include "calc/EigenSym.h"
#include "calc/GowerDistance.h"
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

// Gower's centred matrix of -1/2 d^2 (off-diagonal d transformed by f
// first), lower triangle and diagonal, into b (p x p).
template <typename F>
void gowerCentred(const std::vector<double>& d, std::int32_t p, F&& f, std::vector<double>& b) {
    const std::size_t n = sz(p);
    b.assign(n * n, 0.0);
    std::vector<double> rowMean(n, 0.0);
    double grand = 0.0;
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) {
            const double dij = i == j ? 0.0 : f(d[i + j * n]);
            const double v = -0.5 * dij * dij;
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

// Smallest and largest eigenvalue of the centred matrix (values only).
std::int32_t extremeEigenvalues(std::vector<double>& b, std::int32_t p, double& smallest, double& largest) {
    std::vector<float> eig(sz(p));
    std::int32_t status = 0, row = 0;
    calc::EIGENSYMUNREPORTED(p, status, row, b.data(), eig.data(), calc::EigenMode::ValuesOnly);
    if (status != 0)
        return status == 9 ? 9 : 30;
    largest = eig.front();
    smallest = eig.back();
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
                                  PrincipalCoordinates& out, const std::function<void()>& step) {
    out = PrincipalCoordinates{};
    const std::size_t n = sz(p);
    try {
        std::vector<double> b;
        double constant = 0.0;
        if (correction == Correction::Lingoes) {
            gowerCentred(
                d, p, [](double v) { return v; }, b);
            double smallest = 0.0, largest = 0.0;
            if (const std::int32_t st = extremeEigenvalues(b, p, smallest, largest); st != 0)
                return st;
            if (smallest < -1e-10 * std::fabs(largest))
                constant = -smallest;
        } else if (correction == Correction::Cailliez) {
            // The smallest eigenvalue of the centred matrix of (d + c) is
            // non-negative from Cailliez's constant on (his theorem), so
            // the constant is bracketed and halved down to it.
            auto smallestAt = [&](double c, double& smallest) {
                if (step)
                    step();
                gowerCentred(
                    d, p, [c](double v) { return v + c; }, b);
                double largest = 0.0;
                const std::int32_t st = extremeEigenvalues(b, p, smallest, largest);
                if (st == 0 && smallest >= -1e-10 * std::fabs(largest))
                    smallest = 0.0;
                return st;
            };
            double smallest = 0.0;
            if (const std::int32_t st = smallestAt(0.0, smallest); st != 0)
                return st;
            if (smallest < 0.0) {
                double dmax = 0.0;
                for (double v : d)
                    dmax = std::max(dmax, v);
                double lo = 0.0, hi = dmax > 0.0 ? dmax : 1.0;
                for (int guard = 0; guard < 60; ++guard) {
                    if (const std::int32_t st = smallestAt(hi, smallest); st != 0)
                        return st;
                    if (smallest >= 0.0)
                        break;
                    lo = hi;
                    hi *= 2.0;
                }
                for (int step = 0; step < 60 && hi - lo > 1e-12 * hi; ++step) {
                    const double mid = 0.5 * (lo + hi);
                    if (const std::int32_t st = smallestAt(mid, smallest); st != 0)
                        return st;
                    (smallest >= 0.0 ? hi : lo) = mid;
                }
                constant = hi;
            }
        }
        if (correction == Correction::Cailliez)
            gowerCentred(
                d, p, [constant](double v) { return v + constant; }, b);
        else if (correction == Correction::Lingoes)
            gowerCentred(
                d, p, [constant](double v) { return std::sqrt(v * v + 2.0 * constant); }, b);
        else
            gowerCentred(
                d, p, [](double v) { return v; }, b);
        out.constant = constant;

        std::vector<float> eig(n);
        std::int32_t status = 0, row = 0;
        calc::EIGENSYMUNREPORTED(p, status, row, b.data(), eig.data(), calc::EigenMode::ValuesAndVectors);
        if (status != 0)
            return status == 9 ? 9 : 30;
        // Eigenvalues in double from the Rayleigh quotients of the vectors
        // (the routine rounds its values to single precision).
        std::vector<double> lambda(n);
        std::vector<double> bv(n);
        // b now holds the vectors; the quotient needs the matrix again.
        std::vector<double> centred;
        if (correction == Correction::Cailliez)
            gowerCentred(
                d, p, [constant](double v) { return v + constant; }, centred);
        else if (correction == Correction::Lingoes)
            gowerCentred(
                d, p, [constant](double v) { return std::sqrt(v * v + 2.0 * constant); }, centred);
        else
            gowerCentred(
                d, p, [](double v) { return v; }, centred);
        for (std::size_t k = 0; k < n; ++k) {
            const double* v = b.data() + (n - 1 - k) * n; // k-th largest
            double q = 0.0;
            for (std::size_t j = 0; j < n; ++j) {
                double s = 0.0;
                for (std::size_t i = 0; i < n; ++i)
                    s += centred[i + j * n] * v[i];
                q += s * v[j];
            }
            lambda[k] = q;
        }
        const double largest = n > 0 ? std::fabs(lambda[0]) : 0.0;
        const double tol = 1e-10 * std::max(largest, 1e-300);
        std::vector<std::size_t> pos, neg;
        for (std::size_t k = 0; k < n; ++k) {
            if (lambda[k] > tol)
                pos.push_back(k);
            else if (correction == Correction::None && lambda[k] < -tol)
                neg.push_back(k);
        }
        // negative axes: the most negative first
        std::reverse(neg.begin(), neg.end());
        out.positive = static_cast<std::int32_t>(pos.size());
        out.negative = static_cast<std::int32_t>(neg.size());
        const std::size_t axes = pos.size() + neg.size();
        out.coords.assign(n * axes, 0.0);
        out.values.assign(axes, 0.0);
        std::size_t at = 0;
        for (const auto* list : {&pos, &neg})
            for (std::size_t k : *list) {
                const double* v = b.data() + (n - 1 - k) * n;
                const double root = std::sqrt(std::fabs(lambda[k]));
                for (std::size_t j = 0; j < n; ++j)
                    out.coords[j + at * n] = v[j] * root;
                out.values[at] = lambda[k];
                ++at;
            }
    } catch (const std::bad_alloc&) {
        return 9;
    }
    return 0;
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
