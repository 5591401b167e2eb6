/*
 * Turns measured text and legend sizes into pixel positions for the grid, the legends and the
 * drawing as a whole, then answers hit tests against them. compute adds up the left and top
 * margins first, derives the width and height from them, and places the legends last, since they
 * are centred in the final width. cellAt, nameAt and the two axis title methods read the fields
 * compute stored, so they describe the options and sizes of that one call.
 */
#include "graphs/dendrogram/core/OrderedMatrixLayout.h"

#include "graphs/common/core/TDendrogramOptions.h"

#include <algorithm>

namespace graphs {

int OrderedMatrixLayout::groupSymbolSize(const TDendrogramOptions& o, int nameHeight) {
    // With a controlled font size the symbol follows the names: a height of 20 gives (20 - 2) / 3
    // - 2 = 4, while 14 gives 2 and is raised to the minimum of 3.
    return std::max(3, o.FontSizeControlled ? (nameHeight - 2) / 3 - 2 : static_cast<int>(o.SymbolSize));
}

OrderedMatrixLayout OrderedMatrixLayout::compute(const TDendrogramOptions& o, const OrderedMatrixSizes& s) {
    OrderedMatrixLayout g;
    g.L = std::max(1, static_cast<int>(o.LineSpacing));
    g.rows = s.rows;
    g.columns = s.columns;
    const int H = s.nameHeight;
    g.halfHeight = H / 2;
    g.maxRowNameWidth = s.maxRowNameWidth;
    g.maxColumnNameWidth = s.maxColumnNameWidth;
    int left = 6, top = 6;
    if (o.RowLabels) {
        left = s.maxRowNameWidth + 12;
        top = s.maxColumnNameWidth + 12;
    }
    if (s.symbols)
        left += 2 * groupSymbolSize(o, H) + 8;
    const int columnBand = o.RowLabels ? s.maxColumnNameWidth + 6 : 0;
    g.titleHeight = o.ClusterTitle ? s.titleHeight + 12 : 0;
    const bool group = s.groupLegendWidth > 0 && s.groupLegendHeight > 0;
    const bool coding = s.codingLegendWidth > 0 && s.codingLegendHeight > 0;
    if (group)
        top += s.groupLegendHeight + 18;
    else if (coding)
        top += s.codingLegendHeight + 18;
    const int groupWidth = s.groupLegendWidth, codingWidth = s.codingLegendWidth;
    // A legend that is not shown comes in with width -1, so with both hidden this is 22, not 24.
    const int smallest = 24 + groupWidth + codingWidth;
    const int rightMargin = s.yAxisTitle ? s.yAxisTitleWidth + 12 : 0;
    const int bottomMargin = s.xAxisTitle ? s.xAxisTitleHeight + 12 : 0;
    g.gridLeft = left;
    g.gridTop = g.titleHeight + top;
    g.extraSpace = g.L >= H ? g.L / 2 + H / 2 : H;
    g.height = g.L * (std::max(1, s.rows) - 1) + g.gridTop + g.extraSpace + bottomMargin + 6;
    g.width = g.L * (std::max(1, s.columns) - 1) + g.gridLeft + g.extraSpace + rightMargin + 6;
    if (o.ClusterTitle)
        g.width = std::max(g.width, s.titleWidth + 6);
    // When the legends need more width than the grid, the grid moves right by half the difference
    // and so stays in the middle. The legends are placed after this because they use the final
    // width.
    if (g.width < smallest) {
        g.gridLeft += (smallest - g.width) / 2;
        g.width = smallest;
    }
    // The legends side by side above the column names, the group legend
    // first.
    const int gap = group && coding ? 12 : 0;
    const int legendsLeft = (g.width - groupWidth - gap - codingWidth) / 2;
    // The heights cancel out: gridTop already holds the legend's height plus 18, so with or
    // without row labels the legend's top lands at titleHeight + 12.
    if (group)
        g.groupLegend = {legendsLeft, g.gridTop - s.groupLegendHeight - columnBand - 12, s.groupLegendWidth,
                         s.groupLegendHeight};
    if (coding)
        g.codingLegend = {legendsLeft + groupWidth + gap, g.gridTop - s.codingLegendHeight - columnBand - 12,
                          s.codingLegendWidth, s.codingLegendHeight};
    return g;
}

void OrderedMatrixLayout::cellAt(int x, int y, int& column, int& row) const {
    column = row = -1;
    // Points left of or above the grid must be turned away before the division, which rounds
    // toward zero: with L = 12, a point 5 pixels left of the grid would otherwise give column 0.
    if (x < gridLeft || y < gridTop || L <= 0)
        return;
    const int j = (x - gridLeft) / L, i = (y - gridTop) / L;
    if (i >= rows || j >= columns)
        return;
    column = j;
    row = i;
}

OrderedMatrixNameHit OrderedMatrixLayout::nameAt(int x, int y) const {
    const int h = halfHeight;
    OrderedMatrixNameHit hit;
    if (x >= gridLeft - maxRowNameWidth - 6 && x <= gridLeft && y + h - gridTop - L / 2 >= 0) {
        // Names are centred on their row, so row i's name starts at gridTop + L * i + L / 2 - h.
        // With gridTop 100, L = 20 and h = 7, y = 103 is the first pixel of row 0 and y = 123 the
        // first of row 1.
        const int i = (y + h - gridTop - L / 2) / L;
        if (i < rows)
            hit = {0, i, gridLeft - maxRowNameWidth - 6, gridTop + L * i + L / 2 - h};
    } else if (y >= gridTop - maxColumnNameWidth - 6 && y <= gridTop && x + h - gridLeft - L / 2 >= 0) {
        const int j = (x + h - gridLeft - L / 2) / L;
        if (j < columns)
            hit = {1, j, gridLeft + L * j + L / 2 - h, gridTop - 6};
    }
    return hit;
}

void OrderedMatrixLayout::yAxisTitleAt(int titleHeightPixels, int& x, int& y) const {
    x = gridLeft + L * (std::max(1, columns) - 1) + extraSpace + 6;
    // Centred between the first and the last row; a title longer than that span starts above the
    // grid's top.
    y = gridTop + 6 + (L * (std::max(1, rows) - 1) - titleHeightPixels) / 2;
}

void OrderedMatrixLayout::xAxisTitleAt(int titleWidthPixels, int titleHeightPixels, int& x, int& y) const {
    x = (width - titleWidthPixels) / 2;
    y = height - titleHeightPixels - 6;
}

} // namespace graphs
