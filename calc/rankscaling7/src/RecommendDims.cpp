// Dimensionality choice: add an axis only while it lowers the best stress
// by at least the threshold (5 stress points) and, with the test, only
// axes whose stress beats the randomized data (p <= 0.05).
#include "rankscaling7/RecommendDims.h"

#include "calc/FieldFormat.h"
#include "calc/TextFile.h"

namespace rankscaling {

namespace {

// Highest one-axis stress, in the units of `lowest`, that is accepted without a passed test.
constexpr float OneAxisStress = 10.0f;
constexpr float Alpha = 0.05f;

void conclusion(std::int32_t d, calc::TextFile& out) {
    if (d > 0) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("Conclusion:  a" + calc::fmt::I(d, 2) + "-dimensional solution is recommended.");
        if (d > 3) {
            out.writeLine("Note: Tavrel`s graph module uses only the first 3 axes.");
            out.writeLine("      Be aware that since you have more than 3 axes,");
            out.writeLine("      the graphed axes may not be the strongest of your axes.");
        }
        return;
    }
    out.writeLine("");
    out.writeLine("Conclusion:  a useful NMS ordination was not found.");
    out.writeLine("   The data may be weakly structured or data problems");
    out.writeLine("   may be interfering with NMS finding a good solution.");
    out.writeLine("   Two common examples of such problems are outliers ");
    out.writeLine("   and single variables having drastically greater weight");
    out.writeLine("   than the other variables.  Check for the former with");
    out.writeLine("   Summary | Outlier Analysis.  Check for the latter with");
    out.writeLine("   Summary | Row and Column Summary, then compare totals");
    out.writeLine("   and standard deviations of the columns.");
}

} // namespace

// Entry j - 1 of `lowest` and `p` belongs to the solution with j axes. `p` is read only with
// useTest, `lowest` only with stepDown. A result of 0 means that no solution was accepted.
std::int32_t RECOMMENDDIMS(std::int32_t maxDims, bool stepDown, bool useTest, const float* lowest,
                           const float* p, float threshold, calc::TextFile& out) {
    // This return and the next choose nothing, so they write no conclusion to `out`.
    if (maxDims == 1)
        return 1;
    if (!useTest && !stepDown)
        return maxDims;
    std::int32_t result = 0;
    if (!stepDown) {
        // useTest must be set to get here, so `p` can be read.
        result = p[maxDims - 1] <= Alpha ? maxDims : 0;
    } else {
        bool firstByStress = false;
        if (useTest && p[0] < Alpha) {
            result = 1;
        } else if (lowest[0] <= OneAxisStress) {
            result = 1;
            firstByStress = true;
        }
        for (std::int32_t j = 2; j <= maxDims; ++j) {
            // A failed test skips this axis but not the later ones. Two axes need no passed test
            // if one axis was accepted on its stress alone.
            if (useTest && p[j - 1] > Alpha && !(j == 2 && firstByStress))
                continue;
            // The drop is taken from the solution with one axis fewer, even if that one was
            // skipped. With stresses 30, 20, 12 and threshold 5, a failed test at j = 2 still lets
            // j = 3 in by 20 - 12 = 8. A drop equal to the threshold counts; a smaller one ends
            // the search.
            if (lowest[j - 2] - lowest[j - 1] < threshold)
                break;
            result = j;
        }
    }
    conclusion(result, out);
    return result;
}

} // namespace rankscaling
