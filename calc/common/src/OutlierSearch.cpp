/*
 * Scores the rows of a column-major matrix by their average distance to the other rows and lists
 * outlying rows from the largest average down. distanceRowSums does the heavy work block by block;
 * MEANDIST and AVERAGEDISTANCES reduce its sums, and FINDOUTLIERS ranks the averages from the
 * latter. CHECKMEASURE is a separate step that replaces a measure unsuited to all-zero rows. The
 * searches here do not call it, so a caller that wants the replacement runs it first and passes on
 * the changed measure.
 */
#include "calc/OutlierSearch.h"

#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace calc {

namespace {

// Rows per block of the blockwise distance sums; two blocks' packed
// triangle is about 130 thousand values.
constexpr std::int32_t BlockRows = 256;

void problemLine(TextFile& out, std::int32_t matrixNumber) {
    out.writeLine("");
    out.writeLine("Problem with distance measure for matrix" + fmt::I(matrixNumber, 2));
}

} // namespace

// Names are padded to ten characters so that they line up in text; a number outside 1 to 11 gives
// ten blanks, not a null pointer.
const char* measureShortName(std::int32_t measure) {
    static const char* const kNames[11] = {"  Sorensen", "Rel.Soren.", "   Jaccard", " Euclidean",
                                           "Rela.Eucl.", "Corr.Dist.", "Chi Square", "Sq.Euclid.",
                                           "Moris-Horn", "     Gower", "GowerNo 00"};
    return measure >= 1 && measure <= 11 ? kNames[measure - 1] : "          ";
}

// Stops counting at two, since CHECKMEASURE only tells none, one and several apart; a result of 2
// means two or more. The test is on the row total, so it stands for "all zeros" only when the data
// hold no negative values.
std::int32_t COUNTEMPTYROWS(const float* x, std::int32_t rows, std::int32_t columns) {
    const std::size_t n = static_cast<std::size_t>(rows);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < rows && count < 2; ++i) {
        float t = 0.0f;
        // Values lie column by column: with 5 rows, 0-based row 2 of column 3 is at 2 + 3 * 5 =
        // 17.
        for (std::int32_t j = 0; j < columns; ++j)
            t += x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n];
        if (t <= 0.0f)
            ++count;
    }
    return count;
}

void CHECKMEASURE(TextFile& out, const float* x, std::int32_t rows, std::int32_t columns,
                  std::int32_t& measure, std::int32_t matrixNumber) {
    const std::int32_t empty = COUNTEMPTYROWS(x, rows, columns);
    if (empty == 0)
        return;
    const std::string gower = measureShortName(10);
    // Sorensen and Jaccard divide by totals taken over both rows of a pair, so one empty row still
    // gives a distance and only a pair of empty rows leaves a zero divisor.
    if (measure == 1 || measure == 3) {
        if (empty < 2)
            return;
        problemLine(out, matrixNumber);
        out.writeLine("  The matrix contains two or more rows or columns with all zeros.");
        out.writeLine("  Your chosen distance measure is incompatible with this, so selection");
        out.writeLine("  was changed from " + std::string(measureShortName(measure)) + " to " + gower);
        measure = 10;
    } else if (measure == 2 || measure == 5 || measure == 6 || measure == 7) {
        // These measures scale each row by a quantity of its own, such as its total, which is zero
        // for an empty row, so a single one is enough to rule them out.
        problemLine(out, matrixNumber);
        out.writeLine("  The  matrix contains one or more rows or columns with all zeros.");
        out.writeLine("  Your chosen distance measure is incompatible with this, so selection");
        // With one empty row plain Sorensen still works and is the closest replacement for its
        // relative form; with two or more it would fail as well, so Gower is taken.
        if (measure == 2 && empty == 1) {
            out.writeLine("  was changed from Rel.Soren. to " + std::string(measureShortName(1)));
            measure = 1;
        } else {
            out.writeLine("  was changed from " + std::string(measureShortName(measure)) + " to " + gower);
            measure = 10;
        }
    }
}

