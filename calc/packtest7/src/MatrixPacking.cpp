// Matrix packing, discrepancy and null matrices of the nestedness test.
#include "packtest7/MatrixPacking.h"

#include "calc/Random.h"
#include "calc/Sorting.h"

namespace packtest {

Packing::Packing(std::int32_t rows, std::int32_t columns)
    : n(rows), p(columns), rowTotals(static_cast<std::size_t>(rows)),
      columnKeys(static_cast<std::size_t>(columns)), rowOrder(static_cast<std::size_t>(rows)),
      columnOrder(static_cast<std::size_t>(columns)), packedRowTotals(static_cast<std::size_t>(rows)),
      packedColumnTotals(static_cast<std::size_t>(columns)), rowCounts(static_cast<std::size_t>(rows)),
      sortIndex(static_cast<std::size_t>(rows > columns ? rows : columns)) {}

std::int32_t PACKDISCREP(const float* x, float* packed, Packing& w) {
    const std::int32_t n = w.n, p = w.p;
    const auto un = static_cast<std::size_t>(n);
    // Totals in one pass; the column's sum of (1-based) presence rows gives
    // its mean presence row.
    // Counts and row sums are whole numbers, exact in integers as in the
    // single and double precision they end up in; integers let the loop run
    // without branches (the cells of a random matrix defeat the branch
    // predictor) and in vector lanes.
    std::int32_t* rowCounts = w.rowCounts.data();
    for (std::int32_t i = 0; i < n; ++i)
        rowCounts[i] = 0;
    std::int32_t nonEmptyColumns = 0;
    for (std::int32_t j = 0; j < p; ++j) {
        const float* col = x + static_cast<std::size_t>(j) * un;
        std::int32_t count = 0;
        std::int64_t rowSum = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t present = col[i] > 0.0f;
            count += present;
            rowSum += present * static_cast<std::int64_t>(i + 1);
            rowCounts[i] += present;
        }
        nonEmptyColumns += count > 0;
        // The fraction (below 1) separates columns of equal totals.
        w.columnKeys[static_cast<std::size_t>(j)] =
            count > 0 ? static_cast<float>(count + (static_cast<double>(rowSum) / count) / (n + 1.0)) : 0.0f;
    }
    for (std::int32_t i = 0; i < n; ++i)
        w.rowTotals[static_cast<std::size_t>(i)] = static_cast<float>(rowCounts[i]);
    std::int32_t nonEmptyRows = 0;
    for (std::int32_t i = 0; i < n; ++i)
        nonEmptyRows += w.rowTotals[static_cast<std::size_t>(i)] > 0.0f;
    if (nonEmptyRows < 2 || nonEmptyColumns < 2)
        return 5;

    // Ascending index sorts, read backwards: most presences first.
    calc::INDEXSORT(n, w.rowTotals.data(), w.sortIndex.data());
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t i = w.sortIndex[static_cast<std::size_t>(n - 1 - k)] - 1;
        w.rowOrder[static_cast<std::size_t>(k)] = i;
        w.packedRowTotals[static_cast<std::size_t>(k)] =
            static_cast<std::int32_t>(w.rowTotals[static_cast<std::size_t>(i)]);
    }
    calc::INDEXSORT(p, w.columnKeys.data(), w.sortIndex.data());
    for (std::int32_t m = 0; m < p; ++m) {
        const std::int32_t j = w.sortIndex[static_cast<std::size_t>(p - 1 - m)] - 1;
        w.columnOrder[static_cast<std::size_t>(m)] = j;
        w.packedColumnTotals[static_cast<std::size_t>(m)] =
            static_cast<std::int32_t>(w.columnKeys[static_cast<std::size_t>(j)]);
    }
    if (packed) {
        for (std::int32_t m = 0; m < p; ++m) {
            const float* from = x + static_cast<std::size_t>(w.columnOrder[static_cast<std::size_t>(m)]) * un;
            float* to = packed + static_cast<std::size_t>(m) * un;
            for (std::int32_t k = 0; k < n; ++k)
                to[k] = from[w.rowOrder[static_cast<std::size_t>(k)]];
        }
    }
    // d: absences within each packed row's first t(k) cells, that is, all
    // presences less those that stand within their row's first t cells.
    // Counted down the columns in packed order, so the matrix is read in
    // storage order; a whole count, so the order changes nothing.
    std::int64_t presences = 0;
    for (std::int32_t i = 0; i < n; ++i)
        presences += rowCounts[i];
    const std::int32_t widest = w.packedRowTotals[0];
    std::int64_t inPlace = 0;
    for (std::int32_t m = 0; m < widest; ++m) {
        const float* col = x + static_cast<std::size_t>(w.columnOrder[static_cast<std::size_t>(m)]) * un;
        const std::int32_t* t = w.rowCounts.data();
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < n; ++i)
            count += (col[i] > 0.0f) & (m < t[i]);
        inPlace += count;
    }
    w.discrepancy = static_cast<float>(presences - inPlace);
    return 0;
}

void NULLMATRIX(float* x, std::int32_t n, std::int32_t p, const std::int32_t* totals, std::int32_t& seed,
                std::int32_t& s1, std::int32_t& s2, std::int32_t& s3) {
    for (std::int32_t j = 0; j < p; ++j) {
        const float f = static_cast<float>(totals[j]) / static_cast<float>(n);
        // A column never seen stays empty even when the generator returns 0.
        const double fd = totals[j] > 0 ? static_cast<double>(f) : -1.0;
        float* col = x + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        for (std::int32_t i = 0; i < n; ++i) {
            const float u = calc::UNIFRAND(seed, s1, s2, s3);
            col[i] = fd >= static_cast<double>(u) ? 1.0f : 0.0f;
        }
    }
}

} // namespace packtest
