// Whole indicator species runs in a temporary work folder with the test
// gauge: the report's values against the definitions, the Monte Carlo
// invariants, groups, exclusions and blocks, and the failures a user meets.
#include "fidelval7/FidelValRun.h"

#include "CalcRunFixture.h"
#include "ColumnAlignment.h"
#include "GoldenText.h"
#include "IsaInputs.h"
#include "OptionsFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using isa_test::Column;
using isa_test::Rows;
using testsupport::textLines;

class FidelValRunTest : public testsupport::CalcRunFixture {
  protected:
    // items: option item -> value lines.
    void options(const std::map<Item, std::vector<std::string>>& items) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"ISA test run"});
        for (const auto& [item, lines] : items)
            b.set(item, lines);
        write("TAVREL7.OPT", b.build());
    }
    void run() {
        // The program deletes the error file of an earlier run before each run.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset();
        runEntry([] { fidelval::runFidelVal(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    bool has(const std::string& line) const {
        for (const std::string& l : result())
            if (l == line)
                return true;
        return false;
    }
    // Index of the first line equal to text, or -1.
    int find(const std::string& text, int from = 0) const {
        const auto lines = result();
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<std::size_t>(i)] == text)
                return i;
        return -1;
    }
    // Rows of the value table that follows a heading line: (column number,
    // whole line) until the averages line.
    std::vector<std::string> tableAfter(const std::string& heading) const {
        const auto lines = result();
        int i = find(heading);
        EXPECT_GE(i, 0) << heading;
        std::vector<std::string> rows;
        if (i < 0)
            return rows;
        while (++i < static_cast<int>(lines.size()) &&
               lines[static_cast<std::size_t>(i)].find("Column ") == std::string::npos) {
        }
        while (++i < static_cast<int>(lines.size()) &&
               lines[static_cast<std::size_t>(i)].rfind("         Averages", 0) != 0)
            rows.push_back(lines[static_cast<std::size_t>(i)]);
        return rows;
    }
    // The Monte Carlo table rows: column line -> p.
    std::map<int, double> monteCarloP() const {
        const auto lines = result();
        std::map<int, double> p;
        int i = find("--------------------- -------- -------- ----- ------ -------");
        if (i < 0)
            return p;
        while (++i < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(i)][0] != '-') {
            const std::string& l = lines[static_cast<std::size_t>(i)];
            p[std::stoi(l.substr(0, 8))] = std::stod(l.substr(l.size() - 8));
        }
        return p;
    }
};

// Nine plots, grouping variable in the second matrix with identifiers 3, 1
// and 2 met in that order (groups of 3, 4 and 2 rows).
const Rows Main9 = {
    {5, 0, 1, 0, 2}, {4, 0, 0, 0, 2}, {6, 1, 0, 0, 2},                  //
    {0, 3, 2, 0, 2}, {0, 2, 0, 0, 2}, {1, 4, 0, 0, 2}, {0, 0, 3, 0, 2}, //
    {0, 0, 2, 0, 2}, {0, 1, 5, 0, 2},
};
const std::vector<double> Group9 = {3.4, 3, 3, 1, 1.9, 1, 1, 2.2, 2.7};
const std::vector<int> Seq9 = {0, 0, 0, 1, 1, 1, 1, 2, 2};
const std::vector<Column> Species5 = {{"ACRU"}, {"BEPA"}, {"CADE"}, {"EMPTY"}, {"EVEN"}};

Rows secondFrom(const std::vector<double>& g, const std::vector<double>& b = {}) {
    Rows r;
    for (std::size_t i = 0; i < g.size(); ++i)
        r.push_back(b.empty() ? std::vector<double>{g[i]} : std::vector<double>{g[i], b[i]});
    return r;
}

