// How the matrix window writes numbers: general, fixed and exponential forms
// with the user's decimal separator.
#include "matrix/core/CellNumberFormat.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

namespace {

TEST(CellNumberFormat, FormsOfANumber) {
    struct Case {
        double value;
        int format;
        int decimals;
        char decimal;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, 0, 4, '.', "0"},
        {12.5, 0, 4, '.', "12.5"},
        {12.5, 0, 4, ',', "12,5"},
        {1234567.8, 0, 4, '.', "1234568"},      // 7 significant digits
        {12345678.0, 0, 4, '.', "1.234568E+7"}, // 8 digits before the point
        {0.0000012345, 0, 4, '.', "1.2345E-6"}, // below 0.00001
        {0.000012345, 0, 4, '.', "0.000012345"},
        {0.0001, 0, 4, '.', "0.0001"},
        {-2.0 / 3.0, 0, 4, '.', "-0.6666667"},
        {3.14159, 1, 2, '.', "3.14"},
        {3.14159, 1, 0, '.', "3"},
        {-0.5, 1, 3, ',', "-0,500"},
        {3.14159, 2, 4, '.', "3.1E+0000"},
        {31415.9, 2, 2, '.', "3.1E+04"},
        {0.00314, 2, 1, ',', "3,1E-3"},
        {0.00314, 2, 9, '.', "3.1E-0003"}, // at most four exponent digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCellValue(c.value, CellNumberFormatting{c.format, c.decimals}, c.decimal), c.expected)
            << c.value << " format " << c.format;
}

TEST(CellNumberFormat, HeaderCellsUseFifteenDigits) {
    EXPECT_EQ(FormatGeneral(123456789012.0, 15, '.'), "123456789012");
    EXPECT_EQ(FormatGeneral(0.1 + 0.2, 15, '.'), "0.3");
    EXPECT_EQ(FormatGeneral(2.5, 15, ','), "2,5");
}

} // namespace
