/*
 * Checks how score files become graph points, how bad files are refused, and the helpers that
 * count points and axes, compare row counts and choose row labels. Tests of readGraphFiles load a
 * row file, and sometimes a column file, into the points of the current session; that object is
 * shared between tests, so each of them reads its own files before looking at it. Tests of
 * readGraphFile fill a local set instead. Input comes from fixtures in the test data directory, or
 * is written to a temporary directory where exact columns or record counts matter.
 */
#include "base/core/GraphFileReader.h"

#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

using namespace graphs;

namespace {

std::string fixture(const char* name) {
    return std::string(TAVREL_TEST_DATA_DIR).append("/").append(name);
}

// A numeric punctuation that writes decimals with a comma, as a German
// locale does, for systems where no such locale is installed.
struct CommaPunct : std::numpunct<char> {
    // A stream using this facet stops at the '.' of "1.50000" and yields 1, so a reader that
    // follows the global locale fails the fixture checks.
    char do_decimal_point() const override { return ','; }
    // Grouping stays at the base class's empty string, so this separator is not put between digits
    // or accepted inside a number.
    char do_thousands_sep() const override { return '.'; }
};

// Expected content of rows3.gph, shared by the plain read and the one under a comma locale. A
// failed ASSERT leaves only this helper, not the calling test, but it does keep the indexing below
// from running past a short vector.
void expectRowFixture(const GraphPoints& g) {
    const GraphPointSet& rows = g.sets[0];
    ASSERT_EQ(rows.points.size(), 3u);
    EXPECT_EQ(g.title(), "NMS of test rows");
    EXPECT_EQ(rows.points[0].Name, "Plot one");
    EXPECT_EQ(rows.points[2].Name, "Plot three");
    EXPECT_FLOAT_EQ(rows.points[0].Scores[0], 1.5f);
    EXPECT_FLOAT_EQ(rows.points[0].Scores[1], -2.25f);
    EXPECT_FLOAT_EQ(rows.points[1].Scores[2], 10.0f);
    EXPECT_FLOAT_EQ(rows.points[2].Coordinates[2], -3.5f);
    EXPECT_EQ(g.axisCount, 3);
    EXPECT_FLOAT_EQ(rows.scoreMax[0], 2.0f);
    EXPECT_FLOAT_EQ(rows.scoreMin[0], -0.5f);
    EXPECT_FLOAT_EQ(rows.scoreMax[2], 10.0f);
    EXPECT_FLOAT_EQ(rows.scoreMin[2], -3.5f);
    // Means: (1.5 - 0.5 + 2) / 3, (-2.25 + 4 + 1.25) / 3, (0.125 + 10 - 3.5) / 3.
    EXPECT_NEAR_REL(g.rowScoreMeans[0], 1.0, 1e-6);
    EXPECT_NEAR_REL(g.rowScoreMeans[1], 1.0, 1e-6);
    // The third axis sums to 6.625, and 6.625 / 3 = 2.2083333. The quotient has no exact single,
    // hence the relative tolerance.
    EXPECT_NEAR_REL(g.rowScoreMeans[2], 2.2083333, 1e-6);
}

} // namespace

// An empty column path means rows only, so hasColumns has to be false afterwards even if an
// earlier test left columns in the session.
TEST(GraphFileReader, ReadsTheCurrentLayoutWithCrlfLines) {
    const GraphReadResult r =
        readGraphFiles(tavrel::app::Session::current().points(), fixture("rows3.gph"), "");
    ASSERT_TRUE(r.ok()) << r.message;
    expectRowFixture(tavrel::app::Session::current().points());
    EXPECT_FALSE(tavrel::app::Session::current().points().hasColumns);
    EXPECT_FALSE(tavrel::app::Session::current().points().oneAxisJittered);
}

TEST(GraphFileReader, ParsesTheSameNumbersUnderACommaLocale) {
    // The locale takes ownership of the facet. Replacing a facet leaves the locale without a name,
    // so the C library's numeric locale, which strtod and its kin follow, is set separately below.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // used where installed
    const GraphReadResult r =
        readGraphFiles(tavrel::app::Session::current().points(), fixture("rows3.gph"), "");
    // Both locales are restored before the first ASSERT: a failing ASSERT returns at once and
    // would leave the comma locale on for the tests that follow.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(saved);
    ASSERT_TRUE(r.ok()) << r.message;
    expectRowFixture(tavrel::app::Session::current().points());
}

