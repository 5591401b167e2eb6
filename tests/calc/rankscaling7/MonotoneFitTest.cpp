// The stack form of the monotone regression against hand-worked fits and,
// bit for bit, against the shared kernel MONOT on random inputs with ties.
#include "CalcRunFixture.h"

#include "calc/MonotoneRegression.h"
#include "calc/TextFile.h"
#include "rankscaling7/MonotoneFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using rankscaling::MonotoneFit;

// Adds nothing to the shared fixture but a suite name. The hand-worked fits run purely in memory;
// the comparisons with MONOT also open RESULT.TXT, because that kernel takes an output file as an
// argument.
class MonotoneFitTest : public testsupport::CalcRunFixture {};

// Tie mode 2. The three distances tied at dissimilarity 2 average (1 + 2 + 3) / 3 = 2, which is
// below the 4 in front of them, so all four positions pool to (4 + 1 + 2 + 3) / 4 = 2.5. The
// closing 5 is already larger and stands alone.
TEST_F(MonotoneFitTest, SecondaryTiesShareOneDisparity) {
    std::vector<float> diss = {1, 2, 2, 2, 3}, dist = {4, 1, 2, 3, 5}, disp(5);
    std::vector<std::int32_t> ids = {1, 2, 3, 4, 5};
    MonotoneFit fit;
    fit.allocate(5);
    std::int32_t blocks = 0, tied = 0;
    fit.fit(dist.data(), disp.data(), diss.data(), 5, ids.data(), 2, blocks, tied);
    EXPECT_EQ(disp, (std::vector<float>{2.5f, 2.5f, 2.5f, 2.5f, 5.0f}));
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(tied, 3);
}

// Tie mode 1 sorts the distances inside a tie block and moves the identifiers with them: 5, 3
// becomes 3, 5 and 12, 13 becomes 13, 12. The sequence then rises throughout, so nothing is pooled
// and each disparity equals its distance. Both dist and ids are changed in place.
TEST_F(MonotoneFitTest, PrimaryTiesReorderDistancesAndIdentifiers) {
    std::vector<float> diss = {1, 2, 2, 3}, dist = {1, 5, 3, 6}, disp(4);
    std::vector<std::int32_t> ids = {11, 12, 13, 14};
    MonotoneFit fit;
    fit.allocate(4);
    std::int32_t blocks = 0, tied = 0;
    fit.fit(dist.data(), disp.data(), diss.data(), 4, ids.data(), 1, blocks, tied);
    EXPECT_EQ(dist, (std::vector<float>{1, 3, 5, 6}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{11, 13, 12, 14}));
    EXPECT_EQ(disp, (std::vector<float>{1, 3, 5, 6}));
}

// Each new distance is below the mean so far, so pooling runs back to the start: 3.5, then 3, then
// 10 / 4 = 2.5. All dissimilarities differ, hence no tie block is counted even though the
// disparities come out equal.
TEST_F(MonotoneFitTest, DecreasingDistancesPoolIntoTheirMean) {
    std::vector<float> diss = {1, 2, 3, 4}, dist = {4, 3, 2, 1}, disp(4);
    std::vector<std::int32_t> ids = {1, 2, 3, 4};
    MonotoneFit fit;
    fit.allocate(4);
    std::int32_t blocks = 0, tied = 0;
    fit.fit(dist.data(), disp.data(), diss.data(), 4, ids.data(), 1, blocks, tied);
    EXPECT_EQ(disp, (std::vector<float>(4, 2.5f)));
    EXPECT_EQ(blocks, 0);
}

// A tie block as long as the pairs of a large sparse table that share no
// species (here 98,000 of 100,000 positions) is sorted in bulk. Where its
// distances all differ the fit is the shared kernel's bit for bit; equal
// distances (a few values repeated, both zeros among them) keep the order
// they came in, as a stable sort by value gives them.
TEST_F(MonotoneFitTest, ALongTieBlockIsSortedInBulk) {
    constexpr std::size_t n = 100000, distinctHead = 2000;
    for (const bool repeated : {false, true}) {
        SCOPED_TRACE(repeated ? "repeated distances" : "distinct distances");
        std::vector<float> diss(n, 1.0f), dist(n), disp(n);
        std::vector<std::int32_t> ids(n);
        // The head rises from 0 to 1999/2000, all different and below the 1.0 filling the rest, so
        // the input stays ascending and holds exactly one tie block.
        for (std::size_t i = 0; i < distinctHead; ++i)
            diss[i] = static_cast<float>(i) / static_cast<float>(distinctHead);
        std::uint32_t s = 77;
        for (std::size_t i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            ids[i] = static_cast<std::int32_t>(i + 1);
            // Distinct: the position scrambled by an odd multiplier modulo
            // 2^17, exact in single precision.
            const auto scrambled = static_cast<float>((i * 40503u) & 0x1ffffu) / 131072.0f;
            // The top four bits of s run from 0 to 15, so about a quarter of the positions take
            // one of the four levels. The two zeros compare equal though their bits differ, so
            // neither may be moved ahead of the other.
            const float levels[] = {0.0f, -0.0f, 0.25f, 0.5f};
            dist[i] = repeated && (s >> 28) < 4 ? levels[s >> 28] : scrambled;
        }
        struct Entry {
            float value;
            std::int32_t id;
        };
        // Built before the fit, which overwrites dist and ids. The head is left out because its
        // positions are untied and keep their order.
        std::vector<Entry> expected;
        for (std::size_t i = distinctHead; i < n; ++i)
            expected.push_back({dist[i], ids[i]});
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Entry& a, const Entry& b) { return a.value < b.value; });
        // Copies for the shared kernel, also taken before the fit so that both start from the same
        // order.
        std::vector<float> distK = dist, dispK(n), blockDist(n), sortScratch(n);
        std::vector<std::int32_t> idsK = ids, markers(n), blockIds(n), sortIndex(n);

        MonotoneFit fit;
        fit.allocate(static_cast<std::int32_t>(n));
        std::int32_t blocks = 0, tied = 0;
        fit.fit(dist.data(), disp.data(), diss.data(), static_cast<std::int32_t>(n), ids.data(), 1, blocks,
                tied);
        EXPECT_EQ(blocks, 1);
        EXPECT_EQ(tied, static_cast<std::int32_t>(n - distinctHead));
        for (std::size_t i = distinctHead; i < n; ++i) {
            const Entry& e = expected[i - distinctHead];
            ASSERT_TRUE(dist[i] == e.value && ids[i] == e.id) << "position " << i;
        }
        EXPECT_TRUE(std::is_sorted(disp.begin(), disp.end()));
        // The comparison with MONOT is made for distinct distances alone, where the sorted order
        // of the block is unique.
        if (repeated)
            continue;
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        std::int32_t blocksK = 0, tiedK = 0, status = 0;
        calc::MONOT(markers.data(), distK.data(), dispK.data(), diss.data(), static_cast<std::int32_t>(n),
                    blockDist.data(), blockIds.data(), sortScratch.data(), sortIndex.data(), idsK.data(), 1,
                    blocksK, tiedK, status, out);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(idsK, ids);
        EXPECT_EQ(distK, dist);
        EXPECT_EQ(dispK, disp);
    }
}

