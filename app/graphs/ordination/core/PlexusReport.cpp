/*
 * Lays the association values out as a full square text table. Every cell is computed afresh from
 * the presence bits, so both (k, i) and (i, k) are worked out, and the cost grows with the square
 * of the number of species.
 */
#include "graphs/ordination/core/PlexusReport.h"

#include "base/core/FileUtils.h"

#include <cstdio>

namespace graphs {

std::string plexusValueText(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8f", value);
    std::string s = buf;
    // Only a lone zero before the point goes: 0.25 becomes .25000000, while 10.5 keeps both
    // digits.
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::vector<std::string> plexusReportLines(const PlexusPresence& presence,
                                           const std::vector<std::string>& names, int filter) {
    using tavrel::app::PadLeft;
    using tavrel::app::PadRight;
    static const char* notes[3] = {"Excluded associations with an expected value less than 5",
                                   "Applied Yates' correction to expected values less than 5",
                                   "Always applied Yates' correction"};
    std::vector<std::string> lines;
    // A filter outside 0 to 2 gets the first note, which keeps the index inside the array.
    lines.push_back(notes[filter >= 0 && filter <= 2 ? filter : 0]);
    lines.push_back("");
    std::string header = PadRight(" ", 16);
    const std::size_t c = presence.columns();
    for (std::size_t k = 0; k < c; ++k)
        header += PadRight(k < names.size() ? names[k] : std::string(), 14);
    lines.push_back(header);
    for (std::size_t k = 0; k < c; ++k) {
        std::string line = PadRight(k < names.size() ? names[k] : std::string(), 12);
        for (std::size_t i = 0; i < c; ++i) {
            bool valid = false;
            // The valid flag is ignored, so negative values print with their sign. Without Yates'
            // correction the diagonal is 1 for a species found in some but not all rows.
            line += PadLeft(plexusValueText(plexusAssociation(presence.counts(k, i), filter, valid)), 14);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace graphs
