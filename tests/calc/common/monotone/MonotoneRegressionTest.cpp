// NEGINDEX and MONOT: the worked examples, block bookkeeping, and long
// random sequences against a pool-adjacent-violators fit written here.
#include "calc/MonotoneRegression.h"

#include "TempDir.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

// Runs each test inside a temporary folder, because the error text goes to TAVREL.ERR in the
// current folder, where the last test reads it. SetUp also opens the output file that MONOT and
// UPSAT1 take as their last argument.
class MonotoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    void TearDown() override {
        out_.close();
        // The old folder is restored while dir_ still exists, since members are destroyed only
        // after TearDown.
        std::filesystem::current_path(previous_);
    }

    struct Fit {
        std::vector<float> distances;
        std::vector<std::int32_t> identifiers;
        std::vector<float> disparities;
        std::vector<std::int32_t> markers;
        // Starting at -1 exposes a call that does not set these, since 0 is a result the tests
        // expect.
        std::int32_t tieBlocks = -1;
        std::int32_t tiedElements = -1;
        std::int32_t status = -1;
    };

    // Distances and identifiers are taken by value because MONOT can reorder them in place; the
    // changed copies go back in Fit. Callers pass dissimilarities in ascending order, one for each
    // distance. Without identifiers, the positions 1 to n are used.
    Fit monot(const std::vector<float>& dissimilarities, std::vector<float> distances, std::int32_t tieMode,
              std::vector<std::int32_t> identifiers = {}) {
        const auto n = static_cast<std::int32_t>(distances.size());
        if (identifiers.empty()) {
            identifiers.resize(distances.size());
            std::iota(identifiers.begin(), identifiers.end(), 1);
        }
        Fit fit;
        fit.disparities.assign(distances.size(), -99.0f);
        fit.markers.assign(distances.size(), -99);
        std::vector<float> blockDistances(distances.size());
        std::vector<std::int32_t> blockIds(distances.size());
        std::vector<float> scratch(distances.size());
        std::vector<std::int32_t> sortIndex(distances.size());
        calc::MONOT(fit.markers.data(), distances.data(), fit.disparities.data(), dissimilarities.data(), n,
                    blockDistances.data(), blockIds.data(), scratch.data(), sortIndex.data(),
                    identifiers.data(), tieMode, fit.tieBlocks, fit.tiedElements, fit.status, out_);
        fit.distances = distances;
        fit.identifiers = identifiers;
        return fit;
    }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

// Weighted pool-adjacent-violators (Barlow et al. 1972): the isotonic
// least-squares fit of values with weights, in double precision.
std::vector<double> pava(const std::vector<double>& values, const std::vector<double>& weights) {
    struct Block {
        // The sum holds value times weight, so sum / weight is the mean of the block. The count is
        // kept apart from the weight because a whole tie block can enter as one value weighted by
        // its length.
        double sum;
        double weight;
        std::size_t count;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < values.size(); ++i) {
        blocks.push_back({values[i] * weights[i], weights[i], 1});
        // A merge can put the new last block below the one before it, so the check repeats
        // backwards. Values {4, 2, 5} with weights {1, 3, 1}: 2 is below 4, so they merge to sum
        // 10 and weight 4, mean 2.5; 5 is above that and stays alone.
        while (blocks.size() > 1) {
            const Block& b = blocks.back();
            const Block& a = blocks[blocks.size() - 2];
            if (a.sum / a.weight < b.sum / b.weight)
                break;
            // Both a and b refer to elements of the vector, so the merged block is built as a
            // separate object before pop_back removes b.
            const Block merged{a.sum + b.sum, a.weight + b.weight, a.count + b.count};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    std::vector<double> fit;
    for (const Block& b : blocks)
        fit.insert(fit.end(), b.count, b.sum / b.weight);
    return fit;
}

// Checks that the markers partition 1..n into blocks of equal disparity.
void expectConsistentBlocks(const std::vector<std::int32_t>& markers, const std::vector<float>& disparities) {
    // Positions count from 1. The first marker of a block holds its size and the last one the
    // position of the first; a marker of zero or less stands for a block of one. With 4 in the
    // first marker, 1 in the fourth and 0 in the fifth, positions 1 to 4 form a block and 5 stands
    // alone.
    const auto n = static_cast<std::int32_t>(markers.size());
    std::int32_t p = 1;
    while (p <= n) {
        const std::int32_t size = markers[p - 1] > 0 ? markers[p - 1] : 1;
        // Returns before a wrong size can send the indexes below past the end of the vectors.
        ASSERT_LE(p + size - 1, n);
        if (size > 1) {
            EXPECT_EQ(markers[p + size - 2], p) << "back pointer of the block at " << p;
        }
        for (std::int32_t q = p + 1; q < p + size; ++q)
            EXPECT_EQ(disparities[q - 1], disparities[p - 1]);
        if (p > 1) {
            EXPECT_LT(disparities[p - 2], disparities[p - 1]) << "neighbouring blocks must rise";
        }
        p += size;
    }
}

TEST(NegIndex, SortsAscendingAndDescendingWithTheGivenIndex) {
    struct Case {
        std::int32_t direction;
        std::vector<float> values;
        std::vector<std::int32_t> index;
        std::vector<float> sorted;
    };
    const Case cases[] = {
        {1, {1, 1, 2, 2, 3, 3}, {4, 2, 3, 6, 1, 5}, {1, 1, 2, 2, 3, 3}},
        {-1, {3, 3, 2, 2, 1, 1}, {1, 5, 3, 6, 4, 2}, {-3, -3, -2, -2, -1, -1}},
        {0, {3, 3, 2, 2, 1, 1}, {1, 5, 3, 6, 4, 2}, {-3, -3, -2, -2, -1, -1}},
    };
    for (const Case& c : cases) {
        // The 1s stand at positions 2 and 4 but are expected in the order 4, 2, so the exact order
        // among equal values is part of the test. For directions -1 and 0 the values fall, and the
        // third array holds them negated, which makes it rise.
        std::vector<float> values{3, 1, 2, 1, 3, 2};
        std::vector<std::int32_t> index(6);
        std::vector<float> sorted(6);
        calc::NEGINDEX(values.data(), index.data(), sorted.data(), 6, c.direction);
        EXPECT_EQ(values, c.values) << "direction " << c.direction;
        EXPECT_EQ(index, c.index) << "direction " << c.direction;
        EXPECT_EQ(sorted, c.sorted) << "direction " << c.direction;
    }
}

TEST(NegIndex, IndexIsAPermutationOfALongVector) {
    std::vector<float> values(1001);
    std::uint32_t state = 7;
    // The fixed seed gives the same sequence in each run. The remainder by 97 leaves at most 97
    // different values among 1001, so ties are certain.
    for (auto& v : values) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state % 97);
    }
    const std::vector<float> input = values;
    std::vector<std::int32_t> index(values.size());
    std::vector<float> sorted(values.size());
    calc::NEGINDEX(values.data(), index.data(), sorted.data(), 1001, 1);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], input[static_cast<std::size_t>(index[i] - 1)]);
    // With ties, a position used twice could still point to an equal value and pass the check
    // above, so the sorted index must be exactly 1 to 1001.
    std::vector<std::int32_t> seen = index;
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], static_cast<std::int32_t>(i + 1));
}

