// The rule that turns the lowest stresses by dimensionality and the Monte
// Carlo p values into a recommended dimensionality.
#pragma once

#include <cstdint>

namespace calc {
class TextFile;
}

namespace rankscaling {

// lowest[k-1] and p[k-1] for k = 1..K. Returns the recommended
// dimensionality, or 0 when no useful solution was found, and writes the
// conclusion to out (nothing for K = 1 or without step-down and test).
std::int32_t RECOMMENDDIMS(std::int32_t maxDims, bool stepDown, bool useTest, const float* lowest,
                           const float* p, float threshold, calc::TextFile& out);

} // namespace rankscaling
