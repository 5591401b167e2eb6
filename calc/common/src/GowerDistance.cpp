/*
 * Fills n x n matrices with Gower distances, either averaged over m variables or for a single one.
 * The data lie variable after variable, n values each, and both entry points clear the output
 * before addVariable adds to it.
 */
#include "calc/GowerDistance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace calc {

namespace {

// A variable beyond the end of `types` counts as numeric.
bool categorical(const std::string& types, std::int32_t k) {
    const std::size_t u = static_cast<std::size_t>(k);
    return u < types.size() && (types[u] == 'C' || types[u] == 'c');
}

// Adds weight * d_k(i,j) to every cell of out (n x n).
void addVariable(const double* x, std::int32_t n, std::int32_t k, bool isCategorical, double weight,
                 double* out) {
    const std::size_t nn = static_cast<std::size_t>(n);
    const double* v = x + static_cast<std::size_t>(k) * nn;
    if (isCategorical) {
        for (std::size_t j = 0; j < nn; ++j)
            for (std::size_t i = 0; i < nn; ++i)
                if (v[i] != v[j])
                    out[i + j * nn] += weight;
        return;
    }
    const auto [lo, hi] = std::minmax_element(v, v + nn);
    const double range = nn > 0 ? *hi - *lo : 0.0;
    // A constant variable has no range to divide by and adds nothing. Written as a negation, the
    // test also catches a NaN range.
    if (!(range > 0.0))
        return;
    // Dividing by the range keeps a difference between 0 and `weight`: for values 2, 4 and 10 the
    // range is 8, so 2 against 4 adds 0.25 * weight.
    const double scale = weight / range;
    for (std::size_t j = 0; j < nn; ++j)
        for (std::size_t i = 0; i < nn; ++i)
            out[i + j * nn] += std::fabs(v[i] - v[j]) * scale;
}

} // namespace

void gowerDistances(const double* x, std::int32_t n, std::int32_t m, const std::string& types, double* out) {
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::fill(out, out + cells, 0.0);
    if (m <= 0)
        return;
    const double weight = 1.0 / m;
    for (std::int32_t k = 0; k < m; ++k)
        addVariable(x, n, k, categorical(types, k), weight, out);
}

void gowerVariableDistances(const double* x, std::int32_t n, std::int32_t k, const std::string& types,
                            double* out) {
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::fill(out, out + cells, 0.0);
    addVariable(x, n, k, categorical(types, k), 1.0, out);
}

} // namespace calc
