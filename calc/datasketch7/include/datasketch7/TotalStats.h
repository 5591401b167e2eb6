// Summary statistics of the items (rows, or columns of a transposed matrix)
// of a data set profile.
#pragma once

#include <cstdint>

namespace datasketch {

struct TotalStatsResult {
    float percentZeros = 0.0f;
    float betaDiversity = 0.0f;
    float averageNonzero = 0.0f; // kept when no cell is nonzero
    float averageSkewness = 0.0f;
    float highestSkewness = 0.0f;
    float lowestSkewness = 0.0f;
    float cvOfTotals = 0.0f;
    float highestValue = 0.0f;
    float lowestNonzero = 0.0f;
    float sdOfTotals = 0.0f; // kept when the mean total is 0 or less
};

// X holds `items` items of `values` values each, column by column (item i,
// value k at i + k*items). Fills r; missing is the value of a CV that
// cannot be calculated. Returns 0, or 50 (cancel, reported).
std::int32_t TOTALSTATS(const float* x, std::int32_t items, std::int32_t values, float missing,
                        TotalStatsResult& r);

// Dust bunny indices of a rows x columns matrix (column by column).
// Returns 0, or 50 (cancel, reported).
std::int32_t DBINDICES(std::int32_t rows, std::int32_t columns, const float* x, float& dbi, float& dbiLog,
                       float& percentZeros);

// Half changes from an average proportional distance d: log10(1 - d) /
// log10(0.5) for d below 1, else 0.
float halfChanges(float d);

} // namespace datasketch
