/*
 * Computes memberships, their correlations and the residuals used for later axes, all on plain
 * vectors with no state kept between calls. A variable passes through actualMembership, then
 * apparentMembership, and pearson compares the two results. For several axes, residualsOnAxes
 * prepares the next variable and distanceCorrelation adds the new axis to squared distances that
 * the caller keeps. The loops over pairs walk the packed triangle in storage order, so the
 * similarity vector must hold n(n-1)/2 values.
 */
#include "setgradient/FuzzySetOrdination.h"

#include <algorithm>
#include <cmath>

namespace setgradient {

bool actualMembership(const std::vector<double>& x, std::vector<double>& mu) {
    if (x.empty())
        return false;
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double low = *lo, range = *hi - *lo;
    // Written as a negation so that a NaN range is refused as well as a zero one; this also keeps
    // the division below from dividing by zero.
    if (!(range > 0.0))
        return false;
    mu.resize(x.size());
    // The values 2, 5 and 12 have range 10 and become 0, 0.3 and 1.
    for (std::size_t i = 0; i < x.size(); ++i)
        mu[i] = (x[i] - low) / range;
    return true;
}

std::vector<double> similaritySums(const std::vector<double>& similarity, std::size_t n) {
    std::vector<double> sums(n, 0.0);
    // k runs through (1,0), (2,0), (2,1), (3,0) and so on, the order pairAt gives, so no index has
    // to be computed for a pair.
    for (std::size_t i = 1, k = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j, ++k) {
            sums[i] += similarity[k];
            sums[j] += similarity[k];
        }
    return sums;
}

void apparentMembership(const std::vector<double>& similarity, const std::vector<double>& sums,
                        const std::vector<double>& mu, std::vector<double>& apparent) {
    const std::size_t n = mu.size();
    apparent.assign(n, 0.0);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double mi = mu[i];
        total += mi;
        // Row i starts after the i(i-1)/2 pairs of the rows before it: row 3 starts at 3. For i =
        // 0 the product is 0 and the inner loop does not run.
        const double* s = similarity.data() + (i * (i - 1) / 2);
        double* a = apparent.data();
        double sumI = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            sumI += s[j] * mu[j];
            a[j] += s[j] * mi;
        }
        // This adds the units before i; the units after it add their share through a[j] when their
        // own rows are reached. The sum is complete only after the outer loop.
        a[i] += sumI;
    }
    for (std::size_t i = 0; i < n; ++i)
        apparent[i] = sums[i] > 0.0 ? apparent[i] / sums[i]
                      : n > 1       ? (total - mu[i]) / static_cast<double>(n - 1)
                                    : 0.0;
}

// Copies the memberships and sums the similarities afresh at each call; repeated calls on one
// matrix are cheaper through the overload that takes the sums.
void apparentMembership(const std::vector<double>& similarity, const std::vector<double>& mu,
                        const std::int32_t* order, std::vector<double>& apparent) {
    std::vector<double> carried(mu);
    if (order)
        for (std::size_t i = 0; i < mu.size(); ++i)
            carried[i] = mu[static_cast<std::size_t>(order[i])];
    apparentMembership(similarity, similaritySums(similarity, mu.size()), carried, apparent);
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n < 2)
        return 0.0;
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double saa = 0.0, sbb = 0.0, sab = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double da = a[i] - ma, db = b[i] - mb;
        saa += da * da;
        sbb += db * db;
        sab += da * db;
    }
    return saa > 0.0 && sbb > 0.0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

std::vector<double> residualsOnAxes(const std::vector<double>& y,
                                    const std::vector<std::vector<double>>& axes) {
    const std::size_t n = y.size();
    auto centred = [n](const std::vector<double>& v) {
        double m = 0.0;
        for (double x : v)
            m += x;
        m /= static_cast<double>(n);
        std::vector<double> c(v);
        for (double& x : c)
            x -= m;
        return c;
    };
    auto dot = [n](const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            s += a[i] * b[i];
        return s;
    };
    std::vector<double> e = centred(y);
    std::vector<std::vector<double>> basis;
    for (const std::vector<double>& axis : axes) {
        std::vector<double> q = centred(axis);
        const double own = dot(q, q);
        for (const std::vector<double>& b : basis) {
            const double c = dot(q, b);
            for (std::size_t i = 0; i < n; ++i)
                q[i] -= c * b[i];
        }
        // What remains of the axis is compared with its own size, so the test does not depend on
        // the axis's scale. A constant axis has 0 on both sides and is passed over too, before the
        // division by its length.
        const double left = dot(q, q);
        if (!(left > 1e-12 * own))
            continue;
        const double scale = 1.0 / std::sqrt(left);
        for (double& x : q)
            x *= scale;
        // The coefficient is taken from the running residual, not from y, which limits the
        // build-up of rounding error over several axes.
        const double c = dot(e, q);
        for (std::size_t i = 0; i < n; ++i)
            e[i] -= c * q[i];
        basis.push_back(std::move(q));
    }
    return e;
}

double distanceCorrelation(const std::vector<double>& similarity, const std::vector<double>& axis,
                           std::vector<double>& squared) {
    const std::size_t n = axis.size();
    const std::size_t pairs = n * (n - 1) / 2;
    // The first call, with an empty vector, creates zeros; later calls with the same n leave the
    // sums of the earlier axes in place.
    squared.resize(pairs, 0.0);
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 1, k = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j, ++k) {
            const double g = axis[i] - axis[j];
            // Squared differences add up over axes: differences of 0.3 and then 0.4 give 0.09 +
            // 0.16 = 0.25, a distance of 0.5.
            squared[k] += g * g;
            sx += std::sqrt(squared[k]);
            sy += 1.0 - similarity[k];
        }
    if (pairs < 2)
        return 0.0;
    const double mx = sx / static_cast<double>(pairs), my = sy / static_cast<double>(pairs);
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (std::size_t k = 0; k < pairs; ++k) {
        const double dx = std::sqrt(squared[k]) - mx, dy = (1.0 - similarity[k]) - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    return sxx > 0.0 && syy > 0.0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

} // namespace setgradient
