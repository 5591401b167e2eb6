// The species-list module in a temporary work folder with the test gauge:
// the lists name species from the species file, the aggregate table gives
// hand-worked averages, deviations, counts and percentages per group, and
// errors 305 and 306 end the run as the message table words them.
#include "taxalists7/TaxaListsRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

// Checks species aggregates twice: directly on a small column of floats, and through whole runs of
// the module on sheets written to the work folder. For the runs, SetUp lays down a main matrix, a
// grouping matrix and a species file. A test then extends the builder from options and hands it to
// run, which writes the options file and calls the module. The outcome is read back from the
// report with lineStarting, from errorText, or from the gauge's readings. A test that needs other
// data has to rewrite or remove a sheet before calling run.
TEST(TaxaAggregate, AverageDeviationCountAndPercentOfAGroup) {
    const std::vector<float> column = {4, 0, 2, 9, 0};
    // The second argument lists the rows that form the group, so the 9 and the last 0 stay out.
    // Two of the three chosen values are above zero, which gives a count of 2 and 66.7 percent.
    const taxalists::Aggregate a = taxalists::aggregate(column.data(), {0, 1, 2});
    EXPECT_NEAR_REL(a.mean, 2.0, 1e-12);
    EXPECT_NEAR_REL(a.sd, 2.0, 1e-12); // deviations 2, -2, 0: sqrt(8 / 2)
    EXPECT_EQ(a.count, 2);
    EXPECT_NEAR_REL(a.percent, 200.0 / 3.0, 1e-12);
    const taxalists::Aggregate one = taxalists::aggregate(column.data(), {3});
    // With one unit the n - 1 divisor would be zero; the deviation is expected to be 0 instead.
    EXPECT_DOUBLE_EQ(one.sd, 0.0);
    EXPECT_DOUBLE_EQ(one.percent, 100.0);
}

