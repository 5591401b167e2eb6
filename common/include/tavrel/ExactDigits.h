// The exact decimal expansion of a binary value, for the writers that round
// it by hand (half away from zero) to the digits a field keeps.
#pragma once

#include <cstddef>

namespace tavrel {

// Writes `value` as printf's "%.*e" with `precision` digits after the point
// writes it (rounded to nearest on the exact binary value), nul-terminated,
// into buf of `size` bytes. std::to_chars gives the same text several times
// faster: reports and dendrogram files write one for every cycle of a long
// run.
void exactScientific(double value, int precision, char* buf, std::size_t size);

} // namespace tavrel
