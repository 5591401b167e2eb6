#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace fmt = calc::fmt;

namespace {

struct OutCase {
    char kind; // I F E D G
    double value;
    int w;
    int d;
    const char* expected;
};

std::string format(const OutCase& c) {
    switch (c.kind) {
    case 'I':
        return fmt::I(static_cast<long long>(c.value), c.w);
    case 'F':
        return fmt::F(c.value, c.w, c.d);
    case 'X':
        return fmt::FE(c.value, c.w, c.d);
    case 'Y':
        return fmt::FE(c.value, c.w, c.d, 0);
    case 'S':
        return fmt::FS(c.value, c.w, c.d);
    case 'E':
        return fmt::E(c.value, c.w, c.d);
    case 'D':
        return fmt::D(c.value, c.w, c.d);
    default:
        return fmt::G(c.value, c.w, c.d);
    }
}

} // namespace

TEST(FieldFormat, EditDescriptorTable) {
    const OutCase cases[] = {
        {'I', 42, 5, 0, "   42"},
        {'I', -7, 3, 0, " -7"},
        {'I', 12345, 4, 0, "****"},
        {'I', -1000, 5, 0, "-1000"},
        {'F', -0.5, 12, 5, "    -0.50000"},
        {'F', 12.345, 12, 5, "    12.34500"},
        {'F', 0.0, 12, 5, "     0.00000"},
        // A figure too wide for its field, or filling it to the brim,
        // keeps a blank in front and takes fewer decimals.
        {'F', 1234567.0, 12, 5, " 1234567.000"},
        {'F', 3497831424.0, 14, 3, " 3497831424.00"},
        {'F', 0.5, 7, 5, " 0.5000"},
        {'F', 0.5, 6, 5, " .5000"}, // no room for the leading zero
        {'F', -0.5, 7, 5, " -.5000"},
        {'F', 0.125, 5, 2, " 0.13"}, // exact tie rounds away from zero
        {'F', -0.125, 6, 2, " -0.13"},
        {'F', 0.15, 4, 1, " 0.1"}, // 0.15 is stored just below 0.15
        {'F', 2.5, 4, 0, "  3."},
        {'F', 999.9996, 9, 3, " 1000.000"},
        {'F', 999.9996, 8, 3, " 1000.00"},
        {'F', 999.9996, 7, 3, " 1000.0"},
        {'F', 12393.06445, 8, 3, " 12393.1"},
        {'F', -985027.69, 12, 5, " -985027.690"},
        {'F', NAN, 6, 2, "******"},
        // X: F where it fits, else one blank and the value with fewer
        // decimals, or in exponent form with every digit the rest holds
        // (the sign and the exponent take their room first); Y the same
        // without the blank.
        {'X', 12.345, 12, 5, "    12.34500"},
        {'X', -99999.99999, 12, 5, " -100000.000"},
        {'X', 1234567.0, 12, 5, " 1234567.000"},
        {'X', 1.5e11, 12, 5, " .150000E+12"},
        {'X', 1e12, 9, 3, " .100E+13"},
        {'X', 12345.0, 7, 2, " 12345."},
        // Where even the exponent form would keep fewer than two digits
        // (three for ".150E+21"),
        // the field widens.
        {'X', 123456.0, 7, 2, " 123456.00"},
        {'X', 123456.0, 6, 2, " 123456.00"},
        {'X', -664200.0, 8, 3, " -664200.000"},
        {'X', 1.5e20, 8, 3, " 0.150000E+21"},
        {'X', -1.5e20, 8, 3, " -0.150000E+21"},
        {'X', INFINITY, 12, 5, "************"},
        {'Y', 1234567.0, 12, 5, "1234567.0000"},
        {'Y', -211255.97, 12, 5, "-211255.9700"},
        {'Y', 1.5e11, 12, 5, ".1500000E+12"},
        {'Y', -1.5e11, 12, 5, "-.150000E+12"},
        {'Y', -3.4028234663852886e38, 12, 5, "-.340282E+39"},
        {'Y', 12345.0, 6, 2, "12345."},
        {'E', 1234.5, 12, 5, " 0.12345E+04"},
        {'E', -1234.5, 11, 5, "-.12345E+04"},
        {'E', 0.00012345, 10, 3, " 0.123E-03"},
        {'E', 0.0, 10, 3, " 0.000E+00"},
        {'E', 9.9996, 11, 4, " 0.1000E+02"}, // carry into the exponent
        // A three-digit exponent keeps its letter; the mantissa gives up
        // digits for it.
        {'E', 1e100, 11, 3, " 0.100E+101"},
        {'E', 2.7255246e-132, 20, 8, "     0.27255246E-131"},
        {'E', 2.7255246e-132, 9, 8, ".273E-131"},
        {'E', -2.7255246e-132, 9, 8, "-.27E-131"},
        {'E', 2.7255246e-132, 7, 3, ".3E-131"},
        {'E', -2.7255246e-132, 7, 3, "*******"},
        {'D', 1.5e-150, 10, 2, " 0.15D-149"},
        {'G', 2.7255246e-132, 20, 8, "     0.27255246E-131"},
        {'X', 1.26e-114, 15, 6, " .12600000E-113"},
        {'E', 123.0, 6, 3, "******"},
        {'D', 1234.5, 12, 5, " 0.12345D+04"},
        {'D', -0.031, 10, 2, " -0.31D-01"},
        {'G', 1234.5, 12, 5, "  1234.5    "},
        {'G', 0.5, 12, 5, " 0.50000    "},
        {'G', 0.05, 12, 5, " 0.50000E-01"},
        {'G', 123456.0, 12, 5, " 0.12346E+06"},
        {'G', 99999.7, 12, 5, " 0.10000E+06"}, // rounds up into the next decade
        {'G', 0.0, 12, 5, "  0.0000    "},
        {'G', -3.14159, 10, 3, " -3.14    "},
    };
    for (const OutCase& c : cases)
        EXPECT_EQ(format(c), c.expected) << c.kind << " " << c.value << " w=" << c.w << " d=" << c.d;
}

