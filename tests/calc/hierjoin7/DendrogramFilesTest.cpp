// The dendrogram file formats: value fields, the streaming writer, the
// parser and the two-way window's rewrite.
#include "tavrel/DendrogramFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>
#include <sstream>
#include <string>

namespace {

using namespace tavrel::dendro;

struct FieldCase {
    double value;
    const char* library;
    const char* window;
};

TEST(DendrogramFieldTest, ValueFieldsRoundHalfAwayFromZero) {
    const FieldCase cases[] = {
        {1.2345, " 0.12345E+01", "  1.2345E+00"},
        {12.345, " 0.12345E+02", "  1.2345E+01"},
        {0.0, " 0.00000E+00", "  0.0000E+00"},
        {0.5, " 0.50000E+00", "  5.0000E-01"},
        {1.03125, " 0.10313E+01", "  1.0313E+00"}, // exact binary tie: away from zero
        {-2.5, "-0.25000E+01", " -2.5000E+00"},
        {99999.5, " 0.10000E+06", "  1.0000E+05"}, // rounding carries into the exponent
        {0.000123456, " 0.12346E-03", "  1.2346E-04"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(libraryValueField(c.value), c.library) << c.value;
        EXPECT_EQ(windowValueField(c.value), c.window) << c.value;
    }
    EXPECT_EQ(intField(7), "           7");
    EXPECT_EQ(intField(-12), "         -12");
}

// The five digits and the exponent of |v| rounded half away from zero,
// taken here from printf's exact expansion of the binary value (a double has
// at most 767 significant digits; 60 decide the rounding of every float).
void referenceDigits(double v, std::string& digits, int& exponent) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.60e", std::fabs(v));
    std::string all;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            all.push_back(*p);
    exponent = std::atoi(p + 1) + 1;
    digits = all.substr(0, 5);
    if (all[5] >= '5') {
        long long n = std::stoll(digits) + 1;
        if (n == 100000) {
            n = 10000;
            ++exponent;
        }
        digits = std::to_string(n);
    }
}

// Random floats of every size, exact ties at the sixth digit and values next
// to them: each library field shows the digits rounded from the exact
// expansion.
TEST(DendrogramFieldTest, LibraryFieldsShowTheExactExpansionRounded) {
    std::vector<double> values = {100005.0,
                                  100015.0,
                                  1.00005e-5f,
                                  12.3455,
                                  0.0001234550000000000001,
                                  3.4028234663852886e38,
                                  1.1754943508222875e-38,
                                  1.401298464324817e-45};
    for (int k = 0; k < 40; ++k) { // ties d.dddd5 x 2^-k that floats hold exactly
        values.push_back(std::ldexp(100005.0 + 10.0 * k, -k % 12));
    }
    std::mt19937 gen(83);
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x7f7fffffu);
    for (int k = 0; k < 20000; ++k) {
        std::uint32_t b = bits(gen);
        float f;
        std::memcpy(&f, &b, sizeof f);
        values.push_back(f);
        values.push_back(-static_cast<double>(std::nextafter(f, 1e30f)));
    }
    for (const double v : values) {
        if (v == 0.0)
            continue;
        std::string digits;
        int e = 0;
        referenceDigits(v, digits, e);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        std::string expected = std::string(v < 0 ? "-" : "") + "0." + digits + exp;
        expected.insert(0, expected.size() < 12 ? 12 - expected.size() : 0, ' ');
        ASSERT_EQ(libraryValueField(v), expected) << v;
    }
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Three items on a line at 0, 1 and 3 clustered by nearest neighbour:
// squared distances 1, 9, 4; fusions (1,2) at 1/2 and (1,3) at 1/2 + 4/2.
TEST(DendrogramFileTest, OneWayFileOfThreeItemsHasElevenCrLfLinesAndReadsBack) {
    testsupport::TempDir dir;
    const std::string path = dir.file("DENDPREP.DEN").string();
    {
        DendrogramWriter w;
        ASSERT_TRUE(w.open(path));
        EXPECT_TRUE(w.oneWayHeader("Three on a line"));
        w.count(3);
        w.name("A");
        w.name("B");
        w.name("C");
        w.fusion(1, 2, 0.5);
        w.fusion(1, 3, 2.5);
        w.next(2);
        w.next(3);
        w.next(-3);
    }
    const std::string expected = "Dendprep\r\n" + std::string("Three on a line") + std::string(65, ' ') +
                                 "\r\n"
                                 "           3\r\n"
                                 "A           \r\nB           \r\nC           \r\n"
                                 "           1           2 0.50000E+00\r\n"
                                 "           1           3 0.25000E+01\r\n"
                                 "           2\r\n           3\r\n          -3\r\n";
    EXPECT_EQ(slurp(path), expected);

    const DendrogramReadResult r = readDendrogramFile(path, DendrogramKind::OneWay);
    ASSERT_TRUE(r.ok) << r.error << " line " << r.errorLine;
    EXPECT_EQ(r.file.title, "Three on a line");
    EXPECT_EQ(r.file.rows.names, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(r.file.rows.fusions.size(), 2u);
    EXPECT_EQ(r.file.rows.fusions[1].survivor, 0);
    EXPECT_EQ(r.file.rows.fusions[1].absorbed, 2);
    EXPECT_DOUBLE_EQ(r.file.rows.fusions[1].objective, 2.5);
    EXPECT_EQ(r.file.rows.order, (std::vector<std::int32_t>{0, 1, 2}));
    // The one-way window refuses a two-way file and the other way round.
    EXPECT_FALSE(parseDendrogram(expected, DendrogramKind::TwoWay).ok);
}

struct BadFile {
    const char* what;
    std::string text;
    std::int32_t line;
};

TEST(DendrogramFileTest, DamagedFilesAreRefusedWithTheLineAtFault) {
    const std::string head = "Dendprep\r\nT\r\n           2\r\nA\r\nB\r\n";
    const BadFile cases[] = {
        {"wrong tag", "Dendrogram\r\nT\r\n", 1},
        {"ends in the names", "Dendprep\r\nT\r\n           3\r\nA\r\n", 5},
        {"ends before the order", head + "           1           2 0.10000E+01\r\n", 7},
        {"group outside the items",
         head + "           1           5 0.10000E+01\r\n           2\r\n          -2\r\n", 6},
        {"value not a number", head + "           1           2 abc\r\n           2\r\n          -2\r\n", 6},
        {"order loops", head + "           1           2 0.10000E+01\r\n           2\r\n           1\r\n", 8},
        // A run cancelled while writing the order.
        {"order cut short", head + "           1           2 0.10000E+01\r\n           2\r\n", 8},
        // A damaged count must not size anything before the lines are there.
        {"huge count", "Dendprep\r\nT\r\n2147483647\r\n", 4},
        {"huge count, names present", "Dendprep\r\nT\r\n2147483647\r\nA\r\nB\r\n", 6},
    };
    for (const BadFile& c : cases) {
        const DendrogramReadResult r = parseDendrogram(c.text, DendrogramKind::OneWay);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.errorLine, c.line) << c.what << ": " << r.error;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // The columns part of a two-way file is bounded the same way.
    const DendrogramReadResult columns = parseDendrogram(
        "Dendtwowayprep\r\nD\r\nT\r\n           2\r\nA\r\nB\r\n           1           2 0.10000E+01\r\n"
        "           2\r\n          -2\r\nColumns\r\n  2147483647\r\n",
        DendrogramKind::TwoWay);
    EXPECT_FALSE(columns.ok);
    EXPECT_EQ(columns.errorLine, 12) << columns.error;
    // LF-only line ends and D exponents are read as well.
    const DendrogramReadResult lf = parseDendrogram(
        "Dendprep\nT\n           2\nA\nB\n           1           2 0.15000D+01\n           2\n          -2\n",
        DendrogramKind::OneWay);
    ASSERT_TRUE(lf.ok) << lf.error;
    EXPECT_DOUBLE_EQ(lf.file.rows.fusions[0].objective, 1.5);
}

TEST(DendrogramFileTest, TwoWayFileWithOutlinesSurvivesTheWindowsRewrite) {
    const std::string text =
        "Dendtwowayprep\r\n 3 Jan 2024 \r\nTitle\r\n"
        "           2\r\nr1\r\nr2\r\n           1           2 0.20000E+01\r\n"
        "           2\r\n          -2\r\n"
        "Columns\r\n"
        "           3\r\nc1\r\nc2\r\nc3\r\n"
        "           1           3 0.10000E+01\r\n           1           2 0.40000E+01\r\n"
        "           3\r\n          -2\r\n           2\r\n"
        "0\r\n1\r\n2\r\n0\r\n-16777216\r\n2\r\n";
    const DendrogramReadResult r = parseDendrogram(text, DendrogramKind::TwoWay);
    ASSERT_TRUE(r.ok) << r.error << " line " << r.errorLine;
    EXPECT_EQ(r.file.dateText, "3 Jan 2024");
    EXPECT_EQ(r.file.columns.order, (std::vector<std::int32_t>{0, 2, 1}));
    ASSERT_EQ(r.file.outlines.size(), 1u);
    EXPECT_EQ(r.file.outlines[0].colour, -16777216);
    EXPECT_EQ(r.file.outlines[0].lineWidth, 2);

    const std::string saved = formatTwoWayForWindow(r.file);
    EXPECT_NE(saved.find("           1           3  1.0000E+00\r\n"), std::string::npos);
    EXPECT_NE(saved.find("           3\r\n          -1\r\n           2\r\n0\r\n"), std::string::npos);
    const DendrogramReadResult again = parseDendrogram(saved, DendrogramKind::TwoWay);
    ASSERT_TRUE(again.ok) << again.error << " line " << again.errorLine;
    EXPECT_EQ(again.file.columns.order, r.file.columns.order);
    EXPECT_EQ(again.file.rows.names, r.file.rows.names);
    EXPECT_DOUBLE_EQ(again.file.columns.fusions[1].objective, 4.0);
    EXPECT_EQ(again.file.outlines.size(), 1u);

    // An outline cut short is refused.
    EXPECT_FALSE(parseDendrogram(text + "5\r\n", DendrogramKind::TwoWay).ok);
}

// A reader may stop a long read: it is asked before the 1st, 51st, 101st
// fusion line; stopping fails the read without naming a line.
TEST(DendrogramFileTest, TheStopRequestIsAskedEveryFiftyFusionLines) {
    std::string text = "Dendprep\r\nLong\r\n" + intField(120) + "\r\n";
    for (int k = 1; k <= 120; ++k)
        text += "I" + std::to_string(k) + "\r\n";
    for (int k = 2; k <= 120; ++k)
        text += intField(1) + intField(k) + libraryValueField(k) + "\r\n";
    for (int k = 1; k <= 120; ++k)
        text += intField(k < 120 ? k + 1 : -k) + "\r\n";
    int asked = 0;
    const DendrogramReadResult whole = parseDendrogram(text, DendrogramKind::OneWay, [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(whole.ok);
    EXPECT_FALSE(whole.aborted);
    EXPECT_EQ(asked, 3);
    asked = 0;
    const DendrogramReadResult stopped =
        parseDendrogram(text, DendrogramKind::OneWay, [&] { return ++asked == 2; });
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.aborted);
    EXPECT_EQ(stopped.errorLine, 0);
    EXPECT_EQ(stopped.file.rows.fusions.size(), 50u);
}

} // namespace
