// Hit tests, legend places and the ordered-matrix layout of the cluster
// graph windows, and the check of row names against the second matrix.
// Expected values are worked by hand from the drawing rules.
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/OrderedMatrixLayout.h"
#include "graphs/dendrogram/core/OrderedMatrixSides.h"
#include "graphs/dendrogram/core/RowNameMatch.h"
#include "graphs/dendrogram/core/TwoWayLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace graphs;

TEST(RowNameMatchTest, TheFirstDifferingNameIsFound) {
    const std::vector<std::string> rows = {"a", "b", "c"};
    struct Case {
        std::vector<std::string> second;
        int expected;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, -1}, // same names, same order
        {{"x", "b", "c"}, 0},  // the first differs
        {{"a", "b", "C"}, 2},  // names are compared exactly
        {{"a", "c", "b"}, 1},  // same names in another order
        {{"a", "b"}, -1},      // other lengths are not compared
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstRowNameMismatch(rows, c.second), c.expected) << c.second.size();
    EXPECT_EQ(firstRowNameMismatch({}, {}), -1);
}

TEST(RowNameMatchTest, TheMessageNamesTheFileLineAndBothNames) {
    // Position 2 is the third data row, on line 7 of the matrix file.
    EXPECT_EQ(rowNameMismatchMessage(2, "Main", "plotA", "Second", "plotB"),
              "Row 7: Main matrix \"plotA\" does not match Second matrix \"plotB\".\r\r"
              "Can not color code or symbol code dendrogram.");
}

namespace {
TwoWayLayout handLayout() {
    TwoWayLayout g;
    g.L = 10;
    g.cellLeft = 100;
    g.cellTop = 80;
    g.rowRegionTop = 90; // one row shifted out of view
    g.columnRegionLeft = 100;
    g.rowLeavesX = 60;
    g.columnLeavesY = 50;
    g.leftMargin = 10;
    g.LR = 200;
    g.rowScaleTop = 150;
    g.width = 400;
    g.height = 300;
    return g;
}
} // namespace

TEST(TwoWayLayoutTest, CellsUnderPointsSkipTheShiftedBandAndStopAtTheGrid) {
    const TwoWayLayout g = handLayout();
    struct Case {
        int x, y;
        TwoWayPoint cell;
    };
    const Case cases[] = {
        {100, 90, {0, 1}},    // first visible row
        {105, 85, {-1, -1}},  // in the shifted-out row
        {99, 95, {-1, -1}},   // left of the cells
        {139, 109, {3, 2}},   // last column, last row
        {139, 110, {-1, -1}}, // below the last row
        {140, 95, {-1, -1}},  // right of the last column
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.cellAt(c.x, c.y, 3, 4), c.cell) << c.x << "," << c.y;
}

