#include "princoords7/CentredMatrix.h"

#include <cstddef>
#include <vector>

namespace princoords {

double centredMatrix(const float* d, std::int32_t n, double* g) {
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<double> sums(nn, 0.0);
    for (std::size_t i = 1; i < nn; ++i) {
        const float* row = d + i * (i - 1) / 2;
        for (std::size_t j = 0; j < i; ++j) {
            const double dij = row[j];
            const double v = -0.5 * dij * dij;
            sums[i] += v;
            sums[j] += v;
        }
    }
    double grand = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
        sums[i] /= static_cast<double>(nn);
        grand += sums[i];
    }
    grand /= static_cast<double>(nn);
    double trace = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
        const float* row = d + i * (i - 1) / 2;
        for (std::size_t j = 0; j < i; ++j) {
            const double dij = row[j];
            g[i + j * nn] = -0.5 * dij * dij - sums[i] - sums[j] + grand;
        }
        g[i + i * nn] = grand - 2.0 * sums[i];
        trace += g[i + i * nn];
    }
    return trace;
}

} // namespace princoords
