// Weighted-average column scores, biplot inflation and within-column
// shuffling.
#include "calc/ColumnScores.h"

#include "FakeGauge.h"
#include "TempDir.h"
#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"
#include "calc/Random.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The routines write files such as GRAPHCOL.GPH and TAVREL.ERR by bare name, so each test moves
// into its own folder. out_ is the open RESULT.TXT that the tests hand to them.
class InWorkFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        calc::BEGINRUN();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    void TearDown() override {
        // The file is closed and the old folder restored here, before the members are destroyed,
        // so the process is no longer inside the folder when dir_ goes.
        out_.close();
        std::filesystem::current_path(previous_);
    }
    // Closes out_ first so that all lines are in the file before it is read. To write again after
    // this, a test has to call reopen().
    std::vector<std::string> resultLines() {
        out_.close();
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readFileBytes(dir_.file("RESULT.TXT")));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Starts RESULT.TXT afresh, so that a case in a loop sees its own lines only.
    void reopen() {
        out_.close();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

using WaColScoresTest = InWorkFolder;
using BiplotTest = InWorkFolder;
using ShuffleColsTest = InWorkFolder;

TEST_F(WaColScoresTest, ScoresAreWeightedAveragesOfRowScores) {
    // Column 1 is constant: the plain mean of the row scores. Column 2
    // (0,2,1): axis 1 (0 + 8 - 2)/3 = 2, axis 2 (0 + 6 + 3)/3 = 3.
    const std::vector<float> x{1, 1, 1, 0, 2, 1};
    // The scores of the three rows on axis 1 come first, then those on axis 2. For the constant
    // column the means are (1 + 4 - 2)/3 = 1 and (0 + 3 + 3)/3 = 2.
    const std::vector<float> r{1, 4, -2, 0, 3, 3};
    std::int32_t status = -1;
    ASSERT_EQ(calc::WACOLSCORES(x.data(), 3, 2, r.data(), 2, {"SP1", "SP2"}, "Column scores", out_, status),
              0);
    std::string title;
    std::int32_t n = 2;
    std::vector<float> scores(4, -1.0f);
    std::vector<std::string> names(2);
    ASSERT_EQ(calc::READGRAPHPATH("GRAPHCOL.GPH", title, 2, n, scores.data(), names, status), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(scores, (std::vector<float>{1, 2, 2, 3}));
    // Only the name itself is compared, not what may follow it in the returned string.
    EXPECT_EQ(names[0].substr(0, 3), "SP1");
    // A run without a warning adds nothing to the results file.
    EXPECT_TRUE(resultLines().empty());
}

TEST_F(WaColScoresTest, NegativeOrEmptyColumnsWarnAndWriteNoGraph) {
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"negative value",
         {1, 2, 3, 1, -0.5f, 2},
         {"", "Warning: cannot calculated column scores by weighted averaging",
          "         because main matrix contains negative numbers."}},
        {"empty column", {1, 2, 3, 0, 0, 0}, {"", "Empty columns found.", "Cannot calculate column scores."}},
    };
    const std::vector<float> r{1, 2, 3};
    for (const Case& c : cases) {
        reopen();
        std::int32_t status = -1;
        // Data that cannot be averaged are no error: the return value is 0, the reason goes to the
        // results file and the graph file is not written.
        EXPECT_EQ(calc::WACOLSCORES(c.x.data(), 3, 2, r.data(), 1, {"A", "B"}, "t", out_, status), 0)
            << c.what;
        EXPECT_EQ(resultLines(), c.lines) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir_.file("GRAPHCOL.GPH"))) << c.what;
    }
}

TEST_F(BiplotTest, FactorFromTheFirstThreeAxes) {
    struct Case {
        const char* what;
        std::int32_t a;
        std::vector<float> r; // 3 rows
        std::int32_t q;
        std::vector<float> v;
        float factor;
    };
    const std::vector<float> rows{-2, 1, 4};
    // Puts the same row scores on every axis, one axis after the other, so that only the
    // variables' scores tell the axes apart.
    auto repeat = [](const std::vector<float>& col, int times) {
        std::vector<float> all;
        for (int i = 0; i < times; ++i)
            all.insert(all.end(), col.begin(), col.end());
        return all;
    };
    // The factor is the smallest positive ratio of row extreme to variable extreme. In the first
    // case 4/2 = 2 counts, and -2/1 is negative and drops out. With both signs -2/-1 = 2 is less
    // than 4/0.5 = 8. A fourth axis would give 4/200. In "smallest over axes" the second axis
    // gives 4/4 = 1. With no variables there is no ratio and the large starting figure remains.
    const Case cases[] = {
        {"all positive: only the positive ratio", 1, rows, 2, {1, 2}, 2.0f},
        {"both signs: the smaller ratio", 1, rows, 2, {-1, 0.5f}, 2.0f},
        {"fourth axis ignored", 4, repeat(rows, 4), 2, {1, 2, 1, 2, 1, 2, 100, 200}, 2.0f},
        {"smallest over axes", 2, repeat(rows, 2), 2, {1, 2, 4, 1}, 1.0f},
        {"no positive ratio: 1", 1, {-3, -1, -2}, 2, {1, 2}, 1.0f},
        {"no variables", 2, repeat(rows, 2), 0, {}, 9999999.0f},
    };
    for (const Case& c : cases) {
        // BIPLOTINFL multiplies the scores in place, so it works on a copy and c.v stays as the
        // measure.
        std::vector<float> v = c.v;
        float factor = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::BIPLOTINFL(3, c.q, c.a, c.r.data(), v.data(), out_, factor, status), 0) << c.what;
        EXPECT_EQ(factor, c.factor) << c.what;
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_EQ(v[i], c.v[i] * c.factor) << c.what;
    }
    const auto lines = resultLines();
    ASSERT_EQ(lines.size(), 3u * 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "      2.00 = inflation factor for biplot scores");
    EXPECT_EQ(lines[17], "9999999.00 = inflation factor for biplot scores");
}

