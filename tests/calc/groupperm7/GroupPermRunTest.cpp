// Whole MRPP runs in a temporary work folder with the test gauge: the
// report against distances and delta computed here, the grouping column of
// the main matrix left out of the distances, group exclusion, the pairwise
// list, and the failures a user meets.
#include "groupperm7/GroupPermRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "QelBuilder.h"
#include "calc/Probabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using Rows = std::vector<std::vector<double>>;
using testsupport::textLines;

// Heading of one matrix column. Tests that give only a name, as in {"ACRU"}, get type Q; 'C' marks
// a categorical column.
struct Column {
    std::string name;
    char type = 'Q';
};

// Builds the bytes of a matrix file: column types go in row 2, names in row 3 and data from row 4
// on, with row names in column 0. Category codes are plain numbers cast to Item only because the
// map is keyed by that type.
std::string matrixFile(const std::vector<Column>& columns, const Rows& rows,
                       const std::map<Item, std::string>& categories = {}) {
    testsupport::QelBuilder b;
    b.header(static_cast<double>(rows.size()), static_cast<double>(columns.size()), "plots", "species");
    for (std::size_t j = 0; j < columns.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 2, std::string(1, columns[j].type));
    for (std::size_t j = 0; j < columns.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 3, columns[j].name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 4);
        b.label(0, r, std::string("R").append(std::to_string(i + 1)));
        // Zero cells are not written at all, so a zero in the test data reaches the program as an
        // absent cell. The delta checks on Main9, which has many zeros, depend on it being read as
        // 0.
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] != 0.0)
                b.number(static_cast<std::uint32_t>(j + 1), r, rows[i][j]);
    }
    for (const auto& [code, name] : categories)
        b.category(1, static_cast<std::uint32_t>(code), name);
    b.eof();
    return b.bytes;
}

// Nine plots in three groups (identifiers 1, 2, 3) of 3 rows each.
const Rows Main9 = {{5, 0, 1}, {4, 0, 0}, {6, 1, 0}, {0, 3, 2}, {0, 2, 0},
                    {1, 4, 0}, {0, 0, 3}, {0, 0, 2}, {0, 1, 5}};
// Runs parallel to Main9: entry i is the group of row i, so both must change together.
const std::vector<int> Group9 = {1, 1, 1, 2, 2, 2, 3, 3, 3};

// delta with weights n/sum(n) from Euclidean distances, over the rows whose
// group is listed.
double referenceDelta(const Rows& x, const std::vector<int>& group, const std::vector<int>& groups) {
    // Each group's mean pair distance is weighted by its row count. Group 1 of Main9 has distances
    // 1.414, 1.732 and 2.236, sum 5.382 over 3 pairs, mean 1.794, and adds 3 * 1.794 to delta.
    // Every listed group needs at least two rows, or the division by n * (n - 1) / 2 is 0/0.
    double delta = 0, total = 0;
    for (int g : groups) {
        double sum = 0, n = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (group[i] != g)
                continue;
            ++n;
            // Stopping below i takes each pair once, which matches the n * (n - 1) / 2 pairs
            // divided by later.
            for (std::size_t j = 0; j < i; ++j) {
                if (group[j] != g)
                    continue;
                double s = 0;
                for (std::size_t k = 0; k < x[i].size(); ++k)
                    s += (x[i][k] - x[j][k]) * (x[i][k] - x[j][k]);
                sum += std::sqrt(s);
            }
        }
        delta += n * sum / (n * (n - 1) / 2);
        // Only rows of listed groups count towards the total, so the weights still add up to 1
        // when a group is left out.
        total += n;
    }
    return delta / total;
}

