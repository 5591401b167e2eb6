/*
 * Shuffles every column of a column-stored matrix several times and keeps a copy of the matrix
 * after each pass. All random values are drawn first, so that each column can then be shuffled on
 * its own, in a worker pool if there is one. When the drawing step declines the size, SHUFFLECOLS
 * does the passes one after another instead. Each pass starts from the order the previous one
 * left, and x ends as the last pass.
 */
#include "calc/ShuffleColsPasses.h"

#include "calc/ColumnScores.h"
#include "calc/RandomBlock.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace calc {

namespace {

// A value the one-by-one shuffle would not use (uniformIndex draws again).
inline bool skipped(float u) {
    // The negated comparison also catches a NaN.
    return !(u < 1.0f) || u < 0.0f;
}

} // namespace

bool SHUFFLECOLSPASSESDRAW(std::int32_t n, std::int32_t p, std::int32_t passes, std::int32_t& s1,
                           std::int32_t& s2, std::int32_t& s3, std::vector<float>& draws, WorkerPool* pool) {
    // Beyond 2^24 rows an index could in principle round up to top + 1,
    // which uniformIndex draws again: such sizes take the one-by-one route.
    if (n > (1 << 24))
        return false;
    if (passes <= 0)
        return true;
    const std::size_t rows = static_cast<std::size_t>(std::max(n, 0));
    // A column of n rows takes n - 1 swaps, one draw each: 5 rows, 3 columns and 2 passes need 4 *
    // 3 * 2 = 24 draws.
    const std::size_t perColumn = rows > 1 ? rows - 1 : 0;
    const std::size_t needed =
        perColumn * static_cast<std::size_t>(std::max(p, 0)) * static_cast<std::size_t>(passes);
    // The buffer only grows, so it can be reused between calls and may be longer than needed.
    if (draws.size() < needed)
        draws.resize(needed);
    std::size_t have = 0;
    while (have < needed) {
        UNIFRANDBLOCK(draws.data() + have, static_cast<std::int64_t>(needed - have), s1, s2, s3, pool);
        // A value of 1.0 turns up about once in tens of millions of draws:
        // closing the gap it leaves is a rare, plain pass.
        float* begin = draws.data() + have;
        float* end = draws.data() + needed;
        float* kept = std::find_if(begin, end, skipped);
        if (kept == end) {
            have = needed;
            break;
        }
        // Kept values close up in their order and the next round draws only the shortfall: one
        // skipped value out of 24 leaves have at 23.
        kept = std::remove_if(kept, end, skipped);
        have = static_cast<std::size_t>(kept - draws.data());
    }
    return true;
}

void SHUFFLECOLSPASSESCOLUMN(float* x, std::int32_t n, std::int32_t p, std::int32_t passes, float* passOut,
                             const float* draws, std::int32_t c) {
    const std::size_t rows = static_cast<std::size_t>(std::max(n, 0));
    const std::size_t cells = rows * static_cast<std::size_t>(std::max(p, 0));
    const std::size_t perColumn = rows > 1 ? rows - 1 : 0;
    float* col = x + static_cast<std::size_t>(c) * rows;
    for (std::int32_t b = 0; b < passes; ++b) {
        // Draws lie pass by pass, then column by column. With 5 rows and 3 columns, pass 1 of
        // column 2 starts at (1 * 3 + 2) * 4 = 20. No two columns share draws or output cells, so
        // they can run at the same time.
        const float* u = draws + (static_cast<std::size_t>(b) * static_cast<std::size_t>(p) +
                                  static_cast<std::size_t>(c)) *
                                     perColumn;
        // Fisher-Yates from the last row down, as SHUFFLECOLS draws.
        for (std::int32_t h = n - 1; h >= 1; --h, ++u) {
            // As u is below 1, j stays within 0..h: h = 4 and u = 0.5 give 2.5, cut to 2.
            const auto j =
                static_cast<std::int32_t>(static_cast<double>(*u) * (static_cast<double>(h) + 1.0));
            std::swap(col[h], col[j]);
        }
        std::memcpy(passOut + static_cast<std::size_t>(b) * cells + static_cast<std::size_t>(c) * rows, col,
                    rows * sizeof(float));
    }
}

void SHUFFLECOLSPASSES(float* x, std::int32_t n, std::int32_t p, std::int32_t passes, float* passOut,
                       std::int32_t& s1, std::int32_t& s2, std::int32_t& s3, std::vector<float>& draws,
                       WorkerPool* pool) {
    if (passes <= 0)
        return;
    const std::size_t cells =
        static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(std::max(p, 0));
    if (!SHUFFLECOLSPASSESDRAW(n, p, passes, s1, s2, s3, draws, pool)) {
        std::int32_t status = 0;
        for (std::int32_t b = 0; b < passes; ++b) {
            SHUFFLECOLS(x, n, p, s1, s2, s3, 1, status);
            std::memcpy(passOut + static_cast<std::size_t>(b) * cells, x, cells * sizeof(float));
        }
        return;
    }
    const auto column = [&](std::int32_t c, int) {
        SHUFFLECOLSPASSESCOLUMN(x, n, p, passes, passOut, draws.data(), c);
    };
    if (pool)
        pool->run(p, column);
    else
        for (std::int32_t c = 0; c < p; ++c)
            column(c, 0);
}

} // namespace calc