struct RandomCase {
    int tieMode;
    int n;
    int levels; // distinct dissimilarity values (few: many ties)
    std::uint32_t seed;
};

// Takes the fixture from MonotoneFitTest and adds only the parameter, since a fixture class can be
// combined with WithParamInterface but not with a second test base.
class SameAsSharedKernel : public MonotoneFitTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(SameAsSharedKernel, BitForBitOverSuccessiveIterations) {
    const RandomCase c = GetParam();
    std::uint32_t s = c.seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    const auto n = static_cast<std::size_t>(c.n);
    std::vector<float> diss(n);
    // Truncation leaves whole numbers from 0 to levels - 1, so equal values are exactly equal and
    // sorting brings them together as tie blocks.
    for (std::size_t i = 0; i < n; ++i)
        diss[i] = static_cast<float>(static_cast<int>(next() * static_cast<float>(c.levels)));
    std::sort(diss.begin(), diss.end());
    std::vector<std::int32_t> idsA(n), idsB(n);
    for (std::size_t i = 0; i < n; ++i)
        idsA[i] = idsB[i] = static_cast<std::int32_t>(i + 1);
    // Distances by identifier: a trend with noise, some values repeated.
    std::vector<float> byId(n + 1);
    // One object and one set of work arrays serve all four iterations, so anything left over from
    // an earlier fit would show up as a difference.
    MonotoneFit fit;
    fit.allocate(c.n);
    std::vector<std::int32_t> markers(n), blockIds(n), sortIndex(n);
    std::vector<float> blockDist(n), sortScratch(n);
    calc::TextFile out;
    ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
    for (int iteration = 0; iteration < 4; ++iteration) {
        for (std::size_t id = 1; id <= n; ++id)
            byId[id] = next() < 0.1f ? 1.0f : static_cast<float>(id) * 0.01f + 3.0f * next();
        std::vector<float> distA(n), distB(n), dispA(n), dispB(n);
        // Each side looks up distances through its own identifiers, which keep the order the
        // previous iteration left. The dissimilarities need no such lookup, as identifiers move
        // only among equal ones.
        for (std::size_t i = 0; i < n; ++i) {
            distA[i] = byId[static_cast<std::size_t>(idsA[i])];
            distB[i] = byId[static_cast<std::size_t>(idsB[i])];
        }
        std::int32_t blocksA = 0, tiedA = 0, blocksB = 0, tiedB = 0, status = 0;
        calc::MONOT(markers.data(), distA.data(), dispA.data(), diss.data(), c.n, blockDist.data(),
                    blockIds.data(), sortScratch.data(), sortIndex.data(), idsA.data(), c.tieMode, blocksA,
                    tiedA, status, out);
        ASSERT_EQ(status, 0);
        fit.fit(distB.data(), dispB.data(), diss.data(), c.n, idsB.data(), c.tieMode, blocksB, tiedB);
        EXPECT_EQ(blocksA, blocksB);
        EXPECT_EQ(tiedA, tiedB);
        // Stops here on a difference, since the next iteration would otherwise feed the two fits
        // different inputs.
        ASSERT_EQ(idsA, idsB) << "iteration " << iteration;
        ASSERT_EQ(distA, distB) << "iteration " << iteration;
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(dispA[i], dispB[i]) << "position " << i << " iteration " << iteration;
    }
}

// The sizes include the edges: a single position with no neighbour to tie or pool with, and two
// positions forming one block that fills the input. With 100000 levels for 3000 positions ties are
// rare.
INSTANTIATE_TEST_SUITE_P(Cases, SameAsSharedKernel,
                         ::testing::Values(RandomCase{1, 2000, 40, 1}, RandomCase{2, 2000, 40, 2},
                                           RandomCase{1, 3000, 100000, 3}, RandomCase{2, 500, 3, 4},
                                           RandomCase{0, 1000, 30, 5}, RandomCase{1, 1, 1, 6},
                                           RandomCase{2, 2, 1, 7},
                                           // Mostly tie blocks of two to four positions.
                                           RandomCase{1, 6000, 2000, 8}, RandomCase{1, 3001, 900, 9},
                                           // Tie blocks of a few thousand positions.
                                           RandomCase{1, 24000, 8, 10}));

} // namespace
