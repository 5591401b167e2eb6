// Reciprocal averaging (correspondence analysis) of one group: the first
// non-trivial axis of the weighted incidence matrix F (F_ik = w_i v_k when
// member i holds attribute k), i.e. the second eigenvector of
// D_R^-1 F D_C^-1 F', found by the block iteration of Hill's TWINSPAN
// (Hill 1979): each power step is extended by three further
// reciprocal-averaging steps orthogonalised against the earlier ones
// (a short Lanczos sequence) and the 4 x 4 tridiagonal problem of the
// block gives the next start vector.
#pragma once

#include "divisplit7/LocalGroup.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <vector>

namespace divisplit {

struct RaWeights {
    std::vector<double> w;    // member weights
    std::vector<double> freq; // weighted frequency of each local attribute
    std::vector<double> v;    // ordination weight of each local attribute
};

// w_i = global item weight; f_k = sum of w_i over members holding k;
// v_k = (0.01 + 0.99 min(0.2, f_k / W) / 0.2) x attribute weight: attributes
// held by less than a fifth of the group's weight are downweighted.
void RAWEIGHTS(const LocalGroup& group, const std::vector<double>& itemWeight,
               const std::vector<double>& attributeWeight, RaWeights& weights);

struct RaResult {
    std::vector<double> scores; // centred, unit R-norm
    double eigenvalue = 0.0;
    double residual = 0.0; // beta1 of the last iteration
    std::int32_t iterations = 0;
    bool divisible = false;
};

inline constexpr double RaTolerance = 1.0e-7;

// Returns 0, or 50 when the user cancelled at the gauge (reported here).
// Writes the eigenvalue line (and the "RA TROUBLE" lines when the
// iteration did not converge) to out when out is given; a group whose
// eigenvalue is not above 0.00001 is returned not divisible, silently.
std::int32_t RECIPAVG(const LocalGroup& group, const RaWeights& weights, RaResult& result,
                      calc::TextFile* out);

} // namespace divisplit
