// Mean, variance, standard deviation and standard error of a list of values.
#pragma once

#include <cstddef>
#include <optional>

namespace tavrel::app {

struct MeanAndDeviation {
    double mean = 0;
    // Undefined (empty) for a single value.
    std::optional<double> variance;
    std::optional<float> deviation;
    std::optional<float> standardError;
};

// Nothing for n = 0. For n = 1 only the mean: the spread of one value is
// undefined, and callers show it blank (or write "NaN").
std::optional<MeanAndDeviation> CalcMeanAndDeviation(const double* values, std::size_t n);

} // namespace tavrel::app
