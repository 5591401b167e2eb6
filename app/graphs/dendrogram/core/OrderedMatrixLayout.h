// Where the parts of the ordered-matrix heat map go: the row names at the
// left of the grid (with the group symbols before them), the column names
// standing up above it, the legends side by side over the column names,
// the title at the top and the axis titles right of and under the grid.
// The window measures its texts and hands the sizes in.
#pragma once

namespace graphs {

struct TDendrogramOptions;

struct OrderedMatrixSizes {
    int rows = 0, columns = 0;
    int nameHeight = 0; // the names font's line height
    int maxRowNameWidth = 0, maxColumnNameWidth = 0;
    bool symbols = false;                // group symbols before the row names
    int titleHeight = 0, titleWidth = 0; // the title font's line, the title text
    // The legends' sizes; -1 by -1 when not shown. A shown legend's width
    // and the gap between the two count in the smallest drawing width.
    int groupLegendWidth = -1, groupLegendHeight = -1;
    int codingLegendWidth = -1, codingLegendHeight = -1;
    bool yAxisTitle = false, xAxisTitle = false; // shown axis titles
    int yAxisTitleWidth = 0, xAxisTitleHeight = 0;
};

struct OrderedMatrixBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const OrderedMatrixBox&) const = default;
};

// A name under a point: side 0 the rows, 1 the columns (-1: none), its grid
// position, and the top-left corner of its editor.
struct OrderedMatrixNameHit {
    int side = -1, position = -1, x = 0, y = 0;
    bool operator==(const OrderedMatrixNameHit&) const = default;
};

struct OrderedMatrixLayout {
    int L = 12; // cell pitch
    int rows = 0, columns = 0;
    int halfHeight = 0, maxRowNameWidth = 0, maxColumnNameWidth = 0;
    int titleHeight = 0; // the band of the title, 0 without one
    int gridLeft = 6, gridTop = 6, width = 0, height = 0;
    int extraSpace = 0; // beyond the last row and column
    OrderedMatrixBox groupLegend, codingLegend;

    // The group symbols' size for a names font of `nameHeight`.
    static int groupSymbolSize(const TDendrogramOptions& o, int nameHeight);
    static OrderedMatrixLayout compute(const TDendrogramOptions& o, const OrderedMatrixSizes& s);

    // The grid place (column, row) under a point; -1, -1 off the grid.
    void cellAt(int x, int y, int& column, int& row) const;
    // The row or column name under a point, when names are shown.
    OrderedMatrixNameHit nameAt(int x, int y) const;
    // The default top-left corners of the axis titles: the vertical one
    // right of the grid, centred on it; the horizontal one centred under it.
    void yAxisTitleAt(int titleHeightPixels, int& x, int& y) const;
    void xAxisTitleAt(int titleWidthPixels, int titleHeightPixels, int& x, int& y) const;
};

} // namespace graphs
