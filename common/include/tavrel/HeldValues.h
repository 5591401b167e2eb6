// The text of a value as a matrix file holds it. The file holds every value
// as a double, but the calculation libraries compute in single precision:
// a value one of them wrote is the double expansion of a single
// (0.97 as 0.9700000286102295). Such a value is written as the shortest
// text that reads back to that single (0.97); any other value as the
// shortest text that reads back to the double itself. A whole number keeps
// all its digits either way, as a count typed in double precision may
// equal a single's value. The exports of the program and of the
// conversion module share this rule.
#pragma once

#include <string>

namespace tavrel {

// That text, with '.' as the decimal mark ("3", "0.97", "1e-07",
// "0.30000000000000004").
std::string heldValueText(double value);

} // namespace tavrel