TEST_F(BiplotTest, EmptyAxisFailsWith239) {
    const std::vector<float> r{-2, 1, 4, 1, 2, 3};
    // Both variables score 0 on the second axis, so that axis has no extent to divide by.
    std::vector<float> v{1, 2, 0, 0};
    float factor = 0;
    std::int32_t status = 0;
    EXPECT_EQ(calc::BIPLOTINFL(3, 2, 2, r.data(), v.data(), out_, factor, status), 239);
    EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")), "An axis is empty.\r\n");
}

// A negative argument makes UNIFRAND set the three state numbers from the seed. The shuffles then
// take the state and move it on.
struct Generator {
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    explicit Generator(std::int32_t seed) {
        std::int32_t negative = -seed;
        calc::UNIFRAND(negative, s1, s2, s3);
    }
};

TEST_F(ShuffleColsTest, ColumnsKeepTheirValuesAndSeedsRepeat) {
    std::vector<float> original(7 * 3);
    // The first column becomes 0, 1, 4, 9, 5, 3, 3. Values may repeat, so the columns are compared
    // below as sorted lists, where a lost or doubled value shows.
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<float>(i * i % 11);
    std::vector<float> first = original;
    std::vector<float> second = original;
    Generator g1(123);
    std::int32_t status = -1;
    // The 1 before status goes with runs that have no gauge bound; the last test passes 0 and
    // expects text and progress.
    ASSERT_EQ(calc::SHUFFLECOLS(first.data(), 7, 3, g1.s1, g1.s2, g1.s3, 1, status), 0);
    Generator g2(123);
    ASSERT_EQ(calc::SHUFFLECOLS(second.data(), 7, 3, g2.s1, g2.s2, g2.s3, 1, status), 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    // The values lie column by column, seven to a column, so a value that moved to another column
    // makes the sorted lists differ.
    for (int c = 0; c < 3; ++c) {
        std::vector<float> a(original.begin() + c * 7, original.begin() + (c + 1) * 7);
        std::vector<float> b(first.begin() + c * 7, first.begin() + (c + 1) * 7);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "column " << c;
    }
}

TEST_F(ShuffleColsTest, AllOrdersOfFourAreEquallyLikely) {
    // 10,000 shuffles of (1,2,3,4): chi-square with 23 degrees of freedom
    // below 49.73, the 0.001 critical value.
    Generator g(4711);
    std::map<std::array<float, 4>, int> counts;
    for (int run = 0; run < 10000; ++run) {
        std::array<float, 4> x{1, 2, 3, 4};
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLECOLS(x.data(), 4, 1, g.s1, g.s2, g.s3, 1, status), 0);
        ++counts[x];
    }
    // All 24 orders must occur, because the sum below runs only over orders that were seen and
    // would miss an absent one. Each is expected about 416.7 times.
    ASSERT_EQ(counts.size(), 24u);
    const double expected = 10000.0 / 24.0;
    double chi2 = 0;
    for (const auto& [order, count] : counts)
        chi2 += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chi2, 49.73);
}

TEST_F(ShuffleColsTest, TwoRowsTakeBothOrdersAndOneRowStays) {
    Generator g(99);
    int swapped = 0;
    for (int run = 0; run < 200; ++run) {
        std::vector<float> x{1, 2};
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLECOLS(x.data(), 2, 1, g.s1, g.s2, g.s3, 1, status), 0);
        swapped += x[0] == 2.0f;
    }
    // A fair shuffle swaps about 100 of 200 times with a standard deviation near 7, so the limits
    // lie more than five deviations away.
    EXPECT_GT(swapped, 60);
    EXPECT_LT(swapped, 140);
    // Three columns of one row have nothing to exchange, and values must not move between columns.
    std::vector<float> single{5, 6, 7};
    std::int32_t status = -1;
    ASSERT_EQ(calc::SHUFFLECOLS(single.data(), 1, 3, g.s1, g.s2, g.s3, 1, status), 0);
    EXPECT_EQ(single, (std::vector<float>{5, 6, 7}));
}

TEST_F(ShuffleColsTest, ShowsItsTextAndStopsOnCancel) {
    {
        // The inner block ends the life of this gauge before the second one is made and bound.
        testsupport::FakeGauge gauge;
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        ASSERT_EQ(calc::BINDGAUGE(), 0);
        Generator g(5);
        std::vector<float> x(20, 1.0f);
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLECOLS(x.data(), 5, 4, g.s1, g.s2, g.s3, 0, status), 0);
        ASSERT_FALSE(gauge.texts().empty());
        EXPECT_EQ(gauge.texts().front(), "Shuffling within columns...");
        EXPECT_EQ(gauge.permilles().back(), 1000);
    }
    {
        testsupport::FakeGauge gauge(2);
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        // The run and the gauge are set up again here, so that SHUFFLECOLS reports to the second
        // gauge.
        calc::BEGINRUN();
        ASSERT_EQ(calc::BINDGAUGE(), 0);
        Generator g(5);
        std::vector<float> x(20, 1.0f);
        std::int32_t status = 0;
        // A cancelled shuffle returns 50 and leaves its message in TAVREL.ERR, where the run above
        // returned 0.
        EXPECT_EQ(calc::SHUFFLECOLS(x.data(), 5, 4, g.s1, g.s2, g.s3, 0, status), 50);
        EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")), "Program interrupted by user.\r\n");
    }
}

} // namespace
