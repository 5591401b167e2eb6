// The numerical core of fuzzy set ordination, free of files.
//
// Units are indexed 0..n-1. Similarities are held as a packed lower
// triangle: the pair (i, j), i > j, at i(i-1)/2 + j.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace setgradient {

inline std::size_t pairAt(std::size_t i, std::size_t j) {
    return i > j ? i * (i - 1) / 2 + j : j * (j - 1) / 2 + i;
}

// Actual membership: the values rescaled to 0-1, (x - min) / (max - min).
// False (mu untouched) when every value is the same.
bool actualMembership(const std::vector<double>& x, std::vector<double>& mu);

// Apparent membership of every unit: the mean of the OTHER units' actual
// memberships weighted by their similarity to it,
//   mu'(i) = sum_{j != i} s(i,j) mu(j) / sum_{j != i} s(i,j).
// A unit with no similarity to any other takes the plain mean of the
// others' memberships (the limit of equal similarities).
// `order` (optional, size n) permutes the memberships: unit j carries
// mu[order[j]], which is how the randomization test reassigns the variable.
void apparentMembership(const std::vector<double>& similarity, const std::vector<double>& mu,
                        const std::int32_t* order, std::vector<double>& apparent);

// The denominators above, sum_{j != i} s(i,j), for n units: they do not
// depend on the memberships, so repeated calls share them.
std::vector<double> similaritySums(const std::vector<double>& similarity, std::size_t n);

// The same with the sums given and the memberships already in unit order:
// one pass over the triangle, two multiply-adds a pair.
void apparentMembership(const std::vector<double>& similarity, const std::vector<double>& sums,
                        const std::vector<double>& mu, std::vector<double>& apparent);

// Pearson's product-moment r in double precision (two-pass means); 0 when
// either vector has no variance.
double pearson(const std::vector<double>& a, const std::vector<double>& b);

// The part of y that the earlier axes leave unexplained: the residuals of
// the least-squares regression of y on the axes with an intercept,
// computed by modified Gram-Schmidt on the centred axes (an axis that the
// ones before it explain to within 1e-12 of its own sum of squares is
// passed over, which keeps the step stable when axes are collinear).
std::vector<double> residualsOnAxes(const std::vector<double>& y,
                                    const std::vector<std::vector<double>>& axes);

// Pearson's r over all pairs of units between the Euclidean distances in
// the space of the axes given and the community distances d = 1 - s.
// `squared` (size n(n-1)/2) holds the squared ordination distances of the
// axes before and is updated with `axis` before r is taken.
double distanceCorrelation(const std::vector<double>& similarity, const std::vector<double>& axis,
                           std::vector<double>& squared);

} // namespace setgradient
