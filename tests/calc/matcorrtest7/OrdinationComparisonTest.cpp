// The comparison of two ordinations: graph files read as the mode reads
// them, the redundancy of identical and similar configurations, and the
// failures of unreadable or mismatched files.
#include "matcorrtest7/GraphScores.h"
#include "matcorrtest7/MatCorrTestRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "MantelInputs.h"
#include "Tolerance.h"
#include "calc/FieldFormat.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using mantel_test::Rows;
using testsupport::textLines;

// Coordinates lie between -2 and 2 and are rounded to four decimals, so 1.23456 becomes 1.2346.
// The same seed gives the same points again within a build, while two seeds give two unrelated
// configurations.
Rows configuration(std::size_t n, std::size_t axes, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Rows r(n, std::vector<double>(axes));
    for (auto& row : r)
        for (double& v : row)
            v = std::round(u(gen) * 1e4) / 1e4;
    return r;
}

class ComparisonTest : public testsupport::CalcRunFixture {
  protected:
    // Each test calls this itself before run(); the lower-case name keeps it apart from
    // GoogleTest's SetUp hook. The axis counts are upper limits: with the default of 3, a file of
    // two axes is compared on two, as the rotation test checks.
    void setUp(const Rows& first, const Rows& second, const std::string& axes1 = "3",
               const std::string& axes2 = "3") {
        write("first.gph", mantel_test::graphFile(first, "First NMS"));
        write("second.gph", mantel_test::graphFile(second, "Second NMS"));
        write("TAVREL7.OPT",
              mantel_test::options({{Item::MantelFlag, "1"},
                                    {Item::CompareScores1stFile, workFile("first.gph").string()},
                                    {Item::CompareScores2ndFile, workFile("second.gph").string()},
                                    {Item::Axes1stFile, axes1},
                                    {Item::Axes2ndFile, axes2},
                                    // ignored in this mode:
                                    {Item::MantelRandomizationTest, "2"},
                                    {Item::PartialMantel, "2"},
                                    {Item::MantelListFirst, "2"}}));
    }
    void run() {
        runEntry([] { matcorrtest::runMatCorrTest(); });
    }
    // The file is read again on each call, so the lines belong to the latest run.
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // Whole lines are compared, leading blanks included, so a match also fixes the column width of
    // the number.
    bool resultHas(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    // Takes the number in front of a label. With the suffix " = r = Standardized Mantel
    // statistic", the line "       1.000000 = r = Standardized Mantel statistic" leaves "
    // 1.000000", which stod reads as 1. The first matching line wins. The length test comes first
    // because the subtraction of unsigned sizes would wrap on a shorter line.
    double value(const std::string& suffix) const {
        for (const std::string& l : result())
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                return std::stod(l.substr(0, l.size() - suffix.size()));
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // and NaN returned; NaN then fails the caller's near-comparison as well.
        ADD_FAILURE() << "no line ending in '" << suffix << "'";
        return std::nan("");
    }
};

TEST_F(ComparisonTest, IdenticalFilesAreFullyRedundant) {
    const Rows c = configuration(12, 3, 1);
    setUp(c, c);
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("       1.000000 = r = Standardized Mantel statistic"));
    EXPECT_TRUE(resultHas("       1.000000 = r-squared = Squared standardized Mantel statistic"));
    EXPECT_TRUE(resultHas("     100.000000 = Percent redundancy"));
    EXPECT_TRUE(resultHas(std::string(12, '*') + " Mantel test for redundancy between two ordinations " +
                          std::string(12, '*')));
    EXPECT_TRUE(resultHas(std::string(19, '*') + " Comparison of ordination scores completed " +
                          std::string(19, '*')));
    // setUp puts MantelListFirst = 2 into the options, and still neither heading may appear in a
    // comparison report.
    EXPECT_FALSE(resultHas("DATA MATRICES"));
    EXPECT_FALSE(resultHas("LISTING OF FIRST DISTANCE MATRIX"));
    // The asymptotic method is reported although the options hold MantelRandomizationTest = 2.
    EXPECT_TRUE(resultHas("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method"));
}