// Small figures keep their significant digits: where the decimals of the
// fixed field would show a non-zero value as zero or as one digit, the
// exponent form takes it, with as many digits as the field holds after its
// blank (graph files: none); where they would show two, more decimals in
// the same width, and a report field too narrow for three digits in any
// form widens. A value the decimals show exactly keeps the fixed form.
TEST(FieldFormat, SmallFiguresKeepTheirDigits) {
    const OutCase cases[] = {
        {'F', 1.2e-6, 12, 5, " .120000E-05"},
        {'F', -1.2e-6, 12, 5, " -.12000E-05"},
        {'F', 1.234e-5, 12, 5, " .123400E-04"},    // "0.00001": one digit
        {'F', 3.2e-7, 14, 3, " .32000000E-06"},    // an eigenvalue table's "0.000"
        {'F', 1.06e-6, 16, 6, " .1060000000E-05"}, // "0.000001" in a distance field
        {'F', 0.00123, 8, 3, " 0.00123"},          // ".12E-02" keeps two digits
        {'F', 0.519, 9, 1, "    0.519"},           // a percentage row's ".519E+00"
        {'F', -0.519, 6, 1, " -.519"},
        {'S', 0.51923456, 9, 1, "    0.519"},
        {'F', 0.1234567890123, 10, 1, " .1235E+00"}, // "0.123" would drop a digit
        {'F', 0.001, 6, 3, " 0.001"},                // exact in its decimals
        {'F', 0.0010, 10, 4, "    0.0010"},
        {'F', 0.0123, 12, 5, "     0.01230"},     // four digits: kept
        {'F', 0.0208, 9, 3, "   0.0208"},         // "0.021": two digits
        {'F', 0.012995, 14, 3, "        0.0130"}, // an eigenvalue's "0.013"
        {'F', 0.0012995, 10, 4, "   0.00130"},    // a score's "0.0013"
        {'F', 4.0e-5, 10, 6, "  0.000040"},       // exact in its decimals
        {'F', 4.0123e-5, 10, 6, " 0.0000401"},    // an RDA score's "0.000040"
        {'F', -2.9e-6, 9, 4, " -0.290000E-05"},   // "-.29E-05" widens
        {'F', 0.0476, 6, 3, " .0476"},            // a p-value's "0.048"
        {'F', 0.00123, 6, 3, " 0.123000E-02"},    // neither "0.001" nor 6 columns keep three digits
        {'F', 0.4, 3, 0, " 0.400000E+00"},        // widened: "0." would lose it
        {'F', 1.2e-7, 6, 3, " 0.120000E-06"},
        {'F', 0.0, 12, 5, "     0.00000"},
        {'F', -0.0, 12, 5, "     0.00000"},
        {'Y', 1.2345678e-6, 12, 5, ".1234568E-05"},
        {'Y', -1.2345678e-6, 12, 5, "-.123457E-05"},
        {'Y', 4.5e-3, 12, 5, "     0.00450"},
        {'Y', 4.5e-5, 12, 5, ".4500000E-04"},
    };
    for (const OutCase& c : cases)
        EXPECT_EQ(format(c), c.expected) << c.kind << " " << c.value << " w=" << c.w << " d=" << c.d;
}

