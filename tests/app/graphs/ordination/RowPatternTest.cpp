// Row patterns of successional vectors and grids: the block lengths a row
// count allows, the dialog's lists, the series and the manual dialog's
// drag reorder.
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/ordination/core/OverlaySymbolScale.h"
#include "graphs/ordination/core/VectorTranslation.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(RowPattern, TwelveRowsOfferTheirDivisorsAndSevenRowsNone) {
    const std::vector<int> twelve = RowPattern::groupSizeChoices(12);
    EXPECT_EQ(twelve, (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(RowPattern::observationItems(twelve, 12, false), (std::vector<int>{2, 3, 4, 6, 12}));
    EXPECT_EQ(RowPattern::observationItems(twelve, 12, true), (std::vector<int>{1, 2, 3, 4, 6}));
    // A prime count: the grid has nothing; vectors offer all rows or 1.
    const std::vector<int> seven = RowPattern::groupSizeChoices(7);
    EXPECT_TRUE(seven.empty());
    EXPECT_EQ(RowPattern::observationItems(seven, 7, false), (std::vector<int>{7}));
    EXPECT_EQ(RowPattern::observationItems(seven, 7, true), (std::vector<int>{1}));
    EXPECT_TRUE(RowPattern::groupSizeChoices(2).empty());
    EXPECT_EQ(RowPattern::groupSizeChoices(4), (std::vector<int>{2}));
}

TEST(RowPattern, SeriesRunBySampleUnitOrByTimeAndTheGridJoinsBoth) {
    using S = std::vector<std::vector<std::int32_t>>;
    EXPECT_EQ(RowPattern::series(6, 3, false), (S{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(RowPattern::series(6, 3, true), (S{{0, 3}, {1, 4}, {2, 5}}));
    EXPECT_EQ(RowPattern::series(6, 1, true), (S{{0, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(RowPattern::gridLines(6, 3), (S{{0, 1, 2}, {3, 4, 5}, {0, 3}, {1, 4}, {2, 5}}));
    EXPECT_TRUE(RowPattern::series(6, 0, false).empty());
}

TEST(RowPattern, DraggedBlockGoesToTheDropPositionInItsOrder) {
    struct Case {
        std::vector<bool> selected;
        int start, drop;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        // Points 2 and 4 selected, dragged from 2 onto 0.
        {{false, false, true, false, true}, 2, 0, {2, 4, 0, 1, 3}},
        // Downwards: 0 and 1 dragged from 0 onto 3.
        {{true, true, false, false, false}, 0, 3, {2, 3, 0, 1, 4}},
        // Past the end counts as the last position.
        {{false, true, false, false, false}, 1, 9, {0, 2, 3, 4, 1}},
        // Onto itself: nothing.
        {{false, true, false, false, false}, 1, 1, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> items = {0, 1, 2, 3, 4};
        RowPattern::moveSelected(items, c.selected, c.start, c.drop);
        EXPECT_EQ(items, c.expected) << c.start << " -> " << c.drop;
    }
}

TEST(OverlaySymbolScale, SizesRunFromTheMinimumToTheMaximumSizeAndAConstantGivesTheMinimum) {
    OverlaySymbolScale s{2.0f, 12.0f, 10.0f, 1, 17};
    EXPECT_EQ(s.size(2.0f), 1);
    EXPECT_EQ(s.size(12.0f), 17);
    EXPECT_EQ(s.size(7.0f), 9); // 1.6 x 5 = 8, + 1
    EXPECT_EQ(s.size(4.5f), 5); // 1.6 x 2.5 = 4, + 1
    const OverlaySymbolScale constant{4.0f, 4.0f, 0.0f, 3, 17};
    EXPECT_EQ(constant.size(4.0f), 3);
}

namespace {

std::vector<TGraphRec> pointsAt(const std::vector<std::array<float, 3>>& at) {
    std::vector<TGraphRec> rows(at.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        rows[i].Coordinates = at[i];
    return rows;
}

} // namespace

// A series 0 -> 2 -> 1 over (1,1,5), (4,5,6), (2,3,7); point 3 in no series.
// Steps by hand: point 2 holds (4,5) - (1,1) = (3,4), point 1 holds
// (2,3) - (4,5) = (-2,-2); the first point and point 3 go to the origin.
// Two axes chosen: the third axis of a step point keeps its value.
TEST(VectorTranslation, ManualStepsAreDifferencesFromThePreviousPoint) {
    std::vector<TGraphRec> rows = pointsAt({{1, 1, 5}, {2, 3, 7}, {4, 5, 6}, {9, 9, 9}});
    VectorTranslation::translateSeries(rows, {{0, 2, 1}, {3}}, {true, true, false}, false);
    const std::vector<std::array<float, 3>> expected = {{0, 0, 0}, {-2, -2, 7}, {3, 4, 6}, {0, 0, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].Coordinates, expected[i]) << i;
    EXPECT_FALSE(rows[0].VectorEnd);
    EXPECT_TRUE(rows[1].VectorEnd && rows[2].VectorEnd);

    // Unit length: (3, 4) / 5 and (-2, -2) / 2.828; a zero step stays zero.
    rows = pointsAt({{1, 1, 0}, {2, 3, 0}, {4, 5, 0}, {4, 5, 0}});
    VectorTranslation::translateSeries(rows, {{0, 2, 3, 1}}, {true, true, true}, true);
    EXPECT_FLOAT_EQ(rows[2].Coordinates[0], 0.6f);
    EXPECT_FLOAT_EQ(rows[2].Coordinates[1], 0.8f);
    EXPECT_EQ(rows[3].Coordinates, (std::array<float, 3>{0, 0, 0}));
    EXPECT_NEAR(rows[1].Coordinates[0], -0.7071068f, 1e-6);
    // Only one-point series: nothing is translated.
    rows = pointsAt({{1, 1, 0}, {2, 3, 0}});
    VectorTranslation::translateSeries(rows, {{1}}, {true, true, true}, false);
    EXPECT_EQ(rows[1].Coordinates, (std::array<float, 3>{2, 3, 0}));
}

TEST(VectorTranslation, RowPatternByTimeWalksEveryKthRow) {
    std::vector<TGraphRec> rows = pointsAt({{0, 0, 0}, {10, 0, 0}, {1, 2, 0}, {13, 4, 0}});
    VectorTranslation::translateRowPattern(rows, RowPattern::series(4, 2, true), {true, true, false}, false);
    EXPECT_EQ(rows[0].Coordinates, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rows[1].Coordinates, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rows[2].Coordinates, (std::array<float, 3>{1, 2, 0}));
    EXPECT_EQ(rows[3].Coordinates, (std::array<float, 3>{3, 4, 0}));
}
