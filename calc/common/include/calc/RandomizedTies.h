// How a randomization test compares a figure of randomized data with the
// real data's figure, for every library that runs one.
//
// The real figure and the randomized ones are reached by different
// arithmetic: single-precision data and distances, an iteration stopped at
// its tolerance, a partial eigenanalysis against a full one, sums taken in
// another order. A randomization that gives back the real figure exactly
// (a column shuffle that keeps the eigenvalues, a row order that
// reproduces the predictors) therefore comes out a few units of its last
// places off, on either side. Within RoundingShare of the figure's scale
// the two are the same figure, and a tie counts as at least as extreme:
// the test then gives the same p whatever the units of the data.
//
// The scale is the size against which a figure's rounding is measured: the
// figure itself, or, for eigenvalues, the largest of the analysis, since an
// eigenproblem's rounding is a share of its largest eigenvalue. A real
// eigenvalue that is zero within that rounding belongs to an axis that is
// not there: comparing rounding noise with rounding noise tests nothing, so
// such an axis gets no p.
#pragma once

#include <algorithm>
#include <cmath>

namespace calc {

// The share of a figure's scale within which two figures are one.
inline constexpr double RoundingShare = 1.0e-5;

// The rounding of a real figure: RoundingShare of the larger of its own
// size and `scale`.
inline double roundingOf(double real, double scale = 0.0) {
    return RoundingShare * std::max(std::fabs(real), std::fabs(scale));
}

// Whether a randomized figure counts as at least as large as the real one
// (a test where large figures are extreme). NaN never counts.
inline bool countsAsAtLeast(double randomized, double real, double scale = 0.0) {
    return randomized >= real - roundingOf(real, scale);
}

// Whether a randomized figure counts as at most as large as the real one
// (a test where small figures are extreme: stress, delta). NaN never
// counts.
inline bool countsAsAtMost(double randomized, double real, double scale = 0.0) {
    return randomized <= real + roundingOf(real, scale);
}

// Whether a real figure is zero but for rounding, against `scale` (for an
// eigenvalue, the largest eigenvalue of the analysis).
inline bool zeroByRounding(double value, double scale) {
    return std::fabs(value) <= RoundingShare * std::fabs(scale);
}

} // namespace calc