// A figure computed in single precision holds about seven significant
// digits: its fixed field shows no more (fewer decimals, or the exponent
// form with seven digits for more than seven whole ones), while figures of
// seven digits or fewer print as F prints them.
TEST(FieldFormat, SinglePrecisionFiguresShowTheDigitsTheyHold) {
    const OutCase cases[] = {
        {'S', 14876.33203125, 12, 6, "    14876.33"},        // Domin's "14876.332031"
        {'S', 12994576384.0, 14, 3, " 0.1299458E+11"},       // a PCA eigenvalue's "12994576384.0"
        {'S', 17999998976.0, 16, 4, "   0.1800000E+11"},     // CCA's totals, "17999998976.000"
        {'S', 1.80000006400e-5, 16, 4, "   0.1800000E-04"},  // and ".1800000064E-04"
        {'S', 1125000151040.0, 18, 8, "     0.1125000E+13"}, // a Mantel distance
        {'S', 0.5, 18, 8, "         0.5000000"},
        {'S', 123.456, 14, 3, "       123.456"},
        {'S', -0.012995, 14, 3, "       -0.0130"},
        {'S', 0.0, 14, 3, "         0.000"},
        // A single that is the nearest one to a short decimal shows that
        // decimal: 9E+09 is held as 8999999488 and 8E-06 as
        // 7.99999979801E-06, neither a figure of its own.
        {'S', 8999999488.0, 14, 3, " 0.9000000E+10"},
        {'S', static_cast<double>(8e-6f), 14, 6, "      0.000008"},
        {'S', static_cast<double>(0.1f), 10, 7, " 0.1000000"},
        {'S', static_cast<double>(2941118720.0f), 14, 3, " 0.2941119E+10"},
        // Fewer decimals round the single itself, as F does, where the
        // double nearest its decimal lies on the decimal's other side
        // (36.6155014 reads 36.616, 0.00123449997 0.001234); a figure read
        // back from its seven digits is that decimal and rounds half away
        // from zero (a stress read from its log, 36.6155, 36.61549999...
        // in double, reads 36.616).
        {'S', 36.6155, 9, 3, "   36.616"},
        {'S', static_cast<double>(36.6155f), 9, 3, "   36.616"},
        {'S', -36.6155, 9, 3, "  -36.616"},
        {'S', static_cast<double>(0.0012345f), 12, 6, "    0.001234"},
    };
    for (const OutCase& c : cases)
        EXPECT_EQ(format(c), c.expected) << c.kind << " " << c.value << " w=" << c.w << " d=" << c.d;
}

// Every finite figure of every size, in the fixed fields the reports use:
// never asterisks, always a blank in front, and read back (as the libraries
// and the gleaner read them) with two significant digits at least, three
// below a tenth; a field widens only where no form in its width keeps them.
TEST(FieldFormat, FixedFieldsHoldEveryFiniteFigure) {
    for (int w = 8; w <= 16; ++w)
        for (int d = 0; d <= 6 && d < w - 2; ++d)
            for (int e = -15; e <= 15; ++e)
                for (const double m : {1.0, -1.0, 1.23456789, -9.87654321, 5.5}) {
                    const double v = m * std::pow(10.0, e);
                    const std::string field = fmt::F(v, w, d);
                    SCOPED_TRACE(field + " w=" + std::to_string(w) + " d=" + std::to_string(d));
                    ASSERT_GE(field.size(), static_cast<std::size_t>(w));
                    EXPECT_EQ(field.find('*'), std::string::npos);
                    EXPECT_EQ(field[0], ' ');
                    double back = 0.0;
                    ASSERT_TRUE(fmt::readReal(field, d, back));
                    if (field.size() > static_cast<std::size_t>(w)) {
                        // ".123E+15" after the blank, "-.123E+15" for a
                        // negative figure, would not fit.
                        EXPECT_LT(w - 1, v < 0 ? 9 : 8);
                    }
                    // Three digits below a tenth, two at least above.
                    EXPECT_NEAR_REL(back, v, std::fabs(v) < 0.1 ? 0.005 : 0.05);
                }
}

