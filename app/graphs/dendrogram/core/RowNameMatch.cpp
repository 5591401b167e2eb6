/*
 * Compares two name lists position by position, stopping at the first exact difference, and words
 * the message for it from that position and the names the caller passes in.
 */
#include "graphs/dendrogram/core/RowNameMatch.h"

namespace graphs {

int firstRowNameMismatch(const std::vector<std::string>& rows, const std::vector<std::string>& second) {
    if (rows.size() != second.size())
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != second[i])
            return static_cast<int>(i);
    return -1;
}

std::string rowNameMismatchMessage(int position, const std::string& mainSlot, const std::string& mainName,
                                   const std::string& secondSlot, const std::string& secondName) {
    // Position 0 is reported as row 5 and position 3 as row 8.
    return "Row " + std::to_string(position + 5) + ": " + mainSlot + " matrix \"" + mainName +
           "\" does not match " + secondSlot + " matrix \"" + secondName +
           "\".\r\rCan not color code or symbol code dendrogram.";
}

} // namespace graphs
