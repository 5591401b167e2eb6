// Invariants of the restricted permutations of the nested designs and of
// the paired shuffle: what each scheme must keep, whatever it draws.
#include "distvariance7/ShuffConstr.h"

#include "CalcRunFixture.h"

#include "calc/Random.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using distvariance::RandStreams;
using distvariance::SHUFFCONSTR;
using distvariance::ShuffleWork;

// Keeps the random streams, the report file and the work arrays for one test. The streams are
// seeded once, so successive shuffles in a test continue the same sequence and draw new
// arrangements.
class ShuffConstrTest : public testsupport::CalcRunFixture {
  protected:
    // The global generator state is reset before seeding, so that what a test draws does not
    // depend on tests that ran earlier.
    void SetUp() override {
        CalcRunFixture::SetUp();
        calc::RANDSTATE = calc::RandState{};
        std::int32_t seed = -77;
        calc::UNIFRAND(seed, rng_.s1, rng_.s2, rng_.s3);
        out_.open("SHUFFLE.TXT", calc::TextFile::Mode::Write);
    }
    // Shuffles both label vectors in place and returns the code of SHUFFCONSTR, 0 on success. In
    // these tests mode 1 permutes shuff inside the levels of within, while mode 0 moves whole
    // (shuff, within) cells. The two vectors must be equally long, as n is taken from shuff alone.
    std::int32_t shuffle(std::vector<std::int32_t>& shuff, std::int32_t nShuff,
                         std::vector<std::int32_t>& within, std::int32_t nWithin, std::int32_t mode,
                         std::int32_t contrast = 0) {
        const std::size_t n = shuff.size();
        // Zeroed again for each call, so nothing carries over from one shuffle to the next through
        // the work arrays.
        w1_.assign(n + 1, 0);
        w2_.assign(n + 1, 0);
        w3_.assign(n + 1, 0);
        const ShuffleWork work{w1_.data(), w2_.data(), w3_.data()};
        return SHUFFCONSTR(shuff.data(), nShuff, within.data(), nWithin, mode, work,
                           static_cast<std::int32_t>(n), rng_, contrast, out_);
    }
    RandStreams rng_;
    calc::TextFile out_;
    std::vector<std::int32_t> w1_, w2_, w3_;
};

TEST_F(ShuffConstrTest, WithinLevelsEachLevelKeepsItsMultisetOfLabels) {
    // B (nested) labels shuffled within each level of A.
    const std::vector<std::int32_t> a = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
    // Either level of A starts with the labels 1, 1, 2, 2, 3, 3 spread over its six rows.
    const std::vector<std::int32_t> b0 = {1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 2, 3};
    // A shuffle that did nothing would satisfy the multiset checks, so at least one of the 20 runs
    // must change the labels.
    bool moved = false;
    std::vector<std::int32_t> b = b0, within = a;
    for (int run = 0; run < 20; ++run) {
        ASSERT_EQ(shuffle(b, 3, within, 2, 1), 0);
        // The restricting factor has to come back unchanged; only the nested labels may move.
        EXPECT_EQ(within, a);
        for (std::int32_t level : {1, 2}) {
            std::multiset<std::int32_t> before, after;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] == level) {
                    before.insert(b0[i]);
                    after.insert(b[i]);
                }
            EXPECT_EQ(before, after);
        }
        moved = moved || b != b0;
    }
    EXPECT_TRUE(moved);
}