TEST_F(FidelValRunTest, IndicatorValuesAreOneHundredTimesRelativeAbundanceTimesRelativeFrequency) {
    write("WORK.QEL", isa_test::matrixFile(Species5, Main9));
    write("WORK2.QEL", isa_test::matrixFile({{"HABITAT"}}, secondFrom(Group9), {}, "plots", "env"));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"HABITAT"}}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto reference = isa_test::referenceIndicatorValues(Main9, Seq9, 3);
    const auto rows = tableAfter("INDICATOR VALUES (% of perfect indication,");
    ASSERT_EQ(rows.size(), 4u); // EMPTY is left out
    const int columns[] = {1, 2, 3, 5};
    const int identifiers[] = {3, 1, 2};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& l = rows[r];
        const int j = columns[r];
        ASSERT_EQ(std::stoi(l.substr(0, 8)), j) << l;
        const auto& iv = reference[static_cast<std::size_t>(j - 1)];
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (iv[static_cast<std::size_t>(k)] > iv[static_cast<std::size_t>(best)] + 1e-9)
                best = k;
        EXPECT_EQ(std::stoi(l.substr(26, 4)), std::lround(iv[static_cast<std::size_t>(best)])) << l;
        EXPECT_EQ(std::stoi(l.substr(30, 7)), identifiers[best]) << l;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::stoi(l.substr(37 + 5 * static_cast<std::size_t>(k), 5)),
                      std::lround(iv[static_cast<std::size_t>(k)]))
                << l;
    }
    // EVEN has the same mean and frequency everywhere: 100/3 in each group,
    // and the tie keeps the first group in sequence (identifier 3).
    EXPECT_EQ(rows[3], "       5 EVEN           33  33      3   33   33   33");
    EXPECT_TRUE(has("                                Group"));
    EXPECT_TRUE(has("                            Sequence:    1    2    3"));
    EXPECT_TRUE(has("                          Identifier:    3    1    2"));
    EXPECT_TRUE(has("                     Number of items:    3    4    2"));
    EXPECT_TRUE(has("Excluding empty species (all absences):"));
    EXPECT_TRUE(has(" EMPTY       "));
    EXPECT_TRUE(has("        Input data has:       9 plots by       5 species     "));
    // No test: no Monte Carlo section, closing banner present.
    EXPECT_EQ(find("MONTE CARLO test of significance of observed maximum"), -1);
    EXPECT_TRUE(has("************************* Indicator values finished *************************"));
}

TEST_F(FidelValRunTest, TwoArrangementsGiveHalfOrOne) {
    write("WORK.QEL", isa_test::matrixFile(Species5, Main9));
    write("WORK2.QEL", isa_test::matrixFile({{"HABITAT"}}, secondFrom(Group9)));
    for (const char* seed : {"17", "4242", "9999"}) {
        options({{Item::MRPPGroupingMatrix, {"2"}},
                 {Item::MRPPVarName, {"HABITAT"}},
                 {Item::IndicatorRandomOption, {"2"}},
                 {Item::IndicatorRandomSeeds, {seed, "0"}},
                 {Item::IndicatorRandomizationTest, {"2"}},
                 {Item::IndicatorRandomizationRuns, {"2"}}});
        run();
        ASSERT_EQ(errorText(), "");
        const auto p = monteCarloP();
        ASSERT_EQ(p.size(), 4u);
        for (const auto& [col, value] : p)
            EXPECT_TRUE(value == 0.5 || value == 1.0)
                << "seed " << seed << " column " << col << " p " << value;
        EXPECT_EQ(p.at(5), 1.0); // EVEN reaches its maximum in every arrangement
        EXPECT_TRUE(has("     2 permutations."));
        EXPECT_TRUE(has("Random number seed:" + std::string(12 - std::string(seed).size(), ' ') + seed));
    }
}

TEST_F(FidelValRunTest, SameSeedSameTestAndPAtLeastOneOverR) {
    write("WORK.QEL", isa_test::matrixFile(Species5, Main9));
    write("WORK2.QEL", isa_test::matrixFile({{"HABITAT"}}, secondFrom(Group9)));
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::IndicatorRandomOption, {"2"}},
             {Item::IndicatorRandomSeeds, {"321", "0"}},
             {Item::IndicatorRandomizationTest, {"2"}},
             {Item::IndicatorRandomizationRuns, {"500"}}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto first = monteCarloP();
    const std::string text = read("RESULT.TXT");
    run();
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), text));
    for (const auto& [col, p] : first)
        EXPECT_GE(p, 1.0 / 500 - 1e-9) << col;
    // ACRU is confined to the first group: a strong indicator.
    EXPECT_LT(first.at(1), 0.05);
    EXPECT_EQ(first.at(5), 1.0);
    // Expected counts of indicators, alpha times the four species tested
    // (EMPTY is left out), in one form down their column with three digits
    // of the smallest (no 0.2 beside .40000E-01).
    const int table = find(" alpha    signif.  expected");
    ASSERT_GE(table, 0);
    const auto lines = result();
    const char* expected[3] = {"    0.20000", "    0.04000", "    0.00400"};
    for (int l = 0; l < 3; ++l) {
        const std::string& line = lines[static_cast<std::size_t>(table + 1 + l)];
        ASSERT_GE(line.size(), 16u);
        EXPECT_EQ(line.substr(16), expected[l]) << line;
    }
}

