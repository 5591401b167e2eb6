// Whether a data value can enter the calculations. The libraries compute in
// single precision, so a value is usable only when it is a finite number
// within the single range (about 3.4E+38). Every reader of data values (the
// libraries' matrix reader, the matrix window's scan, the score files) asks
// this one check, and refuses with the one sentence below, so that NaN,
// the infinities and 1e300 are refused alike wherever they come in.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tavrel {

enum class ValueFault {
    None,
    NotFinite,    // NaN, +Inf or -Inf
    BeyondSingle, // finite, but beyond the single range (1e300)
};

// Inline: the matrix readers ask it of every cell.
inline ValueFault valueFault(double value) {
    if (!std::isfinite(value))
        return ValueFault::NotFinite;
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return ValueFault::BeyondSingle;
    return ValueFault::None;
}

inline bool isCalculable(double value) {
    return valueFault(value) == ValueFault::None;
}

// The refusal naming the cell as the user sees it: "The value in row 4,
// column Depth is not a finite number (NaN or infinity)." The column's
// name is trimmed; a blank name is given as the column's number when
// `columnNumber` is above 0.
std::string valueRefusal(ValueFault fault, std::int64_t row, std::string_view columnName,
                         std::int64_t columnNumber = 0);

// The same sentence for a file whose rows the user knows by name (a sample
// unit of compact data, a row of a comma-separated work file): "The value
// in row SU3, column Agrostol is not a finite number (NaN or infinity)."
std::string valueRefusal(ValueFault fault, std::string_view rowName, std::string_view columnName);

// What a number's text holds that no calculation can take: NaN or an
// infinity in any spelling a number reader takes ("nan", "NAN", "inf",
// "-Infinity"), or a finite number beyond the single range ("1e300", and
// "1e999", beyond even a double). None for a usable number, for a number
// too small to be told from zero ("1e-999") and for a text that is no
// number at all (the reader says that in its own words). Blanks around
// the text, a leading "+" and D as the exponent letter are taken, as the
// readers take them.
ValueFault textValueFault(std::string_view text);

} // namespace tavrel