// E fields of random floats of every size, exact ties and their neighbours:
// the digits are those of the exact binary value rounded half away from
// zero, here taken from printf's exact expansion.
TEST(FieldFormat, ExponentDigitsComeFromTheExactExpansion) {
    std::vector<double> values = {100005.0,
                                  0.125,
                                  1.03125,
                                  2.5,
                                  99999.5,
                                  12.3455,
                                  3.4028234663852886e38,
                                  1.1754943508222875e-38,
                                  1.401298464324817e-45,
                                  1e300,
                                  4.9406564584124654e-324};
    for (int k = 0; k < 40; ++k)
        values.push_back(std::ldexp(100005.0 + 10.0 * k, -k % 12));
    std::mt19937 gen(83);
    std::uniform_int_distribution<std::uint32_t> bits(1, 0x7f7fffffu);
    for (int k = 0; k < 20000; ++k) {
        const std::uint32_t b = bits(gen);
        float f;
        std::memcpy(&f, &b, sizeof f);
        values.push_back(f);
        values.push_back(-static_cast<double>(std::nextafter(f, 1e30f)));
    }
    for (const int d : {1, 4, 6}) {
        for (const double v : values) {
            char buf[512];
            std::snprintf(buf, sizeof buf, "%.80e", std::fabs(v));
            std::string all;
            const char* p = buf;
            for (; *p != 'e'; ++p)
                if (*p != '.')
                    all.push_back(*p);
            int e = std::atoi(p + 1) + 1;
            std::string digits = all.substr(0, static_cast<std::size_t>(d));
            if (all[static_cast<std::size_t>(d)] >= '5') {
                int k = d - 1;
                while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
                    digits[static_cast<std::size_t>(k--)] = '0';
                if (k >= 0) {
                    ++digits[static_cast<std::size_t>(k)];
                } else {
                    digits.insert(digits.begin(), '1');
                    digits.pop_back();
                    ++e;
                }
            }
            char exp[16];
            std::snprintf(exp, sizeof exp, "E%c%0*d", e < 0 ? '-' : '+', std::abs(e) <= 99 ? 2 : 3,
                          std::abs(e));
            const std::string expected = std::string(v < 0 ? "-" : "") + "0." + digits + exp;
            const std::string field = fmt::E(v, 30, d);
            ASSERT_EQ(field, std::string(30 - expected.size(), ' ') + expected) << v << " d=" << d;
        }
    }
}

// Score-file fields: a blank before every figure, which keeps three
// significant digits at least and seven at most (the exponent form takes
// the digits the 11 columns hold), and a negative exponent form with a digit before the
// point, so that no first point falls in the 15th column of an item line.
TEST(FieldFormat, ScoreFieldsKeepABlankAndThreeDigits) {
    const struct {
        double value;
        int d;
        const char* expected;
    } cases[] = {
        {-0.5, 5, "    -0.50000"},
        {12.345, 5, "    12.34500"},
        {0.0, 5, "     0.00000"},
        {0.001, 5, "     0.00100"},
        // Scores are singles: seven significant digits at most.
        {-35293.42578125, 5, "   -35293.43"},
        {594982.4375, 5, "    594982.4"},
        {1234567.0, 5, "    1234567."},
        {-211255.96875, 5, "   -211256.0"},
        {9999999999.0, 5, " .100000E+11"},
        {2318689.25, 5, "    2318689."},
        {-2941118720.0, 5, " -2.9411E+09"},
        {1.5e11, 5, " .150000E+12"},
        {-1.5e11, 5, " -1.5000E+11"},
        {0.00057, 5, " .570000E-03"},
        {-0.00057, 5, " -5.7000E-04"},
        {-4.96586e-6, 5, " -4.9659E-06"},
        {5.063232e-7, 5, " .506323E-06"},
        // The distance report's six decimals.
        {9e-6, 6, " .900000E-05"},
        {1.0583e-5, 6, " .105830E-04"},
        {0.000123, 6, "    0.000123"},
        {NAN, 5, "************"},
    };
    for (const auto& c : cases) {
        const std::string field = fmt::Score(c.value, 12, c.d);
        EXPECT_EQ(field, c.expected) << c.value;
        if (std::isfinite(c.value)) {
            double back = 0;
            ASSERT_TRUE(calc::fmt::readReal(field, c.d, back)) << field;
            EXPECT_NEAR(back, c.value, 5e-3 * std::fabs(c.value)) << field;
        }
    }
}

