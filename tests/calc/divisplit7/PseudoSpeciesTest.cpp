// Cut levels, sample lists and the numbering of pseudospecies.
#include "divisplit7/PseudoSpecies.h"

#include "calc/EntryFrame.h"

#include <gtest/gtest.h>

namespace {

using namespace divisplit;

class PseudoSpeciesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calc::GAUGEPROCS() = calc::GaugeProcs{};
        calc::cancelFlag() = 0;
    }
    // rows: sample values row by row.
    PseudoSpeciesTable make(const std::vector<std::vector<float>>& rows, const CutLevels& cuts) {
        const std::int32_t n = static_cast<std::int32_t>(rows.size());
        const std::int32_t m = static_cast<std::int32_t>(rows[0].size());
        std::vector<float> values(static_cast<std::size_t>(n * m));
        std::vector<std::string> names;
        for (std::int32_t k = 0; k < m; ++k) {
            names.push_back("Col" + std::to_string(k + 1));
            for (std::int32_t i = 0; i < n; ++i)
                values[static_cast<std::size_t>(i + k * n)] =
                    rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
        }
        RawSampleLists raw;
        EXPECT_EQ(READTWINDATA(n, m, values, raw), 0);
        PseudoSpeciesTable t;
        EXPECT_EQ(MAKEPSEUDO(raw, m, cuts, names, t), 0);
        return t;
    }
    static CutLevels levels(std::int32_t option, std::vector<float> user = {}) {
        float u[MaxCutLevels] = {};
        for (std::size_t k = 0; k < user.size(); ++k)
            u[k] = user[k];
        CutLevels c;
        EXPECT_EQ(chooseCutLevels(option, u, c), 0);
        return c;
    }
    // Levels of the pseudospecies of one sample.
    static std::vector<std::int32_t> levelsOf(const PseudoSpeciesTable& t, std::int32_t sample) {
        std::vector<std::int32_t> out;
        for (const std::int32_t* e = t.lists.begin(sample); e != t.lists.end(sample); ++e)
            out.push_back(t.levelOf[static_cast<std::size_t>(*e)]);
        return out;
    }
};

