// The marks of numbers in text files: which fields tell a decimal comma
// from a decimal point, and numbers with a decimal comma and points that
// group thousands read in the dotted form.
#include "tavrel/DecimalMarks.h"

#include <gtest/gtest.h>

#include <string>

namespace dm = tavrel::decimals;

TEST(DecimalMarks, EachFieldTellsItsMark) {
    struct Case {
        const char* field;
        dm::Mark mark;
    };
    // Three digits after a mark are read differently for the two marks: "1,500" counts as a
    // decimal comma, while "1.500" could be either and is Grouped. "0.125" is still Point, since a
    // group of thousands does not start with a lone zero, and so is "1.2345" with its four digits.
    const Case cases[] = {
        {"2,5", dm::Mark::Comma},
        {"-0,25", dm::Mark::Comma},
        {",5", dm::Mark::Comma},
        {"1.234,5", dm::Mark::Comma},
        {" 1.234.567,75 ", dm::Mark::Comma},
        {"1,500", dm::Mark::Comma},
        {"2.5", dm::Mark::Point},
        {"0.125", dm::Mark::Point},
        {".5", dm::Mark::Point},
        {"1.2345", dm::Mark::Point},
        {"1,234.5", dm::Mark::Point},
        {"1.5e-3", dm::Mark::Point},
        {"1.500", dm::Mark::Grouped},
        {"12.000", dm::Mark::Grouped},
        {"12.000.000", dm::Mark::Grouped},
        {"3", dm::Mark::None},
        {"", dm::Mark::None},
        {"P1", dm::Mark::None},
        {"1.234.5", dm::Mark::None},
        {"1,2,3", dm::Mark::None},
        {"2,", dm::Mark::None},
        {"1.5.", dm::Mark::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm::MarkOf(c.field), c.mark) << c.field;
}

TEST(DecimalMarks, GroupedPointsAreNoEvidenceAgainstTheComma) {
    dm::MarkCounts thousands;
    for (const char* f : {"1,5", "12.000", "0,5", "1.500"})
        thousands.add(f);
    // Passing '.' shows that the two comma fields decide the answer, with the two grouped fields
    // not counting for the point.
    EXPECT_EQ(thousands.decimal('.'), ',');

    dm::MarkCounts mixed;
    for (const char* f : {"1,5", "2.5"})
        mixed.add(f);
    // One plain "2.5" is enough to outweigh the comma beside it.
    EXPECT_EQ(mixed.decimal(','), '.');

    dm::MarkCounts onlyGrouped;
    onlyGrouped.add("1.500");
    onlyGrouped.add("3");
    // With neither mark proved, the argument comes back unchanged, so both are tried.
    EXPECT_EQ(onlyGrouped.decimal(','), ',');
    EXPECT_EQ(onlyGrouped.decimal('.'), '.');
}

TEST(DecimalMarks, CommaNumbersReadWithTheirThousandsSeparators) {
    struct Case {
        const char* field;
        bool number;
        const char* dotted;
    };
    // A point is taken only as a thousands separator: "12.000" loses it and gives 12000, but
    // "12.00" has a group of two digits and is refused.
    const Case cases[] = {
        {"12.000", true, "12000"},
        {"1.234,5", true, "1234.5"},
        {"-1.234.567,25", true, "-1234567.25"},
        {"3,5", true, "3.5"},
        {" 7 ", true, "7"},
        {",5", true, ".5"},
        {"1,5E-3", true, "1.5E-3"},
        {"1.5", false, ""},
        {"0.125", false, ""},
        {"1.2345", false, ""},
        {"1.234.5", false, ""},
        {"12.00", false, ""},
        {"abc", false, ""},
        {"", false, ""},
        {"-", false, ""},
    };
    for (const Case& c : cases) {
        // The preset text shows that a refused field leaves the output alone.
        std::string out = "untouched";
        EXPECT_EQ(dm::CommaNumberToDot(c.field, out), c.number) << c.field;
        EXPECT_EQ(out, c.number ? std::string(c.dotted) : std::string("untouched")) << c.field;
    }
}