// Four points on a line, compared with themselves, worked by hand: the
// distances 1, 2, 1, 3, 2, 1 give Z = 20; over the 24 relabellings E(Z) =
// 20^2 / 12 / 2 = 16.6667 and Var(Z) = 2.22222, so t = sqrt(5) = 2.23607 and
// its two-tailed normal p is 0.0253473 (R: 2 * pnorm(-sqrt(5))).
TEST_F(ComparisonTest, ReportOfFourPointsOnALine) {
    const Rows line = {{0}, {1}, {2}, {3}};
    write("line.gph", mantel_test::graphFile(line, "Line"));
    // The options are written here rather than by setUp because both entries name the same file,
    // by its bare name. Three axes are asked of the first ordination and one of the second, but
    // the file has a single axis for either.
    write("TAVREL7.OPT", mantel_test::options({{Item::MantelFlag, "1"},
                                               {Item::CompareScores1stFile, "line.gph"},
                                               {Item::CompareScores2ndFile, "line.gph"},
                                               {Item::Axes1stFile, "3"},
                                               {Item::Axes2ndFile, "1"}}));
    run();
    ASSERT_EQ(errorText(), "");
    // p is checked on its own, the rest line by line.
    const std::string pLine = "   0.253473E-01 = p (type I error)";
    // The p value is held to a relative tolerance, since its last printed digits may shift with
    // rounding in the normal tail.
    EXPECT_NEAR_REL(value(" = p (type I error)"), 0.0253473186775, 1e-6);
    std::string actual;
    // The p line is swapped for fixed text so that the stored report can be compared exactly
    // elsewhere. The line ends are put back because textLines has split them off.
    for (const std::string& l : result())
        actual += (l.find(" = p (type I error)") != std::string::npos ? pLine : l) + "\r\n";
    EXPECT_TRUE(testsupport::sameTextMaskingDates(
        actual, testsupport::readFileBytes(std::string(TAVREL_TEST_DATA_DIR) + "/line-comparison.txt")));
}

// Rotating by 30 degrees, reflecting the second axis and scaling by 2.5
// keeps every ratio of distances, so r stays 1.
TEST_F(ComparisonTest, RotatedReflectedAndScaledCopyIsFullyRedundant) {
    const Rows c = configuration(15, 2, 2);
    Rows t = c;
    const double a = M_PI / 6, s = 2.5;
    for (std::size_t i = 0; i < c.size(); ++i) {
        // The point (1, 0) goes to (2.165, -1.25), whose length is 2.5: each distance grows by the
        // same factor, which a correlation does not see.
        t[i][0] = s * (std::cos(a) * c[i][0] - std::sin(a) * c[i][1]);
        t[i][1] = -s * (std::sin(a) * c[i][0] + std::cos(a) * c[i][1]);
    }
    setUp(c, t);
    run();
    ASSERT_EQ(errorText(), "");
    // The report gives six decimals, so r is allowed an error of about two units in the last
    // place. The percentage is 100 times larger, and so is its tolerance.
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), 1.0, 2e-6);
    EXPECT_NEAR(value(" = Percent redundancy"), 100.0, 2e-4);
    EXPECT_TRUE(resultHas("       2 = number of axes used"));
}

TEST_F(ComparisonTest, RedundancyIsTheSquaredPearsonOfThePointDistances) {
    const Rows a = configuration(10, 3, 3), b = configuration(10, 3, 4);
    // Different axis counts for the two files show that each option acts on its own file.
    setUp(a, b, "2", "3");
    run();
    ASSERT_EQ(errorText(), "");
    // The first file is taken on two axes only.
    Rows a2 = a;
    // Dropping the third column gives the distances the program should see when it uses two of the
    // three axes.
    for (auto& row : a2)
        row.resize(2);
    const double r = mantel_test::pearson(mantel_test::euclidean(a2), mantel_test::euclidean(b));
    EXPECT_NEAR(value(" = r = Standardized Mantel statistic"), r, 2e-6);
    EXPECT_NEAR(value(" = r-squared = Squared standardized Mantel statistic"), r * r, 2e-6);
    EXPECT_NEAR(value(" = Percent redundancy"), 100 * r * r, 2e-4);
    const auto lines = result();
    std::size_t first = 0;
    // The search ends at the heading or at the end of the report. In the second case the ASSERT
    // below stops the test before the lines after the heading are indexed.
    while (first < lines.size() && lines[first] != "First ordination")
        ++first;
    ASSERT_LT(first + 5, lines.size());
    EXPECT_EQ(lines[first + 1],
              "Reading scores from graph file: " + calc::fmt::A(workFile("first.gph").string(), 240));
    EXPECT_EQ(lines[first + 2], "Title in graph file: " + calc::fmt::A("First NMS", 80));
    EXPECT_EQ(lines[first + 3], "        10 = number of points in ordination");
    EXPECT_EQ(lines[first + 4], "       2 = number of axes used");
    // The first ordination has just been shown to report 2 axes, so a count of 3 comes from the
    // second.
    EXPECT_TRUE(resultHas("       3 = number of axes used"));
}

class GraphScoresTest : public testsupport::CalcRunFixture {
  protected:
    // Calls the reader directly, without an options file or a full run. The buffer holds 4 points
    // by 3 axes, stored axis by axis: point i on axis k is scores[i + 4 * k]. Texts given here may
    // therefore announce at most 4 points.
    std::int32_t readScores(const std::string& text, std::vector<float>& scores, std::int32_t& found) {
        write("g.gph", text);
        calc::TextFile out;
        EXPECT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        // The fill of -1 tells a cell the reader never set from one it set to zero for a blank
        // field.
        scores.assign(3 * 4, -1.0f);
        std::int32_t st = 0;
        return matcorrtest::READGRAPHSCORES(scores.data(), 4, found, workFile("g.gph").string(), out, st);
    }
};

