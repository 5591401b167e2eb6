// Group numbers and their printed codes. The root group is 1; dividing
// group g gives 2g (negative side) and 2g + 1 (positive side). The code is
// "*" followed by the binary digits of the number below its leading 1,
// blank-padded to 30 characters: 1 "*", 2 "*0", 3 "*1", 6 "*10". With at
// most 12 levels a code has at most 13 characters, so it always fits.
#pragma once

#include <cstdint>
#include <string>

namespace divisplit {

inline constexpr int GroupCodeWidth = 30;

// The 30-character code of a group number (0 and 1 give "*").
std::string groupCode(std::int32_t group);

} // namespace divisplit