TEST(TwoWayLayoutTest, NodesMapOntoEachTreeAndTheirMarkersHaveOpenEdges) {
    const TwoWayLayout g = handLayout();
    EXPECT_EQ(g.nodeCentre(0, 20, 45), (TwoWayPoint{40, 45})); // row tree grows left
    EXPECT_EQ(g.nodeCentre(1, 20, 45), (TwoWayPoint{45, 30})); // column tree grows up
    // Half a spacing is 5: the row node at (40, 45) owns 36 < x < 45, 41 < y < 50.
    struct Case {
        int x, y;
        bool near;
    };
    const Case cases[] = {{40, 45, true},  {37, 42, true},  {44, 49, true}, {36, 45, false},
                          {45, 45, false}, {40, 41, false}, {40, 50, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.nearNode(0, 20, 45, c.x, c.y), c.near) << c.x << "," << c.y;
    EXPECT_TRUE(g.nearNode(1, 20, 45, 45, 30));
    EXPECT_FALSE(g.nearNode(1, 20, 45, 40, 45));
}

TEST(TwoWayLayoutTest, LegendsStandOverTheRowTreeWithinTheDrawing) {
    const TwoWayLayout g = handLayout();
    // Centred over the 200-pixel row tree, 12 above the scales at 150.
    const TwoWayBox coding = g.codingLegendBox(80, 30);
    EXPECT_EQ(coding, (TwoWayBox{70, 108, 80, 30}));
    EXPECT_EQ(g.codingLegendBox(300, 200), (TwoWayBox{0, 0, 300, 200}));
    // The group legend 12 above the coding legend, or in its place.
    EXPECT_EQ(g.groupLegendBox(60, 20, coding), (TwoWayBox{80, 76, 60, 20}));
    EXPECT_EQ(g.groupLegendBox(60, 20, TwoWayBox{}), (TwoWayBox{80, 118, 60, 20}));
    // Too big to centre: kept within the 400 by 300 drawing.
    EXPECT_EQ(g.groupLegendBox(390, 290, coding), (TwoWayBox{0, 0, 390, 290}));
    EXPECT_TRUE(TwoWayBox{}.empty());
}

namespace {
OrderedMatrixSizes namedGrid() {
    OrderedMatrixSizes s;
    s.rows = 5;
    s.columns = 4;
    s.nameHeight = 14;
    s.maxRowNameWidth = 40;
    s.maxColumnNameWidth = 30;
    s.titleHeight = 20;
    s.titleWidth = 50;
    s.groupLegendWidth = 50;
    s.groupLegendHeight = 20;
    s.codingLegendWidth = 60;
    s.codingLegendHeight = 30;
    s.yAxisTitle = true;
    s.yAxisTitleWidth = 16;
    return s;
}
} // namespace

TEST(OrderedMatrixLayoutTest, NamesTitleLegendsAndAxisTitleSetTheGrid) {
    TDendrogramOptions o;
    o.LineSpacing = 12;
    o.RowLabels = true;
    o.ClusterTitle = true;
    const OrderedMatrixLayout g = OrderedMatrixLayout::compute(o, namedGrid());
    // Left: names 40 + 12. Top: title 20 + 12, column names 30 + 12, the
    // taller legend's row 20 + 18.
    EXPECT_EQ(g.gridLeft, 52);
    EXPECT_EQ(g.gridTop, 32 + 42 + 38);
    EXPECT_EQ(g.halfHeight, 7);
    // The spacing is below the names' height: the name height past the last cell.
    EXPECT_EQ(g.extraSpace, 14);
    EXPECT_EQ(g.height, 12 * 4 + 112 + 14 + 6);
    EXPECT_EQ(g.width, 12 * 3 + 52 + 14 + (16 + 12) + 6);
    // Side by side, 12 apart, centred, 12 above the column names' band.
    EXPECT_EQ(g.groupLegend, (OrderedMatrixBox{7, 112 - 20 - 36 - 12, 50, 20}));
    EXPECT_EQ(g.codingLegend, (OrderedMatrixBox{69, 112 - 30 - 36 - 12, 60, 30}));
    int x = 0, y = 0;
    g.yAxisTitleAt(40, x, y);
    EXPECT_EQ(x, 52 + 36 + 14 + 6);
    EXPECT_EQ(y, 112 + 6 + (48 - 40) / 2);
    g.xAxisTitleAt(30, 10, x, y);
    EXPECT_EQ(x, 53);
    EXPECT_EQ(y, 180 - 10 - 6);
}

TEST(OrderedMatrixLayoutTest, ASmallGridIsCentredInTheLegendsWidth) {
    TDendrogramOptions o;
    o.LineSpacing = 10;
    o.RowLabels = false;
    o.ClusterTitle = false;
    o.FontSizeControlled = false;
    o.SymbolSize = 5;
    OrderedMatrixSizes s;
    s.rows = s.columns = 1;
    s.nameHeight = 8;
    s.symbols = true;
    s.groupLegendWidth = 100;
    s.groupLegendHeight = 20;
    s.codingLegendWidth = 30;
    s.codingLegendHeight = 10;
    const OrderedMatrixLayout g = OrderedMatrixLayout::compute(o, s);
    EXPECT_EQ(OrderedMatrixLayout::groupSymbolSize(o, 8), 5);
    // Symbols add 2 * 5 + 8 to the margin of 6; the drawing (39 wide) grows
    // to 24 + 100 + 30 and the grid moves right by half the growth.
    EXPECT_EQ(g.extraSpace, 5 + 4);
    EXPECT_EQ(g.width, 154);
    EXPECT_EQ(g.gridLeft, 24 + (154 - 39) / 2);
    EXPECT_EQ(g.gridTop, 6 + 20 + 18);
    EXPECT_EQ(g.height, 44 + 9 + 6);
    EXPECT_EQ(g.groupLegend, (OrderedMatrixBox{6, 12, 100, 20}));
    EXPECT_EQ(g.codingLegend, (OrderedMatrixBox{118, 22, 30, 10}));
    // The names font decides the symbols when sizes follow it.
    o.FontSizeControlled = true;
    EXPECT_EQ(OrderedMatrixLayout::groupSymbolSize(o, 26), 6);
    EXPECT_EQ(OrderedMatrixLayout::groupSymbolSize(o, 8), 3);
}

TEST(OrderedMatrixLayoutTest, PointsFindCellsAndNames) {
    TDendrogramOptions o;
    o.LineSpacing = 12;
    o.RowLabels = true;
    o.ClusterTitle = true;
    const OrderedMatrixLayout g = OrderedMatrixLayout::compute(o, namedGrid());
    ASSERT_EQ(g.gridLeft, 52);
    ASSERT_EQ(g.gridTop, 112);
    struct CellCase {
        int x, y, column, row;
    };
    const CellCase cells[] = {
        {52, 112, 0, 0}, {51, 112, -1, -1}, {99, 171, 3, 4}, {100, 112, -1, -1}, {60, 172, -1, -1}};
    for (const CellCase& c : cells) {
        int column = 0, row = 0;
        g.cellAt(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    // Row names span x 6..52 and start half a name above the first cell's
    // centre (y 111); column names span y 76..112 from x 51.
    struct NameCase {
        int x, y;
        OrderedMatrixNameHit hit;
    };
    const NameCase names[] = {
        {20, 140, {0, 2, 6, 135}},  {20, 171, {-1, -1, 0, 0}}, // past the fifth row
        {80, 100, {1, 2, 75, 106}}, {30, 100, {-1, -1, 0, 0}}, // the corner left of the column names
        {5, 140, {-1, -1, 0, 0}},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(g.nameAt(c.x, c.y), c.hit) << c.x << "," << c.y;
}

namespace {
GraphPointSet points(const std::vector<std::string>& names, bool secondAxis, bool thirdAxis) {
    GraphPointSet set;
    float score = 1.0f;
    for (const std::string& n : names) {
        TGraphRec rec;
        rec.Name = n;
        rec.Scores = {score, -score, 0.0f};
        score += 1.0f;
        set.points.push_back(rec);
    }
    set.hasSecondAxis = secondAxis;
    set.hasThirdAxis = thirdAxis;
    return set;
}
} // namespace

TEST(OrderedMatrixSidesTest, AFileOrdersItsSideAndTheMatrixNamesTheOther) {
    const GraphPointSet rows = points({"p", "q", "r"}, true, false);
    std::vector<int> asked;
    const OrderedMatrixSides s = OrderedMatrixSides::build({&rows, nullptr}, 3, 2, [&](int side) {
        asked.push_back(side);
        return std::vector<std::string>{"c1", "c2", "c3"};
    });
    EXPECT_EQ(s.used, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(s.axisCount, 2);
    EXPECT_EQ(s.rowNames, (std::vector<std::string>{"p", "q", "r"}));
    // The matrix names only the side without a file, cut to its columns.
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(s.columnNames, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(s.rows.count(), 3);
    EXPECT_EQ(s.columns.count(), 2);
    for (int i = 0; i < 2; ++i)
        for (int axis = 1; axis <= 4; ++axis)
            EXPECT_EQ(s.columns.itemAt(i, axis), i);
    EXPECT_EQ(s.sizeMessage, "");
}

TEST(OrderedMatrixSidesTest, AxesCountFromEitherFileAndSizesMustMatchTheMatrix) {
    const GraphPointSet rows = points({"a", "b"}, false, false);
    const GraphPointSet columns = points({"x", "y"}, true, true);
    struct Case {
        int mainRows, mainColumns;
        std::string message;
    };
    const Case cases[] = {
        {2, 2, ""},
        {4, 2, "Rows of main matrix of 4 does not match rows of graph file."},
        {2, 3, "Columns of main matrix of 3 does not match 2 columns of graph file."},
        {5, 5, "Rows of main matrix of 5 does not match rows of graph file."}, // rows first
    };
    for (const Case& c : cases) {
        const OrderedMatrixSides s =
            OrderedMatrixSides::build({&rows, &columns}, c.mainRows, c.mainColumns, {});
        EXPECT_EQ(s.axisCount, 3);
        EXPECT_EQ(s.sizeMessage, c.message) << c.mainRows << "x" << c.mainColumns;
    }
    // Without any file every side keeps the matrix's order; missing names
    // are empty.
    const OrderedMatrixSides none = OrderedMatrixSides::build({nullptr, nullptr}, 2, 1, {});
    EXPECT_EQ(none.axisCount, 1);
    EXPECT_EQ(none.rowNames, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(none.columnNames, (std::vector<std::string>{""}));
    EXPECT_EQ(none.sizeMessage, "");
}