// The count stops at the first axis that is zero for all points. In the last case the third axis
// holds 3.0 but follows a zero second axis, so 1 is expected, not 2 or 3.
TEST_F(GraphScoresTest, AxesFoundFollowTheNonzeroColumns) {
    struct Case {
        const char* what;
        std::string lines;
        std::int32_t found;
    };
    const std::string head = "title\r\n4 points\r\n";
    for (const Case& c : {
             Case{"three axes", "A              1.0         2.0         3.0\r\nB\r\nC\r\nD\r\n", 3},
             Case{"two axes, third blank", "A              1.0         2.0\r\nB\r\nC\r\nD\r\n", 2},
             Case{"second axis zero, third not",
                  "A              1.0         0.0         3.0\r\nB\r\nC\r\nD\r\n", 1},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<float> s;
        std::int32_t found = 0;
        ASSERT_EQ(readScores(head + c.lines, s, found), 0);
        EXPECT_EQ(found, c.found);
    }
}

// Fields are read by column with five implied decimals: "12" alone is 0.00012.
TEST_F(GraphScoresTest, FieldsWithoutAPointTakeFiveImpliedDecimals) {
    std::vector<float> s;
    std::int32_t found = 0;
    ASSERT_EQ(
        readScores("t\r\n  2 points\r\nA           12          -1.5\r\nB              2.25\r\n", s, found),
        0);
    EXPECT_FLOAT_EQ(s[0], 0.00012f);
    EXPECT_FLOAT_EQ(s[1], 2.25f);
    // Index 4 is the first point on the second axis. Its written decimal point overrides the
    // implied decimals, so it stays -1.5.
    EXPECT_FLOAT_EQ(s[4], -1.5f);
    // B has no second field; the blank is stored as 0, replacing the -1 of the fill.
    EXPECT_EQ(s[5], 0.0f);
    EXPECT_EQ(found, 2);
}

TEST_F(GraphScoresTest, FailuresNameTheGraphFile) {
    struct Case {
        const char* what;
        std::string text;
        std::int32_t code;
        std::vector<std::string> error;
    };
    // In the first case 1.0 stands too far right for the first field and is read as the second
    // axis, leaving the first all zero. The second announces 3 points but holds one, and the third
    // has no number where the count belongs.
    for (const Case& c : {
             Case{"empty first axis",
                  "t\r\n2 points\r\nA                        1.0\r\nB\r\n",
                  40,
                  {"Error reading graph file.", "First axis is empty."}},
             Case{"short file",
                  "t\r\n3 points\r\nA             1.0\r\n",
                  3,
                  {"Error reading graph file.", "Data read error."}},
             Case{"bad count", "t\r\nmany points\r\n", 3, {"Error reading graph file.", "Data read error."}},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<float> s;
        std::int32_t found = 0;
        EXPECT_EQ(readScores(c.text, s, found), c.code);
        EXPECT_EQ(textLines(errorText()), c.error);
    }
}

TEST_F(ComparisonTest, FirstAxisEmptyFailsAfterTheIdentificationLines) {
    Rows a = configuration(6, 3, 5);
    // The other two axes keep their values, so the failure comes from the first axis alone.
    for (auto& row : a)
        row[0] = 0;
    setUp(a, configuration(6, 3, 6));
    run();
    EXPECT_EQ(textLines(errorText()),
              (std::vector<std::string>{"Error reading graph file.", "First axis is empty."}));
    // The point count of the first file is already in the report when its scores are rejected, and
    // the run ends before the second ordination is begun.
    EXPECT_TRUE(resultHas("         6 = number of points in ordination"));
    EXPECT_FALSE(resultHas("Second ordination"));
}

TEST_F(ComparisonTest, DifferentPointCountsAreIncompatible) {
    // Both files are valid in themselves; only the counts, 20 and 21, disagree, and the report
    // lists both.
    setUp(configuration(20, 2, 7), configuration(21, 2, 8));
    run();
    EXPECT_EQ(textLines(errorText()),
              (std::vector<std::string>{"Matrices are incompatible. ",
                                        "You need the same number of rows in both matrices."}));
    EXPECT_TRUE(resultHas("     First matrix:       20"));
    EXPECT_TRUE(resultHas("     Second matrix:      21"));
}

TEST_F(ComparisonTest, MissingGraphFileCannotBeOpened) {
    setUp(configuration(6, 2, 7), configuration(6, 2, 8));
    // Removing the file after setUp leaves its path in the options, so the run gets past the first
    // file and fails on opening the second.
    std::filesystem::remove(workFile("second.gph"));
    run();
    EXPECT_EQ(textLines(errorText()),
              (std::vector<std::string>{"Error reading graph file.", "Error opening output file."}));
}

} // namespace
