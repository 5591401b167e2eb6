// Distance-based outlier steps shared by the data set profile and the
// outlier analysis: the check of the distance measure against empty rows,
// the average distance among rows and each row's average distance to all
// others in standard deviations from the mean of those averages. Each works
// on the rows of the matrix it is given (column by column, rows x columns);
// columns are treated by passing the transposed matrix.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// Short names of the measures 1..11, 10 characters each.
const char* measureShortName(std::int32_t measure);

// Rows whose total is 0 or less, counted up to 2.
std::int32_t COUNTEMPTYROWS(const float* x, std::int32_t rows, std::int32_t columns);

// Replaces a measure that cannot cope with the matrix's empty rows,
// explaining the change in the report.
void CHECKMEASURE(TextFile& out, const float* x, std::int32_t rows, std::int32_t columns,
                  std::int32_t& measure, std::int32_t matrixNumber);

// The sum of the distances from each row to all others, in double
// precision, without holding the distance matrix: pairs of row blocks are
// measured one at a time, so memory stays linear in the number of rows.
// types has one letter per column. Failures are reported; returns status.
std::int32_t distanceRowSums(const float* x, std::int32_t rows, std::int32_t columns,
                             const std::vector<std::string>& colNames, const std::string& types,
                             std::int32_t measure, std::vector<double>& sums);

// Average distance over all pairs of rows (at least 2 rows).
std::int32_t MEANDIST(const float* x, std::int32_t rows, std::int32_t columns,
                      const std::vector<std::string>& colNames, const std::string& types,
                      std::int32_t measure, float& averageDistance);

// Each row's average distance to all others (its distance sum over rows -
// 1), the mean of those averages and their standard deviation (divisor
// rows - 1, the sample standard deviation). A row's outlier score is
// (average - mean) / sd.
struct AverageDistances {
    std::vector<float> average;
    double mean = 0.0;
    double sd = 0.0;
};

// At least 2 rows. Status 31 (negative variance) is reported here; the
// distance routines report their own failures and a cancel.
std::int32_t AVERAGEDISTANCES(const float* x, std::int32_t rows, std::int32_t columns,
                              const std::vector<std::string>& colNames, const std::string& types,
                              std::int32_t measure, AverageDistances& result);

struct OutlierEntry {
    float z = 0.0f;
    std::string name = std::string(12, ' ');
};

// Rows whose average distance to the others lies more than cutOff
// standard deviations above the mean: the first `maximum` of them, by
// decreasing distance, go to list; count counts them all. With fewer than 2
// rows nothing changes. Returns status (reported).
std::int32_t FINDOUTLIERS(const float* x, std::int32_t rows, std::int32_t columns,
                          const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames,
                          const std::string& types, float cutOff, std::int32_t measure, std::int32_t maximum,
                          std::vector<OutlierEntry>& list, std::int32_t& count, float& averageDistance);

} // namespace calc
