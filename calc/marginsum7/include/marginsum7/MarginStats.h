// The numbers of the row and column summary, computed over a subset of the
// rows (a group, or every row) and a subset of the columns (the
// quantitative ones) of a matrix held column by column.
//
// Conventions: the mean of a row or column is its total over the number of
// its values; the standard deviation divides by that number less one (0
// for a single value); the coefficient of variation of the row or column
// totals is 100 times their standard deviation (divisor count - 1) over
// their mean. Diversity of a row (only for matrices without negative
// values): p = x / row total over the row's positive values, richness S =
// the number of positive values, Shannon's H = -sum p ln p (natural
// logarithm), evenness E = H / ln S (defined for S > 1), Simpson's index
// 1 - sum p^2 (Magurran 2004, Measuring Biological Diversity, ch. 4-5).
// Whittaker's beta diversity = gamma / mean alpha - 1, where gamma counts
// the columns with a positive value and mean alpha is the mean richness of
// the rows (Whittaker 1960, Ecol. Monogr. 30: 279-338).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace marginsum {

struct LineStats {
    std::int32_t nonZero = 0;
    double mean = 0.0, sd = 0.0, total = 0.0, min = 0.0, max = 0.0;
    // Rows only, and only when `diversity` is set on the whole table.
    std::int32_t richness = 0;
    double shannon = 0.0, simpson = 0.0;
    // NaN when S <= 1.
    double evenness = std::numeric_limits<double>::quiet_NaN();
};

struct MatrixStats {
    std::int64_t cells = 0, emptyCells = 0;
    double emptyPercent = 0.0;
    // NaN when the mean total is 0 or there is a single row (column).
    double cvRowTotals = 0.0, cvColumnTotals = 0.0;
    std::int32_t gamma = 0;
    double meanAlpha = 0.0;
    double beta = 0.0;                                 // NaN when mean alpha is 0
    bool diversity = false;                            // no negative value in the subset
    std::vector<std::int32_t> emptyRows, emptyColumns; // indices into the matrix
};

struct Summary {
    std::vector<LineStats> rows;    // one per row of the subset
    std::vector<LineStats> columns; // one per column of the subset
    MatrixStats matrix;
};

// x: rows x columns column by column (row i, column j at i + j * nrows).
// rowSet and colSet: the 0-based rows and columns to summarize (each
// non-empty).
Summary summarize(const float* x, std::int32_t nrows, const std::vector<std::int32_t>& rowSet,
                  const std::vector<std::int32_t>& colSet);

} // namespace marginsum
