// The summary module in a temporary work folder with the test gauge: the
// row and column numbers and the whole-matrix numbers of a small
// hand-worked matrix, checked against literal values and against a plain
// computation written here; the outlier scores against their definition;
// categorical counts by value label, with and without a breakdown; the
// breakdown asked for with no second matrix.
#include "marginsum7/MarginStats.h"
#include "marginsum7/MarginSumRun.h"

#include "CalcRunFixture.h"
#include "ColumnAlignment.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "QelBuilder.h"
#include "Tolerance.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using testsupport::textLines;

// Rows as written; the fourth row and the fifth column are empty.
const std::vector<std::vector<float>> kRows = {
    {2, 2, 0, 0, 0},
    {1, 1, 1, 1, 0},
    {6, 0, 0, 2, 0},
    {0, 0, 0, 0, 0},
};

// Lays the table out by columns, cell (i, j) at i + j * n. The width is taken from the first row,
// so the table must not be empty and no row may be shorter than the first.
std::vector<float> columnMajor(const std::vector<std::vector<float>>& rows) {
    const std::size_t n = rows.size(), m = rows[0].size();
    std::vector<float> v(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            v[i + j * n] = rows[i][j];
    return v;
}

// The indices 0 to n - 1, for passing every row or column to summarize, which takes its selections
// as lists of zero-based indices.
std::vector<std::int32_t> all(std::size_t n) {
    std::vector<std::int32_t> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Plain formulas, one line at a time.
double shannon(const std::vector<float>& line) {
    double t = 0.0, h = 0.0;
    for (float v : line)
        t += v;
    // Zero cells are skipped because 0 * log(0) comes out as NaN in floating point. A line of
    // zeros therefore never reaches the division by its total and gives 0.
    for (float v : line)
        if (v > 0)
            h -= (v / t) * std::log(v / t);
    return h;
}
double simpson(const std::vector<float>& line) {
    double t = 0.0, d = 0.0;
    for (float v : line)
        t += v;
    // One minus the sum of squared shares: 6 and 2 give 1 - (9/16 + 1/16) = 0.375. Unlike shannon
    // there is no test for zero, so a line with total 0 gives NaN.
    for (float v : line)
        d += (v / t) * (v / t);
    return 1.0 - d;
}
double sampleSd(const std::vector<double>& v) {
    double mean = 0.0, ss = 0.0;
    for (double x : v)
        mean += x / static_cast<double>(v.size());
    // The divisor is n - 1, so at least two values are needed; a single one would give 0 / 0.
    for (double x : v)
        ss += (x - mean) * (x - mean);
    return std::sqrt(ss / static_cast<double>(v.size() - 1));
}

TEST(MarginStats, HandWorkedRowsColumnsAndWholeMatrix) {
    const std::vector<float> x = columnMajor(kRows);
    const marginsum::Summary s = marginsum::summarize(x.data(), 4, all(4), all(5));

    // Row 1 (2 2 0 0 0): p = 1/2, 1/2.
    EXPECT_EQ(s.rows[0].nonZero, 2);
    EXPECT_EQ(s.rows[0].richness, 2);
    // The mean runs over all five columns, zeros included: 4 / 5 = 0.8. The squared deviations add
    // up to 2 * 1.44 + 3 * 0.64 = 4.8, and 4.8 / 4 = 1.2 is the variance.
    EXPECT_NEAR_REL(s.rows[0].mean, 0.8, 1e-12);
    EXPECT_NEAR_REL(s.rows[0].sd, std::sqrt(1.2), 1e-12);
    EXPECT_NEAR_REL(s.rows[0].shannon, std::log(2.0), 1e-12);
    EXPECT_NEAR_REL(s.rows[0].evenness, 1.0, 1e-12);
    EXPECT_NEAR_REL(s.rows[0].simpson, 0.5, 1e-12);
    // Row 2 (1 1 1 1 0): four equal species.
    EXPECT_NEAR_REL(s.rows[1].shannon, std::log(4.0), 1e-12);
    EXPECT_NEAR_REL(s.rows[1].simpson, 0.75, 1e-12);
    // Row 3 (6 0 0 2 0): p = 3/4, 1/4.
    const double h3 = -(0.75 * std::log(0.75) + 0.25 * std::log(0.25));
    EXPECT_NEAR_REL(s.rows[2].shannon, h3, 1e-12);
    // Evenness is H divided by the log of the richness, which counts the 2 species present and not
    // the 5 columns.
    EXPECT_NEAR_REL(s.rows[2].evenness, h3 / std::log(2.0), 1e-12);
    EXPECT_NEAR_REL(s.rows[2].simpson, 0.375, 1e-12);
    EXPECT_DOUBLE_EQ(s.rows[2].min, 0.0);
    EXPECT_DOUBLE_EQ(s.rows[2].max, 6.0);
    // The empty row: no diversity, evenness undefined.
    EXPECT_EQ(s.rows[3].richness, 0);
    // NaN compares unequal even to itself, so an equality check could not express this.
    EXPECT_TRUE(std::isnan(s.rows[3].evenness));

    // Columns: totals 9 3 1 3 0.
    EXPECT_DOUBLE_EQ(s.columns[0].total, 9.0);
    EXPECT_EQ(s.columns[0].nonZero, 3);
    // The zero of the empty fourth row is part of the column, so the deviation is taken over four
    // values.
    EXPECT_NEAR_REL(s.columns[0].sd, sampleSd({2, 1, 6, 0}), 1e-12);

    const marginsum::MatrixStats& ms = s.matrix;
    EXPECT_EQ(ms.cells, 20);
    // The rows hold 2 + 4 + 2 + 0 = 8 nonzero cells, which leaves 12 of the 20 empty.
    EXPECT_EQ(ms.emptyCells, 12);
    EXPECT_NEAR_REL(ms.emptyPercent, 60.0, 1e-12);
    // Gamma counts the columns with a nonzero value somewhere, which leaves out the fifth.
    EXPECT_EQ(ms.gamma, 4);
    // The empty row enters the mean with richness 0: (2 + 4 + 2 + 0) / 4 = 2. Without it the mean
    // would be 8 / 3 and beta would change too.
    EXPECT_NEAR_REL(ms.meanAlpha, 2.0, 1e-12);
    EXPECT_NEAR_REL(ms.beta, 1.0, 1e-12); // 4 / 2 - 1
    // The row totals 4, 4, 8 and 0 have the mean 4; the column totals below add up to 16, and 16 /
    // 5 = 3.2. Empty rows and columns count in both.
    EXPECT_NEAR_REL(ms.cvRowTotals, 100.0 * sampleSd({4, 4, 8, 0}) / 4.0, 1e-12);
    EXPECT_NEAR_REL(ms.cvColumnTotals, 100.0 * sampleSd({9, 3, 1, 3, 0}) / 3.2, 1e-12);
    // Empty lines are reported by zero-based index, so 3 is the fourth row and 4 the fifth column.
    EXPECT_EQ(ms.emptyRows, std::vector<std::int32_t>({3}));
    EXPECT_EQ(ms.emptyColumns, std::vector<std::int32_t>({4}));
}

// Every row of a random matrix against the plain formulas, and a subset
// of rows and columns (a group) against the summary of the subset alone.
TEST(MarginStats, AgreesWithPlainFormulasAndWithSubsets) {
    std::vector<std::vector<float>> rows(7, std::vector<float>(6));
    unsigned seed = 7;
    for (auto& r : rows)
        for (float& v : r) {
            // A congruential generator with a fixed seed gives the same matrix in each run. The
            // arithmetic is unsigned because it is meant to overflow, and unsigned wrap-round is
            // well defined.
            seed = seed * 1103515245u + 12345u;
            // Values run from 0 to 12, and multiples of 5 are forced to 0 so that empty cells turn
            // up often enough to matter.
            v = static_cast<float>((seed >> 16) % 5 == 0 ? 0 : (seed >> 16) % 13);
        }
    const std::vector<float> x = columnMajor(rows);
    const marginsum::Summary s = marginsum::summarize(x.data(), 7, all(7), all(6));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR_REL(s.rows[i].shannon, shannon(rows[i]), 1e-9) << i;
        EXPECT_NEAR_REL(s.rows[i].simpson, simpson(rows[i]), 1e-9) << i;
        std::vector<double> d(rows[i].begin(), rows[i].end());
        EXPECT_NEAR_REL(s.rows[i].sd, sampleSd(d), 1e-9) << i;
    }
    // Neither list is contiguous, so a summary that ignored the indices and read the first rows or
    // columns would disagree with the copied subset.
    const std::vector<std::int32_t> group = {1, 4, 6}, cols = {0, 2, 3, 5};
    std::vector<std::vector<float>> sub;
    for (std::int32_t r : group) {
        sub.emplace_back();
        for (std::int32_t c : cols)
            sub.back().push_back(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
    const std::vector<float> y = columnMajor(sub);
    // The 7 is the row count of the stored matrix, not of the group: it is the step from one
    // column to the next. The compact copy below has 3 rows, so its step is 3.
    const marginsum::Summary a = marginsum::summarize(x.data(), 7, group, cols);
    const marginsum::Summary b = marginsum::summarize(y.data(), 3, all(3), all(4));
    EXPECT_NEAR_REL(a.matrix.beta, b.matrix.beta, 1e-12);
    EXPECT_NEAR_REL(a.matrix.cvColumnTotals, b.matrix.cvColumnTotals, 1e-12);
    // Results are numbered by position in the group: a.rows[1] belongs to row 4 of the full
    // matrix.
    for (std::size_t k = 0; k < group.size(); ++k)
        EXPECT_NEAR_REL(a.rows[k].shannon, b.rows[k].shannon, 1e-12);
}

TEST(MarginStats, FrequencyLinesCoverEveryScoreInHalfStandardDeviations) {
    const std::vector<std::string> lines = marginsum::frequencyLines({-1.2, -0.1, 0.2, 0.3, 2.6});
    // The classes go from the one holding the lowest score to the one holding the highest, (3.0 +
    // 1.5) / 0.5 = 9 of them, and those with no score in between are kept.
    ASSERT_EQ(lines.size(), 9u); // [-1.5, -1.0) ... [2.5, 3.0)
    EXPECT_EQ(lines.front().substr(0, 31), "      -1.50     -1.00         1");
    // The class from 0.00 to 0.50 is the fourth and holds 0.2 and 0.3; -0.1 belongs to the one
    // before it.
    EXPECT_EQ(lines[3].substr(0, 31), "       0.00      0.50         2");
    // The bar starts in column 33, here with one asterisk for each score.
    EXPECT_EQ(lines[3].substr(33), "**");
    EXPECT_EQ(lines.back().substr(0, 31), "       2.50      3.00         1");
}

// Runs the module through files: a test puts WORK.QEL, and WORK2.QEL if it needs one, into the
// work folder, run() adds the options file and calls the entry, and the remaining helpers search
// RESULT.TXT by the start of its lines.
class MarginSumRunTest : public testsupport::CalcRunFixture {
  protected:
    void writeMain(const std::vector<std::vector<float>>& rows, const std::string& types = "") {
        // The cancel flag outlives a single call, so it is cleared here as well as in run(); a
        // value left from before must not reach the writer.
        calc::cancelFlag() = 0;
        const std::int32_t n = static_cast<std::int32_t>(rows.size());
        const std::int32_t m = static_cast<std::int32_t>(rows[0].size());
        std::vector<float> values = columnMajor(rows);
        std::vector<std::string> rowNames, colNames;
        for (std::int32_t i = 0; i < n; ++i)
            rowNames.push_back("Plot" + std::to_string(i + 1));
        for (std::int32_t j = 0; j < m; ++j)
            colNames.push_back("Sp" + std::to_string(j + 1));
        // One type letter is needed for each column; without a string from the caller all are 'Q'.
        std::string t = types.empty() ? std::string(static_cast<std::size_t>(m), 'Q') : types;
        std::string re = "Plot", ce = "Species";
        std::FILE* f = std::fopen(workFile("WORK.QEL").c_str(), "wb");
        // A fatal assertion in a helper only leaves the helper. The calling test would go on
        // without its matrix, and its later checks fail as well.
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, n, m, values.data(), rowNames, colNames, t, re, ce, 0, 1, 1), 0);
    }
    void example(const std::string& name, const std::string& as) {
        // copy_file without options throws if the target exists, so each name can be used once in
        // a test and not after writeMain has made WORK.QEL.
        std::filesystem::copy_file(std::filesystem::path(TAVREL_EXAMPLES_DIR) / name, workFile(as));
    }
    // The options file has to be in place before the entry runs. Gauge and cancel flag are reset
    // each time because some tests call run() twice.
    void run(testsupport::OptionsFileBuilder b) {
        write("TAVREL7.OPT", b.build());
        gauge().reset(0);
        calc::cancelFlag() = 0;
        runEntry([] { marginsum::runMarginSum(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // rfind with position 0 can match only at the very start of a line, so the leading blanks in a
    // search text are significant.
    bool has(const std::string& start) const {
        for (const std::string& l : result())
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    }
    // Returns the first matching line, or an empty string if there is none. Callers that then cut
    // with substr beyond position 0 get std::out_of_range, so a missing line still fails the test.
    std::string lineStarting(const std::string& start) const {
        for (const std::string& l : result())
            if (l.rfind(start, 0) == 0)
                return l;
        return {};
    }
    std::size_t count(const std::string& start) const {
        std::size_t k = 0;
        for (const std::string& l : result())
            k += l.rfind(start, 0) == 0 ? 1 : 0;
        return k;
    }
};

TEST_F(MarginSumRunTest, SummaryReportsTheHandWorkedNumbers) {
    writeMain(kRows);
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"1"})
            .set(Item::RowColOption, {"3"})
            .set(Item::SummaryBreakDown, {"1"}));
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(has(std::string(28, '*') + " Summary finished "));
    EXPECT_EQ(lineStarting("  Whittaker's beta"),
              "  Whittaker's beta diversity (gamma/alpha-1)  1.00000    ");
    EXPECT_EQ(lineStarting("  Empty cells"), "  Empty cells (percent)                             60.00");
    // The one empty row is Plot4, whose name is expected on an indented line of its own.
    EXPECT_EQ(lineStarting("  Empty rows"), "  Empty rows          1");
    EXPECT_TRUE(has("  Plot4"));
    // Row 1: 2 non-zero, mean 0.8 ... richness 2, H = ln 2, E = 1, D = 0.5.
    EXPECT_EQ(lineStarting("Plot1 "),
              "Plot1                2  0.800000       1.09545       4.00000       0.00000       2.00000    "
              "        2  0.693147       1.00000      0.500000    ");
}

TEST_F(MarginSumRunTest, OutlierScoresAreStandardDeviationsFromTheMeanAverageDistance) {
    // One column, Euclidean: average distances 4, 3.25, 3, 3.25, 8.5.
    writeMain({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {10, 1}});
    // The mean of the averages is 4.4 and their deviation about 2.322, so Plot5 scores 4.1 / 2.322
    // = 1.765. The cutoff of 1.5 lies below that, and the other four are below the mean.
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"2"})
            .set(Item::OutliersOption, {"4"})
            .set(Item::Outlier, {"4"})
            .set(Item::OutlierDistance, {"4"})
            .set(Item::Cutoff, {"1.5"}));
    ASSERT_EQ(errorText(), "");
    const std::vector<double> avg = {4, 3.25, 3, 3.25, 8.5};
    const double mean = std::accumulate(avg.begin(), avg.end(), 0.0) / 5.0;
    const double sd = sampleSd(avg);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%12.3f", (8.5 - mean) / sd);
    // The score fills twelve columns from column 27 of the item's line; in the ranked list below
    // it starts at column 35.
    EXPECT_EQ(lineStarting("Plot5 ").substr(27), expected);
    EXPECT_EQ(lineStarting("Outliers ("), "Outliers (more than   1.500 s.d. above the mean):       1");
    std::snprintf(expected, sizeof expected, "%12.3f", (3.0 - mean) / sd);
    // The list is ranked from the largest average distance down, so Plot3 with the smallest, 3,
    // comes fifth with a negative score.
    EXPECT_EQ(lineStarting("     5  Plot3").substr(35), expected);
    // The asterisk marks an item beyond the cutoff. The check with has() comes first because
    // back() on an empty string is undefined.
    EXPECT_TRUE(has("     1  Plot5") && lineStarting("     1  Plot5").back() == '*');
    EXPECT_TRUE(has("Frequency distribution of average distances"));
}

