/*
 * Turns measured text sizes and options into the pixel positions of a dendrogram, and formats its
 * scale numbers. The layout pass settles the margins and the top of the tree first, then derives
 * the row offset, height and scale length from them. Room for a legend can be reserved only after
 * that pass, because it is taken from the finished scale length. The label and page helpers at the
 * end share no state with the layout.
 */
#include "graphs/dendrogram/core/DendrogramLayout.h"

#include "graphs/common/core/TDendrogramOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace graphs {

DendrogramNodeGeometry DendrogramLayout::geometry(int lineSpacing) const {
    DendrogramNodeGeometry g;
    g.leftMargin = leftMargin;
    g.scaleLength = scaleLength;
    g.rowOffset = rowOffset;
    g.lineSpacing = lineSpacing;
    g.halfHeight = halfHeight;
    return g;
}

DendrogramLayout DendrogramLayout::compute(const TDendrogramOptions& o, const DendrogramMetrics& m, int width,
                                           int rows, int rowShift, bool coded) {
    DendrogramLayout l;
    l.halfHeight = m.labelHeight / 2;
    // With FontSizeControlled the radius follows the label height: 23 gives 21 / 3 - 2 = 5. Either
    // way it never drops below 3.
    l.symbolRadius =
        std::max(3, o.FontSizeControlled ? (m.labelHeight - 2) / 3 - 2 : static_cast<int>(o.SymbolSize));
    l.headerHeight = m.headerHeight;
    l.tickLabelHeight = m.tickLabelHeight;
    l.tickBlock = m.tickLabelHeight + o.ScaleLine + 4;
    l.symbols = o.SymbolCode && coded;
    if (o.RowLabels)
        l.leftMargin = 6 + m.labelWidth + 6;
    if (l.symbols)
        l.leftMargin += 2 * l.symbolRadius + 6;
    if (o.DistanceScale) {
        // Half of each end label has to fit in its margin; max keeps the room already taken by
        // names and symbols.
        l.leftMargin = std::max(l.leftMargin, m.zeroTickWidth / 2 + 6);
        l.rightMargin = std::max(l.rightMargin, m.largestTickWidth / 2 + 6);
    }
    if (o.InformationScale) {
        // Here "100" needs its room on the left and "0" on the right, the reverse of the distance
        // scale.
        l.leftMargin = std::max(l.leftMargin, m.hundredWidth / 2 + 6);
        l.rightMargin = std::max(l.rightMargin, m.zeroTickWidth / 2 + 6);
    }
    if (o.ClusterTitle)
        l.treeTop += m.titleHeight + 12;
    const int block = l.headerHeight + l.tickBlock + 6;
    if (o.DistanceScale)
        l.treeTop += block;
    if (o.InformationScale)
        l.treeTop += block;
    const int spacing = std::clamp<int>(o.LineSpacing, 1, 200);
    // With treeTop 60, spacing 12 and rowShift 3, row 0 starts at 24 and row 3 at 60. The height
    // is built on this offset, so it shrinks with the shift.
    l.rowOffset = l.treeTop - spacing * rowShift;
    l.height = l.rowOffset + spacing * (std::max(rows, 1) - 1) + m.labelHeight + 6;
    l.width = width;
    l.scaleLength = width - l.leftMargin - l.rightMargin;
    return l;
}

void DendrogramLayout::reserveRight(int room) {
    // With width 400 and left margin 100, a room of 350 is cut to 299, which leaves a scale of one
    // pixel. A smaller room than the present margin changes nothing.
    rightMargin = std::max(rightMargin, std::min(room, width - leftMargin - 1));
    scaleLength = width - leftMargin - rightMargin;
}

std::string GetDenFloat(float value) {
    if (value == 0.0f)
        return "0";
    // The exact decimal expansion of the value, rounded to two significant
    // digits with halves away from zero.
    char text[80];
    // Forty decimals keep printf's own rounding away from the third digit, which decides below:
    // 0.125 becomes 1.3E-01.
    std::snprintf(text, sizeof text, "%.40E", std::fabs(static_cast<double>(value)));
    int first = text[0] - '0';
    int second = text[2] - '0';
    int exponent = std::atoi(std::strchr(text, 'E') + 1);
    if (text[3] >= '5') {
        // A carry can run through both digits into the exponent: 9.96E-02 becomes 1E-01.
        if (++second == 10) {
            second = 0;
            if (++first == 10) {
                first = 1;
                ++exponent;
            }
        }
    }
    std::string s = value < 0 ? "-" : "";
    s += static_cast<char>('0' + first);
    if (second != 0) {
        s += '.';
        s += static_cast<char>('0' + second);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return s + e;
}

std::array<std::string, 5> distanceTickLabels(float divisor, float largest) {
    std::array<std::string, 5> labels;
    const float eighth = divisor / 8.0f;
    float value = 0.0f;
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0)
            labels[static_cast<std::size_t>(i / 2)] = GetDenFloat(value);
        value += eighth;
    }
    // Taken from the largest distance itself, not from the sum, so a negative one keeps its sign.
    labels[4] = GetDenFloat(largest);
    return labels;
}

int pageBandHeight(int drawingHeight, int pages) {
    pages = std::max(pages, 1);
    // Rounded up so that the bands cover the whole drawing: 1000 pixels on 3 pages give 334 each,
    // and the last band ends at 1002.
    return drawingHeight / pages + (drawingHeight % pages != 0 ? 1 : 0);
}

PageBand pageBand(int drawingHeight, int pages, int page) {
    const int h = pageBandHeight(drawingHeight, pages);
    PageBand b;
    b.top = h * (page - 1);
    b.bottom = b.top + h;
    return b;
}

} // namespace graphs
