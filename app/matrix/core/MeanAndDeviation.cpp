#include "matrix/core/MeanAndDeviation.h"

#include <cmath>

namespace tavrel::app {

std::optional<MeanAndDeviation> CalcMeanAndDeviation(const double* values, std::size_t n) {
    if (n == 0)
        return std::nullopt;
    // Sums in extended precision, then the textbook one-pass formula
    // variance = (sum x^2 - (sum x)^2 / n) / (n - 1). It loses digits when
    // the mean is large against the spread; the long double sums keep that
    // loss small for the data sizes shown. A rounding below zero is taken as 0.
    long double sum = 0, sumSq = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double x = values[i];
        sum += x;
        sumSq += x * x;
    }
    MeanAndDeviation r;
    const long double dn = static_cast<long double>(n);
    r.mean = static_cast<double>(sum / dn);
    if (n > 1) {
        long double var = (sumSq - sum * sum / dn) / (dn - 1);
        if (var < 0)
            var = 0;
        r.variance = static_cast<double>(var);
        r.deviation = static_cast<float>(std::sqrt(var));
        r.standardError = static_cast<float>(std::sqrt(var) / std::sqrt(dn));
    }
    return r;
}

} // namespace tavrel::app
