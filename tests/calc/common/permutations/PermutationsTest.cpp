/*
 * Checks the shuffles RANDPERM and PERMWITHIN, which reorder integer arrays in place using work
 * arrays from the caller. The fixture seeds the generator, and its three state integers then pass
 * through each call, so successive shuffles in a test continue one random sequence. The tests
 * compare sorted copies to show that no value is lost or invented, count how often each order
 * turns up, and check that values stay within their stratum.
 */
#include "calc/Permutations.h"
#include "calc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

using calc::PERMWITHIN;
using calc::RANDPERM;

class PermutationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RANDSTATE outlives a single test, so it is reset before seeding. With the fixed seed,
        // the draws do not depend on which tests ran earlier.
        calc::RANDSTATE = calc::RandState{};
        int32_t seed = -77;
        calc::UNIFRAND(seed, s1, s2, s3);
    }
    int32_t s1 = 0, s2 = 0, s3 = 0;
};

TEST_F(PermutationsTest, RandPermKeepsTheMultiset) {
    for (int32_t n : {2, 3, 10, 257}) {
        SCOPED_TRACE(n);
        // The filler -5 cannot occur in v, whose values are 0 to 4, so a stale work entry copied
        // into v would show up in the comparison.
        std::vector<int32_t> v(n), work(n, -5);
        for (int32_t i = 0; i < n; ++i)
            v[i] = (i * 7) % 5; // repeated values
        std::vector<int32_t> before = v;
        for (int round = 0; round < 20; ++round) {
            // v is not restored between rounds: each shuffle starts from the previous result, and
            // a value lost once stays lost.
            RANDPERM(v.data(), work.data(), nullptr, n, s1, s2, s3);
            std::vector<int32_t> a = v, b = before;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(a, b);
        }
    }
}

TEST_F(PermutationsTest, RandPermOfOneOrNoneDrawsNothing) {
    for (int32_t n : {0, 1, -3}) {
        int32_t v[1] = {42};
        int32_t work[1] = {-1};
        // Unchanged state shows that no random number was used up, so a trivial call does not
        // shift the sequence for later ones.
        const int32_t a = s1, b = s2, c = s3;
        RANDPERM(v, work, nullptr, n, s1, s2, s3);
        EXPECT_EQ(v[0], 42);
        EXPECT_EQ(work[0], -1);
        EXPECT_EQ(s1, a);
        EXPECT_EQ(s2, b);
        EXPECT_EQ(s3, c);
    }
}

// Every order is reached with about equal frequency: both orders of two,
// and all six orders of three (odd and even permutations alike).
TEST_F(PermutationsTest, RandPermIsUniform) {
    const int runs = 60000;
    std::map<std::vector<int32_t>, int> counts;
    std::vector<int32_t> work(3);
    int swapped = 0;
    for (int r = 0; r < runs; ++r) {
        std::vector<int32_t> two = {1, 2};
        RANDPERM(two.data(), work.data(), nullptr, 2, s1, s2, s3);
        swapped += two[0] == 2;
        std::vector<int32_t> three = {1, 2, 3};
        RANDPERM(three.data(), work.data(), nullptr, 3, s1, s2, s3);
        ++counts[three];
    }
    // Binomial sd for 60000 draws at 1/2 is about 122; 5 sd.
    EXPECT_NEAR(swapped, runs / 2, 610);
    // The sum below runs only over orders that occurred, so a missing order would add nothing to
    // it; the count of six has to hold first.
    ASSERT_EQ(counts.size(), 6u);
    double chi2 = 0.0;
    for (const auto& [order, count] : counts) {
        // The expected count is 10000 per order; an order seen 10100 times adds 100 * 100 / 10000
        // = 1.
        const double e = runs / 6.0;
        chi2 += (count - e) * (count - e) / e;
    }
    // 5 degrees of freedom: 20.5 is the 0.999 quantile.
    EXPECT_LT(chi2, 20.5);
}

TEST_F(PermutationsTest, PermWithinKeepsEveryStratumsMultiset) {
    // Values in A, strata in B (mode 1); a row of stratum 4 (outside 1..3)
    // gets 0, the one-row stratum 3 keeps its value.
    const std::vector<int32_t> strata = {1, 2, 1, 1, 2, 3, 2, 1, 4, 2};
    const std::vector<int32_t> values = {5, 6, 7, 5, 8, 9, 6, 1, 3, 2};
    std::vector<int32_t> work(10), w1(10), w2(10);
    bool moved = false;
    for (int round = 0; round < 30; ++round) {
        // Fresh copies are needed each round, because the call overwrites row 8 with 0.
        std::vector<int32_t> a = values, b = strata;
        int32_t status = -1;
        PERMWITHIN(a.data(), b.data(), 2, 3, 1, work.data(), w1.data(), w2.data(), 10, s1, s2, s3, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(b, strata);
        // Stratum 1, for example, owns rows 0, 2, 3 and 7 with the values 5, 7, 5, 1, so both
        // sorted lists must be 1, 5, 5, 7.
        for (int32_t s = 1; s <= 3; ++s) {
            std::vector<int32_t> got, want;
            for (size_t i = 0; i < a.size(); ++i)
                if (strata[i] == s) {
                    got.push_back(a[i]);
                    want.push_back(values[i]);
                }
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got, want) << "stratum " << s;
        }
        EXPECT_EQ(a[5], 9);
        EXPECT_EQ(a[8], 0);
        moved = moved || a != values;
    }
    EXPECT_TRUE(moved);

    // Mode 2: the values are B, the strata A (count A).
    std::vector<int32_t> a = strata, b = values;
    int32_t status = -1;
    // The arrays swap roles, so the stratum count 3 now stands in the first count's place.
    PERMWITHIN(a.data(), b.data(), 3, 99, 2, work.data(), w1.data(), w2.data(), 10, s1, s2, s3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(a, strata);
    EXPECT_EQ(b[5], 9);
    EXPECT_EQ(b[8], 0);
    std::vector<int32_t> sortedB = b, sortedValues = values;
    // The 3 in row 8 is replaced before sorting, while the index still means that row.
    sortedValues[8] = 0;
    std::sort(sortedB.begin(), sortedB.end());
    std::sort(sortedValues.begin(), sortedValues.end());
    EXPECT_EQ(sortedB, sortedValues);
}

} // namespace
