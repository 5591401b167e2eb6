// Weighted averaging places each column at the centroid of the row scores
// weighted by its abundances (the "species scores" of reciprocal averaging,
// Hill 1973); the biplot inflation stretches the biplot arrows to the extent
// of the row scores; within-column shuffling is the Fisher-Yates
// (Durstenfeld 1964) shuffle of each column, which, unlike a sweep of
// exchanges with other positions, reaches every order with equal chance.
#include "calc/ColumnScores.h"

#include "UniformIndex.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"
#include "StatusCodes.h"

#include <algorithm>
#include <new>
#include <utility>
#include <limits>
#include <vector>

namespace calc {
namespace {

using status::OutOfMemory;
constexpr std::int32_t EmptyAxis = 239;
using status::Cancelled;
constexpr float Sentinel = 9999999.0f;

// Matrices lie column by column: entry (i, j), both 0-based, sits at i + j * ld. The widening
// comes before the product, which could pass 32 bits.
inline std::size_t at(std::int32_t i, std::int32_t j, std::int32_t ld) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld);
}

} // namespace

// Scores column j on axis k as the sum of x * r over the rows divided by the column total:
// abundances 1 and 3 on rows scoring 0 and 2 give 6 / 4 = 1.5. Data it can't score is no error
// status: a note goes to out, the return is 0 and the graph file isn't written.
std::int32_t WACOLSCORES(const float* x, std::int32_t n, std::int32_t p, const float* r, std::int32_t a,
                         const std::vector<std::string>& names, const std::string& title, TextFile& out,
                         std::int32_t& status) {
    status = 0;
    std::vector<float> scores;
    std::vector<float> totals;
    try {
        scores.assign(static_cast<std::size_t>(p) * static_cast<std::size_t>(std::max(a, 0)), 0.0f);
        totals.assign(static_cast<std::size_t>(p), 0.0f);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    // Totals don't depend on the axis, so they are summed once. This pass also checks the whole
    // matrix for negatives before a score is computed.
    for (std::int32_t j = 0; j < p; ++j) {
        const float* col = x + at(0, j, n);
        float sum = 0.0f;
        for (std::int32_t i = 0; i < n; ++i) {
            if (col[i] < 0.0f) {
                out.writeLine("");
                out.writeLine("Warning: cannot calculated column scores by weighted averaging");
                out.writeLine("         because main matrix contains negative numbers.");
                return 0;
            }
            sum += col[i];
        }
        totals[static_cast<std::size_t>(j)] = sum;
    }
    for (std::int32_t k = 0; k < a; ++k) {
        const float* rk = r + at(0, k, n);
        for (std::int32_t j = 0; j < p; ++j) {
            const float total = totals[static_cast<std::size_t>(j)];
            if (total == 0.0f) {
                out.writeLine("");
                out.writeLine("Empty columns found.");
                out.writeLine("Cannot calculate column scores.");
                return 0;
            }
            const float* col = x + at(0, j, n);
            float sum = 0.0f;
            for (std::int32_t i = 0; i < n; ++i)
                sum += col[i] * rk[i];
            scores[at(j, k, p)] = sum / total;
        }
    }
    return WRITEGRAPH(tavrel::workfiles::GraphColFile, title, a, a, p, scores.data(), names, 0, status);
}

// Finds one factor that stretches the arrows v to the extent of the row scores r on the tightest
// axis, then multiplies v by it in place. At most the first three axes decide the factor, but all
// a axes are scaled by it, which keeps the arrows' directions.
std::int32_t BIPLOTINFL(std::int32_t n, std::int32_t q, std::int32_t a, const float* r, float* v,
                        TextFile& out, float& factor, std::int32_t& status) {
    status = 0;
    std::vector<float> maxR;
    std::vector<float> minR;
    std::vector<float> maxV;
    std::vector<float> minV;
    try {
        const std::size_t axes = static_cast<std::size_t>(std::max(a, 0));
        // The extremes of the scores found, whatever their size.
        constexpr float Unbounded = std::numeric_limits<float>::infinity();
        maxR.assign(axes, -Unbounded);
        minR.assign(axes, Unbounded);
        maxV.assign(axes, -Unbounded);
        minV.assign(axes, Unbounded);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    for (std::int32_t k = 0; k < a; ++k) {
        for (std::int32_t i = 0; i < n; ++i) {
            const float s = r[at(i, k, n)];
            maxR[k] = std::max(maxR[k], s);
            minR[k] = std::min(minR[k], s);
        }
        for (std::int32_t j = 0; j < q; ++j) {
            const float s = v[at(j, k, q)];
            maxV[k] = std::max(maxV[k], s);
            minV[k] = std::min(minV[k], s);
        }
    }
    factor = Sentinel;
    for (std::int32_t k = 0; k < std::min(a, 3); ++k) {
        // Largest and smallest both zero means that no arrow has length on this axis, so no ratio
        // exists. v is still unscaled at this return.
        if (maxV[k] - minV[k] == 0.0f && maxV[k] == 0.0f) {
            status = EmptyAxis;
            return ERRREPORT(EmptyAxis, 0, 0, errName());
        }
        // Row scores from -2 to 3 and arrows from -0.5 to 1 give up = 3 and down = 4, so w = 3; at
        // 4 the upper arrow would pass the rows. A side without arrows sets no limit.
        const float up = maxV[k] > 0.0f ? maxR[k] / maxV[k] : Sentinel;
        const float down = minV[k] < 0.0f ? minR[k] / minV[k] : Sentinel;
        float w = std::min(up, down);
        // A ratio of zero or less comes up when the row scores don't reach past zero on that side;
        // 1 avoids flipped or vanished arrows.
        if (w <= 0.0f)
            w = 1.0f;
        if (k == 0 || w < factor)
            factor = w;
    }
    out.writeLine("");
    out.writeLine("");
    // The figure opens the line: it may fill its field.
    out.writeLine(fmt::FE(factor, 10, 2, 0) + " = inflation factor for biplot scores");
    for (std::int32_t k = 0; k < a; ++k)
        for (std::int32_t j = 0; j < q; ++j)
            v[at(j, k, q)] *= factor;
    return 0;
}

// Permutes the values within each column in place. The seeds are handed on from draw to draw, so
// the order of the loops is part of the result for given seeds. With silent = 1 there is neither
// gauge nor cancel check.
std::int32_t SHUFFLECOLS(float* x, std::int32_t n, std::int32_t p, std::int32_t& s1, std::int32_t& s2,
                         std::int32_t& s3, std::int32_t silent, std::int32_t& status) {
    status = 0;
    const bool shown = silent != 1;
    if (shown) {
        UPDATE("Shuffling within columns...", cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = Cancelled;
    }
    std::int32_t lastShown = -1;
    for (std::int32_t c = 0; c < p; ++c) {
        if (shown) {
            GAUGESTEP(1, p, c + 1, lastShown, cancelFlag());
            // Checked between columns: after a cancel a column is either fully shuffled or
            // untouched.
            if (CANCELCHECK(cancelFlag()) != 0)
                return status = Cancelled;
        }
        float* col = x + at(0, c, n);
        for (std::int32_t h = n - 1; h >= 1; --h) {
            // For an even shuffle j must come from 0 to h, h included, so that a value can also
            // stay where it is.
            const std::int32_t j = shuffle::uniformIndex(h, s1, s2, s3);
            std::swap(col[h], col[j]);
        }
    }
    return 0;
}

} // namespace calc