TEST(GraphFileReader, ColumnFileWithLinesAndBiplotCentresOnTheOrigin) {
    const GraphReadResult r = readGraphFiles(tavrel::app::Session::current().points(), fixture("rows3.gph"),
                                             fixture("cols3_lines.gph"));
    ASSERT_TRUE(r.ok()) << r.message;
    const GraphPoints& g = tavrel::app::Session::current().points();
    EXPECT_TRUE(g.sets[1].linesDeclared);
    EXPECT_FALSE(g.sets[0].linesDeclared);
    EXPECT_TRUE(g.columnFileHasBiplot);
    EXPECT_EQ(g.sets[1].points.size(), 2u);
    EXPECT_EQ(g.sets[1].points[1].Name, "Sp B");
    // The same rows read alone have means 1, 1 and 2.2083. With a biplot in the column file every
    // mean has to be exactly 0, so that the scores are centred on the origin.
    for (float m : g.rowScoreMeans)
        EXPECT_EQ(m, 0.0f);
}

// The column of the first '.' tells the layouts apart. A score takes 12 columns with five
// decimals, so its '.' is the 7th of them: column 8 + 7 = 15 after an 8-column name, column 12 + 7
// = 19 after a 12-column one.
TEST(GraphFileReader, OldLayoutSwitchesToEightCharacterNames) {
    GraphPointSet set;
    const GraphReadResult r = readGraphFile(fixture("old_layout.gph"), set);
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(set.points.size(), 2u);
    EXPECT_EQ(set.points[0].Name, "LONGNAME");
    EXPECT_FLOAT_EQ(set.points[0].Scores[0], 12.34567f);
    EXPECT_FLOAT_EQ(set.points[0].Scores[1], -1.5f);
    EXPECT_EQ(set.points[1].Name, "B");
    EXPECT_FLOAT_EQ(set.points[1].Scores[0], -0.25f);
    EXPECT_FLOAT_EQ(set.points[1].Scores[1], 3.0f);
    EXPECT_TRUE(set.hasSecondAxis);
    EXPECT_FALSE(set.hasThirdAxis);
}

// The reported line is counted from the records stored so far: two header lines, those records,
// then the next line. That gives 2 + 9 + 1 = 12, 2 + 3 + 1 = 6 and 2 + 1 + 1 = 4.
TEST(GraphFileReader, BadFilesReportTheLineAfterTheStoredRecords) {
    struct Case {
        const char* file;
        int line;
    };
    // 10 declared with a blank line: 9 read, line 12. 5 declared, 3 present:
    // line 6. An unreadable second record: line 4.
    for (const Case c : {Case{"blank_line.gph", 12}, Case{"short.gph", 6}, Case{"bad_score.gph", 4}}) {
        GraphPointSet set;
        const std::string path = fixture(c.file);
        const GraphReadResult r = readGraphFile(path, set);
        EXPECT_EQ(r.status, GraphReadStatus::Invalid) << c.file;
        EXPECT_EQ(r.errorLine, c.line) << c.file;
        EXPECT_EQ(
            r.message,
            std::string(path).append(" invalid graph file. \nError in line ").append(std::to_string(c.line)));
    }
}

// A score field that reads as no finite single-precision number ("nan",
// "inf", or a value beyond the single range) refuses the file at its line,
// as any other score that does not convert; the greatest single still
// reads. Each field stands on the second axis of the second record.
TEST(GraphFileReader, ScoresThatAreNoFiniteSingleNumberRefuseTheFile) {
    // 4.0e38 and -1e39 fit a double but not a single, whose limit is about 3.4028e38; 1e400 fits
    // neither. A reader that converts through double therefore has to check the range again.
    const struct Case {
        const char* field;
        bool read;
    } cases[] = {{"nan", false},   {"-nan", false},      {"+nan", false},  {"NaN", false},
                 {"inf", false},   {"-infinity", false}, {"+INF", false},  {"4.0e38", false},
                 {"-1e39", false}, {"1e400", false},     {"3.4e38", true}, {"-3.4e38", true}};
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string field(c.field);
        // Pads on the left to the 12 columns of a score: "nan" gets 9 spaces, "-infinity" 3. A
        // field longer than 12 would make the unsigned count wrap, so new cases must stay within
        // that width.
        field.insert(0, 12 - field.size(), ' ');
        // The text before the field in record B is 24 columns long, a 12-column name and one
        // score, so the field fills columns 25 to 36.
        const std::string text = "scores\n       3 points\n"
                                 "A                1.00000     2.00000\n"
                                 "B                1.50000" +
                                 field + "\nC                3.00000     4.00000\n";
        testsupport::writeFileBytes(dir.file("scores.gph"), text);
        const std::string path = dir.file("scores.gph").string();
        GraphPointSet set;
        const GraphReadResult r = readGraphFile(path, set);
        if (c.read) {
            ASSERT_TRUE(r.ok()) << r.message;
            ASSERT_EQ(set.points.size(), 3u);
            // The absolute value lets one expectation serve both 3.4e38 and -3.4e38.
            EXPECT_FLOAT_EQ(std::abs(set.points[1].Scores[1]), 3.4e38f);
            continue;
        }
        EXPECT_EQ(r.status, GraphReadStatus::Invalid);
        EXPECT_EQ(r.errorLine, 4);
        EXPECT_EQ(r.message, path + " invalid graph file. \nError in line 4");
    }
}