// Fixture for whole runs. A test writes the matrices and then the options, calls run(), and checks
// errorText() first, since the report figures mean something only after a clean run. value() and
// countLines() read RESULT.TXT afresh on each call, so a figure needed after a second run must be
// saved before it.
class GroupPermRunTest : public testsupport::CalcRunFixture {
  protected:
    // Writes a complete new options file on each call. Items set by an earlier call in the same
    // test do not carry over and must be listed again.
    void options(const std::map<Item, std::vector<std::string>>& items) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"MRPP test run"});
        for (const auto& [item, lines] : items)
            b.set(item, lines);
        write("TAVREL7.OPT", b.build());
    }
    // Writes Main9 as the main matrix and Group9 as a one-column numeric second matrix named
    // HABITAT. Both stay in the work folder for later runs of the same test until they are written
    // again.
    void secondGrouping() {
        write("WORK.QEL", matrixFile({{"ACRU"}, {"BEPA"}, {"CADE"}}, Main9));
        Rows g;
        for (int v : Group9)
            g.push_back({static_cast<double>(v)});
        write("WORK2.QEL", matrixFile({{"HABITAT"}}, g));
    }
    // May be called several times in a test: the old error file is removed and the gauge reset
    // first, so errorText() tells of the latest run only.
    void run() {
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset();
        runEntry([] { groupperm::runGroupPerm(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // The number in front of a report line ending in `label`.
    double value(const std::string& label) const {
        // The first line that matches wins, and it must have text in front of the label. Labels
        // start with " = " so that a short one such as " = T" does not match a line that merely
        // ends in T.
        for (const std::string& l : result())
            if (l.size() > label.size() && l.compare(l.size() - label.size(), label.size(), label) == 0)
                return std::stod(l.substr(0, l.size() - label.size()));
        ADD_FAILURE() << "no line " << label;
        // NaN makes the caller's near, greater and less checks fail as well, so a missing line
        // cannot pass for a figure.
        return std::nan("");
    }
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    int countLines(const std::string& part) const {
        int c = 0;
        for (const std::string& l : result())
            c += l.find(part) != std::string::npos;
        return c;
    }
};

TEST_F(GroupPermRunTest, ReportsDeltaAndItsTestForAGroupingVariableOfTheSecondMatrix) {
    secondGrouping();
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"4"}},
             {Item::MRPPWeight, {"1"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_NEAR(value(" = observed delta"), referenceDelta(Main9, Group9, {1, 2, 3}), 1e-5);
    const double delta = value(" = observed delta"), expected = value(" = expected delta");
    // Recomputed from the two deltas as printed, so this checks that the report agrees with
    // itself; the observed delta is checked against the reference above.
    EXPECT_NEAR(value(" = A = chance-corrected within-group agreement, 1 - observed/expected delta"),
                1.0 - delta / expected, 1e-6);
    const double p = value(" = p = probability of a smaller or equal delta (Pearson type III)");
    EXPECT_GT(p, 0.0);
    EXPECT_LT(p, 0.05); // three tight, well separated groups
    EXPECT_EQ(countLines("MRPP finished"), 1);
    EXPECT_EQ(countLines("Input data has:        9 plots by       3 species"), 1);
}

TEST_F(GroupPermRunTest, GroupWeightsThreeAndFourAreTakenAsGiven) {
    secondGrouping();
    // Equal group sizes: every weighting gives the same delta, and the report
    // names the weighting chosen.
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPWeight, {"4"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(countLines("Weighting option: C(I) = n(I)(n(I)-1)/sum(n(I)(n(I)-1))"), 1);
    // Read without a complaint: the echo of the options is kept only then.
    EXPECT_FALSE(exists("TEMPECHO.TXT"));
    // Only the options change; the matrices of the first run are used again. With three groups of
    // 3, option 4 gives each group 6/18 and option 3 gives 1/3, the same weight, so the label is
    // what tells them apart.
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPWeight, {"3"}}});
    run();
    EXPECT_EQ(countLines("Weighting option: C(I) = 1/K"), 1);
}

TEST_F(GroupPermRunTest, GroupingColumnOfTheMainMatrixTakesNoPartInTheDistances) {
    Rows x = Main9;
    // ZONE goes in as the second column, between the species, so that leaving it out has to close
    // a gap in the middle of each row.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i].insert(x[i].begin() + 1, Group9[i] * 100.0); // far apart if it counted
    write("WORK.QEL", matrixFile({{"ACRU"}, {"ZONE"}, {"BEPA"}, {"CADE"}}, x));
    options({{Item::MRPPGroupingMatrix, {"1"}}, {Item::MRPPVarName, {"ZONE"}}, {Item::MRPPDistance, {"4"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_NEAR(value(" = observed delta"), referenceDelta(Main9, Group9, {1, 2, 3}), 1e-5);
    // The file has four columns; three are reported because the grouping column is not counted as
    // a species.
    EXPECT_EQ(countLines("Input data has:        9 plots by       3 species"), 1);
}

TEST_F(GroupPermRunTest, ExcludedGroupsLeaveWithTheirRows) {
    secondGrouping();
    // The variable's name is on the second line and the group code on the third, right-aligned in
    // ten characters. The report below must list this code as excluded.
    write("GROUPS2.TMP", "x\r\nHABITAT\r\n         2\r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"4"}},
             {Item::MRPPExclude, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // The reference skips group 2 as well, which leaves 3 + 3 = 6 of the nine plots, the number
    // the report must give.
    EXPECT_NEAR(value(" = observed delta"), referenceDelta(Main9, Group9, {1, 3}), 1e-5)
        << read("RESULT.TXT");
    EXPECT_EQ(countLines("Input data has:        6 plots by       3 species"), 1);
    EXPECT_EQ(countLines("Code numbers for excluded groups:       2"), 1);
}

TEST_F(GroupPermRunTest, PairwiseComparisonsListEveryPair) {
    // A fourth group of two rows is added, the smallest size that still has a within-group
    // distance. Four groups make 4 * 3 / 2 = 6 pairs.
    Rows x = Main9, g;
    x.push_back({2, 2, 2});
    x.push_back({3, 2, 1});
    std::vector<int> groups = Group9;
    groups.push_back(4);
    groups.push_back(4);
    for (int v : groups)
        g.push_back({static_cast<double>(v)});
    write("WORK.QEL", matrixFile({{"ACRU"}, {"BEPA"}, {"CADE"}}, x));
    write("WORK2.QEL", matrixFile({{"HABITAT"}}, g));
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPPairwise, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(countLines("Note: p values not corrected for multiple comparisons."), 1);
    int pairs = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            // A pair's line has the first group's name padded to 20 characters, then " vs. " and
            // the second name, with the lower code first.
            std::string want = std::to_string(a);
            want.resize(20, ' ');
            want += " vs. " + std::to_string(b);
            EXPECT_EQ(countLines(want), 1) << want;
            ++pairs;
        }
    // Together with the checks for each pair, an equal total shows that no pair is listed twice or
    // in reverse order.
    EXPECT_EQ(countLines(" vs. "), pairs);
}

TEST_F(GroupPermRunTest, FailuresAUserMeets) {
    secondGrouping();
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"NOSUCH"}}});
    run();
    EXPECT_NE(errorText().find("NOSUCH"), std::string::npos) << errorText();

    // A categorical column with a measure that cannot take it.
    Rows x = Main9;
    // Every row gets category code 1, so the column is valid data and its type alone is what the
    // distance measure objects to.
    for (auto& r : x)
        r.push_back(1);
    write("WORK.QEL", matrixFile({{"ACRU"}, {"BEPA"}, {"CADE"}, {"SOIL", 'C'}}, x));
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPDistance, {"1"}}});
    run();
    EXPECT_NE(errorText().find("not compatible with categorical"), std::string::npos) << errorText();

    // The Gower measure takes it.
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPDistance, {"10"}}});
    // Same matrices as in the refused run; only the distance option differs, so the empty error
    // text is due to the measure.
    run();
    EXPECT_EQ(errorText(), "");

    // A group of one row.
    write("WORK.QEL", matrixFile({{"ACRU"}, {"BEPA"}, {"CADE"}}, Main9));
    Rows g;
    // Group sizes are 3, 3, 2 and 1. Group 4 has no pair of rows and so no mean within-group
    // distance, while group 3 with two rows is still large enough.
    for (int v : {1, 1, 1, 2, 2, 2, 3, 3, 4})
        g.push_back({static_cast<double>(v)});
    write("WORK2.QEL", matrixFile({{"HABITAT"}}, g));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}});
    run();
    EXPECT_NE(errorText().find("One or more groups contains only one item."), std::string::npos)
        << errorText();
    // A categorical grouping names the group by its category, as the user
    // knows it.
    write("WORK2.QEL", matrixFile({{"HABITAT", 'C'}}, g,
                                  {{static_cast<Item>(1), "Moss"},
                                   {static_cast<Item>(2), "Grass"},
                                   {static_cast<Item>(3), "Shrub"},
                                   {static_cast<Item>(4), "Litter"}}));
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPDistance, {"10"}}});
    run();
    EXPECT_NE(errorText().find("One or more groups contains only one item."), std::string::npos)
        << errorText();
    // The message carries both the category name and the code, the latter right-aligned in ten
    // characters, so the spaces in the expected text matter.
    EXPECT_NE(
        read("RESULT.TXT").find("Group Litter with internal identifier =         4  contains only one item."),
        std::string::npos)
        << read("RESULT.TXT");
}