// Outliers of columns are those of the rows of the transposed matrix.
TEST_F(MarginSumRunTest, OutliersOfColumnsAreThoseOfTheTransposedRows) {
    const std::vector<std::vector<float>> rows = {{1, 4, 0, 2}, {3, 1, 1, 2}, {0, 9, 2, 2}};
    std::vector<std::vector<float>> transposed(4, std::vector<float>(3));
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            transposed[j][i] = rows[i][j];
    // The ranked list without the names: rank, average distance, score.
    const auto ranked = [this]() {
        std::vector<std::string> lines;
        bool inList = false;
        for (const std::string& l : result()) {
            // The first blank line after the heading ends the list, so later parts of the report
            // are not collected.
            if (inList && l.empty())
                break;
            // Rank and numbers are kept and columns 6 to 19 cut out, since the names are Sp1, Sp2
            // in one run and Plot1, Plot2 in the other.
            if (inList)
                lines.push_back(l.substr(0, 6) + l.substr(20));
            // The flag is set after the line has been handled, which keeps the heading itself out
            // of the list.
            inList = inList || l.rfind("  Rank  Name", 0) == 0;
        }
        return lines;
    };
    writeMain(rows);
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"2"})
            .set(Item::OutliersOption, {"5"})
            .set(Item::Outlier, {"3"})
            .set(Item::OutlierDistance, {"4"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Outlier analysis of Species (columns):       4 items"));
    // The list must be taken now, before the second run writes its own report.
    const std::vector<std::string> ofColumns = ranked();
    writeMain(transposed);
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"2"})
            .set(Item::OutliersOption, {"4"})
            .set(Item::Outlier, {"3"})
            .set(Item::OutlierDistance, {"4"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(ranked(), ofColumns);
    // Without this check two empty lists would compare equal and the test would pass on a report
    // with no ranking at all.
    EXPECT_EQ(ofColumns.size(), 4u);
}

TEST_F(MarginSumRunTest, BreakdownWithoutASecondMatrixGivesTheSummaryAndOneLine) {
    writeMain(kRows);
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"1"})
            .set(Item::SummaryBreakDown, {"2"})
            .set(Item::MRPPVarName, {"Grazing"}));
    EXPECT_EQ(errorText(), "");
    // The missing matrix is no error: the notice appears once and the summary of the whole matrix
    // is still written.
    EXPECT_EQ(count("No second matrix is open"), 1u);
    EXPECT_TRUE(has("  Whittaker's beta"));
}