TEST_F(FidelValRunTest, PhiTableWithEqualGroupsAndAllPresentColumnsExcluded) {
    // Six plots in two groups of three; S3 present everywhere (flag -1).
    const Rows x = {{2, 0, 1}, {1, 1, 1}, {3, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}, {"S3"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 1, 2, 2, 2})));
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}, {Item::IndicatorAnalysis, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Excluding species with all presences: "));
    EXPECT_TRUE(has(" S3          "));
    // Hand-worked: S1 is in all 3 plots of group 1 and 1 of group 2, phi =
    // (3*2 - 0*1) / sqrt(3*3*4*2) = 0.7071; S2 in 1 and 2, phi = (1*1 -
    // 2*2) / sqrt(3*3*3*3) = -0.3333 in group 1. Average maximum 0.5202,
    // group averages +-0.1869.
    EXPECT_NEAR(isa_test::phi2x2(3, 0, 1, 2), 0.70711, 1e-5);
    const std::vector<std::string> expected = {
        "        Groups were defined by values of: G           ",
        "        Input data has:       6 plots by       3 species     ",
        "",
        "Excluding species with all presences: ",
        " S3          ",
        "",
        "",
        "INDICATOR VALUES (phi coefficient, range -1 to +1)",
        "                                  Group",
        "                          Sequence:      1      2",
        "                        Identifier:      1      2",
        "                   Number of items:      3      3",
        "           Column       MaxPhi MaxGrp",
        "       1 S1              0.707      1  0.707 -0.707",
        "       2 S2              0.333      2 -0.333  0.333",
        "         Averages        0.520         0.187 -0.187",
        "************************* Indicator values finished *************************",
    };
    const auto lines = result();
    const int first = find(expected.front());
    ASSERT_GE(first, 0);
    ASSERT_LE(first + expected.size(), lines.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(first) + k], expected[k]);
    EXPECT_TRUE(has("Tichy, L. and M. Chytry. 2006. Statistical determination of diagnostic"));
}

TEST_F(FidelValRunTest, GroupSizeParameterOfZeroFailsThePhiCoefficient) {
    const Rows x = {{2, 0}, {1, 1}, {3, 0}, {0, 1}, {0, 0}, {1, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 1, 2, 2, 2})));
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::IndicatorAnalysis, {"2"}},
             {Item::IndicatorGroupSizeMethod, {"2"}},
             {Item::IndicatorGroupSize, {"0."}}});
    run();
    EXPECT_EQ(errorText(), "Error calculating phi coefficient. Division by zero.\r\n");
}

TEST_F(FidelValRunTest, GroupingVariableInTheMainMatrixLeavesTheAnalysis) {
    const Rows x = {{1, 4, 0}, {1, 3, 0}, {2, 0, 5}, {2, 1, 6}, {-0.5, 2, 2}, {0.7, 2, 2}};
    write("WORK.QEL", isa_test::matrixFile({{"GRP"}, {"S1"}, {"S2"}}, x));
    options({{Item::MRPPGroupingMatrix, {"1"}}, {Item::MRPPVarName, {"GRP"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("        Input data has:       6 plots by       2 species     "));
    // -0.5 and 0.7 both truncate to identifier 0.
    EXPECT_TRUE(has("                          Identifier:    1    2    0"));
    EXPECT_TRUE(has("                     Number of items:    2    2    2"));
}

TEST_F(FidelValRunTest, GroupAndBlockValuesBeyond32BitsArePinned) {
    // Identifiers past the integer range are pinned to its ends, never cast:
    // 3e9 and 5e9 make one group, -3e9 and -1e12 the other.
    const Rows x = {{1, 0}, {2, 0}, {1, 1}, {3, 0}, {0, 2}, {0, 1}};
    const std::vector<double> g = {3e9, 5e9, 3e9, 5e9, -3e9, -1e12};
    const std::vector<double> b = {4e9, 4e9, 4e9, -4e9, -4e9, -4e9};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}, {"BLK"}}, secondFrom(g, b)));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // The groups' columns take the widths 2147483647 and -2147483648 need
    // (11 and 12), and the headings move with the MaxGrp column (12).
    EXPECT_TRUE(has("                          Number of items:          4           2"))
        << read("RESULT.TXT");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::BMRPPVarName, {"BLK"}},
             {Item::BlockedISA, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("         2 = number of blocks"));
}

