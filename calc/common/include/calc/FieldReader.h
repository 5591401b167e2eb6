// Reading numbers from fixed columns and list-directed text, in the manner
// of classic formatted input: columns count from 1; a line shorter than a
// field reads as if padded with blanks; blanks inside a numeric field are
// ignored and an all-blank field reads as 0; a real field without a decimal
// point takes its last d digits as decimals. Numbers always use '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calc::fmt {

// The field of columns first..first+width-1 (1-based), padded with blanks
// when the line is shorter.
std::string column(std::string_view line, int first, int width);

// Iw input: optional sign and digits, blanks ignored, all blanks = 0.
// False (value untouched) on any other text or a value beyond 32 bits.
bool readInt(std::string_view field, std::int32_t& value);

// Fw.d input: sign, digits, optional point, optional exponent (E, D, e, d,
// or a sign straight after the digits); without a point the last d digits
// are decimals; all blanks = 0. False (value untouched) on other text.
bool readReal(std::string_view field, int d, double& value);

// List-directed input of one record: values separated by blanks or a comma,
// an empty value between two commas leaves its target untouched, r*v
// repeats v r times, r* repeats the empty value, and a slash ends the
// record leaving the remaining targets untouched. Reals accept the forms of
// readReal (with d = 0); integer targets refuse a point or exponent.
// Returns the number of targets consumed (filled or left by a null value),
// or -1 on a malformed value (targets before it stay filled).
int readList(std::string_view line, std::vector<double>& values);
int readList(std::string_view line, std::vector<std::int32_t>& values);

} // namespace calc::fmt
