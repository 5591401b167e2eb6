/*
 * Checks how the values of a grouping variable become category codes, and how those codes then
 * decide colours, symbols, centroids, hidden categories and vector selections. The tests mostly
 * set options or coding through the current session, then call the free functions with the
 * session's graph state and compare literal results. Both routes reach the same data, so a write
 * through one is seen through the other. Since that state outlives a test, the fixture puts it
 * back to defaults around each one. The last test builds a state of its own to show that the
 * functions work on the state they are given and leave the session alone.
 */
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/GraphState.h"
#include "session/core/Session.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace graphs;

namespace {

// Returns a reference, not a copy, so that what makeGroupCodeList writes into its coding is what
// the tests read back through Session::current().coding().
GraphState& sessionGraph() {
    return tavrel::app::Session::current().graph();
}

// Resets on both sides of a test: before it, so that leftovers from other suites cannot change a
// colour or hide a category, and after it, so that later suites do not inherit the codes and
// options set here.
class GroupCodingTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Replaces whole objects instead of single fields, which also empties the optional lists in
    // the coding state. Session data outside these four parts is left as it is.
    static void reset() {
        tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
        tavrel::app::Session::current().graphOptionExtras() = GraphOptionExtraDefaults();
        tavrel::app::Session::current().coding() = GroupCodingState{};
        tavrel::app::Session::current().colorTables() = ColorTables::factory();
    }
};

// Starting at 100 keeps the numbers three digits wide for the sizes used here, so byte order and
// counting order agree: c100, c101 and so on, with no duplicates.
std::vector<std::string> distinctValues(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back(std::string("c").append(std::to_string(100 + i)));
    return v;
}

} // namespace

TEST_F(GroupCodingTest, CategoriesSortByBytesNotByNumber) {
    // Codes are zero-based positions in the sorted category list, given in input order. "10" sorts
    // second and gets 1, "1" gets 0, and both "2" entries share 2.
    const CategoryCoding c = codeCategories({"10", "2", "1", "2"});
    ASSERT_FALSE(c.tooMany);
    EXPECT_EQ(c.categories, (std::vector<std::string>{"1", "10", "2"}));
    EXPECT_EQ(c.codes, (std::vector<std::int32_t>{1, 2, 0, 2}));
    // Bytes above 127 sort after ASCII letters.
    const CategoryCoding accented = codeCategories({"\xE9t\xE9", "zone", "Alpha"});
    // The byte E9 is 233 and 'z' is 122, so the accented word comes last only if bytes compare as
    // unsigned. Compared as signed chars it would come first.
    EXPECT_EQ(accented.categories, (std::vector<std::string>{"Alpha", "zone", "\xE9t\xE9"}));
}

TEST_F(GroupCodingTest, ThirtyTwoCategoriesAreAcceptedAThirtyThirdCodesNothing) {
    EXPECT_FALSE(codeCategories(distinctValues(32)).tooMany);
    EXPECT_TRUE(makeGroupCodeList(sessionGraph().coding, distinctValues(32)));
    EXPECT_TRUE(tavrel::app::Session::current().coding().groupCodeList.has_value());

    EXPECT_TRUE(codeCategories(distinctValues(33)).tooMany);
    // The successful call above left a code list behind, so the check after this one proves that a
    // refused call also clears the old list and does not keep stale codes.
    EXPECT_FALSE(makeGroupCodeList(sessionGraph().coding, distinctValues(33)));
    EXPECT_FALSE(tavrel::app::Session::current().coding().groupCodeList.has_value());
    int count = -1;
    // The limit also makes this function return false. No coordinates are passed, and what count
    // holds after a refusal is not checked.
    EXPECT_FALSE(collectGroupCategories(sessionGraph().coding, distinctValues(33), {}, count));
    EXPECT_EQ(tooManyCategoriesMessage("Habitat"),
              "Maximum displayable categories is 32.\nThe 'Habitat' category exceeds that.");
}

TEST_F(GroupCodingTest, CentroidsAreMeansOfThePlottedCoordinates) {
    int count = 0;
    // Rows 1 and 3 are "a": (1,2,3) and (3,4,5) average to (2,3,4). Rows 0, 2 and 4 are "b": x is
    // (0+3+6)/3 = 3, y is (0+3+0)/3 = 1 and z is (0+3-3)/3 = 0. The table follows category order,
    // so "a" is entry 0 although "b" comes first in the data.
    ASSERT_TRUE(collectGroupCategories(sessionGraph().coding, {"b", "a", "b", "a", "b"},
                                       {{0, 0, 0}, {1, 2, 3}, {3, 3, 3}, {3, 4, 5}, {6, 0, -3}}, count));
    EXPECT_EQ(count, 2);
    const auto& t = tavrel::app::Session::current().coding().groupCentroidTable;
    EXPECT_EQ(t[0].name, "a");
    EXPECT_EQ(t[0].count, 2);
    EXPECT_NEAR_REL(t[0].x, 2.0, 1e-6);
    EXPECT_NEAR_REL(t[0].y, 3.0, 1e-6);
    EXPECT_NEAR_REL(t[0].z, 4.0, 1e-6);
    EXPECT_EQ(t[1].count, 3);
    EXPECT_NEAR_REL(t[1].x, 3.0, 1e-6);
    EXPECT_NEAR_REL(t[1].y, 1.0, 1e-6);
    // The expected value is zero, where a relative tolerance has no meaning, so this one is
    // absolute.
    EXPECT_NEAR(t[1].z, 0.0, 1e-6);
}