// The first data line's convertible scores give the axes of a file; a
// "nan" or "inf" there is no axis.
TEST(GraphFileDimensions, NoFiniteScoreIsNoAxis) {
    EXPECT_EQ(graphLineAxisCount("A                1.00000     2.00000         nan"), 2);
    // Counting stops at the first score that does not convert: the valid 2.00000 after "-inf" is
    // not counted, so the result is 1 and not 2.
    EXPECT_EQ(graphLineAxisCount("A                1.00000        -inf     2.00000"), 1);
    EXPECT_EQ(graphLineAxisCount("A                    inf     2.00000     3.00000"), 0);
}

// The refusal comes from comparing the two files, after the rows have been read. They must be
// dropped again, or the session would keep half a graph.
TEST(GraphFileReader, DifferentAxisCountsAreRefused) {
    const GraphReadResult r =
        readGraphFiles(tavrel::app::Session::current().points(), fixture("rows3.gph"), fixture("cols2.gph"));
    EXPECT_EQ(r.status, GraphReadStatus::AxisMismatch);
    EXPECT_EQ(r.message, "Graph files do not have same number of axes");
    EXPECT_TRUE(tavrel::app::Session::current().points().sets[0].points.empty()); // freed after the failure
}

// The message is empty although the read did not succeed, so a caller has to go by the status and
// not by whether there is text to show.
TEST(GraphFileReader, ZeroCountReadsNothingAndSaysNothing) {
    const GraphReadResult r =
        readGraphFiles(tavrel::app::Session::current().points(), fixture("zero.gph"), "");
    EXPECT_EQ(r.status, GraphReadStatus::NoPoints);
    EXPECT_TRUE(r.message.empty());
}

TEST(GraphFileReader, AxisCountIsDecidedOnTheFirstDataLine) {
    GraphPointSet set;
    ASSERT_TRUE(readGraphFile(fixture("one_axis.gph"), set).ok());
    EXPECT_FALSE(set.hasSecondAxis);
    EXPECT_EQ(set.points.size(), 2u);
    EXPECT_FLOAT_EQ(set.points[1].Scores[0], 2.0f);
}

