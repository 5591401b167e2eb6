// The private ranking sort must give the shared index sort's permutation
// exactly, including the order it leaves equal values in (the order of tied
// dissimilarities changes the summation order of every later iteration).
#include "calc/MonotoneRegression.h"
#include "rankscaling7/RankSort.h"

#include <gtest/gtest.h>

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

} // namespace
