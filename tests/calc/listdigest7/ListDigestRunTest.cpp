// Whole compact-data runs in a temporary work folder with the test gauge:
// imports read back as matrices, aggregation, the error paths.
#include "listdigest7/DigestRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/MatrixReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

// Species file order: ACRU (5), PIST (3), QURU (9).
const char* const kSpecies = "5 ACRU Acer rubrum\r\n3 PIST Pinus strobus\r\n9 QURU Quercus rubra\r\n";

class ListDigestRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const std::string& data, const std::map<Item, std::string>& items) {
        write("data.txt", data);
        write("species.txt", kSpecies);
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Compact trial"});
        b.set(Item::ImportName, {workFile("data.txt").string()});
        b.set(Item::SpeciesFile, {workFile("species.txt").string()});
        b.set(Item::ImportRowName, {"Plot"});
        b.set(Item::ImportColName, {"Species"});
        b.set(Item::CompactRowName, {"Plot"});
        b.set(Item::CompactColName, {"Species"});
        for (const auto& [item, value] : items)
            b.set(item, {value});
        write("TAVREL7.OPT", b.build());
    }
    void run() {
        calc::cancelFlag() = 0;
        gauge().reset(0);
        runEntry([] { listdigest::runListDigest(); });
    }
    calc::CalcMatrix readBack(const std::string& file) {
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX(workFile(file).string(), 1, 1, 0, 0, 0, m), 0) << file;
        return m;
    }
    bool resultHas(const std::string& line) const {
        const auto r = textLines(read("RESULT.TXT"));
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    static std::string trim(const std::string& s) {
        const auto b = s.find_first_not_of(' ');
        return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
    }
};