// Identifiers of any size are printed whole in the tables and in the
// test's Maxgrp column: a wide one widens its field instead of turning
// into asterisks (3e9 is pinned to 2147483647).
TEST_F(FidelValRunTest, WideGroupIdentifiersArePrintedWhole) {
    const Rows x = {{1, 0}, {2, 0}, {1, 1}, {0, 3}, {0, 2}, {1, 4}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({100000, 100000, 100000, 3e9, 3e9, 3e9})));
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::IndicatorRandomOption, {"2"}},
             {Item::IndicatorRandomSeeds, {"321", "0"}},
             {Item::IndicatorRandomizationTest, {"2"}},
             {Item::IndicatorRandomizationRuns, {"99"}}});
    run();
    ASSERT_EQ(errorText(), "");
    // The MaxGrp column widens to 11 for 2147483647, and the headings move
    // with it.
    EXPECT_TRUE(has("                              Identifier: 100000 2147483647")) << read("RESULT.TXT");
    // S1 peaks in the first group, S2 in the second: the rows of the
    // indicator values and of the test name them in full.
    const auto count = [this](const char* start, const char* identifier) {
        int n = 0;
        for (const std::string& l : textLines(read("RESULT.TXT")))
            n += l.rfind(start, 0) == 0 && l.find(identifier) != std::string::npos &&
                 l.find('*') == std::string::npos;
        return n;
    };
    EXPECT_GE(count("       1 S1", " 100000"), 2) << read("RESULT.TXT");
    EXPECT_GE(count("       2 S2", " 2147483647"), 2) << read("RESULT.TXT");
}

// Identifiers that need wider fields than the ordinary 1, 2 and 3 widen
// their columns, heading and rows alike: every value table and the Monte
// Carlo table keep their columns as with the ordinary identifiers (same
// figures, same seed), the maximum groups named whole.
TEST_F(FidelValRunTest, WideGroupIdentifiersKeepTheTablesColumns) {
    const Rows x = {{3, 0, 1}, {2, 0, 0}, {4, 1, 0}, {0, 3, 0}, {1, 2, 0},
                    {0, 4, 1}, {0, 0, 2}, {0, 1, 3}, {1, 0, 2}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}, {"S3"}}, x));
    for (const char* method : {"1", "2"}) {
        std::vector<std::vector<std::vector<std::string>>> reports;
        for (const std::vector<double>& codes :
             {std::vector<double>{1, 2, 3}, std::vector<double>{100000, 3e9, 7}}) {
            write("WORK2.QEL",
                  isa_test::matrixFile({{"G"}}, secondFrom({codes[0], codes[0], codes[0], codes[1], codes[1],
                                                            codes[1], codes[2], codes[2], codes[2]})));
            options({{Item::MRPPGroupingMatrix, {"2"}},
                     {Item::MRPPVarName, {"G"}},
                     {Item::IndicatorAnalysis, {method}},
                     {Item::IndicatorRandomOption, {"2"}},
                     {Item::IndicatorRandomSeeds, {"321", "0"}},
                     {Item::IndicatorRandomizationTest, {"2"}},
                     {Item::IndicatorRandomizationRuns, {"99"}}});
            run();
            ASSERT_EQ(errorText(), "") << method;
            reports.push_back(testsupport::indicatorSpeciesTables(result()));
        }
        const auto& ordinary = reports[0];
        const auto& wide = reports[1];
        ASSERT_EQ(ordinary.size(), std::string(method) == "1" ? 4u : 2u) << read("RESULT.TXT");
        ASSERT_EQ(wide.size(), ordinary.size()) << read("RESULT.TXT");
        for (std::size_t t = 0; t < wide.size(); ++t) {
            EXPECT_EQ(testsupport::columnBreak(ordinary[t], wide[t]), "")
                << "method " << method << ", table " << t;
            std::string text;
            for (const std::string& l : wide[t]) {
                text += l + "\n";
                if (l.find("Maxgrp") == std::string::npos) {
                    EXPECT_EQ(l.find('*'), std::string::npos) << l;
                }
            }
            EXPECT_NE(text.find(" 2147483647"), std::string::npos) << text;
        }
    }
}