TEST_F(MarginSumRunTest, SummaryBrokenDownByACategoricalVariableOfTheSecondMatrix) {
    example("Community.qel", "WORK.QEL");
    example("Environment.qel", "WORK2.QEL");
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"1"})
            .set(Item::RowColOption, {"2"})
            .set(Item::SummaryBreakDown, {"2"})
            .set(Item::MRPPVarName, {"Grazing"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Broken down by Grazing of the second matrix:       2 groups"));
    EXPECT_TRUE(has("Group Ungrazed (Grazing =     1):"));
    EXPECT_TRUE(has("Group Grazed (Grazing =     2):"));
    // One beta for the whole matrix and one for each of the two groups.
    EXPECT_EQ(count("  Whittaker's beta"), 3u);
}

// Elevation exists in the second matrix but is not categorical, so the run has to end with an
// error instead of making groups of its values.
TEST_F(MarginSumRunTest, BreakdownByAQuantitativeVariableIsRefused) {
    example("Community.qel", "WORK.QEL");
    example("Environment.qel", "WORK2.QEL");
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"1"})
            .set(Item::SummaryBreakDown, {"2"})
            .set(Item::MRPPVarName, {"Elevation"}));
    EXPECT_NE(errorText().find("Grouping variable must be categorical."), std::string::npos) << errorText();
}

