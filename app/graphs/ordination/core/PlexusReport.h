// The text of the plexus value table: the standardized chi-square of every
// pair of species (the diagonal included, every value whatever its
// validity), one line per species.
#pragma once

#include "graphs/ordination/core/PlexusAssociation.h"

#include <string>
#include <vector>

namespace graphs {

// ".00000000": eight decimals, no digit before the point when the whole
// part is 0 ("-.25000000", "1.00000000").
std::string plexusValueText(double value);

// The lines from the filter's note to the last species (names in
// Windows-1252).
std::vector<std::string> plexusReportLines(const PlexusPresence& presence,
                                           const std::vector<std::string>& names, int filter);

} // namespace graphs
