// The description of the species for their classification: each species
// gets the "fidelity" attributes of the sample groups (tree nodes) in which
// it is relatively more frequent than elsewhere. For node k with N_k
// pseudospecies occurrences (of N in all) and F_k of the species' E, the
// ratio (N - N_k) F_k / (N_k (E - F_k) + 1e-7) gives attribute 3k-2 at 0.8
// or more, 3k-1 at 2 or more and 3k at 6 or more (0-based here: 3k-3, 3k-2,
// 3k-1). Also turns the sample lists into (species, highest level) pairs.
#pragma once

#include "divisplit7/ItemLists.h"
#include "divisplit7/PseudoSpecies.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <vector>

namespace divisplit {

struct SpeciesData {
    ItemLists pairs;                     // per sample: 0-based species, in column order
    std::vector<std::int8_t> pairLevel;  // parallel to pairs.entries: highest level reached
    ItemLists attributes;                // per species: 0-based fidelity attributes
    std::vector<double> speciesWeight;   // item weights of the species mode
    std::vector<double> attributeWeight; // 3G weights
    std::int32_t nodes = 0;              // G
};

// sampleGroup: final sample groups, truncated here in place (while 3q > M,
// q = q/2). sampleWeight: 1.0 per sample. halfLength: L/2 of the run. On a
// lack of space writes "Program stopped. Insufficient matrix space to
// continue." and reports error 9; returns 0 or 9.
std::int32_t prepareSpeciesData(const PseudoSpeciesTable& table, const std::vector<double>& pseudoWeight,
                                const std::vector<double>& sampleWeight, std::int64_t matrixSpace,
                                std::int64_t halfLength, std::vector<std::int32_t>& sampleGroup,
                                SpeciesData& data, calc::TextFile& out);

// The fidelity ratio (N - N_k) F_k / (N_k (E - F_k) + 1e-7) of a species
// with F_k of its E occurrences in node k (N_k of N), in single precision.
float fidelityRatio(float total, float nodeSize, float inNode, float speciesTotal);

// Attribute weight factor of node k: 1.414 to the power max(0, 9 - depth).
double nodeWeightFactor(std::int32_t node);

} // namespace divisplit