TEST_F(FidelValRunTest, SingleRowGroupIsRefusedUnlessExcluded) {
    const Rows x = {{1, 0}, {1, 0}, {0, 2}, {0, 1}, {1, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 2, 2, 7})));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}});
    run();
    EXPECT_EQ(errorText(),
              "One or more groups contains only one item.\r\nSee result file for more information.\r\n");
    EXPECT_TRUE(has("Group with identifier =      7 contains only one item."));
    EXPECT_TRUE(has("Suggestions: You can redefine your groups or choose to exclude this group."));

    // Excluding group 7 drops its row: 4 plots remain.
    write("GROUPS2.TMP", "WORK2.QEL\r\nG\r\n         7\r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}, {Item::MRPPExclude, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("Identifiers for excluded groups: "));
    EXPECT_TRUE(has("       7"));
    EXPECT_TRUE(has("        Input data has:       4 plots by       2 species     "));
}

// The group checks name wide identifiers whole: a group of one row, and the
// list of excluded groups, whose identifiers share one column.
TEST_F(FidelValRunTest, WideIdentifiersOfTheGroupChecksArePrintedWhole) {
    const Rows x = {{1, 0}, {1, 0}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 3}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 2, 2, 3e9, 5, 5})));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}});
    run();
    EXPECT_TRUE(has("Group with identifier = 2147483647 contains only one item.")) << read("RESULT.TXT");

    write("GROUPS2.TMP", "WORK2.QEL\r\nG\r\n2147483647\r\n         5\r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}, {Item::MRPPExclude, {"2"}}});
    run();
    ASSERT_EQ(errorText(), "");
    const int at = find("Identifiers for excluded groups: ");
    ASSERT_GE(at, 0) << read("RESULT.TXT");
    EXPECT_EQ(result()[static_cast<std::size_t>(at) + 1], " 2147483647");
    EXPECT_EQ(result()[static_cast<std::size_t>(at) + 2], "          5");
}

TEST_F(FidelValRunTest, CategoricalGroupsShowTheirLabels) {
    const Rows x = {{1, 0}, {1, 0}, {0, 2}, {0, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"SOIL", 'C'}}, secondFrom({1, 1, 2, 2}),
                                            {{1, "Sandy loam soils"}, {2, "Clay"}}));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"SOIL"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("NOTE: Group identifiers use first 10 characters of categorical variables"));
    EXPECT_TRUE(has("                          Identifier: Sandy loam Clay      "));
    // The maximum group by its name (its first 10 characters), not its code.
    EXPECT_TRUE(has("       1 S1             50 100 Sandy loam        100          0"));
    EXPECT_TRUE(has("       2 S2             50 100   Clay          0        100"));
}

TEST_F(FidelValRunTest, NegativeValueIsRefused) {
    const Rows x = {{1, 0}, {1, -1}, {0, 2}, {0, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 2, 2})));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}});
    run();
    EXPECT_EQ(errorText(), "Error reading main matrix.\r\nNegative number found in data file\r\n");
    // Under phi the value is an absence.
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}, {Item::IndicatorAnalysis, {"2"}}});
    run();
    EXPECT_EQ(errorText(), "");
}

TEST_F(FidelValRunTest, MissingVariablesAndBadMethod) {
    const Rows x = {{1, 0}, {1, 0}, {0, 2}, {0, 1}};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}}, secondFrom({1, 1, 2, 2})));
    options({{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"NOPE"}}});
    run();
    EXPECT_EQ(errorText(), "Grouping variable does not match names:             \r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::BlockedISA, {"2"}},
             {Item::BMRPPVarName, {"NOPE"}}});
    run();
    EXPECT_EQ(errorText(), "Blocking variable does not match names\r\n");
    options(
        {{Item::MRPPGroupingMatrix, {"2"}}, {Item::MRPPVarName, {"G"}}, {Item::IndicatorAnalysis, {"3"}}});
    run();
    EXPECT_EQ(errorText(),
              "Error reading temporary file.\r\nOptions from Tavrel options file not recognized\r\n");
    EXPECT_TRUE(has(" 3 = ISA method not recognized."));
}

