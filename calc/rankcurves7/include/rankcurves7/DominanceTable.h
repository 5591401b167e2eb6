// The per-species summary behind dominance curves: column totals, their
// logarithms, frequencies, means, standard deviations, coefficients of
// variation, variance-to-mean ratios, and the ranks by total and by
// frequency.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rankcurves {

// Output columns, in file order.
enum DominanceColumn {
    RankAbund = 0,
    LogSum,
    Sum,
    RankFreq,
    Freq,
    Mean,
    SDev,
    CVPercent,
    VMRatio,
    ColumnCount
};

// The nine column names of DOMIN.QEL and Domin.CSV.
const std::vector<std::string>& dominanceColumnNames();

// INVERTPERM: pos(idx(i)) = i for i = 1..n (1-based values in 0-based
// arrays).
void INVERTPERM(std::int32_t n, const std::int32_t* idx, std::int32_t* pos);

// Statistics of one column of n values (n >= 2): total, frequency (values
// other than 0), mean = total / n, SDev with divisor n - 1, CV% = 100 SDev
// / mean and V/M = variance / mean (both 0 when the mean is 0 or less).
// The sums run in double precision over the values in ascending order, so
// that a sum of exact values is exact and columns holding the same values
// in other rows get the same figures.
struct ColumnSummary {
    double sum = 0.0;
    std::int32_t freq = 0;
    double mean = 0.0;
    double sd = 0.0;
    double cv = 0.0;
    double vm = 0.0;
    // Index of the first negative value, -1 when none.
    std::int32_t firstNegative = -1;
};
ColumnSummary summarizeColumn(const float* values, std::int32_t n);

// Ranks 1 = largest of s keys: an ascending index sort, inverted, counted
// from the top. Equal keys get distinct consecutive ranks in the order the
// sort leaves them. `afterStep` runs after the sort and after the ranks are
// filled; when it returns true (a cancel) the ranks are left unfilled and
// the function returns false.
bool descendingRanks(const std::vector<float>& keys, std::vector<std::int32_t>& rank,
                     const std::function<bool()>& afterStep = {});

} // namespace rankcurves
