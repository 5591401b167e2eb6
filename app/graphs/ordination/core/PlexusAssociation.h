// Plexus associations between the species (columns) of the main matrix: a
// standardized chi-square of each pair's 2 x 2 presence/absence table over
// the rows, signed by whether the pair occurs together more often than
// chance, and the weak/strong class of every pair. Presence is any value
// above zero. Co-occurrences are counted on bit sets of the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace graphs {

// a both present, b only the first, c only the second, d neither.
struct PlexusCounts {
    std::int64_t a = 0, b = 0, c = 0, d = 0;
};

// filter: 0 plain chi-square, pairs with an expected count below 5 not
// valid; 1 Yates' correction when an expected count is below 5; 2 Yates'
// correction always. A negative association is never valid.
double plexusAssociation(const PlexusCounts& n, int filter, bool& valid);

class PlexusPresence {
  public:
    // values: rows x columns, row after row.
    PlexusPresence(const float* values, std::size_t rows, std::size_t columns);
    // row(r) gives the columns values of row r.
    PlexusPresence(std::size_t rows, std::size_t columns,
                   const std::function<const float*(std::size_t)>& row);
    PlexusCounts counts(std::size_t first, std::size_t second) const;
    std::size_t columns() const { return columns_; }

  private:
    std::size_t rows_, columns_, words_;
    std::vector<std::uint64_t> bits_; // per column, words_ words
    std::vector<std::int64_t> present_;
};

// Class of every pair i < j at [i * columns + j]: 0 none, 1 weak (above
// weak), 2 strong (above strong); other entries 0.
std::vector<std::uint8_t> plexusClasses(const PlexusPresence& presence, int filter, double weak,
                                        double strong);

} // namespace graphs
