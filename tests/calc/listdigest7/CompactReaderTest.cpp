// Species-file records, the break keyword, basal areas and the two report
// tables, against hand-worked values.
#include "calc/CompactReader.h"
#include "listdigest7/SummaryTables.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using calc::SpeciesLine;
using testsupport::textLines;

// Gives s exactly w characters: shorter text is filled up with blanks and longer text is cut. The
// expected names are built this way because they are compared at full width, 12 characters for a
// short name and 30 for a long one.
std::string pad(const std::string& s, std::size_t w) {
    std::string r = s;
    r.resize(w, ' ');
    return r;
}

// Each record pins one rule of the parser. The single character after the digits is dropped, be it
// a comma, a blank, a tab or a letter, so "12ABIEBAL" loses its A and yields "BIEBAL". A long name
// is cut at 30 characters, and a record with nothing but a code is still an entry, with both names
// blank.
TEST(CompactSpeciesLine, CodesAndNames) {
    struct Case {
        std::string record;
        SpeciesLine::Kind kind;
        std::int32_t code;
        std::string shortName, longName;
    };
    // One letter more than the 12 a short name can hold, so the whole word goes to the long name
    // and the short name stays blank.
    const std::string thirteen = "ABIESBALSAMEA";
    const Case cases[] = {
        {"12,ABIEBAL Abies balsamea", SpeciesLine::Entry, 12, "ABIEBAL", "Abies balsamea"},
        {"12ABIEBAL Abies balsamea", SpeciesLine::Entry, 12, "BIEBAL", "Abies balsamea"},
        {"  007\tACRU , Acer rubrum", SpeciesLine::Entry, 7, "ACRU", ", Acer rubrum"},
        {"5 " + thirteen + " var. x", SpeciesLine::Entry, 5, "", thirteen + " var. x"},
        {"31", SpeciesLine::Entry, 31, "", ""},
        {"3 PIST Pinus strobus with a long name beyond thirty", SpeciesLine::Entry, 3, "PIST",
         "Pinus strobus with a long name"},
        {"   ", SpeciesLine::Blank, 0, "", ""},
        {std::string(" \x1a 4 X"), SpeciesLine::End, 0, "", ""},
        {"x12 ABIEBAL", SpeciesLine::NotDigit, 0, "", ""},
        {"123456789 TOOLONG", SpeciesLine::TooLong, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const SpeciesLine l = calc::parseSpeciesLine(c.record);
        EXPECT_EQ(l.kind, c.kind);
        // Code and names are compared for entries only; in the other cases the 0 and the empty
        // strings just fill the table.
        if (c.kind != SpeciesLine::Entry)
            continue;
        EXPECT_EQ(l.entry.code, c.code);
        EXPECT_EQ(l.entry.shortName, pad(c.shortName, 12));
        EXPECT_EQ(l.entry.longName, pad(c.longName, 30));
    }
}

// Only the first five characters decide: "BREAKWATER" passes although the word goes on, while one
// leading blank shifts the keyword out of its columns and fails.
TEST(CompactBreakKeyword, EitherCaseInColumnsOneToFive) {
    EXPECT_TRUE(calc::ISBREAK("break       "));
    EXPECT_TRUE(calc::ISBREAK("BrEaK       "));
    EXPECT_TRUE(calc::ISBREAK("BREAKWATER  "));
    EXPECT_FALSE(calc::ISBREAK(" BREAK      "));
    EXPECT_FALSE(calc::ISBREAK("BRAKE       "));
}

TEST(CompactBasalArea, UnitsToSquareDecimetres) {
    EXPECT_NEAR_REL(calc::basalArea(20.0f, 1), 3.1415927, 1e-6); // pi 10^2 cm2 = pi dm2
    // 10 inches are 25.4 cm across, and pi 12.7^2 = 506.707 cm2 = 5.06707 dm2. The tolerance is
    // wider here because the literal has only six digits.
    EXPECT_NEAR_REL(calc::basalArea(10.0f, 2), 5.06707, 1e-5);   // 12.7 cm radius
    // Units 3 to 5 take areas instead of diameters: 250 cm2 / 100 = 2.5 dm2, unit 4 is already in
    // dm2, and 100 square inches of 6.4516 cm2 each make 6.4516 dm2.
    EXPECT_NEAR_REL(calc::basalArea(250.0f, 3), 2.5, 1e-6);
    EXPECT_NEAR_REL(calc::basalArea(1.5f, 4), 1.5, 1e-6);
    EXPECT_NEAR_REL(calc::basalArea(100.0f, 5), 6.4516, 1e-6);
}

class DigestTablesTest : public testsupport::CalcRunFixture {
  protected:
    std::vector<std::string> lines(const std::string& file) { return textLines(read(file)); }
    // The length test has to come first: for a tail longer than s the unsigned difference would
    // wrap round and compare would throw.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// Row 1 1 0 0: mean 0.5, SD sqrt(1/3) = 0.5774, S 2, H = ln 2 = 0.693,
// E = 1. Row -1 1 2 (padded with a 0 column): shift 1, T = 4*1 + 2 = 6,
// p = 0, 2/6, 3/6, 1/6: H = 1.011404, S = 3, E = H / ln 3 = 0.920619.
TEST_F(DigestTablesTest, RowStatisticsDiversityAndEvenness) {
    const std::vector<float> x = {1, -1, 1, 1, 0, 2, 0, 0}; // 2 rows x 4 columns, by columns
    {
        // The braces end the writer's life before the file is read back; a read inside them could
        // miss text that is still buffered.
        calc::TextFile out;
        ASSERT_TRUE(out.open("rc.txt", calc::TextFile::Mode::Write));
        ASSERT_EQ(listdigest::ROWCOLSTATS(out, x, 2, 4, "Plot", "Species", {"P1", "P2"}, false, {0, 1, 2, 3},
                                          {"A", "B", "C", "D"}, false),
                  0);
    }
    const auto l = lines("rc.txt");
    // The row is found by its number, right-aligned in eight columns, and its name.
    const auto row1 =
        std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("       1 P1", 0) == 0; });
    ASSERT_NE(row1, l.end());
    // The line ends with S, E and H in this order: 2, 1.000 and ln 2.
    EXPECT_TRUE(endsWith(*row1, "       2  1.000  0.693")) << *row1;
    EXPECT_NE(row1->find("0.5000     0.5774"), std::string::npos) << *row1;
    const auto row2 =
        std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("       2 P2", 0) == 0; });
    ASSERT_NE(row2, l.end());
    EXPECT_TRUE(endsWith(*row2, "       3  0.921  1.011")) << *row2;
    // 5 nonzero cells of 8.
    EXPECT_NE(std::find(l.begin(), l.end(), "Percent of cells empty =   37.500"), l.end());
    // Totals 2 and 2: matrix total 4, variance 0.
    EXPECT_NE(std::find(l.begin(), l.end(), "Matrix total =   4.0000E+00"), l.end());
}

