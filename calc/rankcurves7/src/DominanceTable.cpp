/*
 * Computes the figures of one species column and turns a list of keys into ranks. summarizeColumn
 * hands a negative value back through its result instead of failing, and descendingRanks sorts,
 * inverts the order through INVERTPERM and counts from the top. Nothing is kept between calls but
 * the fixed list of names.
 */
#include "rankcurves7/DominanceTable.h"

#include "calc/Sorting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rankcurves {

const std::vector<std::string>& dominanceColumnNames() {
    static const std::vector<std::string> names = {"RankAbund", "LogSum", "Sum", "RankFreq", "Freq",
                                                   "Mean",      "SDev",   "CV%", "V/M"};
    return names;
}

void INVERTPERM(std::int32_t n, const std::int32_t* idx, std::int32_t* pos) {
    for (std::int32_t i = 1; i <= n; ++i)
        pos[idx[i - 1] - 1] = i;
}

ColumnSummary summarizeColumn(const float* values, std::int32_t n) {
    ColumnSummary c;
    for (std::int32_t i = 0; i < n; ++i) {
        if (values[i] < 0.0f) {
            // Returning here leaves sum and mean at 0 and freq partly counted, so a caller must
            // test firstNegative before the other fields.
            c.firstNegative = i;
            return c;
        }
        c.freq += values[i] != 0.0f ? 1 : 0;
    }
    std::vector<double> sorted(values, values + static_cast<std::size_t>(std::max(n, 0)));
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double v : sorted)
        total += v;
    c.sum = total;
    c.mean = total / n;
    double ss = 0.0;
    for (double v : sorted)
        ss += (v - c.mean) * (v - c.mean);
    const double variance = ss / (n - 1);
    c.sd = std::sqrt(variance);
    // Values 0, 2, 4 give mean 2, variance 8 / 2 = 4 and SDev 2, hence CV% 100 and V/M 2.
    if (c.mean > 0.0) {
        c.cv = 100.0 * c.sd / c.mean;
        c.vm = variance / c.mean;
    }
    return c;
}

bool descendingRanks(const std::vector<float>& keys, std::vector<std::int32_t>& rank,
                     const std::function<bool()>& afterStep) {
    const std::int32_t s = static_cast<std::int32_t>(keys.size());
    std::vector<std::int32_t> index(keys.size()), position(keys.size());
    rank.assign(keys.size(), 0);
    calc::INDEXSORT(s, keys.data(), index.data());
    if (afterStep && afterStep())
        return false;
    INVERTPERM(s, index.data(), position.data());
    // Keys 5, 9, 2 sort to index 3, 1, 2, invert to positions 2, 3, 1 and give ranks 2, 1, 3.
    for (std::int32_t j = 0; j < s; ++j)
        rank[static_cast<std::size_t>(j)] = s - position[static_cast<std::size_t>(j)] + 1;
    return !(afterStep && afterStep());
}

} // namespace rankcurves