// Blocks B1 = rows 1-4 and B2 = rows 5-8; group 9 sits in both blocks and
// is excluded, so each block is left with the rows of one group only.
// Permuting within the rebuilt blocks can never change an arrangement, so
// every column keeps its observed maximum in every run (p = 1). A block
// list left stale by the exclusion would shuffle across the groups.
TEST_F(FidelValRunTest, BlockedRunWithExclusionsPermutesWithinTheCompactedBlocks) {
    const Rows x = {{3, 0}, {0, 1}, {4, 0}, {0, 2}, {0, 5}, {1, 0}, {0, 6}, {2, 0}};
    const std::vector<double> g = {1, 9, 1, 9, 2, 9, 2, 9};
    const std::vector<double> b = {1, 1, 1, 1, 2, 2, 2, 2};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}, {"BLK"}}, secondFrom(g, b)));
    write("GROUPS2.TMP", "WORK2.QEL\r\nG\r\n         9\r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::MRPPExclude, {"2"}},
             {Item::BMRPPVarName, {"BLK"}},
             {Item::IndicatorAnalysis, {"2"}},
             {Item::BlockedISA, {"2"}},
             {Item::IndicatorRandomOption, {"2"}},
             {Item::IndicatorRandomSeeds, {"77", "0"}},
             {Item::IndicatorRandomizationTest, {"2"}},
             {Item::IndicatorRandomizationRuns, {"200"}}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(has("BLOCKED ISA"));
    EXPECT_TRUE(has("         2 = number of blocks"));
    EXPECT_TRUE(has("        Input data has:       4 plots by       2 species     "));
    // Method forced to indicator values.
    EXPECT_TRUE(has("Dufrene, M. and P. Legendre. 1997. Species assemblages and indicator"));
    const auto p = monteCarloP();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.at(1), 1.0);
    EXPECT_EQ(p.at(2), 1.0);
    // Relativized by block totals before rows were dropped: S1 in block 1 is
    // 3/7 and 4/7 (group 1), in block 2 it is 1/3 and 2/3 (rows of group 9).
    // Kept rows: group 1 (3/7, 4/7) and group 2 (0, 0): indicator value 100.
    const auto rows = tableAfter("INDICATOR VALUES (% of perfect indication,");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "       1 S1             50 100      1  100    0");
}

TEST_F(FidelValRunTest, BlockLeftWithOneRowAfterExclusionIsRefused) {
    const Rows x = {{3, 0}, {0, 1}, {4, 0}, {0, 2}, {0, 5}, {1, 0}};
    const std::vector<double> g = {1, 2, 1, 2, 9, 2};
    const std::vector<double> b = {1, 1, 2, 2, 3, 3};
    write("WORK.QEL", isa_test::matrixFile({{"S1"}, {"S2"}}, x));
    write("WORK2.QEL", isa_test::matrixFile({{"G"}, {"BLK"}}, secondFrom(g, b)));
    write("GROUPS2.TMP", "WORK2.QEL\r\nG\r\n         9\r\n");
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"G"}},
             {Item::MRPPExclude, {"2"}},
             {Item::BMRPPVarName, {"BLK"}},
             {Item::BlockedISA, {"2"}}});
    run();
    EXPECT_EQ(errorText(),
              "One or more blocks contains only one item.\r\nSee result file for more information.\r\n");
    EXPECT_TRUE(has("Block with internal identifier =         3  contains only one item."));
    EXPECT_TRUE(has("         6 = row number  R6           = row name"));
}

TEST_F(FidelValRunTest, CancelKeepsTheObservedTables) {
    write("WORK.QEL", isa_test::matrixFile(Species5, Main9));
    write("WORK2.QEL", isa_test::matrixFile({{"HABITAT"}}, secondFrom(Group9)));
    options({{Item::MRPPGroupingMatrix, {"2"}},
             {Item::MRPPVarName, {"HABITAT"}},
             {Item::IndicatorRandomOption, {"2"}},
             {Item::IndicatorRandomSeeds, {"5", "0"}},
             {Item::IndicatorRandomizationTest, {"2"}},
             {Item::IndicatorRandomizationRuns, {"999"}}});
    std::filesystem::remove(workFile("TAVREL.ERR"));
    gauge().reset(12);
    runEntry([] { fidelval::runFidelVal(); });
    EXPECT_EQ(errorText(), "Program interrupted by user.\r\n");
    EXPECT_GE(find("INDICATOR VALUES (% of perfect indication,"), 0);
    EXPECT_EQ(find("MONTE CARLO test of significance of observed maximum"), -1);
}

} // namespace