TEST_F(DigestTablesTest, TooFewRowsAndEmptyRows) {
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("one.txt", calc::TextFile::Mode::Write));
        listdigest::ROWCOLSTATS(out, {1, 2}, 1, 2, "Plot", "Species", {"P1"}, false, {0, 1}, {"A", "B"},
                                false);
    }
    EXPECT_EQ(lines("one.txt").back(), "  Too few rows or columns to do summary statistics.");
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("empty.txt", calc::TextFile::Mode::Write));
        // The values go by columns, so row 1 is 0 0 and row 2 is 1 3.
        listdigest::ROWCOLSTATS(out, {0, 1, 0, 3}, 2, 2, "Plot", "Species", {"P1", "P2"}, false, {0, 1},
                                {"A", "B"}, false);
    }
    const auto l = lines("empty.txt");
    EXPECT_NE(std::find(l.begin(), l.end(), "       1 P1 is empty"), l.end());
}

// 4 quadrats of 0.04 ha, 2 trees of species 1 in the first: frequency 25 %,
// 12.50 trees/ha; m = 0.5, variance (1.5^2 + 3 * 0.5^2) / 3 = 1, V/M 2.
TEST_F(DigestTablesTest, StandTableOfFourQuadrats) {
    const std::vector<float> ba = {6.0f, 0, 0, 0};
    const std::vector<float> trees = {2.0f, 0, 0, 0};
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("st.txt", calc::TextFile::Mode::Write));
        listdigest::STANDTABLES(out, ba, trees, 4, 1, {0}, {"Acer rubrum"}, 0.04f, false, 0.0f, false, "",
                                "Stand");
    }
    const auto l = lines("st.txt");
    // The area sampled is 4 * 0.04 = 0.16 ha, hence 2 / 0.16 = 12.50 trees and 6 / 0.16 = 37.50
    // square dm per hectare.
    const std::string first =
        " " + pad("Acer rubrum", 30) + "  1     2     6.00   25.00     12.50      37.50";
    EXPECT_NE(std::find(l.begin(), l.end(), first), l.end()) << read("st.txt");
    // The only species takes 100 % of every relative share; variance and V/M follow.
    const std::string second =
        " " + pad("Acer rubrum", 30) + "100.00 100.00 100.00 100.00         1.0000   2.00";
    EXPECT_NE(std::find(l.begin(), l.end(), second), l.end()) << read("st.txt");
    EXPECT_NE(std::find(l.begin(), l.end(), "          Empty quadrats     =       3"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "          Area sampled       =      0.160 hectares"), l.end());
}

} // namespace