TEST_F(ShuffConstrTest, CellModeMovesWholeCellsEvenWhenTheirRowsAreNotContiguous) {
    // 2 levels of A, 3 nested cells each, 2 rows a cell, the rows of every
    // cell spread apart. Renumbering the nested labels by blocks of rows
    // would mix cells; a fresh label per moved cell keeps them whole.
    const std::vector<std::int32_t> a0 = {1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1};
    const std::vector<std::int32_t> b0 = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3};
    // The arrangements build on each other: every run shuffles the result of the previous one,
    // which is why the cells are collected anew each time.
    std::vector<std::int32_t> a = a0, b = b0;
    std::set<std::vector<std::int32_t>> distinctA;
    for (int run = 0; run < 30; ++run) {
        // The cells before this run: pairs of rows sharing (A, B).
        std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> cells;
        for (std::size_t i = 0; i < a.size(); ++i)
            cells[{a[i], b[i]}].push_back(i);
        ASSERT_EQ(cells.size(), 6u);
        ASSERT_EQ(shuffle(a, 2, b, 3, 0), 0);
        for (const auto& [key, rows] : cells) {
            ASSERT_EQ(rows.size(), 2u);
            // Both rows of a former cell must still agree in both labels, though the labels
            // themselves may be new.
            EXPECT_EQ(a[rows[0]], a[rows[1]]) << "a cell was split";
            EXPECT_EQ(b[rows[0]], b[rows[1]]) << "a cell was split";
        }
        // Each level of A still holds 3 cells labelled 1, 2, 3.
        for (std::int32_t level : {1, 2}) {
            std::multiset<std::int32_t> labels;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] == level)
                    labels.insert(b[i]);
            // Without this check two cells merged under one label would go unnoticed, because
            // their rows would still agree pairwise.
            EXPECT_EQ(labels, (std::multiset<std::int32_t>{1, 1, 2, 2, 3, 3}));
        }
        distinctA.insert(a);
    }
    // Three of six cells can go to level 1 in 20 ways, so 30 runs should show well over three
    // arrangements.
    EXPECT_GT(distinctA.size(), 3u);
}

TEST_F(ShuffConstrTest, ContrastModeUsesTheTwoIdentifiersInOrderOfAppearance) {
    // Levels 4 and 2 of A (not renumbered) with nested cells 1, 2.
    std::vector<std::int32_t> a = {4, 4, 2, 2, 4, 4, 2, 2};
    std::vector<std::int32_t> b = {1, 2, 1, 2, 1, 2, 1, 2};
    // The final argument switches on the contrast. Each level owns 2 cells of 2 rows, so 4 and 2
    // must each still label 4 rows and must not turn into 1 and 2.
    ASSERT_EQ(shuffle(a, 2, b, 2, 0, 1), 0);
    EXPECT_EQ(std::count(a.begin(), a.end(), 4), 4);
    EXPECT_EQ(std::count(a.begin(), a.end(), 2), 4);

    // Two levels are announced but only identifier 3 occurs, so there is nothing to exchange and
    // the call must fail.
    std::vector<std::int32_t> one = {3, 3, 3, 3}, nested = {1, 2, 1, 2};
    EXPECT_EQ(shuffle(one, 2, nested, 2, 0, 1), -10);
    // Close the report first so that its text is in the file when it is read back.
    out_.close();
    EXPECT_NE(read("SHUFFLE.TXT").find("GroupShuff has only one identifier."), std::string::npos);
    EXPECT_NE(errorText().find("Unexpected condition. Routine terminated."), std::string::npos);
}

TEST_F(ShuffConstrTest, PairedShuffleKeepsEachRowsPairOfLabels) {
    std::vector<std::int32_t> a = {1, 1, 1, 2, 2, 2, 3, 3, 3}, b = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    // The nine pairs are all different, so equal multisets before and after mean that each A label
    // kept its B partner. Shuffling the two vectors separately would repeat some pairs and lose
    // others.
    std::multiset<std::pair<std::int32_t, std::int32_t>> before;
    for (std::size_t i = 0; i < a.size(); ++i)
        before.insert({a[i], b[i]});
    std::vector<std::int32_t> index(a.size() + 1), work(a.size() + 1);
    distvariance::SHUFFLEPAIRS(a.data(), b.data(), static_cast<std::int32_t>(a.size()), index.data(),
                               work.data(), rng_);
    std::multiset<std::pair<std::int32_t, std::int32_t>> after;
    for (std::size_t i = 0; i < a.size(); ++i)
        after.insert({a[i], b[i]});
    EXPECT_EQ(before, after);
}

} // namespace
