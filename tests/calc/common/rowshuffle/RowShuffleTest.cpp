// SHUFFLEROWS: whole rows move, every order is equally likely, seeds repeat.
#include "calc/RowShuffle.h"

#include "FakeGauge.h"
#include "TempDir.h"
#include "calc/EntryFrame.h"
#include "calc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// Every test runs inside its own temporary folder because the library writes TAVREL.ERR to the
// current one. TearDown steps back out before the dir_ member is destroyed, so the process is not
// left standing in a folder that goes away.
class RowShuffleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        calc::BEGINRUN();
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
};

// Seeds by handing UNIFRAND a negative number. UNIFRAND takes that argument by reference, hence
// the named local, and fills s1, s2 and s3, which the tests then pass on to SHUFFLEROWS.
struct Generator {
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    explicit Generator(std::int32_t seed) {
        std::int32_t negative = -seed;
        calc::UNIFRAND(negative, s1, s2, s3);
    }
};

TEST_F(RowShuffleTest, RowsMoveWholeAndSeedsRepeat) {
    // 6 rows, 3 columns: row i holds (i, 10 i, 100 i).
    const int n = 6, m = 3;
    std::vector<float> original(n * m);
    // Cells are stored column by column, cell (i, j) at i + j * n. With zero-based i = 2 and j = 1
    // the index is 2 + 6 = 8 and the value is 3 * 10 = 30.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            original[static_cast<std::size_t>(i + j * n)] = static_cast<float>((i + 1) * (j == 0   ? 1
                                                                                          : j == 1 ? 10
                                                                                                   : 100));
    std::vector<float> first = original;
    std::vector<float> second = original;
    // The shuffle table lives in the library: restart before each run.
    std::int32_t status = -1;
    Generator g1(77);
    // SHUFFLEROWS changes the three values in place, so a copy from before the call is needed to
    // see that they moved.
    const Generator fresh = g1;
    ASSERT_EQ(calc::SHUFFLEROWS(first.data(), m, n, g1.s1, g1.s2, g1.s3, 1, status), 0);
    Generator g2(77);
    ASSERT_EQ(calc::SHUFFLEROWS(second.data(), m, n, g2.s1, g2.s2, g2.s3, 1, status), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(g1.s1, g2.s1);
    EXPECT_NE(g1.s1, fresh.s1) << "the caller's generator values advance";
    std::vector<float> rowKeys;
    // The first column identifies a row. If the columns were permuted separately, the 10 and 100
    // multiples would no longer line up with it.
    for (int i = 0; i < n; ++i) {
        const float key = first[static_cast<std::size_t>(i)];
        EXPECT_EQ(first[static_cast<std::size_t>(i + n)], 10 * key);
        EXPECT_EQ(first[static_cast<std::size_t>(i + 2 * n)], 100 * key);
        rowKeys.push_back(key);
    }
    // Sorting the keys shows that no row was lost or doubled, whatever order the shuffle gave.
    std::sort(rowKeys.begin(), rowKeys.end());
    EXPECT_EQ(rowKeys, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RowShuffleTest, AllOrdersOfFourRowsAreEquallyLikely) {
    // Chi-square over the 24 orders, 23 degrees of freedom, below 49.73 (the
    // 0.001 critical value). Two-row matrices must take both orders too.
    Generator g(2024);
    // Keyed by the resulting order, so an order that never turns up has no entry at all.
    std::map<std::array<float, 4>, int> counts;
    for (int run = 0; run < 10000; ++run) {
        // The rows start as 1, 2, 3, 4 in every run while the generator carries on, so each count
        // belongs to one shuffle and not to a chain of them.
        std::array<float, 4> x{1, 2, 3, 4};
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLEROWS(x.data(), 1, 4, g.s1, g.s2, g.s3, 1, status), 0);
        ++counts[x];
    }
    // A missing order would add no term to the sum below, so the count of orders has to be checked
    // first.
    ASSERT_EQ(counts.size(), 24u);
    const double expected = 10000.0 / 24.0;
    double chi2 = 0;
    // About 416.67 runs are expected per order. An order seen 437 times adds 20.33 squared over
    // 416.67, about 0.99.
    for (const auto& [order, count] : counts)
        chi2 += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chi2, 49.73);

    int swapped = 0;
    for (int run = 0; run < 200; ++run) {
        std::array<float, 4> x{1, 2, 10, 20}; // two rows, two columns
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLEROWS(x.data(), 2, 2, g.s1, g.s2, g.s3, 1, status), 0);
        // Stored by column, the rows are (1, 10) and (2, 20), so a leading 2 means that they
        // changed places.
        swapped += x[0] == 2.0f;
        EXPECT_EQ(x[2], 10 * x[0]);
    }
    // With even odds the mean is 100 and the standard deviation about 7.1, so the limits lie more
    // than five deviations away on either side.
    EXPECT_GT(swapped, 60);
    EXPECT_LT(swapped, 140);
}

TEST_F(RowShuffleTest, FewerThanTwoRowsAreLeftAlone) {
    Generator g(3);
    std::vector<float> x{4, 5, 6};
    std::int32_t status = -1;
    // Three columns but a single row: there is nothing to exchange, and the call still reports
    // success.
    EXPECT_EQ(calc::SHUFFLEROWS(x.data(), 3, 1, g.s1, g.s2, g.s3, 1, status), 0);
    EXPECT_EQ(x, (std::vector<float>{4, 5, 6}));
}

TEST_F(RowShuffleTest, ShowsItsTextAndStopsOnCancel) {
    {
        testsupport::FakeGauge gauge;
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        ASSERT_EQ(calc::BINDGAUGE(), 0);
        Generator g(8);
        std::vector<float> x(10, 1.0f);
        std::int32_t status = -1;
        ASSERT_EQ(calc::SHUFFLEROWS(x.data(), 2, 5, g.s1, g.s2, g.s3, 0, status), 0);
        ASSERT_FALSE(gauge.texts().empty());
        EXPECT_EQ(gauge.texts().front(), "Shuffling rows...");
    }
    {
        // With a gauge built with 1 the same call ends in 50 instead of 0, and the message lands
        // in TAVREL.ERR in the test's folder.
        testsupport::FakeGauge gauge(1);
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        calc::BEGINRUN();
        ASSERT_EQ(calc::BINDGAUGE(), 0);
        Generator g(8);
        std::vector<float> x(10, 1.0f);
        std::int32_t status = 0;
        EXPECT_EQ(calc::SHUFFLEROWS(x.data(), 2, 5, g.s1, g.s2, g.s3, 0, status), 50);
        EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")), "Program interrupted by user.\r\n");
    }
}

} // namespace