class TaxaListsRunTest : public testsupport::CalcRunFixture {
  protected:
    // The base SetUp comes first because it makes the folder and loads the gauge that the rest
    // depends on.
    void SetUp() override {
        CalcRunFixture::SetUp();
        // The flag lives outside the fixture, so a value left by an earlier test would otherwise
        // carry over.
        calc::cancelFlag() = 0;
        // Plots x species; Grp in the second matrix puts plots 1-2 in group
        // 1 and plots 3-4 in group 2.
        writeMatrix("WORK.QEL", {{4, 0, 1}, {2, 0, 0}, {0, 3, 0}, {0, 5, 0}}, {"ACMI", "CARO", "FEID"},
                    "QQQ");
        writeMatrix("WORK2.QEL", {{1}, {1}, {2}, {2}}, {"Grp"}, "Q");
        // FEID is the third column but has number 7, so a list that shows 7 must have taken it
        // from this file and not from the column's position.
        write("Species.txt",
              "1 ACMI Achillea millefolium\r\n2 CARO Carex rossii\r\n7 FEID Festuca idahoensis\r\n");
    }
    // Replaces any sheet of the same name. Each row needs at least as many values as there are
    // column names, and types has one letter per column.
    void writeMatrix(const std::string& file, const std::vector<std::vector<float>>& rows,
                     std::vector<std::string> colNames, std::string types) {
        const std::int32_t n = static_cast<std::int32_t>(rows.size());
        const std::int32_t m = static_cast<std::int32_t>(colNames.size());
        std::vector<float> v(static_cast<std::size_t>(n * m));
        // The nested rows are laid out column by column: with four plots, FEID of Plot1 goes to
        // index 0 + 2 * 4 = 8.
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < m; ++j)
                v[static_cast<std::size_t>(i + j * n)] =
                    rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        std::vector<std::string> rowNames;
        for (std::int32_t i = 0; i < n; ++i)
            rowNames.push_back("Plot" + std::to_string(i + 1));
        // These two words come back in the report, as in "All Plot" and "2 Species".
        std::string re = "Plot", ce = "Species";
        std::FILE* f = std::fopen(workFile(file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, n, m, v.data(), rowNames, colNames, types, re, ce, 0, 1, 1), 0);
    }
    // Returned by value, so each test adds its own settings without touching another's.
    testsupport::OptionsFileBuilder options() const {
        testsupport::OptionsFileBuilder b;
        b.set(Item::SpeciesFile, {workFile("Species.txt").string()});
        return b;
    }
    // The gauge and the cancel flag are cleared on every call because a test may run the module
    // more than once.
    void run(testsupport::OptionsFileBuilder b) {
        write("TAVREL7.OPT", b.build());
        gauge().reset(0);
        calc::cancelFlag() = 0;
        runEntry([] { taxalists::runTaxaLists(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    std::string lineStarting(const std::string& start, std::size_t skip = 0) const {
        // The skip count goes down only on lines that match, so a skip of 1 gives the second
        // match. An empty string means there was none.
        for (const std::string& l : result())
            if (l.rfind(start, 0) == 0 && skip-- == 0)
                return l;
        return {};
    }
};

TEST_F(TaxaListsRunTest, ListsNameSpeciesFromTheSpeciesFile) {
    // For the output switches 1 is off and 2 is on; for SpeciesListsAggregate 1 gives the lists
    // per plot and 2 the aggregate table.
    run(options()
            .set(Item::SpeciesListsAggregate, {"1"})
            .set(Item::SpeciesNumbers, {"2"})
            .set(Item::SpeciesNames, {"2"})
            .set(Item::SpeciesFullNames, {"2"})
            .set(Item::SpeciesAbundanceValues, {"2"}));
    ASSERT_EQ(errorText(), "");
    // Plot1 has ACMI 4 and FEID 1 but no CARO, hence two species.
    EXPECT_EQ(lineStarting("Plot1"), "Plot1              2 Species");
    EXPECT_EQ(lineStarting("            7 FEID"),
              "            7 FEID         Festuca idahoensis                1.00000    ");
    EXPECT_EQ(lineStarting("Plot3"), "Plot3              1 Species");
}

TEST_F(TaxaListsRunTest, AggregateTableOfEachGroupOfTheSecondMatrix) {
    run(options()
            .set(Item::SpeciesListsAggregate, {"2"})
            .set(Item::SpeciesNumbers, {"1"})
            .set(Item::SpeciesNames, {"2"})
            .set(Item::SpeciesFullNames, {"1"})
            .set(Item::SpeciesAggregateAverages, {"2"})
            .set(Item::SpeciesAggregateSD, {"2"})
            .set(Item::SpeciesAggregateCounts, {"2"})
            .set(Item::SpeciesAggregatePercentages, {"2"})
            .set(Item::SpeciesBreakDown, {"2"})
            .set(Item::MRPPGroupingMatrix, {"1"})
            .set(Item::MRPPVarName, {"Grp"})); // 75: a main matrix left by a group test
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(lineStarting("Group 1 (Grp =     1):"), "Group 1 (Grp =     1):       2 units");
    // Group 1: ACMI 4, 2 -> average 3, s.d. sqrt(2), 2 units, 100 percent.
    const std::string acmi = lineStarting("    ACMI");
    EXPECT_EQ(acmi, "    ACMI            3.00000       1.41421           2    100.00");
    // Group 2: CARO 3, 5 -> average 4; ACMI absent there.
    EXPECT_EQ(lineStarting("    CARO"), "    CARO            4.00000       1.41421           2    100.00");
    // A second ACMI line would belong to group 2. None is expected, as a species absent from a
    // group gets no line there.
    EXPECT_EQ(lineStarting("    ACMI", 1), "");
}

// Group codes of any size are printed whole: a code wider than its six
// columns widens the field rather than turning into asterisks.
TEST_F(TaxaListsRunTest, WideGroupCodesArePrintedWhole) {
    // The first code just fills the six columns and the second needs eight. 16777216 is 2 to the
    // 24th, which a float cell still holds exactly.
    writeMatrix("WORK2.QEL", {{100000}, {100000}, {16777216}, {16777216}}, {"Grp"}, "Q");
    run(options()
            .set(Item::SpeciesListsAggregate, {"2"})
            .set(Item::SpeciesNumbers, {"1"})
            .set(Item::SpeciesNames, {"2"})
            .set(Item::SpeciesFullNames, {"1"})
            .set(Item::SpeciesAggregateAverages, {"2"})
            .set(Item::SpeciesBreakDown, {"2"})
            .set(Item::MRPPGroupingMatrix, {"1"})
            .set(Item::MRPPVarName, {"Grp"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_NE(lineStarting("Group 100000 (Grp = 100000):"), "") << read("RESULT.TXT");
    EXPECT_NE(lineStarting("Group 16777216 (Grp = 16777216):"), "") << read("RESULT.TXT");
    EXPECT_EQ(read("RESULT.TXT").find("=*"), std::string::npos) << read("RESULT.TXT");
}

// Reading the matrix, then the groups' tables: one bar that never goes
// back and ends at the top.
TEST_F(TaxaListsRunTest, AggregateTablesOfGroupsShowOneBarThatOnlyMovesForward) {
    run(options()
            .set(Item::SpeciesListsAggregate, {"2"})
            .set(Item::SpeciesNames, {"2"})
            .set(Item::SpeciesAggregateAverages, {"2"})
            .set(Item::SpeciesBreakDown, {"2"})
            .set(Item::MRPPGroupingMatrix, {"1"})
            .set(Item::MRPPVarName, {"Grp"}));
    ASSERT_EQ(errorText(), "");
    const std::vector<int> shown = gauge().permilles();
    // Enough readings are needed for the comparison of neighbours to mean something.
    ASSERT_GT(shown.size(), 4u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "call " << i;
    EXPECT_EQ(shown.back(), 1000);
}

TEST_F(TaxaListsRunTest, BreakdownWithoutASecondMatrixGivesTheWholeMatrixAndOneLine) {
    // SetUp has written this sheet, so it must go before the run. The breakdown is still requested
    // and falls back to one table over all four plots.
    std::filesystem::remove(workFile("WORK2.QEL"));
    run(options()
            .set(Item::SpeciesListsAggregate, {"2"})
            .set(Item::SpeciesNames, {"2"})
            .set(Item::SpeciesAggregateAverages, {"2"})
            .set(Item::SpeciesBreakDown, {"2"})
            .set(Item::MRPPGroupingMatrix, {"2"})
            .set(Item::MRPPVarName, {"Grp"}));
    ASSERT_EQ(errorText(), "");
    EXPECT_FALSE(lineStarting("No second matrix is open").empty());
    EXPECT_EQ(lineStarting("All Plot"), "All Plot:       4 units");
}

TEST_F(TaxaListsRunTest, NoNameOutputIsError306AndAnEmptyMatrixError305) {
    run(options()
            .set(Item::SpeciesListsAggregate, {"1"})
            .set(Item::SpeciesNumbers, {"1"})
            .set(Item::SpeciesNames, {"1"})
            .set(Item::SpeciesFullNames, {"1"}));
    EXPECT_EQ(errorText(), "You must select output of species code, number, or name.\r\n");
    // The error changes because names are now switched on and every abundance is zero. The exact
    // match on the second message also shows that the first one is no longer in the error file.
    writeMatrix("WORK.QEL", {{0, 0}, {0, 0}}, {"ACMI", "CARO"}, "QQ");
    run(options().set(Item::SpeciesListsAggregate, {"2"}).set(Item::SpeciesNames, {"2"}));
    EXPECT_EQ(errorText(), "All sample groups were empty.\r\n");
}

} // namespace