// Fills sums[r] with the distances from row r to the other rows without holding the full triangle.
// Each turn copies at most two blocks (512 rows) into sub, has their distances computed into
// packed and folds these into the sums at once. A pair of rows is counted in exactly one turn and
// added to both of its rows. On an error or cancellation sums is left partly filled.
std::int32_t distanceRowSums(const float* x, std::int32_t rows, std::int32_t columns,
                             const std::vector<std::string>& colNames, const std::string& types,
                             std::int32_t measure, std::vector<double>& sums) {
    const std::size_t n = static_cast<std::size_t>(rows);
    const std::size_t m = static_cast<std::size_t>(columns);
    sums.assign(n, 0.0);
    // Column totals (chi-square) and ranges (Gower) belong to the whole
    // matrix, so they are taken once and reused by every block.
    std::vector<double> colStats(m, 0.0);
    std::int32_t request = measure == 7 ? 1 : (measure == 10 || measure == 11) ? 2 : 0;
    std::vector<std::string> lineNames = colNames;
    lineNames.resize(m, std::string(12, ' '));
    if (request != 0) {
        if (std::int32_t st = ROWTOTALS(request, colStats.data(), x, rows, columns, types, lineNames))
            return st;
    }
    // Rounded up so that a short last block counts: 600 rows give 3 blocks of 256, 256 and 88
    // rows, and so 6 turns of the two block loops.
    const std::int32_t blocks = (rows + BlockRows - 1) / BlockRows;
    std::vector<float> sub, packed;
    std::vector<std::int32_t> members;
    std::string name;
    std::int32_t lastShown = -1;
    for (std::int32_t bi = 0; bi < blocks; ++bi) {
        for (std::int32_t bj = bi; bj < blocks; ++bj) {
            // Rows of block bi, then of block bj (when different).
            members.clear();
            for (std::int32_t b : {bi, bj}) {
                const std::int32_t first = b * BlockRows;
                const std::int32_t last = std::min(rows, first + BlockRows);
                for (std::int32_t r = first; r < last; ++r)
                    members.push_back(r);
                if (bi == bj)
                    break;
            }
            const std::int32_t k = static_cast<std::int32_t>(members.size());
            // Happens only when the last block holds a single row, as with 257 rows; that row's
            // distances come from the turns that pair its block with the others.
            if (k < 2)
                continue;
            // Position in members where the rows of block bj begin, with 0 marking a diagonal
            // turn. When the blocks differ, bi is not the last one and therefore full, so the
            // value is 256.
            const std::int32_t splitAt = bi == bj ? 0 : std::min(rows, (bi + 1) * BlockRows) - bi * BlockRows;
            try {
                sub.resize(static_cast<std::size_t>(k) * m);
                packed.resize(static_cast<std::size_t>(k) * static_cast<std::size_t>(k - 1) / 2);
            } catch (const std::bad_alloc&) {
                return ERRREPORT(9, 0, 0);
            }
            for (std::size_t c = 0; c < m; ++c)
                for (std::int32_t r = 0; r < k; ++r)
                    sub[static_cast<std::size_t>(r) + c * static_cast<std::size_t>(k)] =
                        x[static_cast<std::size_t>(members[static_cast<std::size_t>(r)]) + c * n];
            std::int32_t reuse = 0;
            if (std::int32_t st = DISTMATRIX(measure, sub.data(), k, columns, packed.data(), 0, colNames,
                                             name, types, reuse, colStats.data()))
                return st;
            // Packed pair (i, j), 0-based j < i, at i(i-1)/2 + j. Within a
            // pair of different blocks only the cross pairs count; the
            // pairs inside each block come from its own diagonal turn.
            for (std::int32_t i = 1; i < k; ++i) {
                const std::size_t base = static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2;
                const std::int32_t jFirst = 0;
                // With blocks of 256 and 88 rows, i from 256 to 343 runs over j from 0 to 255,
                // while a smaller i gets an empty range. In a diagonal turn every j below i
                // counts.
                const std::int32_t jLast = splitAt == 0 ? i : (i >= splitAt ? splitAt : 0);
                for (std::int32_t j = jFirst; j < jLast; ++j) {
                    const double d = packed[base + static_cast<std::size_t>(j)];
                    sums[static_cast<std::size_t>(members[static_cast<std::size_t>(i)])] += d;
                    sums[static_cast<std::size_t>(members[static_cast<std::size_t>(j)])] += d;
                }
            }
        }
        // Cancellation is looked at once per bi, after all its partner blocks. The steps get
        // shorter as bi grows, because bj starts at bi.
        if (gaugeStepCancelled(0, blocks, bi + 1, lastShown))
            return CANCELCHECK(1);
    }
    return 0;
}

std::int32_t MEANDIST(const float* x, std::int32_t rows, std::int32_t columns,
                      const std::vector<std::string>& colNames, const std::string& types,
                      std::int32_t measure, float& averageDistance) {
    std::int32_t cancel = 0;
    UPDATE("Calculating average distance...", cancel);
    if (CANCELCHECK(cancel))
        return 50;
    std::vector<double> sums;
    if (std::int32_t st = distanceRowSums(x, rows, columns, colNames, types, measure, sums))
        return st;
    double total = 0.0;
    for (double s : sums)
        total += s;
    // Every pair was added to both of its rows.
    const double pairs = static_cast<double>(rows) * (rows - 1) / 2.0;
    // Distances 1, 2 and 3 among three rows give row sums 3, 4 and 5; their total 12 is halved to
    // 6 and divided by 3 pairs, giving 2. At least two rows are needed, as pairs is the divisor.
    averageDistance = static_cast<float>(total / 2.0 / pairs);
    return 0;
}

