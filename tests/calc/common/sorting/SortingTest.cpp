/*
 * Checks the two in-place sorts, HEAPSORTR for floats and HEAPSORTI for integers, and INDEXSORT,
 * which leaves the keys alone and returns their ascending order as one-based positions. Results
 * are compared with std::sort; ties are pinned separately, because equal keys must end in one
 * particular order that std::sort does not promise.
 */
#include "calc/Sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using calc::HEAPSORTI;
using calc::HEAPSORTR;
using calc::INDEXSORT;

std::vector<std::vector<float>> realCases() {
    std::vector<std::vector<float>> cases = {
        {3.0f, -1.0f, 0.0f, 2.5f, -7.25f, 0.0f, 1e30f, -1e-30f},
        {5, 5, 5, 5, 5},
        {1},
        {2, 1},
    };
    std::vector<float> up(10000), down(10000), random(10001);
    // A fixed seed keeps the data the same from run to run. The 101 possible integers spread over
    // 10,001 places force ties, and quarters are exact in a float.
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> d(-50, 50); // many ties
    for (int i = 0; i < 10000; ++i) {
        up[i] = static_cast<float>(i) * 0.5f;
        down[i] = static_cast<float>(10000 - i);
    }
    for (auto& v : random)
        v = static_cast<float>(d(gen)) / 4.0f;
    cases.push_back(up);
    cases.push_back(down);
    cases.push_back(random);
    return cases;
}

TEST(SortingTest, RealsAndIndexSortAscend) {
    for (const auto& input : realCases()) {
        SCOPED_TRACE(input.size());
        std::vector<float> expected = input;
        std::sort(expected.begin(), expected.end());

        std::vector<float> a = input;
        HEAPSORTR(static_cast<int32_t>(a.size()), a.data());
        EXPECT_EQ(a, expected);

        const std::vector<float> keys = input;
        std::vector<int32_t> idx(keys.size(), -1);
        INDEXSORT(static_cast<int32_t>(keys.size()), keys.data(), idx.data());
        EXPECT_EQ(keys, input) << "keys untouched";
        // Sorting a copy of the indexes must give 1 to n, which rules out repeated or missing
        // positions that equal keys could hide.
        std::vector<int32_t> seen = idx;
        std::sort(seen.begin(), seen.end());
        for (size_t j = 0; j < seen.size(); ++j)
            ASSERT_EQ(seen[j], static_cast<int32_t>(j + 1)) << "not a permutation of 1..n";
        // Indexes count from one, hence the minus 1. Keys {2, 1} give indexes {2, 1}, and keys[2 -
        // 1] is the smallest value.
        for (size_t j = 0; j < idx.size(); ++j)
            ASSERT_EQ(keys[idx[j] - 1], expected[j]);
    }
}

TEST(SortingTest, EqualKeysEndInTheProceduresOrder) {
    // Worked by hand through the heapsort: two equal keys are swapped,
    // three equal keys end as 2, 3, 1.
    const float two[2] = {4.0f, 4.0f};
    std::vector<int32_t> idx(2);
    INDEXSORT(2, two, idx.data());
    EXPECT_EQ(idx, (std::vector<int32_t>{2, 1}));
    const float three[3] = {1.0f, 1.0f, 1.0f};
    idx.assign(3, 0);
    INDEXSORT(3, three, idx.data());
    EXPECT_EQ(idx, (std::vector<int32_t>{2, 3, 1}));
    // -0.0 and 0.0 are equal keys: they change places like any tie.
    float zeros[2] = {-0.0f, 0.0f};
    HEAPSORTR(2, zeros);
    // The sign bit is tested because == treats both zeros as equal and could not show the
    // exchange.
    EXPECT_FALSE(std::signbit(zeros[0]));
    EXPECT_TRUE(std::signbit(zeros[1]));

    const float one = 9.0f;
    int32_t single = 0;
    INDEXSORT(1, &one, &single);
    EXPECT_EQ(single, 1);
}

TEST(SortingTest, IntegersAreMovedExactly) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so passing the integers through single
    // precision would change them. The smallest integer is written as a subtraction because its
    // positive counterpart does not fit in 32 bits.
    std::vector<int32_t> v = {16777217, 16777219, -3, 0, 2147483647, 16777218, -2147483647 - 1, 16777217};
    std::vector<int32_t> expected = v;
    std::sort(expected.begin(), expected.end());
    HEAPSORTI(static_cast<int32_t>(v.size()), v.data());
    EXPECT_EQ(v, expected);
}

TEST(SortingTest, CountsBelowOneTouchNothing) {
    for (int32_t n : {0, -1}) {
        // The pairs are in descending order, so any sorting would be visible, and -7 is no valid
        // index.
        int32_t iv[2] = {2, 1};
        float rv[2] = {2, 1};
        int32_t idx[2] = {-7, -7};
        HEAPSORTI(n, iv);
        HEAPSORTR(n, rv);
        INDEXSORT(n, rv, idx);
        EXPECT_EQ(iv[0], 2);
        EXPECT_EQ(rv[0], 2.0f);
        EXPECT_EQ(idx[0], -7);
        EXPECT_EQ(idx[1], -7);
    }
}

} // namespace