TEST_F(MonotoneTest, SmallCasesWithoutTies) {
    struct Case {
        const char* what;
        std::vector<float> distances;
        std::vector<float> disparities;
    };
    // In the last case 6 and 1 pool to 3.5, which is below 5, so all three pool to 12 / 3 = 4.
    const Case cases[] = {
        {"one position", {4}, {4}},
        {"already rising", {1, 2, 2.5f, 7}, {1, 2, 2.5f, 7}},
        {"strictly falling: one block", {4, 3, 2, 1, 0}, {2, 2, 2, 2, 2}},
        {"a single violator", {1, 3, 2, 4}, {1, 2.5f, 2.5f, 4}},
        {"equal means merge without changing the fit", {1, 2, 2, 3}, {1, 2, 2, 3}},
        {"violator reaching back", {5, 6, 1, 7}, {4, 4, 4, 7}},
    };
    for (const Case& c : cases) {
        // Numbers rising from 1 rule out ties, so both tie counts must be 0 and the distances must
        // keep their order.
        std::vector<float> diss(c.distances.size());
        std::iota(diss.begin(), diss.end(), 1.0f);
        const Fit fit = monot(diss, c.distances, calc::MonotPrimaryTies);
        EXPECT_EQ(fit.status, 0) << c.what;
        EXPECT_EQ(fit.disparities, c.disparities) << c.what;
        EXPECT_EQ(fit.tieBlocks, 0) << c.what;
        EXPECT_EQ(fit.tiedElements, 0) << c.what;
        EXPECT_EQ(fit.distances, c.distances) << c.what;
    }
}

TEST_F(MonotoneTest, TieCountsInEveryMode) {
    for (std::int32_t mode : {0, 1, 2, 7}) {
        // The two 1s and the three 2s make two blocks with five elements; the single 3 is not
        // counted. The mode must not change this.
        const Fit fit = monot({1, 1, 2, 2, 2, 3}, {1, 2, 3, 4, 5, 6}, mode);
        EXPECT_EQ(fit.tieBlocks, 2) << "mode " << mode;
        EXPECT_EQ(fit.tiedElements, 5) << "mode " << mode;
    }
}

TEST_F(MonotoneTest, SecondaryApproachPoolsEachTieBlock) {
    // The tied distances 1, 2 and 3 act as their mean 2 with weight 3. The 4 before them is
    // larger, so the first four positions get (4 + 6) / 4 = 2.5.
    const Fit fit = monot({1, 2, 2, 2, 3}, {4, 1, 2, 3, 5}, calc::MonotSecondaryTies);
    EXPECT_EQ(fit.status, 0);
    EXPECT_EQ(fit.disparities, (std::vector<float>{2.5f, 2.5f, 2.5f, 2.5f, 5}));
    EXPECT_EQ(fit.distances, (std::vector<float>{4, 1, 2, 3, 5}));
    EXPECT_EQ(fit.markers[0], 4);
    EXPECT_EQ(fit.markers[3], 1);
    EXPECT_EQ(fit.markers[4], 0);
}