// A column of figures takes one form: fixed with the decimals that show
// three digits of its smallest figure where the type's digits and the
// field allow, else the exponent form for every figure; rounding noise
// beside figures of the column's size reads as zero.
TEST(FieldFormat, AColumnKeepsOneForm) {
    using Kind = fmt::ColumnForm::Kind;
    const struct {
        std::vector<double> values;
        int w, d, most;
        Kind kind;
        std::vector<const char*> expected;
        bool kept = false;
    } cases[] = {
        // The field's decimals show three digits of every figure.
        {{4.5, -0.5, 1.25}, 10, 4, 7, Kind::Report, {"    4.5000", "   -0.5000", "    1.2500"}},
        // More decimals where the figures are small (a coordinate table's
        // 0.00035 beside 0.000175): the largest keeps as many significant
        // digits as the field has decimals.
        {{0.00035, 0.000175}, 12, 5, 7, Kind::Report, {"  0.00035000", "  0.00017500"}},
        // Scores near 1E-06: the decimals that show as many digits of the
        // largest as the field has decimals do not fit, so the exponent form.
        {{4.67e-6, -1.2e-6}, 12, 5, 7, Kind::Score, {" .467000E-05", " -1.2000E-06"}},
        // A single cannot show 0.0000144 and 0.35 both with three digits
        // in fixed form (eight decimals would claim eight digits of 0.35):
        // the exponent form down the column, negative figures included.
        {{0.35, 0.0000144, -2.148521e-06},
         12,
         4,
         7,
         Kind::Report,
         {" .350000E+00", " .144000E-04", " -.21485E-05"}},
        {{-4.67394, 1.15429, -8.046e-05},
         12,
         5,
         7,
         Kind::Score,
         {" -4.6739E+00", " .115429E+01", " -8.0460E-05"}},
        {{12345.6, 0.5}, 12, 4, 7, Kind::Report, {" .123456E+05", " .500000E+00"}},
        // A figure of more whole digits than a single holds.
        {{2941118761.0, -1000.0}, 13, 4, 7, Kind::Report, {" .2941119E+10", " -.100000E+04"}},
        // -1 beside 2941118761 is below the last digit a single shows.
        {{2941118761.0, -1.0}, 13, 4, 7, Kind::Report, {" .2941119E+10", "       0.0000"}},
        // Rounding noise beside figures of size one: zero, and it does not
        // set the column's form (unless the figures are kept as given).
        {{1.5, 1.11022e-16, -0.75}, 10, 4, 7, Kind::Report, {"    1.5000", "    0.0000", "   -0.7500"}},
        {{2.0, 4.44089e-16, -1.0},
         14,
         6,
         0,
         Kind::Report,
         {"      2.000000", "      0.000000", "     -1.000000"}},
        {{1.5, 1.11022e-16, -0.75},
         12,
         4,
         7,
         Kind::Score,
         {" .150000E+01", " .111022E-15", " -7.5000E-01"},
         true},
        // Figures carried as given (map coordinates to plot) keep the digits
        // each holds although the column's largest takes no decimals.
        {{512345.6, -2500000.25, 1234567.0, 5.5},
         12,
         5,
         7,
         Kind::Score,
         {"    512345.6", "   -2500000.", "    1234567.", "     5.50000"},
         true},
        // A column of zeros keeps the field's decimals.
        {{0.0, 0.0}, 10, 4, 7, Kind::Report, {"    0.0000", "    0.0000"}},
        // Double figures at 1E-12 keep the fixed form where it shows them.
        {{3.5e-12, 1.25e-12}, 20, 6, 0, Kind::Report, {" 0.00000000000350000", " 0.00000000000125000"}},
    };
    for (const auto& c : cases) {
        const fmt::ColumnForm form(c.values.data(), c.values.size(), c.w, c.d, c.most, c.kind,
                                   c.kept ? fmt::ColumnForm::Rounding::Kept
                                          : fmt::ColumnForm::Rounding::Zero);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::string field = form(c.values[i]);
            EXPECT_EQ(field, c.expected[i]) << c.values[i];
            double back = 0;
            ASSERT_TRUE(calc::fmt::readReal(field, c.d, back)) << field;
            const double shown = std::fabs(c.values[i]) <= form.zero() ? 0.0 : c.values[i];
            EXPECT_NEAR(back, shown, 5e-3 * std::fabs(shown)) << field;
        }
    }
    // Singles hand their column to the same rule.
    const float singles[] = {0.35f, 2.148521e-06f};
    const fmt::ColumnForm form(singles, 2, 12, 4);
    EXPECT_TRUE(form.exponent());
}

