// The species-area file as the window reads it: layouts with and without
// distance curves, the last row's missing s.d., and the failures with their
// line numbers.
#include "graphs/plots/core/SpeciesAreaFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace graphs;

// Pads on the left to one 16-character field. The text must fit in 16 characters: the subtraction
// is unsigned, so a longer one would wrap to a huge length and make the string constructor throw.
std::string f16(const std::string& v) {
    return std::string(16 - v.size(), ' ') + v;
}

// Puts three lines before the data, so data[i] stands on file line i + 4, and the error lines
// expected below follow from that. The title has two blanks on both sides to show that the reader
// trims it; count goes in as given, so that a test can misalign or spoil it.
std::string file(const std::vector<std::string>& data, const std::string& count, const char* eol = "\n") {
    std::string out = std::string("Spparea") + eol + "  My run  " + eol + count + eol;
    for (const std::string& line : data)
        out += line + eol;
    return out;
}

// Four fields make 64 characters: species mean and s.d., then distance mean and s.d. A band
// reaches two s.d. from its mean, so this row gives 2.5 - 1 = 1.5 to 2.5 + 1 = 3.5 species.
const std::string FullRow1 = f16("2.5") + f16("0.5") + f16("0.8") + f16("0.1");
const std::string FullRow2 = f16("4") + f16("0.25") + f16("0.4") + f16("0.05");

TEST(SpeciesAreaFileReader, DistanceFileWithEveryBand) {
    for (const char* eol : {"\n", "\r\n"}) {
        SpeciesAreaData d;
        const auto r = readSpeciesArea(file({FullRow1, FullRow2}, "           2", eol), d);
        ASSERT_TRUE(r.ok()) << eol;
        EXPECT_EQ(d.Title, "My run");
        ASSERT_EQ(d.Rows.size(), 2u);
        EXPECT_FALSE(d.NoDistanceCurve);
        EXPECT_EQ(d.LastBandRow, 1);
        EXPECT_FLOAT_EQ(d.Rows[0].SpeciesUpper, 3.5f);
        EXPECT_FLOAT_EQ(d.Rows[0].SpeciesLower, 1.5f);
        EXPECT_FLOAT_EQ(d.Rows[1].DistanceLower, 0.3f);
        EXPECT_FLOAT_EQ(d.SpeciesMeanMinimum, 2.5f);
        EXPECT_FLOAT_EQ(d.SpeciesMeanMaximum, 4.0f);
        // The band limits run over both rows: the lowest species value is FullRow1's 1.5 and the
        // highest is FullRow2's 4 + 2 * 0.25 = 4.5, while the highest distance is FullRow1's 0.8 +
        // 2 * 0.1 = 1.0.
        EXPECT_FLOAT_EQ(d.SpeciesBandMinimum, 1.5f);
        EXPECT_FLOAT_EQ(d.SpeciesBandMaximum, 4.5f);
        EXPECT_FLOAT_EQ(d.DistanceBandMaximum, 1.0f);
    }
}

TEST(SpeciesAreaFileReader, ShortLinesDecideTheColumnsRead) {
    // A 63-character first line: species only, later distance columns ignored.
    {
        SpeciesAreaData d;
        const std::string first = FullRow1.substr(0, 63);
        ASSERT_TRUE(readSpeciesArea(file({first, FullRow2}, "2"), d).ok());
        EXPECT_TRUE(d.NoDistanceCurve);
        // FullRow2 has 0.4 in its distance column, yet reads as 0 without a band: the first line's
        // width settles it for the whole file.
        EXPECT_FALSE(d.Rows[1].HasDistanceBand);
        EXPECT_FLOAT_EQ(d.Rows[1].DistanceMean, 0.0f);
    }
    // A 16-character last line: no species s.d., LastBandRow = N - 2.
    {
        SpeciesAreaData d;
        ASSERT_TRUE(
            readSpeciesArea(file({f16("1") + f16("0.5"), f16("1.5") + f16("0.5"), f16("2")}, "3"), d).ok());
        EXPECT_EQ(d.Rows.size(), 3u);
        EXPECT_EQ(d.LastBandRow, 1);
        EXPECT_FALSE(d.Rows[2].HasSpeciesBand);
        EXPECT_FLOAT_EQ(d.SpeciesBandMaximum, 2.5f);
    }
    // The last line with a species s.d. but only 48 characters: no distance band point.
    {
        SpeciesAreaData d;
        ASSERT_TRUE(readSpeciesArea(file({FullRow1, FullRow2.substr(0, 48)}, "2"), d).ok());
        EXPECT_EQ(d.LastBandRow, 1);
        EXPECT_TRUE(d.Rows[1].HasSpeciesBand);
        EXPECT_FALSE(d.Rows[1].HasDistanceBand);
        EXPECT_FLOAT_EQ(d.Rows[1].DistanceMean, 0.4f);
    }
}

