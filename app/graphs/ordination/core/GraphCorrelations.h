// The correlations the ordination graph computes between its plotted
// coordinates and the variables of a matrix: Pearson's r (with the least
// squares line) and Kendall's tau with tied pairs, plus the report layout of
// "Correlations with main/second matrix". No window and no Qt: the window
// fills the arrays and prints the lines.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {
class MatrixSingles;
}

namespace graphs {

struct JointPlotRecord;
struct TGraphRec;

// Pearson's r between x and y (n values each), with the slope and intercept
// of y on x. Sums of deviations are accumulated in long double. False, r 0
// and `error` set for n <= 1, a variable without variance, or a negative
// product of sums of squares.
bool AxisCorrelation(const float* x, const float* y, int n, float& intercept, float& slope, float& r,
                     std::string& error);

// The joint plot's r of each record's second-matrix column (`matrix` holds
// the second matrix) with the first `axes` values of `position` (plotted
// coordinates or scores) of the row points, over the rows both have. A
// record whose column is not loaded, or a variable without variance, keeps
// r = 0.
void CorrelateJointPlotRecords(std::vector<JointPlotRecord>& records,
                               const tavrel::app::MatrixSingles& matrix, const std::vector<TGraphRec>& rows,
                               std::array<float, 3> TGraphRec::*position, int axes);

// Kendall's tau-b as the graph has always computed it: d counts 1 for every
// pair ordered alike in the sorted array S and the other array T, 0.5 for a
// pair tied in T; tau = (4d - f) / sqrt((f - TA)(f - TB)), f = n(n - 1),
// TA and TB the sums of t(t - 1) over the tie groups of A and B. S is the
// array with fewer tied pairs (A on equal sums). When S has no ties the
// pairs are counted by a merge count in O(n log n); otherwise S is ordered
// by the original exchange sort (its order of tied values decides how pairs
// tied in S count) and the pairs are counted one by one.
//
// Counts are kept in 64-bit integers and double precision rather than the
// single precision of old, which stopped counting above 2^24 pairs.
//
// `a` and `b` are reordered; callers pass copies. `aborted` is asked before
// the work and before every 50th exchange pass; when it answers true the
// result is false with `error` empty.
bool KendallTau(std::vector<float>& a, std::vector<float>& b, float& tau, std::string& error,
                const std::function<bool()>& aborted = {});

// Lines of the correlations report.
std::string CorrelationReportTitle(long long rows);
const std::string& CorrelationAxisHeader();
const std::string& CorrelationColumnHeader();
// The three fields of one axis: r, r squared and tau, "#0.000" in 7
// characters each (the locale's decimal separator).
std::string CorrelationFields(float r, float tau, char decimalSep);

} // namespace graphs
