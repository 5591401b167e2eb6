/*
 * Makes two passes over a matrix stored column by column. The first takes each column's maximum
 * and each row's total, then counts the nonempty rows and columns and the zeros where they cross.
 * The second sums every value divided by its column maximum, raw and on a log scale. The sums
 * become indices only at the end, so a cancelled run leaves the three outputs untouched.
 */
#include "datasketch7/TotalStats.h"

#include "calc/EntryFrame.h"

#include <cmath>
#include <vector>

namespace datasketch {

// Dust bunny index (McCune & Root 2015, Plant Ecology 216: 645-656):
// DBI = 1 - mean of x / max(column) over the cells of nonempty rows and
// columns; DBIlog the same on log10(x + 1). Needs nonnegative
// data (the run guarantees it).
std::int32_t DBINDICES(std::int32_t rows, std::int32_t columns, const float* x, float& dbi, float& dbiLog,
                       float& percentZeros) {
    std::int32_t cancel = 0;
    calc::UPDATE("Calculating dust bunny indices, part 1...", cancel);
    if (calc::CANCELCHECK(cancel))
        return 50;
    const std::size_t n = static_cast<std::size_t>(rows);
    std::vector<float> colMax(static_cast<std::size_t>(columns)),
        colLogMax(static_cast<std::size_t>(columns));
    std::vector<float> rowTotal(n, 0.0f);
    std::vector<char> rowEmpty(n);
    std::int32_t lastShown = -1;
    for (std::int32_t c = 0; c < columns; ++c) {
        if (calc::gaugeStepCancelled(1, columns, c + 1, lastShown))
            return calc::CANCELCHECK(1);
        const float* col = x + static_cast<std::size_t>(c) * n;
        float mc = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            mc = col[i] > mc ? col[i] : mc;
            rowTotal[i] += col[i];
        }
        // The maximum starts at 0, so a column without a positive value keeps 0 and is left out of
        // both passes; this also prevents a division by zero.
        colMax[static_cast<std::size_t>(c)] = mc;
        colLogMax[static_cast<std::size_t>(c)] = mc > 0.0f ? std::log10(mc + 1.0f) : 0.0f;
    }
    long long nEff = 0, mEff = 0, zeros = 0;
    for (std::size_t i = 0; i < n; ++i) {
        rowEmpty[i] = rowTotal[i] <= 0.0f;
        nEff += rowEmpty[i] ? 0 : 1;
    }
    for (std::int32_t c = 0; c < columns; ++c) {
        if (colMax[static_cast<std::size_t>(c)] == 0.0f)
            continue;
        ++mEff;
        const float* col = x + static_cast<std::size_t>(c) * n;
        for (std::size_t i = 0; i < n; ++i)
            if (!rowEmpty[i] && col[i] <= 0.0f)
                ++zeros;
    }
    calc::UPDATE("Calculating dust bunny indices, part 2...", cancel);
    if (calc::CANCELCHECK(cancel))
        return 50;
    double a = 0.0, b = 0.0;
    // Restarted because the second pass runs its own gauge over rows instead of columns.
    lastShown = -1;
    for (std::int32_t i = 0; i < rows; ++i) {
        if (calc::gaugeStepCancelled(1, rows, i + 1, lastShown))
            return calc::CANCELCHECK(1);
        for (std::int32_t c = 0; c < columns; ++c) {
            const float mc = colMax[static_cast<std::size_t>(c)];
            if (mc <= 0.0f)
                continue;
            const float v = x[static_cast<std::size_t>(i) + static_cast<std::size_t>(c) * n];
            a += v / mc;
            const float lc = colLogMax[static_cast<std::size_t>(c)];
            if (lc > 0.0f)
                b += std::log10(v + 1.0f) / lc;
        }
    }
    // Empty rows add nothing to A or B, so only P needs them removed.
    const double p = static_cast<double>(nEff) * static_cast<double>(mEff);
    // Two rows and two columns with 4 on the diagonal and 0 elsewhere give a = 2, p = 4, dbi = 0.5
    // and 50 percent zeros. With p = 0 the caller's values stay as they were.
    if (p > 0.0) {
        dbi = static_cast<float>(1.0 - a / p);
        dbiLog = static_cast<float>(1.0 - b / p);
        percentZeros = static_cast<float>(100.0 * static_cast<double>(zeros) / p);
    }
    return 0;
}

} // namespace datasketch
