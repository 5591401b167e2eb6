// Numbers in exchange files: read with from_chars ("." decimals whatever
// the locale; a leading "+" and blanks around the number accepted; D as an
// exponent letter), written in the shortest form that reads back to the
// same value, or in the list format's three styles.
#pragma once

#include <string>
#include <string_view>

namespace dataconvert {

// True and the value when the whole text (blanks around it aside) is a
// finite number; an empty text is no number.
bool parseNumber(std::string_view text, float& value);
// The same in double precision, as imports keep their values.
bool parseNumber(std::string_view text, double& value);

// What a reader says of a cell whose text it could not take as a number:
// for NaN, an infinity or a number beyond the range, the sentence every
// reader of the libraries uses, naming the row and the column as the user
// sees them; for any other text, the reader's own words `otherwise`.
std::string cellRefusal(std::string_view text, std::string_view row, std::string_view column,
                        std::string otherwise);

// Shortest text that reads back to exactly this value ("3", "0.1", "1e-07"):
// as a single-precision number, or as a double (an export writes each value
// as the matrix file holds it: 16777217, 0.30000000000000004, and a value a
// library held in single precision as that single: 0.97, not
// 0.9700000286102295; see tavrel/HeldValues.h).
std::string shortestText(float value);
std::string shortestText(double value);

// The list format's styles: 0 whole numbers (rounded half away from zero),
// 1 real numbers (shortest text of the double), 2 scientific notation with six decimals.
std::string styledText(double value, int style);

} // namespace dataconvert
