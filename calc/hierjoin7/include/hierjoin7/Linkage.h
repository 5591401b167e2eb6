// Fusion of two groups: the combinatorial (Lance-Williams) distance update
// of the eight linkage methods, the centroid recomputation for the Jaccard
// measure, and the merge of the member chains.
#pragma once

#include "hierjoin7/ClusterState.h"

#include <cstdint>

namespace hierjoin {

// Names of the methods 1..8 as the result file prints them, 20 characters.
extern const char* const LINKAGEMETHODS[8];

struct LinkCoefficients {
    float ai = 0, aj = 0, b = 0, g = 0;
};

// Coefficients of method 1..8 for groups of sizes ni, nj and a third group
// of size nk (Lance & Williams 1967; Ward 1963; flexible beta with the given
// beta). Each coefficient is rounded to single precision when formed. False
// for a method outside 1..8.
bool linkCoefficients(std::int32_t method, std::int32_t ni, std::int32_t nj, std::int32_t nk, float beta,
                      LinkCoefficients& c);

// LINKUPDATE: after the pair (i, j), i < j, was chosen and before the sizes
// change, the distance from the new group to every other group k:
//   D'(k) = ((ai D(i,k) + aj D(j,k)) + b D(i,j)) + g |D(i,k) - D(j,k)|
// in single precision, each product and partial sum rounded, written into
// row and column i; D(i,i) = 0. For measure 3 (Jaccard) with the centroid
// method the groups' summed data are merged instead and D(i,k) becomes the
// squared Jaccard distance between the two centroids (the combinatorial
// formula holds for squared Euclidean distances only). The coefficient b is
// stored back into beta. Method outside 1..8: error 60, reported here.
// Caveats: the median and centroid updates describe group centres only
// for squared Euclidean distances; with other measures they can give
// reversals (a later fusion at a smaller distance) and even negative
// values. Single precision throughout, as the printed digits assume.
std::int32_t LINKUPDATE(std::int32_t i, std::int32_t j, ClusterState& s, std::int32_t measure,
                        std::int32_t method, float& beta, std::int32_t& status);

// MERGEGROUPS: size(i) += size(j), size(j) = 0, j's chain appended behind
// the last member of i.
void MERGEGROUPS(ClusterState& s, std::int32_t i, std::int32_t j);

} // namespace hierjoin
