// Whole nestedness runs in a temporary work folder with the test gauge:
// the observed packing and its files, the statistics against the null
// discrepancies the run lists, and the failures a user meets.
#include "packtest7/PackTestRun.h"
#include "calc/ErrorReport.h"
#include "packtest7/MatrixPacking.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "QelBuilder.h"
#include "Tolerance.h"
#include "calc/MatrixReader.h"
#include "calc/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using RunRows = std::vector<std::vector<double>>;
using testsupport::textLines;

std::string matrixFile(const RunRows& rows, const std::string& types = "") {
    testsupport::QelBuilder b;
    const std::size_t p = rows.front().size();
    b.header(static_cast<double>(rows.size()), static_cast<double>(p), "plots", "species");
    // Records in row order, as the program writes them.
    for (std::size_t j = 0; j < p; ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 2, types.empty() ? "Q" : std::string(1, types[j]));
    for (std::size_t j = 0; j < p; ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 3, std::string("S").append(std::to_string(j + 1)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 4);
        b.label(0, r, std::string("R").append(std::to_string(i + 1)));
        for (std::size_t j = 0; j < p; ++j)
            if (rows[i][j] != 0.0)
                b.number(static_cast<std::uint32_t>(j + 1), r, rows[i][j]);
    }
    b.eof();
    return b.bytes;
}

class PackTestRunTest : public testsupport::CalcRunFixture {
  protected:
    void run(const RunRows& rows, const std::string& types = "", int threads = 0) {
        write("WORK.QEL", matrixFile(rows, types));
        write("TAVREL7.OPT",
              testsupport::OptionsFileBuilder().set(Item::Description, {"Nested test"}).build());
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset();
        runEntry([threads] { packtest::runPackTest(threads); });
    }
    std::vector<std::string> lines(const std::string& file) const { return textLines(read(file)); }
    bool has(const std::string& line) const {
        for (const std::string& l : lines("RESULT.TXT"))
            if (l == line)
                return true;
        return false;
    }
    // The number in front of the first result line that ends with suffix.
    double value(const std::string& suffix) const {
        for (const std::string& l : lines("RESULT.TXT"))
            if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                return std::stod(l.substr(0, l.size() - suffix.size()));
        ADD_FAILURE() << "no line ending in '" << suffix << "'";
        return std::nan("");
    }
    std::vector<double> nullDiscrepancies() const {
        std::vector<double> d;
        int k = 0;
        for (const std::string& l : lines("DISCREPANCIES.TXT")) {
            EXPECT_EQ(l.size(), 24u);
            EXPECT_EQ(std::stoi(l.substr(0, 10)), ++k);
            EXPECT_EQ(l.back(), '.');
            d.push_back(std::stod(l.substr(10)));
        }
        return d;
    }
};

TEST_F(PackTestRunTest, ThreeByThreeExample) {
    run({{1, 1, 0}, {1, 0, 1}, {1, 0, 0}});
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(value(" = Discrepancy observed = d(A)"), 1.0);
    EXPECT_TRUE(has("    1.0000     = Discrepancy observed = d(A)"));
    EXPECT_TRUE(has("             Nestedness statistics for       3 species in       3 plots       "));
    // S2 and S3 tie at one presence each; the report says which order of
    // tied species d(A) counts (S3, whose presence lies lower, first).
    EXPECT_TRUE(has(std::string(14, ' ') + "d(A) after Brualdi and Sanderson (1999), species of equal"));
    EXPECT_TRUE(
        has(std::string(14, ' ') + "frequency packed by the mean row of their presences; null matrices"));
    // Columns in packed order 1 3 2; the poorest row last.
    const auto cols = lines("NestCols.GPH");
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[1], "       3 points");
    EXPECT_EQ(cols[2], "S1               1.00000");
    EXPECT_EQ(cols[3], "S2               3.00000");
    EXPECT_EQ(cols[4], "S3               2.00000");
    const auto rows = lines("NestRows.GPH");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], std::string("Nested test").append(69, ' '));
    EXPECT_EQ(rows[4], "R3               3.00000");
    // R1 and R2 tie at two presences; one of them leads the packing.
    EXPECT_EQ(std::set<std::string>({rows[2].substr(12), rows[3].substr(12)}),
              std::set<std::string>({"     1.00000", "     2.00000"}));
    // The packed matrix file: column S1 first, then S3 and S2.
    calc::CalcMatrix sorted;
    ASSERT_EQ(calc::READMATRIX("SortedMatrix.QEL", 1, 1, 0, 1, 0, sorted), 0);
    ASSERT_EQ(sorted.natt, 3);
    EXPECT_EQ(sorted.colNames[0].substr(0, 2), "S1");
    EXPECT_EQ(sorted.colNames[1].substr(0, 2), "S3");
    EXPECT_EQ(sorted.colNames[2].substr(0, 2), "S2");
    EXPECT_EQ(sorted.rowNames[2].substr(0, 2), "R3");
    EXPECT_EQ(sorted.at(0, 0), 1.0f);
    EXPECT_EQ(sorted.at(2, 1), 0.0f);
}

