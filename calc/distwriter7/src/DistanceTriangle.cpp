/*
 * Computes the packed triangle of distances or correlations between the rows of a matrix, n(n -
 * 1)/2 values without the diagonal. distanceTriangle checks the size and the measure code, then
 * hands weighted Gower measures to weightedGower and everything else to the shared DISTMATRIX
 * routine. For code 6 it converts the routine's values afterwards, in place.
 */
#include "distwriter7/DistanceTriangle.h"

#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/SizeCheck.h"

#include <cmath>

namespace distwriter {

// Averages the per-trait differences of each pair by weight. The weights are indexed by matrix
// column, so there must be one for each column, in that order. A cancel leaves the triangle partly
// filled.
std::int32_t weightedGower(const calc::CalcMatrix& m, bool ignoreDoubleZeros,
                           const std::vector<double>& weights, std::vector<float>& triangle) {
    const std::int32_t n = m.nent, cols = m.natt;
    std::vector<double> ranges(static_cast<std::size_t>(cols));
    std::int32_t request = 2;
    if (const std::int32_t st =
            calc::ROWTOTALS(request, ranges.data(), m.values.data(), n, cols, m.types, m.colNames);
        st != 0)
        return st;
    std::vector<bool> categorical(static_cast<std::size_t>(cols));
    for (std::int32_t k = 0; k < cols; ++k) {
        // Columns beyond the end of the type string count as quantitative.
        const char t =
            k < static_cast<std::int32_t>(m.types.size()) ? m.types[static_cast<std::size_t>(k)] : 'Q';
        categorical[static_cast<std::size_t>(k)] = t == 'C' || t == 'c';
    }
    // The guard keeps n = 0 from turning -1 into a huge unsigned size.
    triangle.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n > 0 ? n - 1 : 0) / 2, 0.0f);
    std::int32_t shown = -1;
    for (std::int32_t i = 1; i < n; ++i) {
        if (n > 10 && calc::gaugeStepCancelled(1, n - 1, i, shown))
            return calc::CANCELCHECK(1);
        for (std::int32_t j = 0; j < i; ++j) {
            double sum = 0.0, counted = 0.0;
            for (std::int32_t k = 0; k < cols; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                const float a = m.at(i, k), b = m.at(j, k);
                double g;
                if (categorical[kk]) {
                    g = a == b ? 0.0 : 1.0;
                } else {
                    // A skipped trait adds nothing to counted either, so the others share the full
                    // weight. Categorical traits never get here: two equal zeros count there as a
                    // match.
                    if (ignoreDoubleZeros && a == 0.0f && b == 0.0f)
                        continue;
                    g = static_cast<double>(std::fabs(a - b)) / ranges[kk];
                }
                sum += weights[kk] * g;
                counted += weights[kk];
            }
            // With weights 2 and 1 and differences 0.25 and 1, the result is (0.5 + 1) / 3 = 0.5.
            // A pair with no weight counted gets distance 0 instead of a division by zero.
            triangle[pairIndex(i, j)] = counted > 0.0 ? static_cast<float>(sum / counted) : 0.0f;
        }
    }
    return 0;
}

std::int32_t distanceTriangle(calc::CalcMatrix& m, std::int32_t code, bool correlation,
                              const std::vector<double>* weights, std::vector<float>& triangle,
                              std::string& name) {
    const std::int32_t n = m.nent;
    if (n < 2)
        return calc::ERRREPORT(5, 0, 0);
    if (calc::SIZECHECK(n, 0, 4) != 0)
        return 9;
    // Set before the range check, so a correlation request overrides whatever code was passed and
    // also bypasses the weights.
    if (correlation)
        code = 6;
    if (code < 1 || code > 11)
        return calc::ERRREPORT(60, 0, 0);
    // Weights apply to the two Gower codes only; other measures ignore them.
    if (weights && (code == 10 || code == 11)) {
        name = code == 10 ? "Gower, weighted traits" : "Gower ignore 0,0, weighted traits";
        return weightedGower(m, code == 11, *weights, triangle);
    }
    triangle.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2, 0.0f);
    std::vector<double> stats(static_cast<std::size_t>(m.natt));
    std::int32_t request = code == 7 ? 1 : (code == 10 || code == 11) ? 2 : 0;
    std::string packedName;
    // The gauge steps with the rows, as in the weighted Gower loop above.
    if (const std::int32_t st =
            calc::DISTMATRIX(code, m.values.data(), n, m.natt, triangle.data(), 0, m.colNames, packedName,
                             m.types, request, stats.data(), 0, &m.rowNames);
        st != 0)
        return st;
    name = calc::DISTMEASURES[code - 1];
    if (code == 6) {
        // The packed routine gives sqrt((1 - r)/2): its square is the
        // correlation distance, and r = 1 - 2 d^2.
        for (float& d : triangle) {
            // For r = 0.5 the routine gives 0.5, so half is 0.25: that is the distance, and 1 - 2
            // x 0.25 restores r = 0.5.
            const double half = static_cast<double>(d) * static_cast<double>(d);
            d = correlation ? static_cast<float>(1.0 - 2.0 * half) : static_cast<float>(half);
        }
        if (correlation)
            name = "Pearson correlation coefficient (r)";
    }
    return 0;
}

} // namespace distwriter
