// Fidelity attributes of the species, their weights, the sample pairs, and
// the orders of the two-way table.
#include "divisplit7/SpeciesAttributes.h"
#include "divisplit7/TwoWayTable.h"

#include "CalcRunFixture.h"
#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace divisplit;

class SpeciesAttributesTest : public ::testing::Test {
  protected:
    // Four samples: groups 2, 2, 3, 3. Species A (0) in samples 1 and 2 at
    // level 1; B (1) in all four at level 1; C (2) in sample 3 at levels 1
    // and 2. Pseudospecies: A1 = 0, B1 = 1, C1 = 2, C2 = 3.
    void SetUp() override {
        table_.speciesCount = 3;
        table_.pseudoCount = 4;
        table_.speciesOf = {0, 1, 2, 2};
        table_.levelOf = {1, 1, 1, 2};
        for (const std::vector<std::int32_t>& l :
             std::vector<std::vector<std::int32_t>>{{0, 1}, {0, 1}, {1, 2, 3}, {1}}) {
            table_.lists.entries.insert(table_.lists.entries.end(), l.begin(), l.end());
            table_.lists.endItem();
        }
        table_.usedLength = 8 + 4;
        file_.open(dir_.file("result.txt").string(), calc::TextFile::Mode::Write);
    }
    std::int32_t prepare(std::vector<std::int32_t>& groups, std::int64_t matrixSpace = 100,
                         std::int64_t half = 1000) {
        return prepareSpeciesData(table_, std::vector<double>(4, 1.00001),
                                  std::vector<double>(groups.size(), 1.0), matrixSpace, half, groups, data_,
                                  file_);
    }
    std::vector<std::int32_t> attributesOf(std::int32_t species) const {
        return {data_.attributes.begin(species), data_.attributes.end(species)};
    }

    testsupport::TempDir dir_;
    testsupport::CurrentFolder here_{dir_.path()}; // a lack of space leaves TAVREL.ERR here
    calc::TextFile file_;
    PseudoSpeciesTable table_;
    SpeciesData data_;
};