TEST_F(PseudoSpeciesTest, DefaultLevelsCountTheCutLevelsReached) {
    // 3 reaches 0 and 2; 20 reaches all five; 0.0004 is 0 thousandths and
    // still reaches level 0.
    const PseudoSpeciesTable t = make({{3.0f}, {20.0f}, {0.0004f}}, levels(1));
    EXPECT_EQ(levelsOf(t, 0), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(levelsOf(t, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(levelsOf(t, 2), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(t.pseudoCount, 5);
    EXPECT_EQ(t.speciesCount, 1);
}

TEST_F(PseudoSpeciesTest, HugeAbundancesReachEveryLevel) {
    // 1e30 in thousandths lies far beyond any integer type: it must still
    // reach all five default levels (20 = 20000 thousandths) rather than none.
    const PseudoSpeciesTable t = make({{1.0e30f}, {3.0e38f}, {1.0f}}, levels(1));
    EXPECT_EQ(levelsOf(t, 0), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(levelsOf(t, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(levelsOf(t, 2), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(thousandths(2.5f), 2500);
    EXPECT_EQ(thousandths(0.0004f), 0);
}

TEST_F(PseudoSpeciesTest, ChoiceOfCutLevels) {
    float none[MaxCutLevels] = {};
    const struct {
        std::int32_t option;
        std::vector<float> user;
        std::int32_t status;
        std::vector<float> expected;
    } cases[] = {
        {1, {}, 0, {0.0f, 2.0f, 5.0f, 10.0f, 20.0f}},
        {2, {}, 0, {0.0f, 0.02f, 0.05f, 0.1f, 0.2f}},
        {3, {}, 0, {0.0f}},
        {4, {0.0f, 1.0f, 0.0f, 5.0f}, 0, {0.0f, 1.0f}}, // the third value ends the list
        {4, {5.0f, 5.0f, 0.0f}, 0, {5.0f, 5.0f}},       // equal levels are allowed
        {4, {5.0f, 3.0f, 0.0f}, 80, {5.0f, 3.0f}},      // out of order
        {7, {}, 0, {}},
    };
    for (const auto& c : cases) {
        float u[MaxCutLevels] = {};
        std::copy(c.user.begin(), c.user.end(), u);
        CutLevels cuts;
        EXPECT_EQ(chooseCutLevels(c.option, c.user.empty() ? none : u, cuts), c.status) << c.option;
        EXPECT_EQ(cuts.levels, c.expected) << c.option;
    }
}

TEST_F(PseudoSpeciesTest, NumberingRunsLevelByLevelInColumnOrder) {
    // Column 2 is empty everywhere and drops out; column 3 reaches level 2
    // only in sample 2, column 1 reaches level 3 in sample 1.
    const PseudoSpeciesTable t = make({{6.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 2.5f}}, levels(1));
    EXPECT_EQ(t.speciesCount, 2);
    EXPECT_EQ(t.pseudoCount, 5); // Col1: 1 2 3, Col3: 1 2
    // Level 1: Col1 -> 0, Col3 -> 1; level 2: Col1 -> 2, Col3 -> 3; level 3: Col1 -> 4.
    EXPECT_EQ(t.speciesOf, (std::vector<std::int32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(t.levelOf, (std::vector<std::int32_t>{1, 1, 2, 2, 3}));
    EXPECT_EQ(t.speciesColumn, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(t.speciesName[1], "Col3        ");
    EXPECT_EQ(std::vector<std::int32_t>(t.lists.begin(0), t.lists.end(0)),
              (std::vector<std::int32_t>{0, 2, 4, 1}));
    EXPECT_EQ(std::vector<std::int32_t>(t.lists.begin(1), t.lists.end(1)),
              (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_EQ(t.usedLength, 7 + 2);
}

TEST_F(PseudoSpeciesTest, PresenceOnlyGivesOnePseudospeciesPerSpecies) {
    const PseudoSpeciesTable t = make({{6.0f, 0.5f}, {0.1f, 30.0f}}, levels(3));
    EXPECT_EQ(t.pseudoCount, t.speciesCount);
    EXPECT_EQ(t.lists.entries.size(), 4u);
}

TEST_F(PseudoSpeciesTest, EqualUserLevelsGiveTwinPseudospecies) {
    const PseudoSpeciesTable t = make({{5.0f, 1.0f}, {7.0f, 6.0f}}, levels(4, {5.0f, 5.0f}));
    // Col1 reaches both levels in both samples, Col2 only in sample 2.
    EXPECT_EQ(levelsOf(t, 0), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(levelsOf(t, 1), (std::vector<std::int32_t>{1, 2, 1, 2}));
}

TEST_F(PseudoSpeciesTest, FirstUserLevelAboveSomeValuesDropsThem) {
    // Level 2: the 1.0 of column 2 gives nothing, so column 2 is no
    // species; sample 3 keeps an empty list.
    const PseudoSpeciesTable t = make({{3.0f, 1.0f}, {4.0f, 1.5f}, {0.0f, 1.0f}}, levels(4, {2.0f}));
    EXPECT_EQ(t.speciesCount, 1);
    EXPECT_EQ(t.lists.length(2), 0);
    EXPECT_EQ(t.usedLength, 2 + 3);
}

TEST_F(PseudoSpeciesTest, ManyColumnsKeepDistinctPseudospecies) {
    // 60,000 columns, each at level 2 in one sample: packing species and
    // level into one code would merge level-2 pseudospecies with species
    // numbers of 50,000 and more.
    const std::int32_t m = 60000;
    std::vector<float> values(2 * static_cast<std::size_t>(m), 0.0f);
    std::vector<std::string> names(static_cast<std::size_t>(m), "X");
    for (std::int32_t k = 0; k < m; ++k)
        values[static_cast<std::size_t>(2 * k + (k % 2))] = 3.0f;
    RawSampleLists raw;
    ASSERT_EQ(READTWINDATA(2, m, values, raw), 0);
    PseudoSpeciesTable t;
    ASSERT_EQ(MAKEPSEUDO(raw, m, levels(1), names, t), 0);
    EXPECT_EQ(t.speciesCount, m);
    EXPECT_EQ(t.pseudoCount, 2 * m);
    for (std::int32_t p = m; p < 2 * m; ++p) {
        ASSERT_EQ(t.speciesOf[static_cast<std::size_t>(p)], p - m);
        ASSERT_EQ(t.levelOf[static_cast<std::size_t>(p)], 2);
    }
}

TEST_F(PseudoSpeciesTest, EmptySampleIsRefused) {
    std::vector<float> values = {1.0f, 0.0f, 2.0f, 0.0f}; // 2 x 2, sample 2 empty
    RawSampleLists raw;
    EXPECT_EQ(READTWINDATA(2, 2, values, raw), 77);
}

} // namespace
