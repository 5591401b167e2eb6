// Gleaning the key figures of each run out of an appended batch results
// file. The fixture is a results file made of real reports of this
// program's libraries in three "Batch Set:" blocks; every expected figure
// below was read off those reports by eye.
#include "batchharvest7/BatchGlean.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "BuildPaths.h"

namespace {

using batchharvest::Analysis;

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string rather than an error, so the tests first assert that the text, or a mark in it, is
// there.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Figures = std::vector<std::pair<std::string, std::string>>;

// One expected row. The run number counts through the whole results file, not within a block or an
// analysis: PCA is both run 1 and run 11. The command is the name of the block the run stands in.
struct Expected {
    int run;
    std::string command;
    Figures figures;
};

// The rows one analysis must give, in file order; runs of other analyses must leave no row.
struct Case {
    Analysis analysis;
    std::vector<Expected> rows;
};

// Figures are compared as text, in order, so the digits must stand as the report prints them:
// "0.050000" would not match "0.05". Both PCA runs share this list, and it must stay above Cases,
// which copies it during static initialization.
const Figures PcaFigures = {{"Eigenvalue 1", "3.741"}, {"Eigenvalue 2", "0.195"}, {"Eigenvalue 3", "0.056"},
                            {"% Var 1", "93.515"},     {"% Var 2", "4.879"},      {"% Var 3", "1.405"},
                            {"p 1", "0.050000"},       {"p 2", "1.000000"},       {"p 3", "1.000000"}};

const std::vector<Case> Cases = {
    {Analysis::Pca, {{1, "Ordinations", PcaFigures}, {11, "Groups", PcaFigures}}},
    {Analysis::Dca,
     {{2,
       "Ordinations",
       {{"Eigenvalue 1", "0.615337"},
        {"Eigenvalue 2", "0.123843"},
        {"Eigenvalue 3", "0.044782"},
        {"Length 1", "3.099"},
        {"Length 2", "1.731"},
        {"Length 3", "1.438"}}}}},
    {Analysis::Ra,
     {{3,
       "Ordinations",
       {{"Eigenvalue 1", "0.615337"}, {"Eigenvalue 2", "0.416810"}, {"Eigenvalue 3", "0.127403"}}}}},
    {Analysis::Pcoa,
     {{4,
       "Ordinations",
       {{"Eigenvalue 1", "1.1748652"}, {"Eigenvalue 2", "0.6505495"}, {"Eigenvalue 3", "0.1200965"}}}}},
    {Analysis::Cca,
     {{5,
       "Ordinations",
       {{"Eigenvalue 1", "0.402"},
        {"Eigenvalue 2", "0.021"},
        {"Eigenvalue 3", "0.236"},
        {"Correlation 1", "0.985"},
        {"Correlation 2", "0.439"},
        {"Correlation 3", "0.000"}}},
      {12,
       "Constrained",
       {{"Eigenvalue 1", "0.322"},
        {"Eigenvalue 2", "0.152"},
        {"Eigenvalue 3", "0.005"},
        {"Correlation 1", "0.995"},
        {"Correlation 2", "0.978"},
        {"Correlation 3", "0.338"},
        {"p Eigenvalue 1", "0.0526"},
        {"p Correlation 1", "0.0526"}}}}},
    {Analysis::Nms,
     {{6,
       "Ordinations",
       {{"Dimensions", "2"}, {"Final stress", "0.00000"}, {"Instability", "0.00146"}, {"p", "0.1000"}}}}},
    {Analysis::Mrpp, {{7, "Groups", {{"T", "-3.2047477"}, {"A", "0.39440021"}, {"p", "0.57700641E-02"}}}}},
    {Analysis::Indicator,
     {{8,
       "Groups",
       {{"ACRU IV", "95.2"},
        {"ACRU p", "0.0202"},
        {"BEPA IV", "54.7"},
        {"BEPA p", "0.2222"},
        {"CADE IV", "68.9"},
        {"CADE p", "0.0808"},
        {"EVEN IV", "33.3"},
        {"EVEN p", "1.0000"}}}}},
    {Analysis::Mantel,
     {{9, "Groups", {{"r", "1.000000"}, {"p", "0.025567"}}},
      {13, "Constrained", {{"r", "0.622328"}, {"p", "0.030000"}}}}},
    {Analysis::PerManova,
     {{10,
       "Groups",
       {{"Trt F", "11.770"},
        {"Trt p", "0.010000"},
        {"Soil F", "2.5025"},
        {"Soil p", "0.100000"},
        {"Interaction F", "0.84777E-02"},
        {"Interaction p", "1.000000"}}}}},
};

TEST(BatchGlean, EachAnalysisGivesOneRowPerRunWithTheFiguresOfItsReport) {
    const std::string text = fixture("batch_results.txt");
    ASSERT_FALSE(text.empty());
    for (const Case& c : Cases) {
        SCOPED_TRACE(batchharvest::analysisName(c.analysis));
        const auto rows = batchharvest::gleanText(c.analysis, text);
        // The count is asserted, not just expected, because the loop below indexes both lists by
        // the same r.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].run, c.rows[r].run);
            EXPECT_EQ(rows[r].command, c.rows[r].command);
            Figures got;
            for (const auto& f : rows[r].figures)
                got.emplace_back(f.name, f.value);
            EXPECT_EQ(got, c.rows[r].figures);
        }
    }
}

