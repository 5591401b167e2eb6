// Where the parts of a dendrogram go: margins, the top of the tree, the
// height of the whole drawing, the symbol radius, and the tick labels of the
// two scales. The window measures its texts and hands the sizes in.
#pragma once

#include "graphs/dendrogram/core/DendrogramTree.h"

#include <array>
#include <string>

namespace graphs {

struct TDendrogramOptions;

// Text sizes measured in the fonts of the settings.
struct DendrogramMetrics {
    int labelWidth = 0;       // widest row label ("Row Labels" font)
    int labelHeight = 0;      // tallest row label
    int headerHeight = 0;     // one line of "Axis Titles"
    int tickLabelHeight = 0;  // one line of "Tick Labels"
    int titleHeight = 0;      // the title label
    int zeroTickWidth = 0;    // "0" in the tick font
    int largestTickWidth = 0; // the largest distance's tick label
    int hundredWidth = 0;     // "100" in the tick font
};

struct DendrogramLayout {
    int leftMargin = 6, rightMargin = 6, treeTop = 6;
    int rowOffset = 6;
    int width = 0, height = 0;
    int scaleLength = 0;
    int halfHeight = 0;
    int symbolRadius = 3;
    int headerHeight = 0, tickLabelHeight = 0, tickBlock = 0;
    bool symbols = false; // group symbols drawn beside the rows

    DendrogramNodeGeometry geometry(int lineSpacing) const;

    // The layout pass: `width` is the client width, `rows` the row count,
    // `rowShift` the rows shifted up out of view, `coded` whether a group
    // code list exists.
    // Keeps `room` pixels free right of the scales and the tree (for a
    // legend standing there): the right margin grows to it and the scales
    // shorten, never below one pixel.
    void reserveRight(int room);

    static DendrogramLayout compute(const TDendrogramOptions& o, const DendrogramMetrics& m, int width,
                                    int rows, int rowShift, bool coded);
};

// The scale numbers: "0" for 0, otherwise one digit, at most one decimal
// (dropped when zero) and a signed exponent of at least two digits.
std::string GetDenFloat(float value);

// The five labels of the distance scale at ticks 0, 2, 4, 6 and 8: eighths
// of the divisor summed in single precision, the largest distance last.
std::array<std::string, 5> distanceTickLabels(float divisor, float largest);

// Printing across pages: each page shows a band of the whole drawing.
struct PageBand {
    int top = 0, bottom = 0; // [top, bottom)
};
int pageBandHeight(int drawingHeight, int pages);
PageBand pageBand(int drawingHeight, int pages, int page); // page from 1

// Whether a point lies on the marker of a tree node at (x, y): a square
// one line spacing wide around it, its edges open.
inline bool nodeMarkerContains(int nodeX, int nodeY, int lineSpacing, int x, int y) {
    const int h = lineSpacing / 2;
    return nodeX - h + 1 < x && x < nodeX + h && nodeY - h + 1 < y && y < nodeY + h;
}

} // namespace graphs