TEST(SpeciesAreaFileReader, BlankLinesAndShortFiles) {
    SpeciesAreaData d;
    // N = 5 and a blank line among five data lines: four rows.
    const std::string sp = f16("1") + f16("0");
    ASSERT_TRUE(readSpeciesArea(file({sp, "", sp, sp, sp}, "5"), d).ok());
    EXPECT_EQ(d.Rows.size(), 4u);
    // A file that ends before N lines keeps the rows present.
    ASSERT_TRUE(readSpeciesArea(file({sp, sp}, "10"), d).ok());
    // d still held four rows from the read above, so two here show that a read replaces the rows.
    EXPECT_EQ(d.Rows.size(), 2u);
    // The index comes from the count, 10 - 1, and not from the two rows present, so it can lie
    // past the end of Rows.
    EXPECT_EQ(d.LastBandRow, 9);
}

TEST(SpeciesAreaFileReader, FailuresNameTheirLine) {
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t line;
    };
    const std::string sp = f16("1") + f16("0.5");
    const Case cases[] = {
        {"header in other case", "SPPAREA\nt\n1\n" + sp + "\n", 0},
        {"header with a blank", "Spparea \nt\n1\n" + sp + "\n", 0},
        {"empty file", "", 0},
        {"count followed by a word", file({sp}, "1 rows"), 0},
        {"count with a trailing blank", file({sp}, "1 "), 0},
        {"negative count", file({sp}, "-1"), 0},
        {"first row's comma decimal", file({f16("1,5") + f16("0.5"), sp}, "2"), 4},
        {"third row's comma decimal, CRLF", file({sp, sp, f16("1,5") + f16("0.5")}, "3", "\r\n"), 6},
        {"trailing blank in a field", file({"1.5             " + f16("0.5"), sp}, "2"), 4},
        {"blank s.d. of an inner row", file({f16("1"), sp}, "2"), 4},
        {"blank distance mean", file({f16("1") + f16("1") + std::string(16, ' ') + f16("0.1"), sp}, "2"), 4},
    };
    for (const Case& c : cases) {
        SpeciesAreaData d;
        const auto r = readSpeciesArea(c.bytes, d);
        EXPECT_EQ(r.status, SpeciesAreaReadStatus::Invalid) << c.what;
        EXPECT_EQ(r.errorLine, c.line) << c.what;
    }
    SpeciesAreaReadResult r{SpeciesAreaReadStatus::Invalid, 6};
    EXPECT_EQ(speciesAreaReadMessage("/d/a.spa", r),
              "/d/a.spa invalid species-area curves file. Error in line 6");
    EXPECT_EQ(speciesAreaReadMessage("/d/a.spa", {SpeciesAreaReadStatus::Invalid, 0}),
              "/d/a.spa invalid species-area curves file.");
    SpeciesAreaData d;
    EXPECT_EQ(readSpeciesAreaFile("/nonexistent/x.spa", d).status, SpeciesAreaReadStatus::CannotOpen);
    EXPECT_EQ(speciesAreaReadMessage("/x.spa", {SpeciesAreaReadStatus::CannotOpen, 0}),
              "Could not access /x.spa");
}

TEST(SpeciesAreaFileReader, RightAlignedCountAndAbortEveryFiftyLines) {
    std::vector<std::string> rows(120, f16("1") + f16("0.5"));
    SpeciesAreaData d;
    int asked = 0;
    ASSERT_TRUE(readSpeciesArea(file(rows, "         120"), d, [&] {
                    ++asked;
                    return false;
                }).ok());
    EXPECT_EQ(asked, 3); // before lines 0, 50 and 100
    asked = 0;
    EXPECT_EQ(readSpeciesArea(file(rows, "120"), d, [&] { return ++asked == 2; }).status,
              SpeciesAreaReadStatus::Aborted);
}

TEST(SpeciesAreaFileReader, RealFieldSyntax) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Blanks may lead a number but not follow it, digits may be missing on one side of the point,
    // and 1e99 fails because it is beyond a float's range. Hexadecimal and nan are refused
    // although the C library's strtof takes both.
    const Case cases[] = {
        {"   12.5", true, 12.5f}, {"-3", true, -3.0f},   {"+1.5E+02", true, 150.0f}, {".5", true, 0.5f},
        {"2.", true, 2.0f},       {"1e-3", true, 1e-3f}, {"1,5", false, 0},          {"1.5 ", false, 0},
        {"", false, 0},           {"    ", false, 0},    {"1e", false, 0},           {"-", false, 0},
        {"1e99", false, 0},       {"0x10", false, 0},    {"nan", false, 0},
    };
    for (const Case& c : cases) {
        float v = -1;
        EXPECT_EQ(parseSpeciesAreaReal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
}

} // namespace
