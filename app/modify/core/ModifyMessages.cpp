/*
 * Composes the texts that report two kinds of mismatch between a main and a second matrix, in row
 * count and in row names; both functions work only from their arguments and show nothing
 * themselves.
 */
#include "modify/core/ModifyMessages.h"

namespace tavrel::app {

std::string AugmentRowCountText(std::size_t mainRows, std::size_t secondRows) {
    return "Main Matrix has " + std::to_string(mainRows) + " rows.\rSecond Matrix has " +
           std::to_string(secondRows) + " rows.\rCannot augment two matrices with different numbers of rows.";
}

std::string RowNameMismatchText(const std::string& rowEntity, const std::vector<std::string>& mainNames,
                                const std::string& mainSlot, const std::vector<std::string>& secondNames,
                                const std::string& secondSlot) {
    // Only rows present in both lists are compared, so a difference in length alone gives the
    // empty result. A mismatch at i = 0 is reported as row 5 (0 + 1 + 4).
    for (std::size_t i = 0; i < mainNames.size() && i < secondNames.size(); ++i)
        if (mainNames[i] != secondNames[i])
            return rowEntity + " row " + std::to_string(i + 1 + 4) + " name " + mainNames[i] + " of " +
                   mainSlot + " matrix doesn't match " + secondNames[i] + " of " + secondSlot +
                   " matrix.\r\rRow names need to match and in same order";
    return {};
}

} // namespace tavrel::app
