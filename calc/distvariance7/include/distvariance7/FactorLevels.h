// The grouping variables: finding a factor's column by name, the balance of
// its levels, and the table of its levels.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace distvariance {

// Finds `name` among `names` (all 12 characters compared exactly); index is
// 0-based. kind 0 looks for a variable, any other value for a row. On
// failure writes its lines to `out`, reports errorCode and returns it; an
// empty list is -10.
std::int32_t LOOKUPNAME(const std::string& name, const std::vector<std::string>& names, std::int32_t& index,
                        std::int32_t kind, std::int32_t errorCode, calc::TextFile& out);

// All `sizes` equal: 0 and firstSize = sizes[0]. Fewer than 2 levels: 66.
// Unequal: the name and " has unbalanced group sizes." to `out`, 244.
std::int32_t CHECKBALANCE(const std::vector<std::int32_t>& sizes, const std::string& name,
                          calc::TextFile& out, std::int32_t& firstSize);

// A factor's levels with their identifiers (value labels of the second
// matrix's column `column`, 1-based, for a categorical factor) and sizes.
void GROUPTABLE(const std::vector<std::int32_t>& sizes, const std::vector<std::int32_t>& identifiers,
                calc::TextFile& out, bool categorical, std::int32_t column);

} // namespace distvariance