// A categorical grouping variable's Maxgrp is its category name, which may
// hold a blank and be wider than the column: the figures after it are still
// the run's.
TEST(BatchGlean, IndicatorFiguresFollowACategoryNameAsMaxgrp) {
    std::string text = fixture("batch_results.txt");
    const std::string numbered = "       1 ACRU                3    95.2";
    const std::size_t at = text.find(numbered);
    ASSERT_NE(at, std::string::npos);
    // The new text is longer than the old, so 95.2 moves to the right, and the blank in the name
    // adds a word to the line. Neither a fixed column nor a count of words from the left would
    // still find the figure.
    text.replace(at, numbered.size(), "       1 ACRU          Few shrubs    95.2");
    const auto rows = batchharvest::gleanText(Analysis::Indicator, text);
    ASSERT_EQ(rows.size(), 1u);
    Figures got;
    for (const auto& f : rows[0].figures)
        got.emplace_back(f.name, f.value);
    for (const Case& c : Cases) {
        if (c.analysis == Analysis::Indicator) {
            // Maxgrp is not itself a figure, so the edited report must give the same list as the
            // untouched one.
            EXPECT_EQ(got, c.rows[0].figures);
        }
    }
}

TEST(BatchGlean, RunsAreSplitAtTheBannerWithTheirTitleAndBatchCommand) {
    const std::string text = fixture("batch_results.txt");
    const auto runs = batchharvest::splitRuns(text);
    // Splitting does not depend on the analysis, so all 13 runs appear. The list starts at 0:
    // runs[6] is run 7, the MRPP report.
    ASSERT_EQ(runs.size(), 13u);
    EXPECT_EQ(runs[0].title, "****************** PRINCIPAL COMPONENTS ANALYSIS ******************");
    EXPECT_EQ(runs[0].command, "Ordinations");
    EXPECT_EQ(runs[6].title.find("(MRPP)") != std::string::npos, true);
    EXPECT_EQ(runs[6].command, "Groups");
    // A run ends where the next one's title begins: the PCA run's last line
    // is the closing date, not the DCA title.
    EXPECT_EQ(runs[0].lines.back().find("DETRENDED"), std::string::npos);
    // The title stands one line above the "Tavrel, " banner, so a split at the banner has to take
    // that line from the run before and give it to the new one.
    EXPECT_EQ(runs[1].lines.front(),
              "****************** DETRENDED CORRESPONDENCE ANALYSIS ******************");
    EXPECT_EQ(runs[1].lines[1].rfind("Tavrel, ", 0), 0u);
}