// The null discrepancies against null matrices drawn one at a time here,
// with the generator seeded as the run seeds it from the (fixed) clock. The
// 3 x 3 example often draws a null matrix with fewer than two occupied rows
// or columns, which is drawn again: the retries must use the same values.
TEST_F(PackTestRunTest, NullDiscrepanciesAreThoseOfOneMatrixAtATime) {
    const RunRows rows = {{1, 1, 0}, {1, 0, 1}, {1, 0, 0}};
    run(rows, "", 8);
    ASSERT_EQ(errorText(), "");
    const std::vector<double> listed = nullDiscrepancies();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(packtest::NullMatrices));

    std::vector<float> x(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            x[static_cast<std::size_t>(i + 3 * j)] = static_cast<float>(rows[i][j]);
    packtest::Packing w(3, 3);
    ASSERT_EQ(packtest::PACKDISCREP(x.data(), nullptr, w), 0);
    const std::vector<std::int32_t> totals = w.packedColumnTotals;
    std::int32_t seed = -(100 * 3 + 0), s1 = 0, s2 = 0, s3 = 0; // 9:07:03.00
    calc::RANDSTATE.initialised = false;
    calc::UNIFRAND(seed, s1, s2, s3);
    int retries = 0;
    for (int k = 0; k < packtest::NullMatrices; ++k) {
        packtest::NULLMATRIX(x.data(), 3, 3, totals.data(), seed, s1, s2, s3);
        while (packtest::PACKDISCREP(x.data(), nullptr, w) == 5) {
            ++retries;
            packtest::NULLMATRIX(x.data(), 3, 3, totals.data(), seed, s1, s2, s3);
        }
        ASSERT_EQ(listed[static_cast<std::size_t>(k)], w.discrepancy) << "null matrix " << k + 1;
    }
    EXPECT_GT(retries, 100);
}

// One thread or eight: the same files and the same gauge calls.
TEST_F(PackTestRunTest, SameFilesForOneAndEightThreads) {
    RunRows rows;
    for (int i = 0; i < 30; ++i) {
        std::vector<double> row;
        for (int j = 0; j < 12; ++j)
            row.push_back((i * 7 + j * 3) % 11 < 11 - j / 2 - i / 4 ? 1 : 0);
        rows.push_back(row);
    }
    std::map<std::string, std::string> files[2];
    std::vector<std::string> texts[2];
    std::vector<int> permilles[2];
    const int threads[2] = {1, 8};
    for (int v = 0; v < 2; ++v) {
        run(rows, "", threads[v]);
        ASSERT_EQ(errorText(), "");
        for (const char* name : {"RESULT.TXT", "DISCREPANCIES.TXT", "NestRows.GPH", "NestCols.GPH"})
            files[v][name] = read(name);
        texts[v] = gauge().texts();
        permilles[v] = gauge().permilles();
    }
    EXPECT_TRUE(testsupport::sameTextMaskingDates(files[1]["RESULT.TXT"], files[0]["RESULT.TXT"]));
    for (const char* name : {"DISCREPANCIES.TXT", "NestRows.GPH", "NestCols.GPH"})
        EXPECT_EQ(files[1][name], files[0][name]) << name;
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(permilles[1], permilles[0]);
}

TEST_F(PackTestRunTest, StatisticsFollowTheListedNullDiscrepancies) {
    // A loosely nested 6 x 5 matrix with gaps.
    run({{1, 1, 1, 1, 0},
         {1, 1, 0, 1, 1},
         {1, 0, 1, 0, 0},
         {0, 1, 1, 0, 0},
         {1, 0, 0, 0, 1},
         {0, 1, 0, 0, 0}});
    ASSERT_EQ(errorText(), "");
    const std::vector<double> d = nullDiscrepancies();
    ASSERT_EQ(d.size(), 9999u);
    // Observed by hand: totals c = 4, 4, 3, 2, 2; keys 4 + 2.75/7, 4 + 3.25/7,
    // 3 + 8/3/7, 2 + 1.5/7, 2 + 3.5/7: order S2 S1 S3 S5 S4. Rows: R1 (4)
    // over S2 S1 S3 S5: one gap; R2 (4) over S2 S1 S3 S5: one gap; R3, R4,
    // R5 (2) over S2 S1: one gap each; R6 (1) over S2: none. d(A) = 5.
    const double observed = value(" = Discrepancy observed = d(A)");
    EXPECT_EQ(observed, 5.0);
    double sum = 0;
    int atOrBelow = 0;
    for (double x : d) {
        sum += x;
        atOrBelow += x <= observed;
    }
    const double mean = sum / 9999;
    double ss = 0;
    for (double x : d)
        ss += (x - mean) * (x - mean);
    const double sd = std::sqrt(ss / 9998);
    EXPECT_NEAR_REL(value(" = Discrepancy expected under null hypothesis, E(d)"), mean, 1e-4);
    EXPECT_NEAR_REL(value(" = Standard deviation of discrepancy under null hypothesis, s(d)"), sd, 1e-4);
    const double na = (observed - mean) / sd;
    EXPECT_NEAR_REL(value(" = Nestedness, N_a = [d(A)-E(d)]/s(d)"), na, 1e-3);
    EXPECT_EQ(value(" = number of runs with discrepancy <= d(A)"), atOrBelow);
    EXPECT_NEAR(value(" = p, as proportion of randomizations with discrepancy equal to "),
                (atOrBelow + 1) / 10000.0, 5e-6);
    // With 9998 degrees of freedom Student's t is the normal distribution to
    // about 1e-4: one-tailed p = Phi(N_a).
    EXPECT_NEAR(value(" = p, from t-distribution with  9998 degrees of freedom,"),
                0.5 * std::erfc(-na / std::sqrt(2.0)), 1e-3);
    // That p is a single's tail: seven digits in its F12.8 field, not eight
    // ("0.71759129").
    for (const std::string& l : lines("RESULT.TXT"))
        if (l.find(" = p, from t-distribution") == 12) {
            const std::string field = l.substr(0, 12);
            const std::size_t first = field.find_first_of("123456789");
            ASSERT_NE(first, std::string::npos) << l;
            EXPECT_LE(field.size() - first, 7u) << l;
        }
    EXPECT_TRUE(has("*********************** Completed nestedness calculations ***********************"));
}