TEST(GraphFileReader, MissingFileAndAbort) {
    GraphPointSet set;
    const GraphReadResult missing = readGraphFile(fixture("no_such_file.gph"), set);
    EXPECT_EQ(missing.status, GraphReadStatus::OpenFailed);
    int asked = 0;
    // Returning true from the callback stops the read. It is asked at the first record already, so
    // a file of three records can be aborted and the count is 1.
    const GraphReadResult aborted = readGraphFile(fixture("rows3.gph"), set, nullptr, [&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(aborted.status, GraphReadStatus::Aborted);
    EXPECT_TRUE(aborted.message.empty());
    EXPECT_EQ(asked, 1);
}

TEST(GraphFileReader, AbortIsAskedEveryFiftyRecords) {
    testsupport::TempDir dir;
    std::string text = "title\n     120 points\n";
    // Each record is "P" and 11 spaces for the 12-column name, then two scores of 12 columns each.
    for (int i = 0; i < 120; ++i)
        text.append("P").append(11, ' ').append("     1.00000     2.00000\n");
    testsupport::writeFileBytes(dir.file("many.gph"), text);
    GraphPointSet set;
    int asked = 0;
    const GraphReadResult r = readGraphFile(dir.file("many.gph").string(), set, nullptr, [&] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(asked, 3); // records 0, 50 and 100
    EXPECT_EQ(set.points.size(), 120u);
}

TEST(GraphFileDimensions, CountsPointsAndConvertibleAxes) {
    struct Case {
        const char* file;
        int points, axes;
    };
    for (const Case c : {Case{"rows3.gph", 3, 3}, Case{"dims_text3.gph", 40, 2}, Case{"old_layout.gph", 2, 2},
                         Case{"one_axis.gph", 2, 1}}) {
        // Starting at -1, which no case expects, shows up a call that reports success without
        // setting the counts.
        int points = -1, axes = -1;
        const GraphReadResult r = getGraphFileDimensions(fixture(c.file), points, axes);
        ASSERT_TRUE(r.ok()) << c.file << " " << r.message;
        EXPECT_EQ(points, c.points) << c.file;
        EXPECT_EQ(axes, c.axes) << c.file;
    }
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.file("empty.gph"), "");
    int points = 0, axes = 0;
    const std::string empty = dir.file("empty.gph").string();
    const GraphReadResult r = getGraphFileDimensions(empty, points, axes);
    EXPECT_EQ(r.status, GraphReadStatus::Invalid);
    // With no line to point at, the message ends after "invalid graph file." and lacks the "Error
    // in line" part that bad records get.
    EXPECT_EQ(r.message, std::string(empty).append(" invalid graph file."));
}

// The matrix count comes first, the file's second. An empty text means that they agree, so the
// result serves as both the test and the message.
TEST(GraphRowCount, MessageNamesBothCounts) {
    EXPECT_EQ(graphRowCountMessage("Main", 20, 25),
              "Main matrix rows of \"20\" does not match graph file rows of \"25\".");
    EXPECT_TRUE(graphRowCountMessage("Second", 25, 25).empty());
}

// Source 0 takes the point names, 1 the first list and 2 the second. A list that is absent or not
// as long as the points gives an empty result, so labels are not paired with the wrong points.
TEST(RowLabels, TakeTheChosenSourceOnlyWhenItMatchesThePoints) {
    std::vector<TGraphRec> rows(2);
    rows[0].Name = "P1";
    rows[1].Name = "P2";
    const std::vector<std::string> names{"north", "south"};
    const std::vector<std::string> tooFew{"north"};
    const std::vector<std::string> cells{"wet", "dry"};
    EXPECT_EQ(rowLabelTexts(0, rows, nullptr, nullptr), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(rowLabelTexts(1, rows, &names, nullptr), names);
    EXPECT_TRUE(rowLabelTexts(1, rows, &tooFew, nullptr).empty());
    // The cells are of the right length here, but source 1 does not fall back on them.
    EXPECT_TRUE(rowLabelTexts(1, rows, nullptr, &cells).empty());
    EXPECT_EQ(rowLabelTexts(2, rows, nullptr, &cells), cells);
    EXPECT_TRUE(rowLabelTexts(2, rows, nullptr, nullptr).empty());
}

// Scores too wide for the fixed fields, as the libraries write them: fewer
// decimals, or the exponent form, in the same 12 columns; the file is of
// the current layout (its first '.' is not in column 15).
TEST(GraphFileReader, ReadsScoresWithFewerDecimalsOrInExponentForm) {
    GraphPoints& g = tavrel::app::Session::current().points();
    const GraphReadResult r = readGraphFiles(g, fixture("wide_scores.gph"), "");
    ASSERT_TRUE(r.ok()) << r.message;
    const GraphPointSet& rows = g.sets[0];
    ASSERT_EQ(rows.points.size(), 3u);
    EXPECT_EQ(rows.points[0].Name, "P01");
    // Compared exactly, since text and literal must round to the same single. Near 211256 singles
    // lie 1/64 apart, so the -211255.9688 below stands for -211255.96875.
    EXPECT_EQ(rows.points[0].Scores[0], 1234567.0f);
    EXPECT_EQ(rows.points[0].Scores[1], -211256.0f);
    EXPECT_EQ(rows.points[1].Scores[0], 1.5e11f);
    EXPECT_EQ(rows.points[1].Scores[1], -211255.9688f);
    EXPECT_EQ(rows.points[2].Scores[0], -1.5e11f);
    EXPECT_EQ(rows.points[2].Scores[2], 5123456.5f);
    EXPECT_EQ(g.axisCount, 3);
}
