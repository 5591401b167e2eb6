/*
 * Computes the statistics of a subset of rows and columns in two passes over a matrix stored
 * column by column. The first pass gathers totals, counts and extremes and learns whether a
 * negative value occurs. The second needs the means, row totals and sign flag that result, and
 * sums squared deviations and the diversity terms. A last step over the rows turns those sums into
 * final figures, and cvPercent reduces the row and column totals to coefficients of variation.
 */
#include "marginsum7/MarginStats.h"

#include <algorithm>
#include <cmath>

namespace marginsum {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Coefficient of variation in percent of a list of totals.
double cvPercent(const std::vector<double>& totals) {
    const std::size_t n = totals.size();
    // One total leaves no divisor n - 1, so the result is NaN, which the report prints as a dash.
    if (n < 2)
        return NaN;
    double sum = 0.0;
    for (double t : totals)
        sum += t;
    const double mean = sum / static_cast<double>(n);
    if (mean == 0.0)
        return NaN;
    double ss = 0.0;
    for (double t : totals)
        ss += (t - mean) * (t - mean);
    // Totals 2, 4 and 6 have mean 4 and squared deviations summing to 8, so the result is 100 *
    // sqrt(8 / 2) / 4 = 50. A negative mean gives a negative percentage.
    return 100.0 * std::sqrt(ss / static_cast<double>(n - 1)) / mean;
}

} // namespace

Summary summarize(const float* x, std::int32_t nrows, const std::vector<std::int32_t>& rowSet,
                  const std::vector<std::int32_t>& colSet) {
    Summary s;
    const std::size_t nr = rowSet.size(), nc = colSet.size();
    const std::size_t stride = static_cast<std::size_t>(nrows);
    s.rows.assign(nr, LineStats{});
    s.columns.assign(nc, LineStats{});
    MatrixStats& ms = s.matrix;
    ms.cells = static_cast<std::int64_t>(nr) * static_cast<std::int64_t>(nc);
    bool negative = false;
    // Extremes start at opposite infinities so that the first value replaces both; starting from
    // 0, an all-positive row would report a minimum of 0.
    for (LineStats& r : s.rows) {
        r.min = std::numeric_limits<double>::infinity();
        r.max = -std::numeric_limits<double>::infinity();
    }

    // Pass 1, column by column (the matrix's own order): totals, counts,
    // extremes of columns and, through one accumulator per row, of rows.
    for (std::size_t c = 0; c < nc; ++c) {
        // The stride is the full row count even when rowSet is a small group, because the columns
        // keep their full length in x.
        const float* col = x + static_cast<std::size_t>(colSet[c]) * stride;
        LineStats& cs = s.columns[c];
        double total = 0.0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
        std::int32_t nonZero = 0, positive = 0;
        for (std::size_t k = 0; k < nr; ++k) {
            const double v = col[rowSet[k]];
            LineStats& rs = s.rows[k];
            total += v;
            rs.total += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            rs.min = std::min(rs.min, v);
            rs.max = std::max(rs.max, v);
            if (v != 0.0) {
                ++nonZero;
                ++rs.nonZero;
            }
            if (v > 0.0) {
                ++positive;
                ++rs.richness;
            }
            negative = negative || v < 0.0;
        }
        cs.total = total;
        cs.min = lo;
        cs.max = hi;
        cs.nonZero = nonZero;
        cs.richness = positive;
        cs.mean = total / static_cast<double>(nr);
        ms.emptyCells += static_cast<std::int64_t>(nr) - nonZero;
        if (positive > 0)
            ++ms.gamma;
    }
    for (LineStats& rs : s.rows)
        rs.mean = rs.total / static_cast<double>(nc);
    ms.diversity = !negative;

    // Pass 2: squared deviations for the standard deviations and, for rows,
    // the sums of p ln p and p^2.
    std::vector<double> rowSS(nr, 0.0), rowPLogP(nr, 0.0), rowP2(nr, 0.0);
    for (std::size_t c = 0; c < nc; ++c) {
        const float* col = x + static_cast<std::size_t>(colSet[c]) * stride;
        LineStats& cs = s.columns[c];
        double ss = 0.0;
        for (std::size_t k = 0; k < nr; ++k) {
            const double v = col[rowSet[k]];
            const double dc = v - cs.mean;
            ss += dc * dc;
            const double dr = v - s.rows[k].mean;
            rowSS[k] += dr * dr;
            // Without negatives, a positive value implies a positive row total, so p lies in (0,
            // 1] and no logarithm of 0 is taken.
            if (v > 0.0 && !negative) {
                const double p = v / s.rows[k].total;
                rowPLogP[k] += p * std::log(p);
                rowP2[k] += p * p;
            }
        }
        cs.sd = nr > 1 ? std::sqrt(ss / static_cast<double>(nr - 1)) : 0.0;
        if (cs.nonZero == 0)
            ms.emptyColumns.push_back(colSet[c]);
    }

    std::vector<double> rowTotals(nr), colTotals(nc);
    double richnessSum = 0.0;
    for (std::size_t k = 0; k < nr; ++k) {
        LineStats& rs = s.rows[k];
        rs.sd = nc > 1 ? std::sqrt(rowSS[k] / static_cast<double>(nc - 1)) : 0.0;
        if (ms.diversity && rs.richness > 0) {
            // A row with one positive value has p = 1 and a zero sum; the test keeps the negation
            // from yielding -0.
            rs.shannon = rowPLogP[k] == 0.0 ? 0.0 : -rowPLogP[k];
            rs.simpson = 1.0 - rowP2[k];
            // ln 1 = 0 cannot serve as a divisor, so a row with a single positive value keeps the
            // NaN default.
            if (rs.richness > 1)
                rs.evenness = rs.shannon / std::log(static_cast<double>(rs.richness));
        }
        richnessSum += rs.richness;
        rowTotals[k] = rs.total;
        if (rs.nonZero == 0)
            ms.emptyRows.push_back(rowSet[k]);
    }
    for (std::size_t c = 0; c < nc; ++c)
        colTotals[c] = s.columns[c].total;
    ms.emptyPercent =
        ms.cells > 0 ? 100.0 * static_cast<double>(ms.emptyCells) / static_cast<double>(ms.cells) : 0.0;
    ms.cvRowTotals = cvPercent(rowTotals);
    ms.cvColumnTotals = cvPercent(colTotals);
    ms.meanAlpha = nr > 0 ? richnessSum / static_cast<double>(nr) : 0.0;
    // Gamma 6 with mean alpha 3 gives 6 / 3 - 1 = 1.
    ms.beta = ms.meanAlpha > 0.0 ? static_cast<double>(ms.gamma) / ms.meanAlpha - 1.0 : NaN;
    return s;
}

} // namespace marginsum
