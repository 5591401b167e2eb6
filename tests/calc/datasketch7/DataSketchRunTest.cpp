// Whole profile runs in a temporary work folder with the test gauge: the
// PROFILES.TXT records, the dust bunny figures of a tiny matrix, the
// measure switch and the failures a user can meet.
#include "datasketch7/ProfileRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

class DataSketchRunTest : public testsupport::CalcRunFixture {
  protected:
    void writeMatrix(const std::string& file, const std::vector<std::vector<float>>& rows,
                     const std::string& types = "") {
        const std::int32_t n = static_cast<std::int32_t>(rows.size());
        const std::int32_t p = static_cast<std::int32_t>(rows.front().size());
        std::vector<float> values;
        for (std::int32_t j = 0; j < p; ++j)
            for (const auto& r : rows)
                values.push_back(r[static_cast<std::size_t>(j)]);
        std::vector<std::string> rn, cn;
        for (std::int32_t i = 0; i < n; ++i)
            rn.push_back("SU" + std::to_string(i + 1));
        for (std::int32_t j = 0; j < p; ++j)
            cn.push_back("SP" + std::to_string(j + 1));
        std::string re = "Plot", ce = "Species";
        std::FILE* f = std::fopen(workFile(file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, n, p, values.data(), rn, cn,
                                   types.empty() ? std::string(p, 'Q') : types, re, ce, 0, 1, 1),
                  0);
    }
    // Advisor answers: version line, then a label line and a value line
    // for each of the 53 items.
    void writeAdvisor(const std::map<int, std::string>& values, const std::string& name = "Advisor7.opt") {
        std::string text = "7.04\r\n";
        for (int item = 1; item <= 53; ++item) {
            text += "Item" + std::to_string(item) + "\r\n";
            const auto it = values.find(item);
            text +=
                (it != values.end() ? it->second : std::string(item == 7 || item == 8 ? "" : "1")) + "\r\n";
        }
        write(name, text);
    }
    void writeOptions() {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Profile trial"});
        write("TAVREL7.OPT", b.build());
    }
    void run() {
        calc::cancelFlag() = 0;
        gauge().reset(0);
        runEntry([] { datasketch::runDataSketch(); });
    }
    bool resultHas(const std::string& line) const {
        const auto r = textLines(read("RESULT.TXT"));
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    bool completed() const {
        return resultHas(std::string(30, '*') + " Profile completed " + std::string(30, '*'));
    }
};

// The 2 x 2 identity as community data: DBI 0.5, DBIlog 0.5, 50 % zeros;
// Sorensen distance 1 between the rows gives 0 half changes.
TEST_F(DataSketchRunTest, IdentityMatrixProfile) {
    writeOptions();
    writeAdvisor({{1, "2"}, {7, "/data/ident.qel"}, {52, "1"}});
    writeMatrix("WORK.QEL", {{1, 0}, {0, 1}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(completed());
    EXPECT_TRUE(resultHas("Profile trial" + std::string(67, ' ')));
    EXPECT_TRUE(resultHas("  50.000 = Percent zeros"));
    const auto lines = textLines(read("RESULT.TXT"));
    const auto dbi = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" = DBI, dust bunny") != std::string::npos;
    });
    ASSERT_NE(dbi, lines.end());
    EXPECT_EQ(dbi->substr(0, 8), "   0.500");
    EXPECT_TRUE(resultHas("Beta diversity,Whittaker`s            1.0"));
    // Sorensen distance 1 between the rows: shown times 100, no half changes.
    EXPECT_TRUE(resultHas("Average distance -   Sorensen       100.00000"));
    EXPECT_TRUE(resultHas("Beta diversity,ave.1/2 changes        0.0"));
    EXPECT_TRUE(resultHas(" None found."));
    EXPECT_FALSE(exists("PROFILE2.TMP"));
    EXPECT_TRUE(exists("PROFILE1.TMP"));
}

