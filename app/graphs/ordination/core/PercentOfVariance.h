// "% of variance in distance matrix": how much of the variation among the
// rows' distances in the main matrix the ordination represents. Over all
// pairs of rows it correlates the distance D in the main matrix (one of
// eleven measures, or the matrix itself when it is a distance matrix) with
// the Euclidean distance between the row points on axis 1, axes 1-2 and
// axes 1-3; the squares of the three Pearson coefficients are the
// cumulative coefficients of determination (McCune & Grace 2002, ch. 13).
//
// The pairs run on worker threads, one outer row at a time; each row's
// eleven sums are kept apart and added in row order at the end, so the
// result does not depend on the number of threads. The caller's thread
// only polls: it shows progress and passes the user's cancel on.
//
// The matrix is never changed: Morisita-Horn works on its own copy of the
// rows as proportions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

enum VarianceMeasure {
    VarSorensen = 0,
    VarRelativeSorensen,
    VarJaccard,
    VarEuclidean,
    VarRelativeEuclidean,
    VarCorrelation,
    VarChiSquared,
    VarSquaredEuclidean,
    VarMorisitaHorn,
    VarGower,
    VarGowerIgnoreZeros,
    VarMeasureCount
};

// The list texts of the measures (also the names in the report).
const std::array<const char*, VarMeasureCount>& varianceMeasureNames();

struct PercentOfVarianceInput {
    // n rows of p values; a null row reads as zeros.
    std::vector<const float*> rows;
    int columns = 0;
    std::vector<bool> categorical; // per column ("C")
    int measure = VarSorensen;
    bool alreadyDistance = false; // D is x[i][k] itself (a square matrix)
    // The row points' plotted coordinates on axes 1..3, one per row.
    std::vector<std::array<float, 3>> coordinates;
    int axisCount = 2;
};

struct PercentOfVarianceResult {
    // Error code of the report (1, 26, 63, 77, 185), 0 none; `number` is
    // the column or row counted from 1, 0 when none is named.
    int error = 0;
    long long number = 0;
    bool aborted = false;
    bool empty = false; // no pair, or no variation in D
    long long pairs = 0;
    int axes = 0;
    std::array<float, 3> cumulative{};
    std::array<float, 3> increment{};
};

class PercentOfVariance {
  public:
    // Polled on the calling thread about every 50 ms with the number of
    // outer rows finished; answering false cancels the run.
    using Poll = std::function<bool(long long rowsDone)>;

    // `threads` 0: one per hardware thread.
    static PercentOfVarianceResult run(const PercentOfVarianceInput& in, const Poll& poll = {},
                                       int threads = 0);

    // The line of an error code, and the "Cannot calculate" line.
    static std::string errorText(int code, long long number);
};

// The report after a successful run: from "Coefficients of determination"
// to the distance measure (or the distance-matrix line) and the "Min to
// max" warning. `rotations` are the "Plot ... rotated" lines (with their
// blank line) placed before the table; `axisR` the correlations r(1,2),
// r(1,3), r(2,3) of the plotted axes.
std::vector<std::string> PercentOfVarianceReport(const PercentOfVarianceResult& result, long long entities,
                                                 const std::vector<std::string>& rotations,
                                                 const std::array<float, 3>& axisR, bool alreadyDistance,
                                                 int measure, bool minToMax, char decimalSep);

} // namespace graphs
