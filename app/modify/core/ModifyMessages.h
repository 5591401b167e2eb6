// Messages of the data-modification dialogs that are built from the slots'
// names and counts.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {

// "Main Matrix has 30 rows.\rSecond Matrix has 28 rows.\rCannot augment two
// matrices with different numbers of rows."
std::string AugmentRowCountText(std::size_t mainRows, std::size_t secondRows);

// The first row (1-based p) whose names differ, numbered p + 4 as the
// matrix window numbers rows: "<entity> row <p+4> name <a> of Main matrix
// doesn't match <b> of Second matrix.\r\rRow names need to match and in
// same order". Empty when the names agree.
std::string RowNameMismatchText(const std::string& rowEntity, const std::vector<std::string>& mainNames,
                                const std::string& mainSlot, const std::vector<std::string>& secondNames,
                                const std::string& secondSlot);

} // namespace tavrel::app