TEST_F(GroupCodingTest, BlackAndWhiteAlwaysGivesTheForeground) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"x", "y"}));
    // Codes, a grouping variable and vector colour coding are all in place, so the black-and-white
    // argument has something to override. Without them the loop would say little about precedence.
    tavrel::app::Session::current().coding().groupVariableList = std::vector<GroupVariable>{{"G", 0}};
    for (int bg = 0; bg < 4; ++bg) {
        tavrel::app::Session::current().graphOptions().GraphColor = static_cast<std::int16_t>(bg);
        for (bool gray : {false, true}) {
            tavrel::app::Session::current().graphOptions().GrayScale = gray;
            tavrel::app::Session::current().graphOptions().ColorCodeVectors = true;
            const TColor fg = tavrel::app::Session::current().colorTables().foregroundBW[bg];
            EXPECT_EQ(GetPointGroupColor(sessionGraph(), 1, true), fg);
            EXPECT_EQ(GetRowGroupColor(sessionGraph(), 1, true), fg);
            EXPECT_EQ(GetColumnGroupColor(sessionGraph(), 1, true), fg);
            EXPECT_EQ(GetPointColor(sessionGraph(), 1, true), fg);
            EXPECT_EQ(GetCategoryColor(sessionGraph(), 1, true), fg);
        }
    }
}

TEST_F(GroupCodingTest, ColoursFollowTheOrdersAndTheBackground) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"a", "b", "c"}));
    tavrel::app::Session::current().graphOptions().GraphColor = 2; // black
    // Indices 30 and 31 lie far beyond the three coded points, so a row group colour can be asked
    // for without a coded point at that index.
    EXPECT_EQ(GetRowGroupColor(sessionGraph(), 30, false), 0x800000u);
    EXPECT_EQ(GetRowGroupColor(sessionGraph(), 31, false), 0xFFFFFFu);
    tavrel::app::Session::current().graphOptions().LegendColorOrder[1] = 4;
    EXPECT_EQ(GetPointGroupColor(sessionGraph(), 1, false),
              0xFF0000u); // point 1 is "b", category 1 -> colour 4
    // Column colours go through an order table of their own: entry 2 is set to colour 0, and the
    // change to LegendColorOrder above plays no part.
    tavrel::app::Session::current().graphOptions().LegendHillTopsOrder[2] = 0;
    EXPECT_EQ(GetColumnGroupColor(sessionGraph(), 2, false), 0x0000FFu);
    // One-colour shading of coded points.
    tavrel::app::Session::current().graphOptions().GrayScale = true;
    // With GrayScale on, the category is looked up in this order instead. LegendColorOrder[1] is
    // still 4, yet point 1 no longer comes out as 0xFF0000.
    tavrel::app::Session::current().graphOptions().LegendOneColorOrder[1] = 30;
    EXPECT_EQ(GetPointGroupColor(sessionGraph(), 1, false), 0xFFFFFFu);
}

TEST_F(GroupCodingTest, GrayScaleWithoutColourCodingUsesTheRowSymbolColour) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"a", "b"}));
    tavrel::app::Session::current().graphOptions().GrayScale = true;
    // The previous test left this option at its default, and there GrayScale led to the shade
    // order. Switched off, both categories fall back to the single row symbol colour, number 4.
    tavrel::app::Session::current().graphOptions().ColorCode = false;
    tavrel::app::Session::current().graphOptions().ColorSymbolsRow = 4;
    EXPECT_EQ(GetPointGroupColor(sessionGraph(), 0, false), 0xFF0000u);
    EXPECT_EQ(GetPointGroupColor(sessionGraph(), 1, false), 0xFF0000u);
}