// Skewness is computed in single precision: a figure below one in its
// F15.1 field keeps three digits and more but never more than the seven a
// single holds (".816418111E+00" showed nine).
TEST_F(DataSketchRunTest, SkewnessShowsNoMoreDigitsThanASingleHolds) {
    writeOptions();
    writeAdvisor({{52, "1"}});
    writeMatrix("WORK.QEL", {{1, 2, 3, 0}, {4, 5, 6, 2}, {0, 1, 9, 3}, {2, 7, 1, 1}, {3, 3, 0, 8}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = textLines(read("RESULT.TXT"));
    int figures = 0, belowOne = 0;
    for (const char* head : {"   Average", "   Maximum", "   Minimum"}) {
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        ASSERT_NE(it, lines.end()) << head;
        std::istringstream fields(it->substr(10));
        for (std::string f; fields >> f; ++figures) {
            const std::string mantissa = f.substr(0, f.find('E'));
            const std::size_t first = mantissa.find_first_of("123456789");
            const std::size_t digits =
                first == std::string::npos
                    ? 0
                    : static_cast<std::size_t>(
                          std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first), mantissa.end(),
                                        [](char c) { return c >= '0' && c <= '9'; }));
            EXPECT_LE(digits, 7u) << *it;
            const double v = std::fabs(std::stod(f));
            belowOne += v > 0.1 && v < 1.0 ? 1 : 0;
        }
    }
    EXPECT_EQ(figures, 6);
    EXPECT_GT(belowOne, 0); // the case that showed nine digits
}