TEST_F(PackTestRunTest, FullMatrixIsUndefined) {
    run({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    ASSERT_EQ(errorText(), "");
    const std::vector<double> d = nullDiscrepancies();
    ASSERT_EQ(d.size(), 9999u);
    for (double x : d)
        ASSERT_EQ(x, 0.0);
    EXPECT_TRUE(has("     undefined = Nestedness, N_a = [d(A)-E(d)]/s(d)"));
    EXPECT_TRUE(has("                 Note: standard deviation is zero, so nestedness cannot be"));
    EXPECT_TRUE(has("*********************** Completed nestedness calculations ***********************"));
    for (const std::string& l : lines("RESULT.TXT"))
        EXPECT_EQ(l.find("= p,"), std::string::npos) << l;
}

TEST_F(PackTestRunTest, Refusals) {
    struct Case {
        const char* what;
        RunRows x;
        std::string types;
        std::string error;
    };
    const Case cases[] = {
        {"negative", {{1, 0}, {-1, 1}}, "", "Negative numbers in data not allowed for this operation.\r\n"},
        {"one non-empty row", {{1, 1}, {0, 0}, {0, 0}}, "", "Matrix too small.\r\n"},
        {"one non-empty column", {{0, 1}, {0, 1}, {0, 1}}, "", "Matrix too small.\r\n"},
        {"categorical column",
         {{1, 1}, {1, 0}},
         "QC",
         "Categorical variables are not compatible with this procedure \r\n"
         "and/or distance measure. Delete C variables or convert to Q \r\n"
         "variables (binary or a series of dummy variables)\r\n"},
        {"one row", {{1, 1}}, "", "Error reading main matrix.\r\nMatrix too small.\r\n"},
    };
    for (const Case& c : cases) {
        for (const char* f : {"SortedMatrix.QEL", "NestRows.GPH", "NestCols.GPH", "TAVREL.ERR"})
            std::filesystem::remove(workFile(f));
        run(c.x, c.types);
        EXPECT_EQ(errorText(), c.error) << c.what;
        EXPECT_FALSE(exists("SortedMatrix.QEL")) << c.what;
        EXPECT_FALSE(exists("NestRows.GPH")) << c.what;
        EXPECT_EQ(read("DISCREPANCIES.TXT"), "") << c.what;
    }
}

} // namespace

// The run selects this library's version of the message table, also when
// it fails at once (here without an options file).
TEST_F(PackTestRunTest, RunUsesItsVersionOfTheMessageTable) {
    calc::setErrTableVersion(calc::ErrTableVersion::Full);
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry([] { packtest::runPackTest(); });
    EXPECT_TRUE(exists("TAVREL.ERR")); // the run failed at its start
    EXPECT_EQ(calc::errTableVersion(), calc::ErrTableVersion::Without327);
}

// The sorted matrix's sheet, then the null matrices: one bar that never
// goes back and ends at the top (the sheet's own steps do not start it
// again at 0 for the null matrices).
TEST_F(PackTestRunTest, SheetAndNullMatricesShowOneBarThatOnlyMovesForward) {
    RunRows rows;
    for (int i = 0; i < 40; ++i) {
        std::vector<double> row;
        for (int j = 0; j < 10; ++j)
            row.push_back((i * 5 + j * 3) % 7 < 7 - j / 2 ? 1 : 0);
        rows.push_back(row);
    }
    run(rows);
    ASSERT_EQ(errorText(), "");
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GT(shown.size(), 40u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "call " << i;
    EXPECT_EQ(shown.back(), 1000);
}