TEST_F(GroupCodingTest, LineColoursUseShadesOnlyWhenAllFourSwitchesAgree) {
    tavrel::app::Session::current().graphOptions().ColorVectors = 5;
    EXPECT_EQ(GetPointColor(sessionGraph(), 0, false), 0x0080FFu); // uncoded: the vector colour
    // Once the grid is shown, ColorGrids replaces ColorVectors as the uncoded line colour, even
    // though ColorVectors still holds 5.
    tavrel::app::Session::current().coding().vectors.gridShown = true;
    tavrel::app::Session::current().graphOptions().ColorGrids = 8;
    EXPECT_EQ(GetPointColor(sessionGraph(), 0, false), 0x008000u);
    tavrel::app::Session::current().graphOptionExtras().ShadesForLines = true;
    tavrel::app::Session::current().graphOptions().GrayScale = true;
    EXPECT_EQ(GetCategoryColor(sessionGraph(), 0, false), 0x0000FFu); // no grouping variable yet
    // Only the variable list changes between the two category checks, so the step from 0x0000FF to
    // the shade 0x666666 depends on it alone.
    tavrel::app::Session::current().coding().groupVariableList = std::vector<GroupVariable>{{"G", 0}};
    EXPECT_EQ(GetCategoryColor(sessionGraph(), 0, false), 0x666666u);
}

TEST_F(GroupCodingTest, SymbolsFollowTheSymbolOrderWhenSymbolCoded) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"a", "b"}));
    // The symbol is the quotient by 32: 227 / 32 gives 7, and the remainder 3 does not show in the
    // result.
    tavrel::app::Session::current().graphOptions().SymbolsRow = 7 * 32 + 3;
    EXPECT_EQ(GetPointSymbol(sessionGraph(), 1), 7);
    tavrel::app::Session::current().graphOptions().SymbolCode = true;
    tavrel::app::Session::current().graphOptions().LegendSymbolOrder[1] = 12;
    EXPECT_EQ(GetPointSymbol(sessionGraph(), 1), 12);
    // Point 0 is category 0, whose order entry keeps its default. Getting 0 and not 7 shows that
    // the row symbol is ignored once symbols are coded.
    EXPECT_EQ(GetPointSymbol(sessionGraph(), 0), 0);
}

TEST_F(GroupCodingTest, HiddenCategoriesAndManualVectorSelection) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"a", "b", "c"}));
    EXPECT_FALSE(IsRowCategoryHidden(sessionGraph().coding, 1));
    tavrel::app::Session::current().coding().hiddenCategoryList = std::vector<std::int32_t>{1};
    EXPECT_TRUE(IsRowCategoryHidden(sessionGraph().coding, 1));
    EXPECT_FALSE(IsRowCategoryHidden(sessionGraph().coding, 0));
    EXPECT_TRUE(IsCategoryHidden(sessionGraph().coding, 1));
    // The hidden list takes a category out without hiding its convex hull; the vector selection
    // below hides both.
    EXPECT_FALSE(IsConvexHullHidden(sessionGraph().coding, 1));
    // Emptied so that category 1 can only be hidden by the vector selection in the second half.
    FreeHiddenCategories(sessionGraph().coding);

    auto& v = tavrel::app::Session::current().coding().vectors;
    v.vectorMethod = 1;
    v.vectorsTranslated = true;
    // This list names the categories that stay visible, the reverse of the hidden list: 0 and 2
    // remain and 1 goes. It counts only while vectorsTranslated is set, as the last check shows
    // with the list still filled.
    tavrel::app::Session::current().coding().selectedObservationList = std::vector<std::int32_t>{0, 2};
    EXPECT_TRUE(IsCategoryHidden(sessionGraph().coding, 1));
    EXPECT_TRUE(IsConvexHullHidden(sessionGraph().coding, 1));
    EXPECT_FALSE(IsCategoryHidden(sessionGraph().coding, 2));
    v.vectorsTranslated = false;
    EXPECT_FALSE(IsCategoryHidden(sessionGraph().coding, 1));
}