TEST_F(MonotoneTest, PrimaryApproachSortsWithinTieBlocks) {
    // The 5 and 3 of the tie block change places, and identifiers 12 and 13 with them. The
    // distances then rise, so nothing is pooled.
    const Fit fit = monot({1, 2, 2, 3}, {1, 5, 3, 6}, calc::MonotPrimaryTies, {11, 12, 13, 14});
    EXPECT_EQ(fit.status, 0);
    EXPECT_EQ(fit.distances, (std::vector<float>{1, 3, 5, 6}));
    EXPECT_EQ(fit.identifiers, (std::vector<std::int32_t>{11, 13, 12, 14}));
    EXPECT_EQ(fit.disparities, (std::vector<float>{1, 3, 5, 6}));
    // Unequal distances within the tie block cost nothing.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fit.distances[i], fit.disparities[i]);
}

TEST_F(MonotoneTest, LongRandomSequencesMatchPoolAdjacentViolators) {
    const std::size_t n = 10000;
    std::uint32_t state = 99;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the other 24 by 2 to the power 24, which gives a value
        // from 0 up to but not including 1.
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    std::vector<float> diss(n);
    for (auto& d : diss)
        d = static_cast<float>(static_cast<int>(next() * 3000.0)); // many ties
    std::sort(diss.begin(), diss.end());
    std::vector<float> distances(n);
    for (std::size_t i = 0; i < n; ++i)
        distances[i] = static_cast<float>(static_cast<double>(i) / n + 0.8 * next()); // rising with noise

    // Tie blocks of the dissimilarities.
    std::vector<std::pair<std::size_t, std::size_t>> blocks; // start, length
    for (std::size_t i = 0; i < n;) {
        std::size_t e = i + 1;
        while (e < n && diss[e] == diss[i])
            ++e;
        blocks.emplace_back(i, e - i);
        i = e;
    }

    for (std::int32_t mode : {calc::MonotPrimaryTies, calc::MonotSecondaryTies}) {
        std::vector<std::int32_t> ids(n);
        std::iota(ids.begin(), ids.end(), 1);
        const Fit fit = monot(diss, distances, mode, ids);
        ASSERT_EQ(fit.status, 0);
        std::vector<double> expected;
        if (mode == calc::MonotPrimaryTies) {
            // For the primary approach the reference sorts the distances inside each tie block and
            // then fits them with equal weights.
            std::vector<double> values(distances.begin(), distances.end());
            for (const auto& [start, length] : blocks)
                std::sort(values.begin() + static_cast<long>(start),
                          values.begin() + static_cast<long>(start + length));
            expected = pava(values, std::vector<double>(n, 1.0));
            // Distances come back sorted within tie blocks, identifiers with them.
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(fit.distances[i], static_cast<float>(values[i]));
                // The identifiers went in as 1 to n, so each one minus 1 is the place its distance
                // came from.
                EXPECT_EQ(fit.distances[i], distances[static_cast<std::size_t>(fit.identifiers[i] - 1)]);
            }
        } else {
            // For the secondary approach a tie block enters the reference as one value, its mean,
            // weighted by its length; the fitted value is then repeated for the whole block.
            std::vector<double> means;
            std::vector<double> weights;
            for (const auto& [start, length] : blocks) {
                double sum = 0.0;
                for (std::size_t i = start; i < start + length; ++i)
                    sum += distances[i];
                means.push_back(sum / static_cast<double>(length));
                weights.push_back(static_cast<double>(length));
            }
            const std::vector<double> pooled = pava(means, weights);
            for (std::size_t b = 0; b < blocks.size(); ++b)
                expected.insert(expected.end(), blocks[b].second, pooled[b]);
            EXPECT_EQ(fit.distances, distances);
        }
        ASSERT_EQ(expected.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_NEAR(fit.disparities[i], expected[i], 1e-4) << "mode " << mode << " position " << i;
        expectConsistentBlocks(fit.markers, fit.disparities);
        if (mode == calc::MonotSecondaryTies)
            for (const auto& [start, length] : blocks)
                for (std::size_t i = start + 1; i < start + length; ++i) {
                    ASSERT_EQ(fit.disparities[i], fit.disparities[start]);
                }
    }
}

TEST_F(MonotoneTest, NegativeMarkerIsReportedAsFailureToConverge) {
    std::vector<float> disparities{3, 1, 2};
    // UPSAT1 is called directly with a handmade list that has -1 at position 1, where k stands.
    // Code 116 must come back both as the return value and in status.
    std::vector<std::int32_t> markers{-1, 0, 0};
    std::int32_t k = 1;
    bool up = false;
    bool down = true;
    std::int32_t status = 0;
    EXPECT_EQ(calc::UPSAT1(disparities.data(), k, up, down, markers.data(), 3, status, out_), 116);
    EXPECT_EQ(status, 116);
    EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")),
              "Failure to converge on a solution. Procedure aborted. Check contents of data file.\r\n");
}

} // namespace
