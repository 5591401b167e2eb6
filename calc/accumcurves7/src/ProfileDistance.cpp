/*
 * Measures how far apart two species profiles are, by the formula whose code was given at
 * construction. The call first gathers the totals or sums of squares that the code needs, then a
 * switch applies the formula. The stored column means serve chi-squared and the ranges serve
 * Gower; both are indexed by species like the profiles, so they need at least m entries for those
 * codes. Cases with a zero denominator, and unknown codes, give 0.
 */
#include "accumcurves7/ProfileDistance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace accumcurves {

ProfileDistance::ProfileDistance(std::int32_t code, std::vector<double> columnMeans,
                                 std::vector<double> columnRanges)
    : code_(code), means_(std::move(columnMeans)), ranges_(std::move(columnRanges)) {}

namespace {
// Guards the final division: with two empty profiles the denominator is 0 and the distance is 0.
double quotient(double num, double den) {
    return den > 0.0 ? num / den : 0.0;
}
} // namespace

double ProfileDistance::operator()(const double* a, const double* b, std::int32_t m) const {
    double ta = 0.0, tb = 0.0, sa = 0.0, sb = 0.0;
    // Codes 1 and 3 use the totals in their denominators; 2, 7 and 9 divide by them to get
    // proportions.
    const bool needTotals = code_ == 1 || code_ == 2 || code_ == 3 || code_ == 7 || code_ == 9;
    const bool needSquares = code_ == 5;
    if (needTotals)
        for (std::int32_t k = 0; k < m; ++k) {
            ta += a[k];
            tb += b[k];
        }
    if (needSquares)
        for (std::int32_t k = 0; k < m; ++k) {
            sa += a[k] * a[k];
            sb += b[k] * b[k];
        }
    double sum = 0.0;
    switch (code_) {
    case 1: // Sorensen (Bray-Curtis): sum|a-b| / (Ta+Tb)
        // For a = (2, 1) and b = (1, 3) the sum is 1 + 2 = 3 and the totals are 3 and 4, giving
        // 3/7.
        for (std::int32_t k = 0; k < m; ++k)
            sum += std::fabs(a[k] - b[k]);
        return quotient(sum, ta + tb);
    case 2: // relative Sorensen: half the city-block distance of the proportions
        // Proportions need both totals, so one empty profile is enough to give 0.
        if (ta <= 0.0 || tb <= 0.0)
            return 0.0;
        for (std::int32_t k = 0; k < m; ++k)
            sum += std::fabs(a[k] / ta - b[k] / tb);
        return 0.5 * sum;
    case 3: { // quantitative Jaccard: 1 - W/(Ta+Tb-W)
        // For a = (2, 1) and b = (1, 3), W = 1 + 1 = 2, the denominator is 3 + 4 - 2 = 5 and the
        // distance is 1 - 2/5 = 0.6.
        for (std::int32_t k = 0; k < m; ++k)
            sum += std::min(a[k], b[k]);
        const double den = ta + tb - sum;
        return den > 0.0 ? 1.0 - sum / den : 0.0;
    }
    case 4:
    case 8: // Euclidean and its square
        for (std::int32_t k = 0; k < m; ++k)
            sum += (a[k] - b[k]) * (a[k] - b[k]);
        return code_ == 4 ? std::sqrt(sum) : sum;
    case 5: { // chord distance: Euclidean between profiles of unit length
        if (sa <= 0.0 || sb <= 0.0)
            return 0.0;
        const double ra = 1.0 / std::sqrt(sa), rb = 1.0 / std::sqrt(sb);
        for (std::int32_t k = 0; k < m; ++k) {
            const double d = a[k] * ra - b[k] * rb;
            sum += d * d;
        }
        return std::sqrt(sum);
    }
    // Maps r = 1 to 0 and r = -1 to 1.
    case 6: { // (1 - r) / 2, r Pearson's r across the species (two-pass for accuracy)
        double ma = 0.0, mb = 0.0;
        for (std::int32_t k = 0; k < m; ++k) {
            ma += a[k];
            mb += b[k];
        }
        ma /= m;
        mb /= m;
        double sab = 0.0, saa = 0.0, sbb = 0.0;
        for (std::int32_t k = 0; k < m; ++k) {
            const double da = a[k] - ma, db = b[k] - mb;
            sab += da * db;
            saa += da * da;
            sbb += db * db;
        }
        // A profile with the same value for every species has no variance and so no r; the
        // distance is then 0.
        if (saa <= 0.0 || sbb <= 0.0)
            return 0.0;
        return (1.0 - sab / std::sqrt(saa * sbb)) / 2.0;
    }
    case 7: // chi-squared: proportions weighted by the inverse species mean
        if (ta <= 0.0 || tb <= 0.0)
            return 0.0;
        for (std::int32_t k = 0; k < m; ++k) {
            const double c = means_[static_cast<std::size_t>(k)];
            // A species with mean 0 is left out, since its weight would divide by zero.
            if (c > 0.0) {
                const double d = a[k] / ta - b[k] / tb;
                sum += d * d / c;
            }
        }
        return std::sqrt(sum);
    // Equal proportions give 0; profiles that share no species give 1, because the cross term of
    // (p - q)^2 vanishes.
    case 9: { // Morisita-Horn on proportions: sum(p-q)^2 / (sum p^2 + sum q^2)
        if (ta <= 0.0 || tb <= 0.0)
            return 0.0;
        double pp = 0.0, qq = 0.0;
        for (std::int32_t k = 0; k < m; ++k) {
            const double p = a[k] / ta, q = b[k] / tb;
            sum += (p - q) * (p - q);
            pp += p * p;
            qq += q * q;
        }
        return quotient(sum, pp + qq);
    }
    case 10:
    case 11: { // Gower: mean range-scaled difference; 11 skips double zeros
        std::int32_t counted = 0;
        for (std::int32_t k = 0; k < m; ++k) {
            // For a = (0, 2), b = (0, 4) and ranges (5, 4) the sum is 2/4 = 0.5. Code 10 divides
            // by 2 species and gives 0.25; code 11 skips the first and gives 0.5.
            if (code_ == 11 && a[k] == 0.0 && b[k] == 0.0)
                continue;
            // Counted before the range test, so a species with range 0 adds nothing to the sum but
            // still lowers the mean.
            ++counted;
            const double r = ranges_[static_cast<std::size_t>(k)];
            if (r > 0.0)
                sum += std::fabs(a[k] - b[k]) / r;
        }
        return counted > 0 ? sum / counted : 0.0;
    }
    default:
        return 0.0;
    }
}

} // namespace accumcurves
