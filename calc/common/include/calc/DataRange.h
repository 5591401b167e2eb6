// The largest data value an analysis can take.
//
// An analysis that forms squares and products of its data (variances,
// cross-products, Euclidean distances) or powers of them (the power
// transformation) holds some of them, and their sums over the matrix, in
// single precision, as its distances and its matrix files do. A value
// whose square or power no single holds would turn them into infinities:
// asterisks in the report, INF in a matrix. Such an analysis refuses the
// first cell beyond its limit before it starts, naming the cell as the user
// sees it (row number and name, column name), its value and the largest
// value the analysis takes for that matrix.
#pragma once

#include "calc/MatrixReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// The largest value whose squares and cross-products, and their sums over
// the whole matrix, a single holds: every square of a difference of two
// values, summed over all `cells` cells, stays within the single range,
// (2L)^2 * cells <= 3.4028235E+38.
double largestSquaredValue(std::int64_t cells);

// The largest value whose sums over the whole matrix a single holds:
// 3.4028235E+38 / cells.
double largestSummedValue(std::int64_t cells);

// The largest value whose p-th power a single holds (p > 1): the power
// transformation writes |x|^p into the new matrix.
double largestPoweredValue(double p);

// The analysis of this run forms squares and products of its data: from
// now on every matrix read in single precision (READ2, READMATRIX) refuses
// its first quantitative value beyond largestSquaredValue(its cells), in
// the order the file holds them, with the reader's own refusal
// (ReadRefusal) naming the cell and the limit. A library says so once at
// the start of its run, after BEGINRUN; BEGINRUN and COMMONEXIT set it off,
// so that no run takes it from another.
void setSquaresOfData(bool on);
bool squaresOfData();

// The first quantitative value beyond `largest` of a matrix as READ2 fills
// it (nent x natt column by column; normal 0: the file's columns are its
// rows; one type per file column): its refusal in `refusal` ("The value in
// row 3 (SU3), column Agrostol, 1E+20, is larger than this analysis can
// take (at most 3.76E+17)."), true when there is one.
bool firstLargeValue(const float* values, std::int32_t nent, std::int32_t natt,
                     const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames,
                     const std::string& types, std::int32_t normal, double largest, std::string& refusal);

// The refusal of a cell (row i, column j, 0-based, of the matrix as read
// normally) whose p-th power no single holds: for p > 1 a value beyond
// largestPoweredValue(p), for p < 0 a value too close to zero ("...,
// 1E-20, is smaller than this analysis can take (at least 1.85E-19).").
std::string poweredValueRefusal(const CalcMatrix& m, std::int32_t i, std::int32_t j, double p);
std::string poweredValueRefusal(const ExactMatrix& m, std::int32_t i, std::int32_t j, double p);

} // namespace calc