// Presence lists in the name-line layout; the species appear in the data
// as QURU, ACRU, PIST but the matrix follows the species file.
TEST_F(ListDigestRunTest, PresenceImportFollowsSpeciesFileOrder) {
    setUp("SU1\r\n9 5 /\r\nSU2\r\n3 /\r\n\r\nSU3\r\n/\r\n", {{Item::SummaryType, "1"},
                                                             {Item::ImportDataType, "3"},
                                                             {Item::ImportAggregate, "1"},
                                                             {Item::MatrixOption, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_FALSE(exists("TEMP2.QEL"));
    const calc::CalcMatrix m = readBack("TEMP.QEL");
    ASSERT_EQ(m.nent, 3);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(trim(m.colNames[0]), "ACRU");
    EXPECT_EQ(trim(m.colNames[1]), "PIST");
    EXPECT_EQ(trim(m.colNames[2]), "QURU");
    EXPECT_EQ(trim(m.rowNames[2]), "SU3");
    const float expected[3][3] = {{1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(m.at(i, k), expected[i][k]) << i << "," << k;
    EXPECT_EQ(m.types, "QQQ");
    EXPECT_TRUE(resultHas("Importing to spreadsheet...  Done."));
}

// One-line layout (name and values on one record, comma-separated) with
// two break groups of 2 and 3 sample units, aggregated: the rows hold the
// means per sample unit, so 6 in one of 3 gives 2. To TEMP2.QEL.
TEST_F(ListDigestRunTest, AggregatedQuantitativeImportHoldsGroupMeans) {
    setUp("BREAK\r\nNorth\r\nA1, 5, 4.0, 3, 2.0 /\r\nA2, 5, 2.0 /\r\n"
          "break\r\nSouth\r\nB1, 9, 6.0 /\r\nB2, 5, 3.0 /\r\nB3, 3, 1.5 /\r\n",
          {{Item::SummaryType, "1"},
           {Item::ImportDataType, "2"},
           {Item::ImportAggregate, "2"},
           {Item::MatrixOption, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Detected one-line compact format."));
    const calc::CalcMatrix m = readBack("TEMP2.QEL");
    ASSERT_EQ(m.nent, 2);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(trim(m.rowNames[0]), "North");
    EXPECT_EQ(trim(m.rowNames[1]), "South");
    EXPECT_FLOAT_EQ(m.at(0, 0), 3.0f); // ACRU: (4 + 2) / 2
    EXPECT_FLOAT_EQ(m.at(0, 1), 1.0f); // PIST: 2 / 2
    EXPECT_FLOAT_EQ(m.at(1, 2), 2.0f); // QURU: 6 / 3
    EXPECT_FLOAT_EQ(m.at(1, 1), 0.5f); // PIST: 1.5 / 3
}

// Tree data: DBH 20 cm gives pi square decimetres; tree counts on request.
TEST_F(ListDigestRunTest, TreeImportBasalAreasOrCounts) {
    const std::string data = "Q1\r\n5 20 5 20 3 9.99 /\r\nQ2\r\n3 10 /\r\n";
    setUp(data, {{Item::SummaryType, "1"},
                 {Item::ImportDataType, "1"},
                 {Item::TreeDataUnits, "1"},
                 {Item::ExcludeTrees, "2"},
                 {Item::TreeCutOff, "10.0"},
                 {Item::TreeDataMain, "1"},
                 {Item::MatrixOption, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    calc::CalcMatrix m = readBack("TEMP.QEL");
    ASSERT_EQ(m.natt, 2);
    EXPECT_NEAR_REL(m.at(0, 0), 2 * 3.1415927, 1e-6); // two trees of 20 cm
    EXPECT_FLOAT_EQ(m.at(0, 1), 0.0f);                // 9.99 cm below the cutoff
    EXPECT_NEAR_REL(m.at(1, 1), 3.1415927 / 4, 1e-6); // 10 cm kept
    setUp(data, {{Item::SummaryType, "1"},
                 {Item::ImportDataType, "1"},
                 {Item::TreeDataUnits, "1"},
                 {Item::ExcludeTrees, "1"},
                 {Item::TreeDataMain, "2"},
                 {Item::MatrixOption, "1"}});
    run();
    ASSERT_EQ(errorText(), "");
    m = readBack("TEMP.QEL");
    EXPECT_FLOAT_EQ(m.at(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(m.at(0, 1), 1.0f);
}

// A summary of tree data in quadrats of 0.04 ha, with the diagnostic log.
const std::map<Item, std::string> TreeSummary = {{Item::SummaryType, "2"},      {Item::CompactDataType, "1"},
                                                 {Item::CompactAggregate, "1"}, {Item::Statistical, "2"},
                                                 {Item::Verification, "2"},     {Item::TreeDataUnits, "1"},
                                                 {Item::QuadratSize, "0.04"}};

// A summary of tree data: the stand table with V/M, and row statistics.
TEST_F(ListDigestRunTest, TreeSummaryWritesStandTables) {
    setUp("Q1\r\n5 20 5 20 /\r\nQ2\r\n9 12 /\r\nQ3\r\n/\r\nQ4\r\n9 30 /\r\n", TreeSummary);
    run();
    ASSERT_EQ(errorText(), "");
    const std::string text = read("RESULT.TXT");
    EXPECT_NE(text.find("          Empty quadrats     =       1"), std::string::npos) << text;
    // ACRU: 2 trees in 1 of 4 quadrats: V/M 2.00.
    EXPECT_NE(text.find("         1.0000   2.00"), std::string::npos);
    EXPECT_NE(text.find("No Species encountered in this sample unit."), std::string::npos);
    EXPECT_NE(text.find(std::string(25, '*') + " End of Data Summarization " + std::string(25, '*')),
              std::string::npos);
    // The diagnostic log lists every quadrat's tree counts (I3) and basal
    // areas (F5.1): Q1 holds two trees of 20 cm, 2 pi = 6.3 square dm.
    const std::string log = read("DebugSummary.txt");
    EXPECT_NE(log.find(" LOCBREAK: 1\r\n Tree summaries continue.\r\n"), std::string::npos) << log;
    const std::size_t q1 = log.find(" Entity 1\r\n");
    ASSERT_NE(q1, std::string::npos) << log;
    const std::size_t counts = q1 + 11, areas = log.find(" Entity 1\r\n", counts);
    ASSERT_NE(areas, std::string::npos) << log;
    EXPECT_NE(log.substr(counts, areas - counts).find("  2"), std::string::npos) << log;
    EXPECT_NE(log.substr(areas, 40).find("  6.3"), std::string::npos) << log;
    EXPECT_NE(log.find(" Entity 4\r\n"), std::string::npos);
}

// The log's basal areas are singles: a stem of 2 km gives pi 10^8 square
// dm, written in the exponent form with no more digits than a single holds
// (F5.1 widened it to "314159264.0").
TEST_F(ListDigestRunTest, TreeLogShowsNoMoreDigitsThanABasalAreaHolds) {
    setUp("Q1\r\n5 200000 /\r\n", TreeSummary);
    run();
    ASSERT_EQ(errorText(), "");
    const std::vector<std::string> log = textLines(read("DebugSummary.txt"));
    const auto counts = std::find(log.begin(), log.end(), " Entity 1");
    ASSERT_NE(counts, log.end());
    const auto areas = std::find(counts + 1, log.end(), " Entity 1");
    ASSERT_TRUE(areas != log.end() && areas + 1 != log.end());
    const std::string first = trim(areas[1].substr(0, areas[1].find(' ', areas[1].find_first_not_of(' '))));
    EXPECT_EQ(first, "0.314159E+09") << areas[1];
}

// A quantitative summary split by break groups: one statistics block per
// group, each counting only the species present in it; then the data in
// list format with the group column.
TEST_F(ListDigestRunTest, SplitSummaryAndListFormat) {
    setUp("BREAK\r\nNorth\r\nA1\r\n5 4.0 3 2.0 /\r\nA2\r\n5 2.0 /\r\n"
          "BREAK\r\nSouth\r\nB1\r\n9 6.0 /\r\nB2\r\n9 3.0 /\r\n",
          {{Item::SummaryType, "2"},
           {Item::CompactDataType, "2"},
           {Item::CompactAggregate, "1"},
           {Item::Statistical, "2"},
           {Item::TreeList, "2"},
           {Item::Breakpoints, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Subgroup: North       "));
    EXPECT_TRUE(resultHas("Subgroup: South       "));
    // North holds 2 of the 3 species, South 1.
    EXPECT_TRUE(
        resultHas(std::string(20, ' ') + "Summary of       2 Plot             N=       2 Species     "));
    EXPECT_TRUE(
        resultHas(std::string(20, ' ') + "Summary of       2 Plot             N=       1 Species     "));
    EXPECT_TRUE(resultHas(" Group      Sample           Seq      Sp   Abundance"));
    EXPECT_TRUE(resultHas("South        B2                 1       9       3.000"));
    EXPECT_TRUE(resultHas("--------------- End of Data in List Format ---------------"));
}

TEST_F(ListDigestRunTest, FailuresLeaveErrorFile) {
    struct Case {
        const char* what;
        std::string data;
        std::map<Item, std::string> items;
        std::string errorLine;
        std::string resultLine;
    };
    const std::vector<Case> cases = {
        {"unknown code",
         "SU1\r\n5 1.0 7 2.0 /\r\n",
         {{Item::SummaryType, "1"}, {Item::ImportDataType, "2"}, {Item::MatrixOption, "1"}},
         "Species coding errors.  See result file.",
         "        1 errors occurred while reading data."},
        {"duplicate species in a sample",
         "SU1\r\n5 1.0 5 2.0 /\r\n",
         {{Item::SummaryType, "1"}, {Item::ImportDataType, "2"}, {Item::MatrixOption, "1"}},
         "Species coding errors.  See result file.",
         "Error: more than one occurrence of a species in a sample unit not allowed for this datatype."},
        // Codes no 32-bit integer can hold are coding errors, never a cast.
        {"huge code",
         "S1\r\n1e10 /\r\n",
         {{Item::SummaryType, "1"}, {Item::ImportDataType, "2"}, {Item::MatrixOption, "1"}},
         "Species coding errors.  See result file.",
         " Possible extra or skipped value    Sample unit: S1          "},
        {"NaN code",
         "S1\r\nnan 5 /\r\n",
         {{Item::SummaryType, "1"}, {Item::ImportDataType, "2"}, {Item::MatrixOption, "1"}},
         "Species coding errors.  See result file.",
         " Possible extra or skipped value    Sample unit: S1          "},
        {"infinite presence code",
         "S1\r\n5 -inf /\r\n",
         {{Item::SummaryType, "1"}, {Item::ImportDataType, "3"}, {Item::MatrixOption, "1"}},
         "Species coding errors.  See result file.",
         " Error in presence/absence data.    Sample unit: S1          "},
        {"aggregation without breaks",
         "SU1\r\n5 1.0 /\r\n",
         {{Item::SummaryType, "1"},
          {Item::ImportDataType, "2"},
          {Item::ImportAggregate, "2"},
          {Item::MatrixOption, "1"}},
         "No break groups, so cannot aggregate samples",
         ""},
        {"unknown summary type",
         "SU1\r\n5 1.0 /\r\n",
         {{Item::SummaryType, "3"}},
         "Options from Tavrel options file not recognized",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        setUp(c.data, c.items);
        run();
        const auto err = textLines(errorText());
        EXPECT_NE(std::find(err.begin(), err.end(), c.errorLine), err.end()) << errorText();
        if (!c.resultLine.empty()) {
            EXPECT_TRUE(resultHas(c.resultLine)) << read("RESULT.TXT");
        }
        EXPECT_FALSE(exists("TEMP.QEL"));
    }
}

TEST_F(ListDigestRunTest, SpeciesFileErrorsEndTheRun) {
    setUp("SU1\r\n5 1.0 /\r\n",
          {{Item::SummaryType, "1"}, {Item::ImportDataType, "2"}, {Item::MatrixOption, "1"}});
    write("species.txt", "5 ACRU Acer\r\n5 ACSA Acer saccharum\r\n");
    run();
    const std::string err = errorText();
    EXPECT_NE(err.find("Error reading species file for compact format."), std::string::npos) << err;
    EXPECT_TRUE(resultHas("Error: found duplicate species code number        5"));
    EXPECT_TRUE(resultHas("   1 ERRORS DETECTED IN SPECIES FILE."));
    EXPECT_FALSE(exists("TEMP.QEL"));
}

} // namespace

// Reading the samples, then the row and column summaries of each break
// group: one bar that never goes back and ends at the top.
TEST_F(ListDigestRunTest, SplitSummaryShowsOneBarThatOnlyMovesForward) {
    std::string data;
    for (const char* group : {"North", "South"}) {
        data += std::string("BREAK\r\n") + group + "\r\n";
        for (int k = 1; k <= 8; ++k)
            data += std::string(1, group[0]) + std::to_string(k) + "\r\n5 " + std::to_string(k) +
                    ".0 3 2.0 9 " + std::to_string(9 - k) + ".0 /\r\n";
    }
    setUp(data, {{Item::SummaryType, "2"},
                 {Item::CompactDataType, "2"},
                 {Item::CompactAggregate, "1"},
                 {Item::Statistical, "2"},
                 {Item::Breakpoints, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(resultHas("Subgroup: South       "));
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GT(shown.size(), 16u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "call " << i;
    EXPECT_EQ(shown.back(), 1000);
}