TEST_F(MarginSumRunTest, CategoricalCountsByValueLabelAndCrossTabulated) {
    example("Community.qel", "WORK.QEL");
    example("Environment.qel", "WORK2.QEL");
    // Option 2 takes the variables from the second matrix, the one that holds Grazing.
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"3"})
            .set(Item::MatrixOption, {"2"})
            .set(Item::SummaryBreakDown, {"1"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Variable: Grazing"));
    const std::string ungrazed = lineStarting("  Ungrazed");
    const std::string grazed = lineStarting("  Grazed");
    ASSERT_FALSE(ungrazed.empty());
    ASSERT_FALSE(grazed.empty());
    // The counts stand in nine columns from column 30. Only their sum is fixed here, to the 30
    // sample units; a is used again for the cross table.
    const int a = std::stoi(ungrazed.substr(30, 9)), b = std::stoi(grazed.substr(30, 9));
    EXPECT_EQ(a + b, 30);
    EXPECT_EQ(lineStarting("  Total").substr(30, 9), "       30");

    // Against the groups of the same variable: the cross table is diagonal.
    run(testsupport::OptionsFileBuilder()
            .set(Item::RowColOutliersOption, {"3"})
            .set(Item::MatrixOption, {"2"})
            .set(Item::SummaryBreakDown, {"2"})
            .set(Item::MRPPVarName, {"Grazing"}));
    ASSERT_EQ(errorText(), "");
    char cells[32];
    // Crossed with itself, the variable has all a ungrazed units in the first group and none in
    // the second, each count eleven columns wide.
    std::snprintf(cells, sizeof cells, "%11d%11d", a, 0);
    EXPECT_EQ(lineStarting("  Ungrazed").substr(49), cells);
}

// Category codes that need more than the ordinary eight columns widen the
// code column, heading, rows and total alike: the table keeps its columns
// as with the codes 1, 2 and 3, and the codes are printed whole.
TEST_F(MarginSumRunTest, WideCategoryCodesKeepTheCountsColumns) {
    std::vector<std::vector<std::string>> tables;
    for (const std::vector<double>& codes :
         {std::vector<double>{1, 2, 3}, std::vector<double>{7, 100000, 2147483647}}) {
        testsupport::QelBuilder b;
        // Cells are addressed column first: row 2 holds the type letters, row 3 the column names,
        // and the six plots follow from row 4 with their names in column 0.
        b.header(6, 2).label(1, 2, "Q").label(2, 2, "C").label(1, 3, "Sp1").label(2, 3, "Soil");
        // Sorts the six plots into the three categories, giving the counts 2, 3 and 1 for either
        // set of codes, so the two tables may differ only in the codes.
        const int of[6] = {0, 0, 1, 1, 1, 2};
        for (std::uint32_t i = 0; i < 6; ++i)
            b.label(0, i + 4, "P" + std::to_string(i + 1))
                .number(1, i + 4, i + 1.0)
                .number(2, i + 4, codes[static_cast<std::size_t>(of[i])]);
        b.category(2, static_cast<std::uint32_t>(codes[0]), "Sandy")
            .category(2, static_cast<std::uint32_t>(codes[1]), "Loamy")
            .category(2, static_cast<std::uint32_t>(codes[2]), "Clay")
            .eof();
        write("WORK.QEL", b.bytes);
        run(testsupport::OptionsFileBuilder()
                .set(Item::RowColOutliersOption, {"3"})
                .set(Item::MatrixOption, {"1"})
                .set(Item::SummaryBreakDown, {"1"}));
        ASSERT_EQ(errorText(), "");
        const std::vector<std::string> lines = result();
        auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("  Category", 0) == 0; });
        ASSERT_NE(at, lines.end()) << read("RESULT.TXT");
        // The slice has a fixed length of five lines; the check that the last one is the total
        // shows that it covers the table exactly.
        tables.emplace_back(at, at + 5); // heading, three categories, total
        EXPECT_EQ(tables.back().back().rfind("  Total", 0), 0u) << read("RESULT.TXT");
    }
    // The largest 32-bit signed value needs ten digits. Clay has 1 of 6 plots, 16.67 %.
    EXPECT_EQ(tables[1][3], "  Clay                 2147483647        1     16.67") << read("RESULT.TXT");
    EXPECT_EQ(testsupport::columnBreak(tables[0], tables[1]), "");
}

// The other tests use the modes 1, 2 and 3; a 7 has to end in the error file.
TEST_F(MarginSumRunTest, AModeOutsideTheThreeIsRefused) {
    writeMain(kRows);
    run(testsupport::OptionsFileBuilder().set(Item::RowColOutliersOption, {"7"}));
    EXPECT_NE(errorText().find("Options from Tavrel options file not recognized"), std::string::npos)
        << errorText();
}

} // namespace
