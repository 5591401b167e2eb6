// The private ranking sort must give the shared index sort's permutation
// exactly, including the order it leaves equal values in (the order of tied
// dissimilarities changes the summation order of every later iteration).
#include "calc/MonotoneRegression.h"
#include "rankscaling7/RankSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct SortCase {
    int n;
    int levels; // distinct values drawn (few: many ties); 0: signed zeros
    std::uint32_t seed;
};

class RankSortSameAsShared : public ::testing::TestWithParam<SortCase> {};

TEST_P(RankSortSameAsShared, SamePermutationAndValues) {
    const SortCase c = GetParam();
    std::uint32_t s = c.seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    const auto n = static_cast<std::size_t>(c.n);
    std::vector<float> shared(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (c.levels == 0)
            shared[i] = next() < 0.5f ? -0.0f : 0.0f;
        else
            shared[i] = static_cast<float>(static_cast<int>(next() * static_cast<float>(c.levels))) * 0.37f;
    }
    std::vector<float> mine = shared, scratch(n);
    std::vector<std::int32_t> sharedIndex(n), myIndex(n);
    calc::NEGINDEX(shared.data(), sharedIndex.data(), scratch.data(), c.n, 1);
    const std::vector<float> input = mine;
    // On one thread and with the passes shared out among several.
    for (const std::int32_t threads : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        mine = input;
        rankscaling::RankSort sort;
        sort.sort(mine.data(), myIndex.data(), c.n, threads);
        EXPECT_EQ(myIndex, sharedIndex);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(std::signbit(mine[i]), std::signbit(shared[i])) << "position " << i;
        EXPECT_EQ(mine, shared);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RankSortSameAsShared,
                         ::testing::Values(SortCase{499500, 300, 8},  // a 1,000-row matrix, long ties
                                           SortCase{124750, 5000, 1}, // a 500-row matrix, ties throughout
                                           SortCase{20001, 20, 2}, SortCase{7777, 1000000, 3},
                                           SortCase{1000, 0, 4}, SortCase{2, 1, 5}, SortCase{1, 1, 6},
                                           SortCase{0, 1, 7}));

// The share of the sort reported as it goes only moves forward, ends at
// the whole exactly when the values are sorted, and a stop asked for halfway
// ends the sort there. Passes shared out among threads weigh less (the
// caller weighs the sort by work() against its other parts); a sort too
// small to share any pass weighs the same on any number of threads.
TEST(RankSortProgress, MovesForwardToTheWholeAndStopsWhenAsked) {
    const std::int32_t n = 499500;
    std::uint32_t s = 11;
    std::vector<float> input(static_cast<std::size_t>(n));
    for (float& v : input) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s >> 8);
    }
    std::vector<std::int32_t> index(input.size());
    for (const std::int32_t threads : {1, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::vector<float> values = input;
        std::vector<double> shares;
        rankscaling::RankSort sort;
        ASSERT_TRUE(sort.sort(values.data(), index.data(), n, threads, [&](double done) {
            shares.push_back(done);
            return false;
        }));
        ASSERT_GE(shares.size(), 20u);
        for (std::size_t i = 1; i < shares.size(); ++i)
            ASSERT_GE(shares[i], shares[i - 1]) << i;
        EXPECT_GT(shares.front(), 0.0);
        EXPECT_EQ(shares.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

        values = input;
        double last = 0.0;
        EXPECT_FALSE(sort.sort(values.data(), index.data(), n, threads, [&](double done) {
            last = done;
            return done >= 0.5;
        }));
        EXPECT_GE(last, 0.5);
        EXPECT_LT(last, 0.7);
    }
    EXPECT_LT(rankscaling::RankSort::work(n, 8), 0.75 * rankscaling::RankSort::work(n, 1));
    EXPECT_EQ(rankscaling::RankSort::work(1000, 8), rankscaling::RankSort::work(1000, 1));
    EXPECT_EQ(rankscaling::RankSort::work(0, 8), 0.0);
}

} // namespace
