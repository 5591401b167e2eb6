#pragma once

#include <cstdint>
#include <vector>

namespace taxalists {

// The whole run of the module: options, RESULT.TXT, the lists or tables.
void runTaxaLists();

// One species' aggregate over the units of a group: the mean of its values
// over all units of the group (zeros included), their standard deviation
// (divisor units - 1; 0 for one unit), the number of units where it is
// present (value above 0) and that number as a percentage of the units.
struct Aggregate {
    double mean = 0.0, sd = 0.0, percent = 0.0;
    std::int32_t count = 0;
};

// column: the species' values of every row; units: the 0-based rows of the
// group (not empty).
Aggregate aggregate(const float* column, const std::vector<std::int32_t>& units);

} // namespace taxalists
