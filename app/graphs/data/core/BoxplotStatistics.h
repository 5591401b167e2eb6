// The statistics of one box of the box plot: five levels (percentiles, or
// the mean with one and two standard deviations or standard errors), the
// spread and the outliers beyond a cutoff.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

// One value of a box with the row (0-based, in the data matrix) it came from.
struct TBoxValue {
    double Value = 0;
    std::int32_t Row = 0;
};
using TBoxArray = std::vector<TBoxValue>;

struct TOutlierRec {
    std::string Name;
    double Value = 0;
    int X = 0, Y = 0; // paint-box position, set by the layout
};

struct TBoxPlotValuesRec {
    std::string Name;      // legend category (the variable without grouping)
    std::string GroupName; // group category
    std::int32_t Count = 0;
    std::int32_t GroupCategory = 0;
    std::int32_t LegendCategory = 0;
    int X = 0;
    float Top = 0, Upper = 0, Middle = 0, Lower = 0, Bottom = 0;
    float Spread = 0;
    // Where the whiskers end: `Top` and `Bottom`, except that a percentile
    // whisker stops at the last value inside the outlier fences, so that it
    // never runs to a value drawn as an outlier.
    float WhiskerTop = 0, WhiskerBottom = 0;
    bool HasGroupLabel = false; // the label of its group stands under this box
    int GroupLabelX = 0;
    std::vector<TOutlierRec> Outliers; // ascending by value, ties in row order
};

// The percentile of `n` sorted values at `p`: t = n × p in single precision
// (so 20 × 0.05 is exactly 1); a whole t averages the t-th and (t+1)-th
// values, any other t takes the next value above it (Hyndman and Fan 1996,
// definition 2). Positions are clamped to 1..n.
float BoxPercentile(const TBoxValue* sorted, std::size_t n, float p);

// Sorts a group's values ascending, keeping equal values in row order.
void SortBoxValues(TBoxArray& values);

// Fills the statistics and outliers of `box` from its sorted values.
// `measure`: 0 percentiles, 1 standard deviations, 2 standard errors;
// `cutoff` in interquartile ranges (0) or standard deviations (1, 2).
// A value on the cutoff boundary is not an outlier. Under a mean-based
// measure a single value has no deviation: its levels other than the middle
// are NaN and it is never its own outlier.
void ComputeBoxStatistics(TBoxPlotValuesRec& box, const TBoxValue* sorted, std::size_t n, int measure,
                          double cutoff, const std::vector<std::string>& rowNames);
inline void ComputeBoxStatistics(TBoxPlotValuesRec& box, const TBoxArray& sorted, int measure, double cutoff,
                                 const std::vector<std::string>& rowNames) {
    ComputeBoxStatistics(box, sorted.data(), sorted.size(), measure, cutoff, rowNames);
}

// A cutoff text as typed: '.' or ',' as the decimal separator; 0 when it is
// not a number.
double CutoffValue(const std::string& text);

} // namespace graphs
