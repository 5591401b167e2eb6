// How a data cell of a categorical column is shown when read: a stored
// whole-number code becomes the name of the list entry with that code.
#pragma once

#include "matrix/core/QelScanResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// `cellText` as the cell would be shown without categories. When `list` is
// set and the text reads as a whole number, the name of the entry with that
// code; otherwise (no list, not a whole number, no such code) the text.
std::string qelCategoryText(const std::vector<QelCategory>* list, std::string_view cellText);

// The same for a stored number: the entry's name, or nullptr when the value
// is not a whole number or no entry has it.
const std::string* qelCategoryName(const std::vector<QelCategory>* list, double code);

} // namespace tavrel::app
