/*
 * Reduces rows of values to one bit set and one presence total per column, then scores column
 * pairs from those alone. The constructor makes the only pass over the values, so the caller's
 * rows are not read afterwards. For each pair, counts intersects two bit sets into a 2 x 2 table
 * and plexusAssociation turns that table into a signed value and a validity flag, which
 * plexusClasses compares with its two limits.
 */
#include "graphs/ordination/core/PlexusAssociation.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace graphs {

double plexusAssociation(const PlexusCounts& n, int filter, bool& valid) {
    const double a = double(n.a), b = double(n.b), c = double(n.c), d = double(n.d);
    const double total = a + b + c + d;
    valid = true;
    if (total <= 0) {
        valid = false;
        return 0.0;
    }
    const double observed[4] = {a, b, c, d};
    // Product of the two margins over the total, in the order of observed. For a=30, b=c=10, d=50
    // this gives 16, 24, 24, 36; every difference is 14 in size, x comes to 34.03 and the result
    // is sqrt(0.3403) = 0.583.
    const double expected[4] = {(a + c) * (a + b) / total, (b + d) * (a + b) / total,
                                (a + c) * (c + d) / total, (b + d) * (c + d) / total};
    bool small = false, empty = false;
    for (double e : expected) {
        small = small || e < 5.0;
        empty = empty || e <= 0.0;
    }
    const bool yates = filter == 2 || (filter == 1 && small);
    // A zero expected count also sets small, so filter 0 rejects it here as well.
    if (filter == 0)
        valid = !small;
    else if (empty)
        valid = false;
    double x = 0.0;
    // An expected count is zero when a species occurs in no row or in every row; x then stays 0
    // instead of dividing by zero.
    if (!empty)
        for (int k = 0; k < 4; ++k) {
            const double diff = yates ? std::abs(observed[k] - expected[k]) - 0.5 : observed[k] - expected[k];
            x += diff * diff / expected[k];
        }
    const double value = std::sqrt(x / total);
    // The square root has lost the direction, so it is taken from a against its expected count.
    if (a >= expected[0])
        return value;
    valid = false;
    return -value;
}

PlexusPresence::PlexusPresence(const float* values, std::size_t rows, std::size_t columns)
    : PlexusPresence(rows, columns, [values, columns](std::size_t r) { return values + r * columns; }) {}

// The size of bits_ uses words_, so words_ must stay declared before it; 70 rows take 2 words per
// column.
PlexusPresence::PlexusPresence(std::size_t rows, std::size_t columns,
                               const std::function<const float*(std::size_t)>& rowOf)
    : rows_(rows), columns_(columns), words_((rows + 63) / 64), bits_(columns * words_, 0),
      present_(columns, 0) {
    for (std::size_t r = 0; r < rows; ++r) {
        const float* row = rowOf(r);
        const std::uint64_t bit = std::uint64_t(1) << (r % 64);
        for (std::size_t c = 0; c < columns; ++c)
            if (row[c] > 0.0f) {
                bits_[c * words_ + r / 64] |= bit;
                ++present_[c];
            }
    }
}

PlexusCounts PlexusPresence::counts(std::size_t first, std::size_t second) const {
    const std::uint64_t* p = bits_.data() + first * words_;
    const std::uint64_t* q = bits_.data() + second * words_;
    std::int64_t both = 0;
    // Bits beyond the last row are never set, so the final word needs no mask.
    for (std::size_t w = 0; w < words_; ++w)
        both += std::popcount(p[w] & q[w]);
    PlexusCounts n;
    n.a = both;
    n.b = present_[first] - both;
    n.c = present_[second] - both;
    n.d = static_cast<std::int64_t>(rows_) - n.a - n.b - n.c;
    return n;
}

std::vector<std::uint8_t> plexusClasses(const PlexusPresence& presence, int filter, double weak,
                                        double strong) {
    const std::size_t c = presence.columns();
    std::vector<std::uint8_t> classes(c * c, 0);
    for (std::size_t i = 0; i < c; ++i)
        for (std::size_t j = i + 1; j < c; ++j) {
            bool valid = false;
            const double x = plexusAssociation(presence.counts(i, j), filter, valid);
            // Both limits are exclusive: a value equal to strong is not class 2.
            if (valid)
                classes[i * c + j] = x > strong ? 2 : (x > weak ? 1 : 0);
        }
    return classes;
}

} // namespace graphs