// PROFILES.TXT: the header once, then one record (two lines) per matrix
// of every run.
TEST_F(DataSketchRunTest, ProfilesFileGrowsByOneRecordPerMatrix) {
    writeOptions();
    writeAdvisor({{1, "1"}, {3, "1"}, {7, "/data/main.qel"}, {8, "/data/env.qel"}, {52, "4"}, {53, "4"}});
    writeMatrix("WORK.QEL", {{1, 2, 3}, {4, 5, 6}, {0, 1, 9}});
    run();
    ASSERT_EQ(errorText(), "");
    writeMatrix("WORK2.QEL", {{1, 2}, {2, 1}, {3, 3}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = textLines(read("PROFILES.TXT"));
    ASSERT_EQ(lines.size(), 1u + 3 * 2);
    EXPECT_EQ(lines[0].substr(0, 24), "FileName     Zeros BetaD");
    EXPECT_NE(lines[0].find(" NameRows     NumCol NameCols     SkRowAv"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);
    // Path right-aligned in 240 columns.
    ASSERT_EQ(lines[1].size(), 240u);
    EXPECT_EQ(lines[1].substr(240 - 14), "/data/main.qel");
    EXPECT_EQ(lines[5].substr(240 - 13), "/data/env.qel");
    // Second record line: percent zeros of the main matrix, 1 of 9 cells.
    EXPECT_EQ(lines[2].substr(0, 6), "  11.1");
    EXPECT_TRUE(exists("PROFILE2.TMP"));
    EXPECT_EQ(textLines(read("PROFILE2.TMP")), std::vector<std::string>(lines.begin() + 5, lines.end()));
    EXPECT_TRUE(
        resultHas("                                Main matrix                               Second Matrix"));
}

// Relative Sorensen on a community matrix with one empty row becomes
// Sorensen, and the report says so.
TEST_F(DataSketchRunTest, RelativeSorensenWithOneEmptyRowSwitchesToSorensen) {
    writeOptions();
    writeAdvisor({{1, "2"}, {52, "2"}});
    writeMatrix("WORK.QEL", {{1, 2, 0}, {0, 0, 0}, {3, 1, 1}, {2, 2, 2}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Problem with distance measure for matrix 1"));
    EXPECT_TRUE(resultHas("  was changed from Rel.Soren. to   Sorensen"));
    EXPECT_TRUE(resultHas("   Distance measure:                  Sorensen"));
    EXPECT_TRUE(completed());
}

TEST_F(DataSketchRunTest, AdvisorFileIsFoundWhateverItsLetterCase) {
    writeOptions();
    writeAdvisor({{52, "4"}}, "ADVISOR7.OPT");
    writeMatrix("WORK.QEL", {{1, 2}, {3, 4}, {5, 0}});
    run();
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(completed());
}

// 45 rows far from the rest (Euclidean, one column): the table keeps 40
// lines of 120 characters, then the dash line and the two overflow lines.
TEST_F(DataSketchRunTest, OutlierTableKeepsFortyAndReportsTheRest) {
    writeOptions();
    writeAdvisor({{52, "4"}});
    std::vector<std::vector<float>> rows(1000, std::vector<float>{1.0f});
    for (int i = 0; i < 45; ++i)
        rows[static_cast<std::size_t>(i * 20 + 3)][0] = 500.0f;
    writeMatrix("WORK.QEL", rows);
    run();
    ASSERT_EQ(errorText(), "");
    const auto lines = textLines(read("RESULT.TXT"));
    const auto heading =
        std::find(lines.begin(), lines.end(), "                           SD-Item              SD-Item");
    ASSERT_NE(heading, lines.end());
    for (int k = 1; k <= 40; ++k) {
        const std::string& l = *(heading + k);
        ASSERT_EQ(l.size(), 120u) << l;
        EXPECT_EQ(l.substr(0, 24), std::string(24, ' '));
        EXPECT_EQ(l.substr(29, 3), "-SU") << l;
        EXPECT_EQ(l.substr(45), std::string(75, ' ')); // no column outliers
    }
    EXPECT_EQ(*(heading + 41), std::string(62, '-'));
    EXPECT_EQ(*(heading + 42), " 45 outliers detected is more than the maximum of ");
    EXPECT_EQ(*(heading + 43), " 40 outliers retained.");
}

// One categorical column with a Euclidean measure: listed, left out of the
// summaries and the distances, and the footnotes say so.
TEST_F(DataSketchRunTest, CategoricalColumnsAreListedAndDropped) {
    writeOptions();
    writeAdvisor({{52, "4"}});
    writeMatrix("WORK.QEL", {{1, 2, 1}, {3, 4, 2}, {5, 0, 1}}, "QQC");
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("CATEGORICAL VARIABLES ARE PRESENT in main matrix"));
    EXPECT_TRUE(resultHas("      1 categorical variables excluded from quantitative summaries:"));
    EXPECT_TRUE(resultHas("        SP3         "));
    EXPECT_TRUE(resultHas(
        "     6. Outlier analysis was performed on rows in main matrix after removal of C variables"));
    EXPECT_TRUE(resultHas("     8. No outlier analysis was performed for columns in main matrix"));
    EXPECT_TRUE(
        resultHas("     10. Row and column quantitative summary of main matrix was performed after removal"));
    EXPECT_TRUE(resultHas("Contents:                  3 Plot               2 Species     "));
    // 1 zero among the 6 quantitative cells.
    EXPECT_TRUE(resultHas("% zeros                              16.7"));
}

TEST_F(DataSketchRunTest, FailuresEndWithErrorFileAndDateLine) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> rows;
        std::map<int, std::string> advisor;
        std::string errorLine;
    };
    const std::vector<Case> cases = {
        {"one row", {{1, 2, 3}}, {{52, "4"}}, "Matrix too small."},
        {"negative values with Sorensen",
         {{1, -2}, {3, 4}},
         {{52, "1"}},
         "Negative number(s) in data not compatible with this distance measure"},
        {"unreadable advisor item 10", {{1, 2}, {3, 4}}, {{10, "x"}}, "Error reading Tavrel options file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("TMPERR.TXT"));
        writeOptions();
        writeAdvisor(c.advisor);
        writeMatrix("WORK.QEL", c.rows);
        run();
        const auto err = textLines(errorText());
        EXPECT_NE(std::find(err.begin(), err.end(), c.errorLine), err.end()) << errorText();
        EXPECT_FALSE(completed());
        const auto result = textLines(read("RESULT.TXT"));
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(testsupport::maskDateAndTime(result.back()),
                  testsupport::maskDateAndTime(" 5 Sep 2016,  9:07:03"));
    }
    // The last case noted its item in TMPERR.TXT.
    const auto log = textLines(read("TMPERR.TXT"));
    EXPECT_NE(std::find(log.begin(), log.end(), " Error reading options file, item: 11"), log.end());
}

} // namespace