// Rows coded b a c b a (categories 1 0 2 1 0); rows 3, 0 and 4 end a
// vector: categories 1 and 0, once each in row order; category 2 leaves the
// legend. Row-pattern vectors and rows ending nothing select nothing.
TEST_F(GroupCodingTest, TranslatedManualVectorsSelectTheCategoriesOfTheirEnds) {
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"b", "a", "c", "b", "a"}));
    auto& v = tavrel::app::Session::current().coding().vectors;
    v.vectorMethod = 1;
    v.vectorsTranslated = true;
    SelectVectorEndCategories(sessionGraph().coding, {true, false, false, true, true});
    ASSERT_TRUE(tavrel::app::Session::current().coding().selectedObservationList.has_value());
    EXPECT_EQ(*tavrel::app::Session::current().coding().selectedObservationList,
              (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(IsCategoryHidden(sessionGraph().coding, 2));
    EXPECT_FALSE(IsCategoryHidden(sessionGraph().coding, 0));
    // No row ends a vector here, and the list from the call above is dropped, not kept.
    SelectVectorEndCategories(sessionGraph().coding, {false, false, false, false, false});
    EXPECT_FALSE(tavrel::app::Session::current().coding().selectedObservationList.has_value());
    v.vectorMethod = 0;
    SelectVectorEndCategories(sessionGraph().coding, {true, true, true, true, true});
    EXPECT_FALSE(tavrel::app::Session::current().coding().selectedObservationList.has_value());
}

TEST_F(GroupCodingTest, GroupVariablesAreTheCategoricalColumnsWhenRowsMatch) {
    // The row counts 10 and 12 differ, so no list is made even though both columns are marked "C".
    makeGroupVariableList(sessionGraph().coding, true, 10, 12, {"A", "B"}, {"C", "C"});
    EXPECT_FALSE(tavrel::app::Session::current().coding().groupVariableList.has_value());
    makeGroupVariableList(sessionGraph().coding, true, 12, 12, {"A", "B", "C"}, {"C", "Q", "C"});
    ASSERT_TRUE(tavrel::app::Session::current().coding().groupVariableList.has_value());
    ASSERT_EQ(tavrel::app::Session::current().coding().groupVariableList->size(), 2u);
    EXPECT_EQ((*tavrel::app::Session::current().coding().groupVariableList)[1].name, "C");
    // The stored column is the position among all columns, not within the list: "C" is the second
    // entry but column 2, because "B" was skipped.
    EXPECT_EQ((*tavrel::app::Session::current().coding().groupVariableList)[1].column, 2);
    // Made only so that the release below can be seen to drop the codes together with the
    // variables.
    ASSERT_TRUE(makeGroupCodeList(sessionGraph().coding, {"a"}));
    FreeGroupVariableList(sessionGraph().coding);
    EXPECT_FALSE(tavrel::app::Session::current().coding().groupVariableList.has_value());
    EXPECT_FALSE(tavrel::app::Session::current().coding().groupCodeList.has_value());
}

TEST_F(GroupCodingTest, SpeciesFrequenciesCountPositiveCells) {
    // Each column counts its cells above zero, whatever their size: (0,3,1) gives 2, (1,0,1) gives
    // 2 and (2,-1,0) gives 1.
    countSpeciesFrequencies(sessionGraph().coding, {{0, 1, 2}, {3, 0, -1}, {1, 1, 0}}, 3);
    ASSERT_TRUE(tavrel::app::Session::current().coding().speciesFrequencies.has_value());
    EXPECT_EQ(*tavrel::app::Session::current().coding().speciesFrequencies,
              (std::vector<std::int32_t>{2, 2, 1}));
    FreeSpeciesFrequencies(sessionGraph().coding);
    EXPECT_FALSE(tavrel::app::Session::current().coding().speciesFrequencies.has_value());
    // The first argument is a percentage of the second. Two halves are tested because 2.5 must go
    // down and 3.5 up; rounding halves upwards would give 3 for the first.
    EXPECT_EQ(speciesFrequencyThreshold(50, 5), 2);  // 2.5 to even
    EXPECT_EQ(speciesFrequencyThreshold(70, 5), 4);  // 3.5 to even
    EXPECT_EQ(speciesFrequencyThreshold(33, 10), 3); // 3.3
}

TEST_F(GroupCodingTest, AStateOfItsOwnCodesColoursAndHidesWithItsOwnSettings) {
    GraphState own;
    own.graphOptions = GraphOptionDefaults();
    own.graphOptions.ColorCode = true;
    ASSERT_TRUE(makeGroupCodeList(own.coding, {"a", "b"}));
    EXPECT_FALSE(sessionGraph().coding.groupCodeList.has_value());

    // Category 1 takes colour 4 by the state's colour order...
    own.graphOptions.LegendColorOrder[1] = 4;
    EXPECT_EQ(GetPointGroupColor(own, 1, false), 0xFF0000u);
    // ...and, shaded, the state's own shade table entry.
    own.graphOptions.GrayScale = true;
    own.graphOptions.LegendOneColorOrder[1] = 5;
    // Changed in this state's table only; the session's entry 5 is compared afterwards to show
    // that the tables are not shared.
    own.colorTables.shade[5] = 0x123456;
    EXPECT_EQ(GetPointGroupColor(own, 1, false), 0x123456u);
    EXPECT_NE(sessionGraph().colorTables.shade[5], 0x123456u);

    own.coding.hiddenCategoryList = std::vector<std::int32_t>{1};
    EXPECT_TRUE(IsRowCategoryHidden(own.coding, 1));
    EXPECT_FALSE(IsRowCategoryHidden(sessionGraph().coding, 1));
    FreeHiddenCategories(own.coding);
    EXPECT_FALSE(IsRowCategoryHidden(own.coding, 1));
}