// Gives each row's mean distance to the other rows, then the mean and the sample standard
// deviation of those averages. Both divide by rows - 1 somewhere, so rows must be at least 2,
// which FINDOUTLIERS checks before calling.
std::int32_t AVERAGEDISTANCES(const float* x, std::int32_t rows, std::int32_t columns,
                              const std::vector<std::string>& colNames, const std::string& types,
                              std::int32_t measure, AverageDistances& result) {
    std::vector<double> sums;
    if (std::int32_t st = distanceRowSums(x, rows, columns, colNames, types, measure, sums))
        return st;
    const std::size_t n = static_cast<std::size_t>(rows);
    result.average.resize(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        result.average[i] = static_cast<float>(sums[i] / (rows - 1));
        // Adds the average already rounded to single precision, so mean and sd describe the same
        // numbers that FINDOUTLIERS ranks.
        total += result.average[i];
    }
    result.mean = static_cast<float>(total / rows);
    double ss = 0.0;
    for (float a : result.average)
        ss += (static_cast<double>(a) - result.mean) * (static_cast<double>(a) - result.mean);
    const double variance = ss / (rows - 1);
    if (variance < 0.0)
        return ERRREPORT(31, 0, 0);
    result.sd = std::sqrt(variance);
    return 0;
}

// On a full run count is the number of rows found beyond the cut-off, which may exceed maximum,
// while at most maximum entries are written. list may grow but is not shortened, so only its first
// min(count, maximum) entries belong to this call.
std::int32_t FINDOUTLIERS(const float* x, std::int32_t rows, std::int32_t columns,
                          const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames,
                          const std::string& types, float cutOff, std::int32_t measure, std::int32_t maximum,
                          std::vector<OutlierEntry>& list, std::int32_t& count, float& averageDistance) {
    // Returns before count is reset, so with fewer than two rows the caller's count and list stay
    // as they were.
    if (rows < 2)
        return 0;
    count = 0;
    AverageDistances scores;
    if (std::int32_t st = AVERAGEDISTANCES(x, rows, columns, colNames, types, measure, scores))
        return ERRREPORT(st, 0, 0);
    std::int32_t cancel = 0;
    UPDATE("Ranking average distances...", cancel);
    if (CANCELCHECK(cancel))
        return 50;
    const std::size_t n = static_cast<std::size_t>(rows);
    std::vector<float>& avg = scores.average;
    std::vector<std::int32_t> index(n);
    for (std::size_t i = 0; i < n; ++i)
        index[i] = static_cast<std::int32_t>(i);
    const float mean = static_cast<float>(scores.mean);
    averageDistance = mean;
    const double s = scores.sd;
    // Without spread there is no z score to form; count stays 0, and averageDistance has already
    // been set.
    if (s == 0.0)
        return 0;
    // Decreasing average distance by passes of neighbour swaps that also
    // swap equal averages, which fixes the order of ties.
    std::int32_t lastShown = -1;
    for (std::int32_t pass = 1; pass < rows; ++pass) {
        if (gaugeStepCancelled(1, rows - 1, pass, lastShown))
            return CANCELCHECK(1);
        for (std::size_t j = 0; j + 1 < n; ++j) {
            // Both arrays are swapped together so that index keeps naming the row behind each
            // average. The inner loop runs its full length in every pass, and the tie order
            // depends on that: three tied rows 0, 1, 2 become 1, 2, 0 after the first pass and 2,
            // 0, 1 after the second.
            if (avg[j + 1] >= avg[j]) {
                std::swap(avg[j], avg[j + 1]);
                std::swap(index[j], index[j + 1]);
            }
        }
    }
    UPDATE("Writing results.", cancel);
    if (CANCELCHECK(cancel))
        return 50;
    for (std::size_t rank = 0; rank < n; ++rank) {
        const std::int32_t r = index[rank];
        const float z = static_cast<float>((avg[rank] - mean) / s);
        // The averages are in descending order, so the scan ends at the first row within the
        // cut-off: z scores of 3.1, 2.4 and 1.7 with a cut-off of 2 give two rows. Written as a
        // negation, the test also ends the scan on a NaN.
        if (!(std::fabs(z) > cutOff))
            break;
        if (count < maximum) {
            if (list.size() < static_cast<std::size_t>(count + 1))
                list.resize(static_cast<std::size_t>(count + 1));
            list[static_cast<std::size_t>(count)].z = z;
            list[static_cast<std::size_t>(count)].name = rowNames[static_cast<std::size_t>(r)];
        }
        ++count;
    }
    return 0;
}

} // namespace calc