TEST_F(GroupPermRunTest, RankedDistancesGiveTheSameTestForAnyMonotoneMeasure) {
    secondGrouping();
    // Euclidean and squared Euclidean distances have the same ranks.
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"4"}},
             {Item::MRPPTransform, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // Saved before the second run. Squaring keeps the order of distances, which are never
    // negative, and keeps ties as ties, so the ranks and the T made from them should agree.
    const double t = value(" = T");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"8"}},
             {Item::MRPPTransform, {"2"}}});
    run();
    EXPECT_NEAR(value(" = T"), t, 1e-6);
    EXPECT_EQ(countLines("Distances were rank transformed"), 1);
}

TEST_F(GroupPermRunTest, APairwiseComparisonEqualsARunOfTheTwoGroupsAlone) {
    secondGrouping();
    // Ranked distances: the pair's own ranks, as when the third group is
    // excluded.
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"4"}},
             {Item::MRPPTransform, {"2"}},
             {Item::MRPPPairwise, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    std::string pairLine;
    // rfind with position 0 tests only the start of the line. The space after 3 ends the second
    // name, so a longer name beginning with 3 would not match.
    for (const std::string& l : result())
        if (l.rfind("1                    vs. 3 ", 0) == 0)
            pairLine = l;
    ASSERT_FALSE(pairLine.empty()) << read("RESULT.TXT");
    write("GROUPS2.TMP", "x\r\nHABITAT\r\n         2\r\n");
    // Pairwise output is not asked for here, and the distance and transform must be repeated so
    // that the two runs differ only in how group 2 is kept out.
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::MRPPDistance, {"4"}},
             {Item::MRPPExclude, {"2"}},
             {Item::MRPPTransform, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // The pair's line is read by position: T, A and p stand in fields of 20 characters starting at
    // offsets 45, 65 and 85. A change to the column layout of the report has to be followed here.
    EXPECT_NEAR(std::stod(pairLine.substr(45, 20)), value(" = T"), 1e-6) << pairLine;
    EXPECT_NEAR(std::stod(pairLine.substr(65, 20)),
                value(" = A = chance-corrected within-group agreement, 1 - observed/expected delta"), 1e-6);
    EXPECT_NEAR(std::stod(pairLine.substr(85, 20)),
                value(" = p = probability of a smaller or equal delta (Pearson type III)"), 1e-6);
}

} // namespace

