// The scatterplot's variable lists and initial choices, its points and the
// plot range derived from them.
#include "graphs/plots/core/ScatterplotData.h"

#include "graphs/common/core/AxisRangeModel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace graphs;

namespace {

// The two lists are stored as given, with no check that they have the same length. The group test
// relies on this to build a source whose type list is one entry short.
ScatterSource source(std::int64_t rows, std::vector<std::string> names, std::vector<std::string> types) {
    ScatterSource s;
    s.open = true;
    s.rows = rows;
    s.columnNames = std::move(names);
    s.columnTypes = std::move(types);
    return s;
}

// Turns a list into plain texts so that a whole list can be compared at once. A separator becomes
// "--", which checks its position along with the variables around it.
std::vector<std::string> texts(const std::vector<ScatterVariable>& list) {
    std::vector<std::string> out;
    for (const ScatterVariable& v : list)
        out.push_back(v.separator() ? std::string("--") : v.text);
    return out;
}

} // namespace

TEST(ScatterplotVariableLists, ListsAndInitialChoiceByKind) {
    const ScatterSource main = source(5, {"A", "B", "Cat", "D"}, {"Q", "Q", "C", "Q"});
    const ScatterSource secondSame = source(5, {"E1", "G", "E2"}, {"Q", "C", "Q"});
    const ScatterSource secondOther = source(7, {"E1", "E2"}, {"Q", "Q"});
    const ScatterSource secondNoQ = source(5, {"G"}, {"C"});
    const ScatterSource none;
    struct Case {
        const char* what;
        // In these cases 0, 1 and 2 list the source at that position. 3 joins the first two
        // sources, with the second's columns leading in x and the main's leading in y.
        int kind;
        std::array<ScatterSource, 3> sources;
        std::vector<std::string> x, y;
        // Positions in the lists above, where a separator counts as an item. -1 means that there
        // is nothing to choose.
        int xIndex, yIndex;
    };
    const std::vector<Case> cases = {
        {"main alone: its first two Q columns",
         0,
         {main, none, none},
         {"A", "B", "D"},
         {"A", "B", "D"},
         0,
         1},
        {"main with a matching second: still its first against its second",
         0,
         {main, secondSame, none},
         {"A", "B", "D"},
         {"A", "B", "D"},
         0,
         1},
        {"main and second: first of second against first of main",
         3,
         {main, secondSame, none},
         {"E1", "E2", "--", "A", "B", "D"},
         {"A", "B", "D", "--", "E1", "E2"},
         0,
         0},
        {"main and second without Q columns in the second: no separator",
         3,
         {main, secondNoQ, none},
         {"A", "B", "D"},
         {"A", "B", "D"},
         0,
         1},
        {"second of another row count", 1, {main, secondOther, none}, {"E1", "E2"}, {"E1", "E2"}, 0, 1},
        {"one Q column: against itself", 2, {main, none, source(3, {"T"}, {"Q"})}, {"T"}, {"T"}, 0, 0},
        {"no Q column: nothing chosen", 1, {main, secondNoQ, none}, {}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        // With kind 3 the lists start with different matrices, so 0 and 0 give E1 against A. If
        // the second has no Q column, both lists are the main's alone, and y moves to 1 so that A
        // is not plotted against itself.
        const ScatterVariableLists l = buildScatterVariableLists(c.kind, c.sources);
        EXPECT_EQ(texts(l.x), c.x) << c.what;
        EXPECT_EQ(texts(l.y), c.y) << c.what;
        EXPECT_EQ(l.xIndex, c.xIndex) << c.what;
        EXPECT_EQ(l.yIndex, c.yIndex) << c.what;
    }
    // Items carry their slot and their column in that slot.
    const ScatterVariableLists l = buildScatterVariableLists(3, {main, secondSame, none});
    // The x list is E1, E2, --, A, B, D. Item 1 is E2, whose column is 2 because the categorical G
    // before it is counted too. Item 5 is D, column 3 of the main, with Cat counted.
    EXPECT_EQ(l.x[1].slot, 1);
    EXPECT_EQ(l.x[1].column, 2);
    EXPECT_EQ(l.x[5].slot, 0);
    EXPECT_EQ(l.x[5].column, 3);
}

TEST(ScatterplotPoints, AnAxisOfAnotherLengthIsRefusedAndTheMeanFollowsTheValues) {
    ScatterPoints p;
    p.names = {"a", "b", "c"};
    p.values[0] = {1, 2, 3};
    p.values[1] = {0, 0, 0};
    // The mean is recomputed along with the values: (2 + 4 + 9) / 3 = 5.
    ASSERT_TRUE(setScatterAxis(p, 1, {2, 4, 9}));
    EXPECT_DOUBLE_EQ(p.mean[1], 5.0);
    // Two values cannot serve three points, so the call returns false, and both the values and
    // their mean must stay as they were.
    EXPECT_FALSE(setScatterAxis(p, 1, {7, 7}));
    EXPECT_EQ(p.values[1], (std::vector<float>{2, 4, 9})); // unchanged
    EXPECT_DOUBLE_EQ(p.mean[1], 5.0);
}

TEST(ScatterplotRange, AllEqualValuesAreWidenedAndTheUserRangeSelectsPoints) {
    ScatterPoints p;
    p.names = {"a", "b", "c", "d"};
    p.values[0] = {2.5f, 2.5f, 2.5f, 2.5f};
    p.values[1] = {-1, 0, 1, 5};
    ScatterAxisRange r;
    // One flag per point; only points flagged 1 count towards the range.
    const std::vector<std::uint8_t> all(4, 1);
    ASSERT_TRUE(scatterDataRange(p, 0, all, r));
    // Single precision around 2.5 is good to about 2.4e-7 per bound.
    EXPECT_NEAR(r.maximum - r.minimum, 1.6e-5, 5e-7);
    // The centre stays at the common value, so the widening is the same on both sides: about 8e-6
    // below and 8e-6 above.
    EXPECT_NEAR((r.maximum + r.minimum) / 2, 2.5, 1e-6);
    // At zero the widening is exact to single precision.
    ScatterPoints zero = p;
    zero.values[0] = {0, 0, 0, 0};
    ASSERT_TRUE(scatterDataRange(zero, 0, all, r));
    EXPECT_FLOAT_EQ(r.minimum, -8e-6f);
    EXPECT_FLOAT_EQ(r.maximum, 8e-6f);
    // Values that differ are not widened: the range is exactly the lowest and the highest.
    ASSERT_TRUE(scatterDataRange(p, 1, all, r));
    EXPECT_FLOAT_EQ(r.minimum, -1);
    EXPECT_FLOAT_EQ(r.maximum, 5);

    // Bounds are included; a point outside either axis is out.
    const std::vector<std::uint8_t> in =
        scatterInRange(p, true, {ScatterAxisRange{2, 3}, ScatterAxisRange{0, 1}});
    // Every x is 2.5 and lies within 2 to 3, so y decides: -1 and 5 are outside 0 to 1, while 0
    // and 1 lie on the bounds and count.
    EXPECT_EQ(in, (std::vector<std::uint8_t>{0, 1, 1, 0}));
    // With the user range off the ranges are ignored: no point lies within 9 to 10, yet all are
    // flagged.
    EXPECT_EQ(scatterInRange(p, false, {ScatterAxisRange{9, 10}, ScatterAxisRange{9, 10}}), all);
    // The flags from above limit the range to the y values 0 and 1.
    ASSERT_TRUE(scatterDataRange(p, 1, in, r));
    EXPECT_FLOAT_EQ(r.minimum, 0);
    EXPECT_FLOAT_EQ(r.maximum, 1);
    // With no point flagged there is no range to derive, which the return value reports.
    EXPECT_FALSE(scatterDataRange(p, 1, std::vector<std::uint8_t>(4, 0), r));
}

TEST(ScatterplotPoints, NamesAreCutToTwelveCharactersAndPaddedPastTheRowNames) {
    const std::vector<std::string> rows{"Quercus robur L.", "Abies", "ExactlyTwelv"};
    // The cut falls after the twelfth character, so a name of exactly twelve is kept whole. The
    // fourth point has no row name and gets an empty one.
    EXPECT_EQ(scatterPointNames(rows, 4),
              (std::vector<std::string>{"Quercus robu", "Abies", "ExactlyTwelv", ""}));
    // Fewer points than row names: the surplus names are dropped.
    EXPECT_EQ(scatterPointNames(rows, 1), (std::vector<std::string>{"Quercus robu"}));
}

TEST(ScatterplotGroups, CategoricalColumnsOfASecondMatrixWhoseRowsAreThePoints) {
    // Columns 1 and 3 are categorical; the type list is one short, so the
    // last column is never offered.
    ScatterSource second = source(5, {"pH", "Soil", "Depth", "Site", "Zone"}, {"Q", "C", "Q", "C"});
    // The 5 is the number of points, which must equal the row count of the source for its columns
    // to be offered.
    const std::vector<ScatterGroupColumn> columns = scatterGroupColumns(second, 5);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "Soil");
    EXPECT_EQ(columns[0].column, 1);
    EXPECT_EQ(columns[1].name, "Site");
    EXPECT_EQ(columns[1].column, 3);
    // The result is a position in the offered list, not a matrix column: Site is column 3 but item
    // 1. A name that is not in the list falls back to item 0.
    EXPECT_EQ(scatterGroupColumnIndex(columns, "Site"), 1);
    EXPECT_EQ(scatterGroupColumnIndex(columns, "Moisture"), 0);
    EXPECT_TRUE(scatterGroupColumns(second, 4).empty()); // other rows than the points
    // Row count and columns still fit, so only the closed state can empty the list.
    second.open = false;
    EXPECT_TRUE(scatterGroupColumns(second, 5).empty());
}
