// How the matrix window shows numbers: general form with up to 7
// significant digits, fixed-point with a chosen number of decimals, or
// scientific with 2 significant digits. Header cells and codes of
// categorical columns always use the general form with up to 15 digits.
#pragma once

#include <string>

namespace tavrel::app {

struct CellNumberFormatting {
    int format = 0;   // 0 General, 1 Fixed, 2 Exponential
    int decimals = 4; // decimal digits of Fixed; exponent digits of Exponential (at most 4)
};

// General form: fixed notation when the number has at most `precision`
// digits before the point and is not below 0.00001 in size, otherwise
// scientific ("1.5E+20"); trailing zeros dropped.
std::string FormatGeneral(double value, int precision, char decimal);

// A data cell's value in `format`.
std::string FormatCellValue(double value, const CellNumberFormatting& format, char decimal);

} // namespace tavrel::app