// Two tight groups far apart give a p far below 1E-99: its exponent keeps
// its letter, so the line reads as the value it stands for.
TEST_F(GroupPermRunTest, APValueBelowTenToTheMinusNinetyNineKeepsItsExponent) {
    Rows x, g;
    // Makes ten groups of 40 rows. Within a group the columns vary by at most 1.0, 1.2 and 0.2, so
    // no distance exceeds about 1.6, while rows of different groups are at least 99 apart.
    for (int i = 0; i < 400; ++i) {
        const int group = i % 10;
        const double c1 = group * 100.0, c2 = (group % 2) * 100.0;
        x.push_back({c1 + (i * 7 % 11) * 0.1, c2 + (i * 5 % 13) * 0.1, (i % 3) * 0.1});
        // Codes run from 1 to 10; a code of 0 would be left out of the file by matrixFile.
        g.push_back({group + 1.0});
    }
    write("WORK.QEL", matrixFile({{"ACRU"}, {"BEPA"}, {"CADE"}}, x));
    write("WORK2.QEL", matrixFile({{"HABITAT"}}, g));
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}, {Item::MRPPDistance, {"4"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // Read as written, the figure is the type III tail of the T and skew
    // the report gives (the classic form without its letter read 0.134).
    const double p = value(" = p = probability of a smaller or equal delta (Pearson type III)");
    EXPECT_GT(p, 0.0);
    // A value this small needs a three-digit exponent, which is the case under test.
    EXPECT_LT(p, 1e-99);
    const double tail = calc::PEARSON3LOWER(value(" = T"), value(" = skewness of delta"));
    // Compared as logarithms, because any two numbers this small would pass an absolute check. A
    // difference of 1e-3 in log10 allows about 0.23 % in p, which leaves room for the rounding of
    // the printed T and skewness.
    EXPECT_NEAR(std::log10(p), std::log10(tail), 1e-3);
}
