// Whole two-way indicator species analysis runs in a temporary work folder
// with the test gauge: the report frame, the divisions against a test-side
// correspondence analysis, the table and SAMCLASS.TXT, and the failures.
#include "divisplit7/TwinspanRun.h"

#include "CaReference.h"
#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "TwinspanInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "BuildPaths.h"

namespace {

using testsupport::textLines;
using twinspan_test::Settings;

// Drops trailing blanks and keeps leading ones. A string of blanks has no last non-blank position
// and gives an empty string, which is how the code of an undivided sample is read.
std::string trimmed(const std::string& s) {
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// An irregular matrix from a fixed linear congruential stream: about 40 %
// of the cells hold 1..25, and every row holds something.
testsupport::TestMatrix irregularMatrix(int n, int m, unsigned seed) {
    // The same sizes and seed give the same matrix on each run, so the tests can compute their
    // expected counts and eigenvalues from it.
    testsupport::TestMatrix t;
    for (int i = 0; i < n; ++i)
        t.rowNames.push_back("S" + std::to_string(i + 1));
    for (int j = 0; j < m; ++j)
        t.colNames.push_back("Taxon" + std::to_string(j + 1));
    unsigned state = seed;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fffu;
    };
    for (int i = 0; i < n; ++i) {
        std::vector<float> row(static_cast<std::size_t>(m), 0.0f);
        // A gradient bias so the classification has structure to find.
        for (int j = 0; j < m; ++j) {
            // Column j is centred on row j * n / m in integer division, and the six rows on either
            // side are filled with 60 % chance instead of 15 %. With n = 30 and m = 12, column 4
            // is centred on row 10 and is dense from row 4 to row 16.
            const int bias = (j * n / m <= i + 6 && i <= j * n / m + 6) ? 60 : 15;
            // The abundance takes a second number from the stream only when the cell is filled, so
            // changing a bias alters the cells that come after it too.
            if (static_cast<int>(next() % 100) < bias)
                row[static_cast<std::size_t>(j)] = static_cast<float>(1 + next() % 25);
        }
        // Guarantees one positive cell per row, whatever the stream gave, because a run refuses a
        // matrix with an empty row.
        row[static_cast<std::size_t>(i % m)] += 1.0f;
        t.rows.push_back(row);
    }
    return t;
}

// Each test writes the input files, runs the whole analysis and then judges it by the files left
// in the work folder and by what the gauge recorded.
class TwinspanRunTest : public testsupport::CalcRunFixture {
  protected:
    // Some tests run several times in one folder, so the old TAVREL.ERR has to go first, or the
    // failure of an earlier run would be taken for one of this run. The second gauge reset comes
    // last, directly before the entry, and sets the cancel position; 0 is used by the runs that
    // are not cancelled.
    void run(const testsupport::TestMatrix& matrix, const Settings& s, std::int32_t cancelAt = 0) {
        gauge().reset();
        write("TAVREL7.OPT", twinspan_test::optionsFile(s));
        testsupport::writeMatrixFile("WORK.QEL", matrix);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset(cancelAt);
        runEntry([] { divisplit::runTwinspan(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // Matches whole lines, blanks included, and returns the index of the first match from the
    // given line on, or -1. The report is read again at each call, so an index holds only until
    // the next run.
    int find(const std::string& line, int from = 0) const {
        const auto lines = result();
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<std::size_t>(i)] == line)
                return i;
        return -1;
    }
    // Counts whole-line matches, for lines that the report repeats, such as the title of a table
    // block.
    int count(const std::string& line) const {
        int c = 0;
        for (const std::string& l : result())
            c += l == line ? 1 : 0;
        return c;
    }
    // An empty report gives an empty string, so a comparison with the closing line fails normally
    // instead of reading past an empty vector.
    std::string lastLine() const {
        const auto lines = result();
        return lines.empty() ? std::string() : lines.back();
    }
    // Final group of each sample (by row number) from SAMCLASS.TXT.
    std::map<int, int> finalGroups() const {
        // Rebuilds the group number from the path of divisions. Starting at 1 for the root, a 0
        // leads to group 2q and a 1 to 2q + 1, so the code 01 goes 1, 2, 5. A blank code leaves
        // the sample in group 1.
        std::map<int, int> g;
        for (const std::string& l : textLines(read("SAMCLASS.TXT"))) {
            // The line is a row number of 8, a gap of 2, a name of 12, a gap of 2 and a code field
            // of 29. The code therefore starts at position 24, which the substr below relies on.
            EXPECT_EQ(l.size(), 8u + 2 + 12 + 2 + 29) << l;
            const int row = std::stoi(l.substr(0, 8));
            int q = 1;
            for (char c : trimmed(l.substr(24)))
                q = 2 * q + (c - '0');
            g[row] = q;
        }
        return g;
    }
};

// The closing line is compared in full, so these tests depend on the run seeing this fixed moment
// as the current time.
const std::string DateLine = " 5 Sep 2016,  9:07:03";

// The smallest useful gradient: narrow responses with a peak of 10, for tests that care about
// messages and the course of a run more than about its classification.
testsupport::TestMatrix smallMatrix(int n, int m) {
    return twinspan_test::gradientMatrix(n, m, 2.0, 10.0);
}

// ---- The report ------------------------------------------------------------

TEST_F(TwinspanRunTest, GoldenReportOfTwentyByFifteenGradient) {
    Settings s;
    s.levels = 3;
    run(twinspan_test::gradientMatrix(20, 15, 3.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // Opened in binary so that the line ends of the stored report take part in the comparison; the
    // dates are masked.
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/gradient20x15_result.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), golden.str()));
}

TEST_F(TwinspanRunTest, CountLinesAgreeWithTheMatrix) {
    const testsupport::TestMatrix t = irregularMatrix(30, 12, 7u);
    run(t, Settings{});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    long long nonZero = 0, pseudo = 0;
    // Distinct (column, level) pairs. A level that a species reaches in many samples is one
    // pseudospecies, so the set counts it once, while pseudo counts each occurrence.
    std::set<std::pair<int, int>> kinds;
    for (const auto& row : t.rows)
        for (std::size_t j = 0; j < row.size(); ++j) {
            nonZero += row[j] > 0.0f;
            // A value of 6 reaches the cut levels 0, 2 and 5, so it adds 3 to pseudo and offers
            // the kinds (j, 1), (j, 2) and (j, 3). A zero adds nothing.
            const int c = twinspan_test::defaultLevelsReached(row[j]);
            pseudo += c;
            for (int l = 1; l <= c; ++l)
                kinds.insert({static_cast<int>(j), l});
        }
    EXPECT_GE(find("            30 = Number of sample units"), 0);
    EXPECT_GE(find("            12 = Number of species"), 0);
    char line[120];
    // The expected length is two places per non-zero item plus one per sample, here 30.
    std::snprintf(line, sizeof line, "%14lld = Length of raw data array, number of non-zero items",
                  2 * nonZero + 30);
    EXPECT_GE(find(line), 0) << line;
    // After the expansion an item takes one place per level reached, and the 30 places for the
    // samples remain.
    std::snprintf(line, sizeof line, "Length of data array after defining pseudospecies:%12lld", pseudo + 30);
    EXPECT_GE(find(line), 0) << line;
    std::snprintf(line, sizeof line, "Total number of species and pseudospecies:%12zu", kinds.size());
    EXPECT_GE(find(line), 0) << line;
    EXPECT_EQ(lastLine(), DateLine);
    EXPECT_EQ(result()[2], "************* Two-way Indicator Species Analysis (TWINSPAN) *************");
}

#ifdef TAVREL_HAVE_LAPACK
// Takes group numbers and eigenvalues from the printed report, rebuilds the members of each group
// from SAMCLASS.TXT and the input matrix, and compares with an eigenvalue computed on the test
// side. It therefore also checks that the report and the class file agree about who is in which
// group.
TEST_F(TwinspanRunTest, EveryDivisionEigenvalueIsTheGroupsCorrespondenceEigenvalue) {
    const testsupport::TestMatrix fixtures[] = {irregularMatrix(30, 12, 7u), irregularMatrix(30, 12, 99u),
                                                twinspan_test::gradientMatrix(20, 15, 3.0, 30.0)};
    for (const testsupport::TestMatrix& t : fixtures) {
        const std::size_t n = t.rows.size(), m = t.colNames.size();
        Settings s;
        s.levels = 3;
        run(t, s);
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::map<int, int> groups = finalGroups();
        ASSERT_EQ(groups.size(), n);
        const auto lines = result();
        // The species classification prints DIVISION lines of the same form, so the search stops
        // where that part begins.
        const int speciesPart = find(std::string(25, ' ') + "CLASSIFICATION OF SPECIES");
        int checked = 0;
        for (int i = 0; i + 1 < speciesPart; ++i) {
            const std::string& l = lines[static_cast<std::size_t>(i)];
            // A heading without an eigenvalue on the next line belongs to a group that was not
            // ordinated in the normal way, so there is nothing to compare.
            if (l.rfind("DIVISION", 0) != 0 ||
                lines[static_cast<std::size_t>(i) + 1].rfind("Eigenvalue:", 0) != 0)
                continue;
            // The group number fills the five columns after the word DIVISION, and the eigenvalue
            // the seven after its label.
            const int g = std::stoi(l.substr(8, 5));
            const double printed = std::stod(lines[static_cast<std::size_t>(i) + 1].substr(11, 7));
            // Members: samples whose final group descends from g; attributes:
            // pseudospecies (column, level) numbered column * 5 + level - 1.
            std::vector<std::vector<int>> lists;
            for (const auto& [row, q] : groups) {
                int a = q;
                // Halving a group number gives its parent. Group 11 goes to 5 and then 2, so it
                // counts as a member of group 2; for g = 3 the walk also stops at 2, which
                // differs, and the sample is skipped.
                while (a > g)
                    a /= 2;
                if (a != g)
                    continue;
                std::vector<int> list;
                // Five numbers are set aside per column, one per default level, so column 2 at
                // level 3 becomes 12. Levels that are not reached leave their number unused.
                for (std::size_t j = 0; j < m; ++j)
                    for (int lv = 1; lv <= twinspan_test::defaultLevelsReached(
                                               t.rows[static_cast<std::size_t>(row - 1)][j]);
                         ++lv)
                        list.push_back(static_cast<int>(j) * 5 + lv - 1);
                lists.push_back(list);
            }
            // The printed value is rounded to its field, so the tolerance is wider than the 1e-6
            // used on the unrounded result.
            EXPECT_NEAR(printed, twinspan_test::firstCaEigenvalue(lists, static_cast<int>(m) * 5), 1e-4)
                << t.colNames[0] << " group " << g;
            ++checked;
        }
        // Keeps the test from passing on an empty loop: the root and both of its halves must have
        // been compared.
        EXPECT_GE(checked, 3);
    }
}
#endif

TEST_F(TwinspanRunTest, LevelOneRunEndsInGroupsTwoAndThree) {
    Settings s;
    s.levels = 1;
    run(twinspan_test::gradientMatrix(20, 15, 3.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    std::set<int> finals;
    for (const auto& [row, q] : finalGroups())
        finals.insert(q);
    EXPECT_EQ(finals, (std::set<int>{2, 3}));
    // Both lines are matched with their exact padding, and the fixed distance of four lines shows
    // that no further division was reported between them.
    const int endOfLevel = find(std::string(15, ' ') + "--------  E N D   O F   L E V E L   1 --------");
    const int endLines =
        find(std::string(16, '*') + " THIS IS THE END OF THE DIVISIONS REQUESTED " + std::string(16, '*'));
    ASSERT_GE(endOfLevel, 0);
    EXPECT_EQ(endLines, endOfLevel + 4);
    // One code line under the table; codes 0 and 1 in SAMCLASS.TXT.
    const auto sam = textLines(read("SAMCLASS.TXT"));
    // The file follows the order of the table, so the first sample lies in the negative half and
    // the last in the positive one.
    EXPECT_EQ(trimmed(sam.front().substr(24)), "0");
    EXPECT_EQ(trimmed(sam.back().substr(24)), "1");
}

TEST_F(TwinspanRunTest, TwoHundredFiftySamplesGiveThreeTableBlocks) {
    Settings s;
    s.levels = 2;
    run(twinspan_test::gradientMatrix(250, 15, 20.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // The table is printed in blocks of up to 100 samples, so 250 samples need blocks of 100, 100
    // and 50.
    EXPECT_EQ(count("TWO-WAY ORDERED TABLE"), 3);
    const auto sam = textLines(read("SAMCLASS.TXT"));
    ASSERT_EQ(sam.size(), 250u);
    // With 250 lines and 250 different row numbers, no sample is lost or listed twice at the block
    // borders.
    std::set<int> rows;
    for (const std::string& l : sam)
        rows.insert(std::stoi(l.substr(0, 8)));
    EXPECT_EQ(rows.size(), 250u);
    // Header lines of the last block: 50 samples, row numbers from the
    // sample order; each holds 24 blanks and one character per sample.
    const auto lines = result();
    // find returns the first match, so the last block has to be searched for by running through to
    // the end.
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == "TWO-WAY ORDERED TABLE")
            last = i;
    for (int h = 1; h <= 5; ++h)
        EXPECT_EQ(lines[static_cast<std::size_t>(last + h)].size(), 24u + 50u);
    EXPECT_EQ(lines[lines.size() - 2], std::string(18, ' ') + "********** TWINSPAN completed **********");
}

// With 120 rows the numbers have one, two or three digits, so the blank padding of the header is
// covered as well.
TEST_F(TwinspanRunTest, HeaderDigitsShowTheRowNumbers) {
    Settings s;
    s.levels = 1;
    run(twinspan_test::gradientMatrix(120, 15, 10.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const auto lines = result();
    const int table = find("TWO-WAY ORDERED TABLE");
    // The first block's header: find the column of the samples 7 and 105
    // through the sample order (SAMCLASS.TXT lists the table order).
    const auto sam = textLines(read("SAMCLASS.TXT"));
    for (std::size_t p = 0; p < 100; ++p) {
        const int row = std::stoi(sam[p].substr(0, 8));
        std::string digits;
        // The row number of a sample is printed downwards, one character on each of the five
        // header lines. Reading column 24 + p from top to bottom gives it back, padded on the
        // left: row 105 reads as two blanks and 105.
        for (int h = 1; h <= 5; ++h)
            digits += lines[static_cast<std::size_t>(table + h)][24 + p];
        char expected[8];
        std::snprintf(expected, sizeof expected, "%5d", row);
        EXPECT_EQ(digits, expected) << row;
    }
}

TEST_F(TwinspanRunTest, NearlyDegenerateRingWritesRaTrouble) {
    // Ten samples in a ring (each holds its species and the next one's)
    // plus a species of the first sample alone.
    testsupport::TestMatrix t;
    for (int i = 0; i < 10; ++i)
        t.rowNames.push_back("R" + std::to_string(i + 1));
    for (int j = 0; j < 11; ++j)
        t.colNames.push_back("C" + std::to_string(j + 1));
    for (int i = 0; i < 10; ++i) {
        // A value of 1 reaches the first default level and no other, so a species has a single
        // pseudospecies and the root is ordinated on exactly this pattern of presences.
        std::vector<float> row(11, 0.0f);
        row[static_cast<std::size_t>(i)] = 1.0f;
        row[static_cast<std::size_t>((i + 1) % 10)] = 1.0f;
        if (i == 0)
            row[10] = 1.0f;
        t.rows.push_back(row);
    }
    Settings s;
    s.levels = 1;
    run(t, s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // The message must stand directly below the heading of the division it concerns, so the lines
    // that follow are checked by their distance from it.
    const int division = find("DIVISION    1  (N=      10)         i.e. group *" + std::string(29, ' '));
    ASSERT_GE(division, 0);
    const auto lines = result();
    EXPECT_NE(lines[static_cast<std::size_t>(division) + 1].find("  at iteration 1000"), std::string::npos);
    EXPECT_EQ(lines[static_cast<std::size_t>(division) + 2].rfind(
                  "RA TROUBLE:  AFTER  1000 ITERATIONS RESIDUAL IS STILL", 0),
              0u);
    EXPECT_EQ(lines[static_cast<std::size_t>(division) + 3], "   INSTEAD OF    0.00000010 (THE TOLERANCE)");
}

// The failure comes late: both orders are already in the report, while the table is missing and
// SAMCLASS.TXT exists without content. TAVREL.ERR is present but empty, so its existence alone
// marks the failure.
TEST_F(TwinspanRunTest, NoSpeciesInTheTableFailsAfterBothOrders) {
    Settings s;
    s.levels = 2;
    s.species = 0;
    run(twinspan_test::gradientMatrix(20, 15, 3.0, 30.0), s);
    ASSERT_TRUE(exists("TAVREL.ERR"));
    EXPECT_EQ(errorText(), "");
    EXPECT_GE(find("ORDER OF SAMPLES"), 0);
    EXPECT_EQ(find("TWO-WAY ORDERED TABLE"), -1);
    EXPECT_EQ(read("SAMCLASS.TXT"), "");
    EXPECT_EQ(lastLine(), DateLine);
}

TEST_F(TwinspanRunTest, TableShowsTheSpeciesWithMostLevels) {
    Settings s;
    s.levels = 2;
    s.species = 4;
    const testsupport::TestMatrix t = irregularMatrix(30, 12, 99u);
    run(t, s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // Test-side totals of levels reached per column.
    std::vector<std::pair<int, int>> totals; // (-total, column)
    // Totals are stored negated so that an ascending sort puts the largest first; equal totals are
    // settled in favour of the lower column number.
    for (std::size_t j = 0; j < 12; ++j) {
        int sum = 0;
        for (const auto& row : t.rows)
            sum += twinspan_test::defaultLevelsReached(row[j]);
        totals.push_back({-sum, static_cast<int>(j) + 1});
    }
    std::sort(totals.begin(), totals.end());
    std::set<int> expected;
    for (int k = 0; k < 4; ++k)
        expected.insert(totals[static_cast<std::size_t>(k)].second);
    const auto lines = result();
    const int table = find("TWO-WAY ORDERED TABLE");
    std::set<int> shown;
    // The species lines start seven lines below the title, after the five header lines and one
    // more. They follow the order of the classification, not the totals, so the column numbers are
    // compared as sets.
    for (int k = 0; k < 4; ++k)
        shown.insert(std::stoi(lines[static_cast<std::size_t>(table + 7 + k)].substr(0, 8)));
    EXPECT_EQ(shown, expected);
    // An empty line right after the fourth species shows that the table holds no fifth.
    EXPECT_TRUE(lines[static_cast<std::size_t>(table + 11)].empty());
}

TEST_F(TwinspanRunTest, UndividedRootEndsEverythingInGroupOne) {
    // Identical samples: the ordination finds no axis.
    testsupport::TestMatrix t = smallMatrix(8, 4);
    // The third column is zero throughout, so three species remain, with equal values in all eight
    // samples.
    for (auto& row : t.rows)
        row = {3.0f, 1.0f, 0.0f, 7.0f};
    run(t, Settings{});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::string ends =
        std::string(16, '*') + " THIS IS THE END OF THE DIVISIONS REQUESTED " + std::string(16, '*');
    const int first = find("DIVISION    1  (N=       8)         i.e. group *" + std::string(29, ' '));
    ASSERT_GE(first, 0);
    // The end of the divisions follows two lines below the root heading, although the default
    // settings ask for six levels: with no group split there is nothing for a further level to
    // work on.
    EXPECT_EQ(find(ends), first + 2);
    EXPECT_EQ(count(std::string(15, ' ') + "--------  E N D   O F   L E V E L   1 --------"), 0);
    // No species gets an attribute: the species root is empty and too small.
    const int species = find("DIVISION    1  (N=       0)         i.e. group *" + std::string(29, ' '));
    ASSERT_GT(species, first);
    EXPECT_EQ(result()[static_cast<std::size_t>(species) + 1], "Group too small for further division.");
    for (const auto& [row, q] : finalGroups())
        EXPECT_EQ(q, 1) << row;
}

TEST_F(TwinspanRunTest, NoIndicatorsSplitsAtTheMiddleOfTheAxis) {
    Settings s;
    s.levels = 2;
    s.indicators = 0;
    run(twinspan_test::gradientMatrix(20, 15, 3.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // With no indicators allowed, none of the text about indicators, their scores or borderline
    // cases may appear anywhere in the report.
    for (const std::string& l : result()) {
        EXPECT_EQ(l.find("INDICATORS"), std::string::npos);
        EXPECT_EQ(l.find("indicator score"), std::string::npos);
        EXPECT_EQ(l.find("BORDERLINE"), std::string::npos);
    }
    // The gradient is symmetric about its centre, sample 1 mirroring sample 20, so a cut at the
    // middle of the axis gives two groups of ten.
    EXPECT_GE(find("ITEMS IN NEGATIVE GROUP   2  (N =      10)         i.e. group *0" + std::string(28, ' ')),
              0);
}

TEST_F(TwinspanRunTest, CutOptionOutsideItsRangeGivesNoPseudospecies) {
    // The options file marks 5 out of range but keeps it: no cut levels,
    // empty lists, nothing to classify, and the run still closes cleanly.
    Settings s;
    s.cutOption = 5;
    s.levels = 2;
    run(smallMatrix(8, 4), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_GE(find("Total number of species and pseudospecies:           0"), 0);
    // Samples without pseudospecies are still written, one line for each of the eight.
    EXPECT_EQ(textLines(read("SAMCLASS.TXT")).size(), 8u);
    EXPECT_EQ(lastLine(), DateLine);
}

// ---- Failures ----------------------------------------------------------------

struct FailureCase {
    // Shown in the trace of a failing case; it also selects the case whose message is compared by
    // its beginning.
    const char* name;
    testsupport::TestMatrix matrix;
    Settings settings;
    // The expected content of TAVREL.ERR. An empty string means that the file must exist and hold
    // nothing.
    std::string error;
    const char* lastReportLine; // a line the report holds before the closing date
};

TEST_F(TwinspanRunTest, FailuresAreReportedAndTheReportIsClosed) {
    testsupport::TestMatrix negative = smallMatrix(8, 4);
    // Indices count from 0 and messages from 1, so this is row 4, column 3; likewise rows[5] below
    // is reported as row 6, Plot6.
    negative.rows[3][2] = -1.0f;
    testsupport::TestMatrix categorical = smallMatrix(8, 4);
    categorical.types = "QQCQ";
    testsupport::TestMatrix emptyRow = smallMatrix(8, 4);
    emptyRow.rows[5] = {0.0f, 0.0f, 0.0f, 0.0f};
    Settings badCuts;
    // Option 4 makes the run use the user's levels. The second level, 3, lies below the first, 5,
    // which breaks the rule that levels may not fall.
    badCuts.cutOption = 4;
    badCuts.userLevels = {"5.", "3.", "0.", "0.", "0.", "0.", "0.", "0.", "0."};
    // A level that does not read (the exponent form with a point after it):
    // the run on the user's levels names the item and its text.
    Settings unreadableCut;
    unreadableCut.cutOption = 4;
    unreadableCut.userLevels = {"0.", "1E-6.", "1.", "0.", "0.", "0.", "0.", "0.", "0."};
    Settings levels13;
    levels13.levels = 13;
    Settings groupSize;
    groupSize.minGroupSize = 101;
    Settings indicators;
    indicators.indicators = 16;
    Settings levels0;
    levels0.levels = 0;

    // The cases are ordered by how far the run gets. The last field names a line that must already
    // be in the report, which pins the place of the check: the cut levels fail after the raw data
    // are counted, the other settings after the cut levels are shown, and the number of samples
    // after the species are counted. A null pointer skips this test.
    const FailureCase cases[] = {
        {"one row", smallMatrix(1, 4), Settings{}, "Error reading main matrix.\r\nMatrix too small.\r\n",
         nullptr},
        {"one column", smallMatrix(8, 1), Settings{}, "Error reading main matrix.\r\nMatrix too small.\r\n",
         nullptr},
        {"negative", negative, Settings{}, "Negative number found in data file\r\n", nullptr},
        {"categorical", categorical, Settings{},
         "Categorical variables are not compatible with this procedure \r\n", nullptr},
        {"empty row", emptyRow, Settings{},
         "Delete empty rows from matrix, or choose another distance measure, if applicable then rerun.\r\n"
         "Row number       6   Name: Plot6\r\n",
         nullptr},
        {"cut levels", smallMatrix(8, 4), badCuts, "Cut levels out of order, please try again.\r\n",
         " = Length of raw data array, number of non-zero items"},
        {"unreadable cut level", smallMatrix(8, 4), unreadableCut,
         "Check for possible\r\n mixed or multiple version numbers of Tavrel.\r\nError reading Tavrel "
         "options "
         "file.\r\nItem:    82\r\nText: 1E-6.\r\n",
         " = Length of raw data array, number of non-zero items"},
        {"group size", smallMatrix(8, 4), groupSize, "Minimum group size for division out of bounds\r\n",
         "Cut levels:"},
        {"indicators", smallMatrix(8, 4), indicators, "Maximum number of indicators out of bounds\r\n",
         "Cut levels:"},
        {"level 13", smallMatrix(8, 4), levels13, "Maximum level of divisions out of bounds\r\n",
         "Cut levels:"},
        {"too few samples", smallMatrix(4, 4), Settings{},
         "Minimum group size for division larger \r\nthan number of samples\r\n",
         "      (excluding pseudospecies and ones with no occurrences)"},
        {"level 0", smallMatrix(8, 4), levels0, "",
         "      (excluding pseudospecies and ones with no occurrences)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.matrix, c.settings);
        ASSERT_TRUE(exists("TAVREL.ERR"));
        // Here the message goes on after the fixed sentence, so only its beginning is compared.
        if (std::string(c.name) == "categorical") {
            EXPECT_EQ(errorText().rfind(c.error, 0), 0u) << errorText();
        } else {
            EXPECT_EQ(errorText(), c.error);
        }
        EXPECT_EQ(lastLine(), DateLine);
        // Whatever the cause, the run must stop before the classification of the samples starts.
        EXPECT_EQ(find(std::string(25, ' ') + "CLASSIFICATION OF SAMPLES"), -1);
        if (c.lastReportLine) {
            bool seen = false;
            // Searches within the lines, not for whole ones, because some of the expected texts
            // follow a number that depends on the matrix.
            for (const std::string& l : result())
                seen = seen || l.find(c.lastReportLine) != std::string::npos;
            EXPECT_TRUE(seen) << c.lastReportLine;
        }
    }
}

TEST_F(TwinspanRunTest, UnwritableSampleClassFileStillClosesTheReport) {
    // A directory of the same name makes opening the output file fail. It is removed after the
    // run, before the checks, so that it does not stay in the work folder.
    std::filesystem::create_directory(workFile("SAMCLASS.TXT"));
    run(smallMatrix(8, 4), Settings{});
    std::filesystem::remove(workFile("SAMCLASS.TXT"));
    ASSERT_TRUE(exists("TAVREL.ERR"));
    EXPECT_EQ(errorText(), "Error writing temporary file.\r\nError opening file.\r\n");
    // Both files are opened before the banner, so the report holds only the
    // closing date line.
    EXPECT_EQ(result(), std::vector<std::string>{DateLine});
}

TEST_F(TwinspanRunTest, CancelAtAPhaseEndsWithTheMessage) {
    // The three positions interrupt the run at different points, and each must lead to the same
    // message and a report that still ends with its date line.
    for (std::int32_t at : {1, 3, 6}) {
        SCOPED_TRACE(at);
        run(smallMatrix(12, 6), Settings{}, at);
        ASSERT_TRUE(exists("TAVREL.ERR"));
        EXPECT_EQ(errorText(), "Program interrupted by user.\r\n");
        EXPECT_EQ(lastLine(), DateLine);
    }
}

TEST_F(TwinspanRunTest, GaugeStepsFollowTheListAndPseudospeciesLoopsOnOneBar) {
    // Four samples and the five default levels; the run stops after the
    // pseudospecies (fewer samples than the minimum group size). The loops
    // step once a sample or level: the sample lists, the level counts and
    // the expansion (samples 1 to 4), then the numbering (levels 1 to 5).
    // They fill the start of one bar that only moves forward: the
    // classifications, by far the larger part of the work, are still ahead.
    run(smallMatrix(4, 4), Settings{});
    ASSERT_TRUE(exists("TAVREL.ERR"));
    // Positions are in thousandths of the bar, in the order in which they were shown.
    const std::vector<int> shown = gauge().permilles();
    ASSERT_EQ(shown.size(), 3u * 4u + 5u);
    EXPECT_EQ(shown.front(), 0);
    // Equal neighbours are allowed, as small steps can round to the same thousandth; a step
    // backwards is not.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 0);
    // The preparation has to stay within the first tenth of the bar.
    EXPECT_LT(shown.back(), 100);
}

TEST_F(TwinspanRunTest, PhaseTextsComeInOrder) {
    Settings s;
    s.levels = 2;
    run(twinspan_test::gradientMatrix(20, 15, 3.0, 30.0), s);
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    std::vector<std::string> texts;
    // Padding is removed before the comparison. The whole list is compared, so a missing, repeated
    // or extra text fails as well as a wrong order.
    for (const std::string& t : gauge().texts())
        texts.push_back(trimmed(t));
    const std::vector<std::string> expected = {
        "Initializing Twinspan...", "Reading main matrix...", "Reading data matrix...",
        "Counting data items...",   "Reading data...",        "Generating pseudospecies...",
        "Classifying samples...",   "Classifying species...", "Writing results."};
    EXPECT_EQ(texts, expected);
}

} // namespace
