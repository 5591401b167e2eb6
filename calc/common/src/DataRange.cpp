/*
 * Works out how large a data value may be before sums, squares or powers of it leave the
 * single-precision range, and words the refusal for a value beyond that. The limit functions give
 * a magnitude; firstLargeValue compares the data with the one its caller passes in. The
 * poweredValueRefusal overloads test nothing: they describe a cell the caller has already found
 * out of range. Both routes build their text from cellAndValue, shortFigure and threeDigits.
 */
#include "calc/DataRange.h"

#include "calc/FieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace calc {

namespace {

constexpr double SingleRange = static_cast<double>(std::numeric_limits<float>::max());

// One flag for the whole process, off at the start and kept until setSquaresOfData is called
// again.
bool squaresOfTheRun = false;

// Three significant digits in the exponent form a reader takes: 1E+20,
// 3.76E+17.
std::string shortFigure(double value) {
    char buf[32];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2);
    std::string text(buf, r.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // Zeros go only while a decimal point remains, so 1.00 shrinks to 1 and the zeros of a whole
    // number could not be eaten.
    while (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.'))
        mantissa.pop_back();
    return mantissa + "E" + text.substr(e + 1);
}

// A limit as a message states it: three digits, rounded towards the values
// the analysis takes (down for a largest value, up for a smallest).
double threeDigits(double value, bool up) {
    // Zero and negative values have no usable logarithm and are returned as they are.
    if (!(value > 0.0) || !std::isfinite(value))
        return value;
    // The unit is the place of the third digit: for 123456 it is 1000, which gives 123000 down and
    // 124000 up. Rounding the other way would state a limit that is itself refused.
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2.0);
    return (up ? std::ceil(value / unit) : std::floor(value / unit)) * unit;
}

// "The value in row 3 (SU3), column Agrostol, 1E+20, is " and the rest.
std::string cellAndValue(double value, std::int32_t row, const std::string& rowName, std::int32_t column,
                         const std::string& columnName) {
    const std::string_view rn = fmt::trimRight(fmt::trimLeft(rowName));
    const std::string_view cn = fmt::trimRight(fmt::trimLeft(columnName));
    // Row and column arrive counted from 1. A blank row name drops the brackets, and a blank
    // column name is replaced by the column number.
    return "The value in row " + std::to_string(row) + (rn.empty() ? "" : " (" + std::string(rn) + ")") +
           ", column " + (cn.empty() ? std::to_string(column) : std::string(cn)) + ", " + shortFigure(value) +
           ", is ";
}

std::string named(const std::vector<std::string>& names, std::int32_t k) {
    return k >= 0 && static_cast<std::size_t>(k) < names.size() ? names[static_cast<std::size_t>(k)]
                                                                : std::string();
}

} // namespace

double largestSquaredValue(std::int64_t cells) {
    // Solves cells * (2v)^2 = SingleRange for v. The halving leaves room for the difference of two
    // values of opposite sign, which can reach 2v. For 100 cells the limit is about 9.2E+17; a
    // count below 1 is taken as 1.
    return std::sqrt(SingleRange / static_cast<double>(std::max<std::int64_t>(cells, 1))) / 2.0;
}

double largestSummedValue(std::int64_t cells) {
    return SingleRange / static_cast<double>(std::max<std::int64_t>(cells, 1));
}

double largestPoweredValue(double p) {
    // With p = 2 the limit is about 1.84E+19. A power of 1 or less does not raise a value above 1
    // any further, so the full range stands.
    return p > 1.0 ? std::pow(SingleRange, 1.0 / p) : SingleRange;
}

void setSquaresOfData(bool on) {
    squaresOfTheRun = on;
}

bool squaresOfData() {
    return squaresOfTheRun;
}

// Returns true at the first value whose magnitude exceeds largest and puts the message in refusal,
// which is left alone otherwise. A value equal to largest passes.
bool firstLargeValue(const float* values, std::int32_t nent, std::int32_t natt,
                     const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames,
                     const std::string& types, std::int32_t normal, double largest, std::string& refusal) {
    // In the order the user reads the file: its rows, then its columns.
    const bool transposed = normal != 1;
    const std::int32_t fileRows = transposed ? natt : nent, fileCols = transposed ? nent : natt;
    for (std::int32_t r = 0; r < fileRows; ++r)
        for (std::int32_t c = 0; c < fileCols; ++c) {
            // Types go by file column, not by matrix column, and a column without one counts as
            // 'Q'.
            const char type =
                static_cast<std::size_t>(c) < types.size() ? types[static_cast<std::size_t>(c)] : 'Q';
            if (type == 'C' || type == 'c')
                continue;
            // Turns the file position back into the stored one. With normal other than 1 and nent
            // = 2, file row 3, column 1 is i = 0, j = 2, at values[4].
            const std::int32_t i = transposed ? c : r, j = transposed ? r : c;
            const double v = values[static_cast<std::size_t>(i) +
                                    static_cast<std::size_t>(j) * static_cast<std::size_t>(nent)];
            if (std::fabs(v) <= largest)
                continue;
            refusal = cellAndValue(v, r + 1, named(transposed ? colNames : rowNames, r), c + 1,
                                   named(transposed ? rowNames : colNames, c)) +
                      "larger than this analysis can take (at most " +
                      shortFigure(threeDigits(largest, false)) + ").";
            return true;
        }
    return false;
}

namespace {

// The refusal of a value whose p-th power no single holds, by its cell.
std::string poweredRefusal(double value, std::int32_t i, const std::string& rowName, std::int32_t j,
                           const std::string& columnName, double p) {
    const std::string cell = cellAndValue(value, i + 1, rowName, j + 1, columnName);
    // A positive power overflows for large values, a negative one for small values. With p = -2
    // the smallest magnitude is about 5.421E-20, stated as 5.43E-20 because it is rounded up.
    if (p > 0.0)
        return cell + "larger than this analysis can take (at most " +
               shortFigure(threeDigits(largestPoweredValue(p), false)) + ").";
    // The smallest magnitude whose power a single holds.
    return cell + "smaller than this analysis can take (at least " +
           shortFigure(threeDigits(std::pow(SingleRange, 1.0 / p), true)) + ").";
}

} // namespace

// The indices count from 0 in the matrix, and the message shows them from 1.
std::string poweredValueRefusal(const CalcMatrix& m, std::int32_t i, std::int32_t j, double p) {
    return poweredRefusal(static_cast<double>(m.at(i, j)), i, named(m.rowNames, i), j, named(m.colNames, j),
                          p);
}

std::string poweredValueRefusal(const ExactMatrix& m, std::int32_t i, std::int32_t j, double p) {
    return poweredRefusal(m.at(i, j), i, named(m.rowNames, i), j, named(m.colNames, j), p);
}

} // namespace calc