TEST_F(SpeciesAttributesTest, FidelityAttributesHandWorked) {
    std::vector<std::int32_t> groups = {2, 2, 3, 3};
    ASSERT_EQ(prepare(groups), 0);
    EXPECT_EQ(data_.nodes, 3);
    // A occurs only under node 2: ratio (8 - 4) 2 / (4 (2 - 2) + 1e-7), all
    // three attributes of node 2 (0-based 3, 4, 5); node 1 gives ratio 0.
    EXPECT_EQ(attributesOf(0), (std::vector<std::int32_t>{3, 4, 5}));
    // B is spread evenly: ratio (8 - 4) 2 / (4 (4 - 2)) = 1 at nodes 2 and 3.
    EXPECT_EQ(attributesOf(1), (std::vector<std::int32_t>{3, 6}));
    // C occurs only under node 3.
    EXPECT_EQ(attributesOf(2), (std::vector<std::int32_t>{6, 7, 8}));
    // Weights: samples holding the species x 1.00001 + 0.00001.
    EXPECT_NEAR_REL(data_.speciesWeight[0], 2 * 1.00001 + 0.00001, 1e-12);
    EXPECT_NEAR_REL(data_.speciesWeight[1], 4 * 1.00001 + 0.00001, 1e-12);
    EXPECT_NEAR_REL(data_.speciesWeight[2], 1 * 1.00001 + 0.00001, 1e-12);
    // Node weights: 1.414^(9 - depth) x N_k, doubled for the stricter two.
    ASSERT_EQ(data_.attributeWeight.size(), 9u);
    EXPECT_NEAR_REL(data_.attributeWeight[0], std::pow(1.414, 9) * 8, 1e-12);
    EXPECT_NEAR_REL(data_.attributeWeight[3], std::pow(1.414, 8) * 4, 1e-12);
    EXPECT_NEAR_REL(data_.attributeWeight[7], std::pow(1.414, 8) * 4 * 2, 1e-12);
    // Pairs: (species, highest level) per sample.
    EXPECT_EQ(std::vector<std::int32_t>(data_.pairs.begin(2), data_.pairs.end(2)),
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(data_.pairLevel[static_cast<std::size_t>(data_.pairs.start[2]) + 1], 2);
}

TEST(FidelityLimitsTest, RatiosExactlyAtTheirLimitsGiveTheAttribute) {
    // Twelve samples, one pseudospecies per species: samples 1-6 in group 2,
    // 7-12 in group 3. X in 1, 2 and 7; Y in 1-4 and 7-11; W in 1-7; Z in
    // 8-12. Node sizes: N_2 = 2 + 4 + 6 = 12, N_3 = 1 + 5 + 1 + 5 = 12,
    // N = 24. At node 2 the ratios (24 - 12) F_2 / (12 (E - F_2)) are
    // exactly X 24/12 = 2, Y 48/60 = 0.8 and W 72/12 = 6, each of which is
    // "at least" its limit; at node 3 they are 0.5, 1.25 and 1/6.
    PseudoSpeciesTable table;
    table.speciesCount = 4;
    table.pseudoCount = 4;
    table.speciesOf = {0, 1, 2, 3};
    table.levelOf = {1, 1, 1, 1};
    const std::vector<std::vector<std::int32_t>> lists = {{0, 1, 2}, {0, 1, 2}, {1, 2}, {1, 2}, {2},    {2},
                                                          {0, 1, 2}, {1, 3},    {1, 3}, {1, 3}, {1, 3}, {3}};
    for (const std::vector<std::int32_t>& l : lists) {
        table.lists.entries.insert(table.lists.entries.end(), l.begin(), l.end());
        table.lists.endItem();
    }
    table.usedLength = static_cast<std::int64_t>(table.lists.entries.size()) + 12;
    std::vector<std::int32_t> groups = {2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    testsupport::TempDir dir;
    calc::TextFile file;
    file.open(dir.file("result.txt").string(), calc::TextFile::Mode::Write);
    SpeciesData data;
    ASSERT_EQ(prepareSpeciesData(table, std::vector<double>(4, 1.00001), std::vector<double>(12, 1.0), 100,
                                 1000, groups, data, file),
              0);
    const auto attributesOf = [&](std::int32_t sp) {
        return std::vector<std::int32_t>(data.attributes.begin(sp), data.attributes.end(sp));
    };
    // 0-based: node 2 gives 3, 4, 5 and node 3 gives 6, 7, 8.
    EXPECT_EQ(attributesOf(0), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(attributesOf(1), (std::vector<std::int32_t>{3, 6}));
    EXPECT_EQ(attributesOf(2), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(attributesOf(3), (std::vector<std::int32_t>{6, 7, 8}));
}

TEST_F(SpeciesAttributesTest, UndividedRootGivesNoAttributes) {
    std::vector<std::int32_t> groups = {1, 1, 1, 1};
    ASSERT_EQ(prepare(groups), 0);
    EXPECT_EQ(data_.nodes, 1);
    for (std::int32_t s = 0; s < 3; ++s)
        EXPECT_TRUE(attributesOf(s).empty());
}

TEST_F(SpeciesAttributesTest, GroupNumbersAreTruncatedToTheMatrixSpace) {
    // M = 200: 3 x 100 > 200 halves 100 to 50; 3 x 66 = 198 stays.
    std::vector<std::int32_t> groups = {100, 66, 66, 100};
    ASSERT_EQ(prepare(groups, 200), 0);
    EXPECT_EQ(groups, (std::vector<std::int32_t>{50, 66, 66, 50}));
    EXPECT_EQ(data_.nodes, 66);
}

TEST_F(SpeciesAttributesTest, LackOfSpaceStopsTheRun) {
    std::vector<std::int32_t> groups = {2, 2, 3, 3};
    // Keys: 8 occurrences + 3 end keys = 11 fit into 14, lists of 8 do not.
    EXPECT_EQ(prepare(groups, 100, 14), 9);
    file_.close();
    EXPECT_TRUE(std::filesystem::exists(dir_.file("TAVREL.ERR")));
}

TEST(NodeWeightTest, FactorFallsWithDepthToOne) {
    EXPECT_NEAR_REL(nodeWeightFactor(1), std::pow(1.414, 9), 1e-12);
    EXPECT_NEAR_REL(nodeWeightFactor(3), std::pow(1.414, 8), 1e-12);
    EXPECT_NEAR_REL(nodeWeightFactor(511), 1.414, 1e-12);
    EXPECT_EQ(nodeWeightFactor(512), 1.0);
    EXPECT_EQ(nodeWeightFactor(5000), 1.0);
}

TEST(OrderItemsTest, ItemsFollowTheLeavesOfTheTree) {
    // L = 2: numbers left-aligned below 16: 3 -> 12, 2 -> 8, 5 -> 10, 4 -> 8.
    EXPECT_EQ(ORDERITEMS({0, 3, 2, 5, 4}, 2), (std::vector<std::int32_t>{0, 2, 4, 3, 1}));
    // Wide keys: more than 10,000 items keep their order within a group.
    std::vector<std::int32_t> many(25000, 1);
    many[20000] = 0;
    const std::vector<std::int32_t> order = ORDERITEMS(many, 3);
    EXPECT_EQ(order[0], 20000);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order.back(), 24999);
}

class OrdersTest : public ::testing::Test {
  protected:
    // Two samples in groups 2 and 3, two species in groups 2 and 3; sample
    // k holds the species listed for it, at level 1.
    std::vector<std::string> orderLines(const std::vector<std::vector<std::int32_t>>& holds) {
        ItemLists pairs;
        std::vector<std::int8_t> levels;
        for (const auto& h : holds) {
            for (std::int32_t s : h) {
                pairs.entries.push_back(s);
                levels.push_back(1);
            }
            pairs.endItem();
        }
        const std::vector<std::int32_t> sampleGroup = {2, 3}, speciesGroup = {2, 3}, column = {4, 9};
        const std::vector<std::string> sampleNames = {"Plot A      ", "Plot B      "};
        const std::vector<std::string> speciesNames = {"Carex       ", "Juncus      "};
        TableInput in;
        in.pairs = &pairs;
        in.pairLevel = &levels;
        in.sampleGroup = &sampleGroup;
        in.speciesGroup = &speciesGroup;
        in.sampleNames = &sampleNames;
        in.speciesNames = &speciesNames;
        in.speciesColumn = &column;
        in.maxLevel = 1;
        const std::string path = dir_.file("orders.txt").string();
        {
            calc::TextFile out;
            EXPECT_TRUE(out.open(path, calc::TextFile::Mode::Write));
            orderAndWrite(in, out);
        }
        std::vector<std::string> lines;
        calc::TextFile back;
        EXPECT_TRUE(back.open(path, calc::TextFile::Mode::Read));
        std::string l;
        while (back.readLine(l))
            lines.push_back(l);
        return lines;
    }
    testsupport::TempDir dir_;
};

TEST_F(OrdersTest, SpeciesOrderFollowsTheSamplesOrIsReversed) {
    // Diagonal: D - A B / C = 5 - 9/2 > 0, the order stands.
    std::vector<std::string> lines = orderLines({{0}, {1}});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "ORDER OF SPECIES INCLUDING RARER ONES");
    EXPECT_EQ(lines[4], "       4 Carex       |       9 Juncus      |");
    EXPECT_EQ(lines[6], "ORDER OF SAMPLES");
    EXPECT_EQ(lines[7], "       1 Plot A      |       2 Plot B      |");
    // Anti-diagonal: D - A B / C = 4 - 9/2 < 0, the species order turns.
    lines = orderLines({{1}, {0}});
    EXPECT_EQ(lines[4], "       9 Juncus      |       4 Carex       |");
}

} // namespace
