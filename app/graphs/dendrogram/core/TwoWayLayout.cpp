/*
 * Computes the pixel positions of the two trees, their scales, the names and the matrix cells, and
 * maps points back to cells and nodes. compute gathers the room needed around the trees, turns it
 * into the fixed edges of the visible region, and then slides the content by the rows and columns
 * shifted out of view. The legend boxes are worked out later from the stored edges, the coding
 * legend before the group legend, which makes room for it.
 */
#include "graphs/dendrogram/core/TwoWayLayout.h"

#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"

#include <algorithm>

namespace graphs {

TwoWayLayout TwoWayLayout::compute(const TDendrogramOptions& o, const TwoWayMetrics& m, int rows, int columns,
                                   int firstRow, int firstColumn) {
    TwoWayLayout g;
    g.L = std::max(1, o.LineSpacing);
    g.LR = o.DendrogramLengthRows;
    g.LC = o.DendrogramLengthCols;
    g.maxLabelHeight = m.maxLabelHeight;
    g.halfLabelHeight = m.maxLabelHeight / 2;
    g.maxColumnNameWidth = m.maxColumnNameWidth;
    g.symbolSize = std::max(3, o.FontSizeControlled ? (m.maxLabelHeight - 2) / 3 - 2 : o.SymbolSize);
    int ml = 6, mt = 6, gx = 6, gy = 6;
    g.tickLabelHeight = m.tickLabelHeight;
    g.scaleBandHeight = m.tickLabelHeight + o.ScaleLine + 4;
    // c collects the room above the rows and d the room left of the columns. With a scale band of
    // 22 and a title height of 16, c grows by 16 + 22 + 6 = 44 and d by 28; a second scale adds
    // its own room on top.
    if (o.DistanceScaleTwoWay) {
        g.axisTitleHeight = m.distanceTitleHeight;
        g.c += g.axisTitleHeight + g.scaleBandHeight + 6;
        g.d += g.scaleBandHeight + 6;
    }
    if (o.InformationScaleTwoWay) {
        g.axisTitleHeight = m.informationTitleHeight;
        g.c += g.axisTitleHeight + g.scaleBandHeight + 6;
        g.d += g.scaleBandHeight + 6;
    }
    if (o.RowLabels) {
        gx += m.maxRowNameWidth + 6;
        gy += m.maxColumnNameWidth + 6;
    }
    if (m.symbols)
        gx += 2 * g.symbolSize + 6;
    // Margins can only grow here, so each ends at the largest need whatever the order of the
    // calls.
    const auto raise = [](int& v, int to) { v = std::max(v, to); };
    // A title centred on the row tree sticks out by half its excess on both sides: 200 pixels over
    // a tree of 150 need 25 + 6 = 31 on the left.
    const auto titleRoom = [&](int w) {
        raise(gy, (w - g.LR) / 2 + 6 + g.d);
        raise(ml, (w - g.LR) / 2 + 6);
        raise(gx, (w - g.LR) / 2 + 6 + g.d);
    };
    if (o.DistanceScaleTwoWay) {
        // A number centred on an end of the scale reaches half its width past that end.
        raise(ml, m.largestRowDistanceWidth / 2 + 6);
        raise(mt, m.largestColumnDistanceWidth / 2 + 6);
        raise(gx, m.smallestRowDistanceWidth / 2 + 6 + g.d);
        raise(gy, m.smallestRowDistanceWidth / 2 + 6 + g.c);
        titleRoom(m.distanceTitleWidth);
    }
    if (o.InformationScaleTwoWay) {
        raise(ml, m.zeroWidth / 2 + 6);
        raise(mt, m.zeroWidth / 2 + 6);
        raise(gx, m.hundredWidth / 2 + 6 + g.d);
        raise(gy, m.hundredWidth / 2 + 6 + g.c);
        titleRoom(m.informationTitleWidth);
    }
    // Cells are centred on their labels, so a pitch larger than the label height needs more gap:
    // pitch 20 with height 14 adds 3, and pitch 10 takes 2 away.
    gx += g.L / 2 - m.maxLabelHeight / 2;
    gy += g.L / 2 - m.maxLabelHeight / 2;
    const int t = o.ClusterTitle ? m.titleHeight + 12 : 0;
    // A legend of 220 over a tree of 150 asks for a margin of 41, which puts its left edge at 6
    // once it is centred.
    if (m.groupLegendWidth > 0)
        raise(ml, (m.groupLegendWidth - g.LR) / 2 + 6);
    g.leftMargin = ml;
    g.rowLeavesX = ml + g.LR;
    g.columnLeavesY = t + mt + g.LC;
    g.rowRegionTop = g.columnLeavesY + gy;
    g.columnRegionLeft = g.rowLeavesX + gx;
    g.rowScaleTop = g.rowRegionTop - g.c;
    g.columnScaleLeft = g.columnRegionLeft - g.d;
    // The region edges stay put while the content slides: with L = 12 and firstRow = 3, row 0
    // starts 36 pixels above rowRegionTop and row 3 exactly on it.
    g.rowTop = g.rowRegionTop - g.L * firstRow;
    g.columnLeft = g.columnRegionLeft - g.L * firstColumn;
    g.cellLeft = g.columnRegionLeft - g.L / 2 + g.halfLabelHeight - g.L * firstColumn;
    g.cellTop = g.rowRegionTop - g.L / 2 + g.halfLabelHeight - g.L * firstRow;
    g.nameOffset = m.symbols ? 2 * g.symbolSize + 12 : 6;
    // Room from the last label's start to the end of the label or of its cell: pitch 20 with
    // height 14 gives 17, where the cell ends.
    const int e = g.L < m.maxLabelHeight ? m.maxLabelHeight : g.L / 2 + m.maxLabelHeight / 2;
    g.height = g.L * (rows - 1) + g.rowTop + e + 6;
    g.width = g.L * (columns - 1) + g.columnLeft + e + 6;
    return g;
}

TwoWayPoint TwoWayLayout::cellAt(int x, int y, int rows, int columns) const {
    // The region edges reject points over rows and columns shifted out of view, whose cells still
    // have positions there. The cell edges keep negative offsets from rounding to cell 0.
    if (x < cellLeft || y < cellTop || y < rowRegionTop || x < columnRegionLeft || L <= 0)
        return {-1, -1};
    const int q = (x - cellLeft) / L, r = (y - cellTop) / L;
    if (q >= columns || r >= rows)
        return {-1, -1};
    return {q, r};
}

TwoWayPoint TwoWayLayout::nodeCentre(int part, int depth, int along) const {
    // Depth is the pixel distance from the leaves: the row tree grows to the left and the column
    // tree upward.
    return part == 0 ? TwoWayPoint{rowLeavesX - depth, along} : TwoWayPoint{along, columnLeavesY - depth};
}

bool TwoWayLayout::nearNode(int part, int depth, int along, int x, int y) const {
    const TwoWayPoint c = nodeCentre(part, depth, along);
    return nodeMarkerContains(c.x, c.y, L, x, y);
}

TwoWayBox TwoWayLayout::codingLegendBox(int legendWidth, int legendHeight) const {
    return {std::max(0, leftMargin + (LR - legendWidth) / 2), std::max(0, rowScaleTop - legendHeight - 12),
            legendWidth, legendHeight};
}

TwoWayBox TwoWayLayout::groupLegendBox(int legendWidth, int legendHeight, const TwoWayBox& coding) const {
    int top = rowScaleTop - legendHeight - 12;
    // The group legend stands 12 pixels above the coding legend, so the box passed in must be the
    // one in use, or an empty one when there is none.
    if (!coding.empty())
        top -= coding.height + 12;
    // The upper limits are held at 0 or more because std::clamp requires the low bound not to
    // exceed the high one, which a legend larger than the drawing would break.
    return {std::clamp(leftMargin + (LR - legendWidth) / 2, 0, std::max(0, width - legendWidth)),
            std::clamp(top, 0, std::max(0, height - legendHeight)), legendWidth, legendHeight};
}

} // namespace graphs