// Case does not matter, trailing blanks are optional and text after the fourth character is
// ignored, so "Mantel" is read as "Mant". "PC" gives nothing, being only the start of both PCA and
// PCoA.
TEST(BatchGlean, AnalysisIsReadFromItsFirstFourCharacters) {
    const std::vector<std::pair<std::string, std::optional<Analysis>>> cases = {
        {"CCA ", Analysis::Cca},
        {"DCA", Analysis::Dca},
        {"NMS ", Analysis::Nms},
        {"PCA ", Analysis::Pca},
        {"PCoA", Analysis::Pcoa},
        {"RA  ", Analysis::Ra},
        {"MRPP", Analysis::Mrpp},
        {"Indi", Analysis::Indicator},
        {"Mant", Analysis::Mantel},
        {"perM", Analysis::PerManova},
        {"Indicator Species Analysis", Analysis::Indicator},
        {"pcoa", Analysis::Pcoa},
        {"", std::nullopt},
        {"PC", std::nullopt},
        {"RDA ", std::nullopt},
        {"Mantel", Analysis::Mantel}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(batchharvest::analysisFromText(text), expected) << "'" << text << "'";
}

TEST(BatchGlean, ForeignDamagedAndEmptyTextsGiveNoRows) {
    const std::string full = fixture("batch_results.txt");
    const std::size_t table = full.find("VARIANCE EXTRACTED");
    ASSERT_NE(table, std::string::npos);
    // Each text lacks something a row needs: the banner, the title or the figures themselves. The
    // binary case passes its length of 16 because a plain C string would end at its leading null
    // byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"foreign", "Name,Value\r\nalpha,1\r\nbeta,2\r\n"},
        {"binary", std::string("\0\xff\x01Tavrel, \r\r\n\n\0", 16)},
        {"banner without report", "\r\nTavrel, 7.04\r\n"},
        {"title without figures",
         "PRINCIPAL COMPONENTS ANALYSIS\r\nTavrel, 7.04\r\nAXIS    Eigenvalue   % of Variance\r\n"},
        {"cut before the table", full.substr(0, table)},
    };
    for (const auto& [name, text] : cases)
        EXPECT_TRUE(batchharvest::gleanText(Analysis::Pca, text).empty()) << name;
    // A report cut inside its eigenvalue table keeps the rows it has.
    const std::size_t second = full.find("\n  2  ", table);
    ASSERT_NE(second, std::string::npos);
    // The cut falls just after the line break that precedes axis 2, so the row of axis 1 stays
    // whole. Of the nine PCA figures two are left, the first being eigenvalue 3.741; a missing
    // rest must not discard the run.
    const auto rows = batchharvest::gleanText(Analysis::Pca, full.substr(0, second + 1));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].figures.size(), 2u);
    EXPECT_EQ(rows[0].figures[0].value, "3.741");
}

// The columns are the figure names found over all rows, so run 12, which has no "p 1", gets a dash
// there, while its empty command is left blank. Here the run number is right-aligned in 5
// characters, the command left-aligned in 13 after two blanks, and each figure right-aligned in
// 14, which makes the rules 48 wide. Values are copied as text, so 0.402 and 10.25 keep their own
// decimals.
TEST(BatchGlean, TableHasAColumnPerFigureAndADashWhereARunLacksOne) {
    const std::vector<batchharvest::GleanedRow> rows = {
        {3, "Ordinations", {{"Eigenvalue 1", "0.402"}, {"p 1", "0.0100"}}},
        {12, "", {{"Eigenvalue 1", "10.25"}}},
    };
    const std::vector<std::string> lines = batchharvest::tableLines(rows);
    const std::vector<std::string> expected = {
        "  Run  Batch command  Eigenvalue 1           p 1",
        "------------------------------------------------",
        "    3  Ordinations           0.402        0.0100",
        "   12                        10.25             -",
        "------------------------------------------------",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
