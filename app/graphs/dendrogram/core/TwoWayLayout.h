// Where the parts of the two-way dendrogram go: the row tree at the left
// with its leaves pointing right, the column tree on top with its leaves
// pointing down, the names between the trees and the matrix, and the
// scales. The window measures its texts and hands the sizes in.
#pragma once

namespace graphs {

struct TDendrogramOptions;

struct TwoWayMetrics {
    int maxLabelHeight = 0, maxRowNameWidth = 0, maxColumnNameWidth = 0;
    int tickLabelHeight = 0;
    int distanceTitleWidth = 0, distanceTitleHeight = 0;       // "Distance (Objective Function)"
    int informationTitleWidth = 0, informationTitleHeight = 0; // "Information Remaining (%)"
    int largestRowDistanceWidth = 0, largestColumnDistanceWidth = 0, smallestRowDistanceWidth = 0;
    int zeroWidth = 0, hundredWidth = 0;
    int titleHeight = 0;
    int groupLegendWidth = 0; // 0: no group legend
    bool symbols = false;     // group symbols beside the row names
};

struct TwoWayPoint {
    int x = 0, y = 0;
    bool operator==(const TwoWayPoint&) const = default;
};

// A box in drawing coordinates; empty when it has no width or height.
struct TwoWayBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TwoWayBox&) const = default;
};

struct TwoWayLayout {
    int L = 12, LR = 300, LC = 300;
    int halfLabelHeight = 0, maxLabelHeight = 0, maxColumnNameWidth = 0;
    int symbolSize = 3;
    int tickLabelHeight = 0, scaleBandHeight = 0, axisTitleHeight = 0;
    int c = 0, d = 0; // total height of the row scales, width of the column scales
    int leftMargin = 0, rowLeavesX = 0, columnLeavesY = 0, rowRegionTop = 0, columnRegionLeft = 0;
    int rowTop = 0, columnLeft = 0, cellLeft = 0, cellTop = 0, rowScaleTop = 0, columnScaleLeft = 0;
    int nameOffset = 6;
    int width = 0, height = 0;

    // The grid place (column, row) of the cell under a drawing point, or
    // (-1, -1) off the cells or in the scroll-shifted band before them.
    TwoWayPoint cellAt(int x, int y, int rows, int columns) const;
    // Where a tree's node stands: the row tree (part 0) grows left from
    // its leaves, the column tree (part 1) up from them; the node's own
    // place counts depth from the leaves and distance along them.
    TwoWayPoint nodeCentre(int part, int depth, int along) const;
    // Whether a point lies within the node's marker square (the line
    // spacing wide, open edges).
    bool nearNode(int part, int depth, int along, int x, int y) const;
    // The legends' places before the user drags them: the matrix-coding
    // legend centred over the row tree 12 pixels above the row scales,
    // the group legend 12 pixels above that (or in its place), both kept
    // within the drawing.
    TwoWayBox codingLegendBox(int legendWidth, int legendHeight) const;
    TwoWayBox groupLegendBox(int legendWidth, int legendHeight, const TwoWayBox& coding) const;

    static TwoWayLayout compute(const TDendrogramOptions& o, const TwoWayMetrics& m, int rows, int columns,
                                int firstRow, int firstColumn);
};

} // namespace graphs