TEST(FieldFormat, TextFields) {
    EXPECT_EQ(fmt::A("ABC", 5), "ABC  ");
    EXPECT_EQ(fmt::A("ABCDEFG", 4), "ABCD");
    EXPECT_EQ(fmt::Right("AB", 4), "  AB");
    EXPECT_EQ(fmt::leftAligned("  AB", 4), "AB  ");
    EXPECT_EQ(fmt::trimRight("AB  "), "AB");
    EXPECT_EQ(fmt::X(3), "   ");
}

TEST(FieldReader, ColumnsPadShortLines) {
    EXPECT_EQ(fmt::column("ABC", 2, 4), "BC  ");
    EXPECT_EQ(fmt::column("ABC", 5, 2), "  ");
}

TEST(FieldReader, RealFieldsWithImpliedDecimals) {
    struct Case {
        const char* field;
        int d;
        double expected;
    };
    const Case cases[] = {
        {"5", 3, 0.005},     {"    12345", 5, 0.12345}, {"1.5E2", 3, 150.0}, {"1.5D2", 3, 150.0},
        {"1.5+2", 3, 150.0}, {"-2.25", 3, -2.25},       {"   ", 3, 0.0},     {" 1 2.5", 3, 12.5},
        {"-.5", 3, -0.5},    {"250", 0, 250.0},         {"1E7", 3, 10000.0}, {"+7.", 3, 7.0},
    };
    for (const Case& c : cases) {
        double v = -99.0;
        ASSERT_TRUE(fmt::readReal(c.field, c.d, v)) << c.field;
        EXPECT_NEAR_REL(v, c.expected, 1e-12);
    }
    for (const char* bad : {"abc", "1.2.3", "12E", "--1", "1,5", "."}) {
        double v = 7.0;
        EXPECT_FALSE(fmt::readReal(bad, 3, v)) << bad;
        EXPECT_EQ(v, 7.0);
    }
    double v = 0.0;
    ASSERT_TRUE(fmt::readReal("NaN", 3, v));
    EXPECT_TRUE(std::isnan(v));
}

TEST(FieldReader, IntegerFields) {
    struct Case {
        const char* field;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"  42  ", 42},           {"", 0}, {"-7", -7}, {"4 2", 42}, {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX}};
    for (const Case& c : cases) {
        std::int32_t v = -1;
        ASSERT_TRUE(fmt::readInt(c.field, v)) << c.field;
        EXPECT_EQ(v, c.expected);
    }
    for (const char* bad : {"1.0", "2147483648", "x", "-", "1e3"}) {
        std::int32_t v = 5;
        EXPECT_FALSE(fmt::readInt(bad, v)) << bad;
        EXPECT_EQ(v, 5);
    }
}

TEST(FieldReader, ListDirectedInput) {
    std::vector<double> v(6, 9.0);
    EXPECT_EQ(fmt::readList("1.5, 2*3, ,4 / 8", v), 5);
    EXPECT_EQ(v, (std::vector<double>{1.5, 3.0, 3.0, 9.0, 4.0, 9.0}));

    std::vector<double> w(3, 0.0);
    EXPECT_EQ(fmt::readList("  1 2 3 4", w), 3); // values beyond the targets are left
    EXPECT_EQ(w, (std::vector<double>{1, 2, 3}));

    std::vector<std::int32_t> ints(3, 0);
    EXPECT_EQ(fmt::readList("10,-2,3*", ints), 3);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{10, -2, 0}));
    EXPECT_EQ(fmt::readList("1 2.5", ints), -1);
    EXPECT_EQ(fmt::readList("0*4", w), -1);
}
