// Distances between all pairs of rows of a community matrix, by one of the
// eleven measures of DISTMEASURES (code 1..11):
//   1 Sorensen (Bray-Curtis)   sum|xi-xj| / (Ti+Tj)            (Bray & Curtis 1957)
//   2 Relative Sorensen        1/2 sum|xi/Ti - xj/Tj|           (Kulczynski form)
//   3 Jaccard                  1 - W/(Ti+Tj-W), W = sum min(xi,xj)
//   4 Euclidean (Pythagorean)  sqrt sum (xi-xj)^2
//   5 Relative Euclidean       sqrt sum (xi/sqrt Si - xj/sqrt Sj)^2  (chord distance)
//   6 Correlation              (1-r)/2, r Pearson's r across the columns
//   7 Chi-squared              sqrt sum (xi/Ti - xj/Tj)^2 / c(k), c column totals
//   8 Squared Euclidean        sum (xi-xj)^2
//   9 Morisita-Horn            sum (pi-pj)^2 / (Si+Sj) on row proportions (Horn 1966)
//  10 Gower                    1/m sum g(k)                      (Gower 1971)
//  11 Gower ignore 0,0         sum g(k) / columns counted, quantitative double zeros skipped
// with T row totals and S row sums of squares. g(k) is |xi-xj|/range(k) for
// a quantitative column and 0/1 (equal/different) for a categorical one.
//
// Arithmetic: differences, absolute values, minima, squares and products of
// the single-precision data are formed in single precision; sums, totals,
// quotients and roots in double; each distance is rounded to single
// precision before it is squared or stored. Every pair is summed over the
// columns in column order, so the result does not depend on how the pairs
// are spread over threads. Chi-squared and the quotient measures lose
// accuracy when a total is tiny compared with single values; correlation
// loses accuracy when S - T^2/m cancels (rows of nearly constant values).
//
// Errors (each reported here through ERRREPORT, file code 0):
//   5 fewer than 2 rows; 9 out of memory; 50 cancel on the gauge;
//   60 measure code outside 1..11; 185 negative data (codes 1-3, 9, and
//   column totals for code 7); 77 empty row (76 "Column number" when the rows
//   are the user's columns); 26 zero variance (correlation);
//   63 empty column (ROWTOTALS: zero total or range, with its number and name).
// On a failure the pairs before the failing pair (in row order) are stored;
// pairs after it may be stored too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// Names of the measures, codes 1..11, as the result texts print them.
extern const char* const DISTMEASURES[11];

// Column statistics for DISTMATRIX. The matrix is taken as nLines lines of
// lineLength values stored one after the other. request 1: line totals (in
// double; a negative value is error 185); request 2: line ranges (max - min
// in single precision; a line typed "C" gets 1); either: a zero total or
// range is error 63 with the line number and its name. request is set to 0
// after success and for any other request (nothing computed), and is kept on
// failure. types has one letter per line, names one 12-character name.
int32_t ROWTOTALS(int32_t& request, double* results, const float* matrix, int32_t lineLength, int32_t nLines,
                  std::string_view types, const std::vector<std::string>& names);

// Where the full version stores the pairs: both triangles of the n x n
// matrix column by column with its diagonal; or only the lower triangle,
// n(n-1)/2 values without the diagonal, packed column by column (column c,
// 0-based, holds rows c+1..n-1 from position c*n - c(c+1)/2) or row by row
// (row r holds columns 0..r-1 from position r(r-1)/2).
enum class DistLayout { Full, LowerByColumn, LowerByRow };

// The vector instructions the pair loops (and the products of principal
// coordinates' randomization passes with the distances) may use at most.
// The widest the processor has are used unless limited here (for
// comparisons and tests); every level gives the same results to the bit.
enum class DistKernels { Portable, Avx2, Avx512 };
void limitDistanceKernels(DistKernels widest);
// The level in use: the widest the processor has, within the limit.
DistKernels distanceKernels();

// Full-matrix version. x: n rows by m columns, column by column (changed in
// place for code 9: each row divided by its total). out: n*n, column by
// column, symmetric; diagonal 0, or 1 for code 6 with corrFlag 1 (r itself
// is then returned). squareFlag 1 squares every distance. name receives the
// measure's name, 30 characters blank-padded. transposed 1 reports empty rows
// as 76 "Column number". statsRequest/colStats: as for ROWTOTALS (1 totals
// for code 7, 2 ranges for codes 10 and 11; 0 reuses colStats as they are).
// gaugeOff 1 suppresses the progress gauge (shown only when n > 10).
// layout LowerByColumn or LowerByRow stores half the matrix as described
// above.
// Returns the status.
int32_t DISTMATRIX(int32_t code, float* x, int32_t n, int32_t m, float* out, int32_t squareFlag,
                   const std::vector<std::string>& colNames, std::string& name, int32_t corrFlag,
                   int32_t transposed, std::string_view types, int32_t& statsRequest, double* colStats,
                   int32_t gaugeOff, DistLayout layout = DistLayout::Full,
                   const std::vector<std::string>* rowNames = nullptr);

// Packed version: out receives the lower triangle row by row, n(n-1)/2
// values: pair (i, j), 1-based with j < i, at position (i-1)(i-2)/2 + j.
// Correlation is the distance sqrt((1-r)/2); codes 2 and 11 are named
// "Relative Sorensen (Kulcynski)" and "Gower, ignore 0,0"; the name is
// written once the pairs are started; empty rows are always 77. No gauge
// unless gaugeOff is 0: the gauge then steps with the rows done (shown only
// when n > 10) and a cancel stops the work with 50.
int32_t DISTMATRIX(int32_t code, float* x, int32_t n, int32_t m, float* out, int32_t squareFlag,
                   const std::vector<std::string>& colNames, std::string& name, std::string_view types,
                   int32_t& statsRequest, double* colStats, int32_t gaugeOff = 1,
                   const std::vector<std::string>* rowNames = nullptr);

} // namespace calc
