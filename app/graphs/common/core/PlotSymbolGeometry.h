// The 32 plot symbols of the graph windows as geometry: shapes 0..9 are five
// outlines, hollow (even) or filled (odd); 10..31 are straight lines that
// together cover every listed point. Symbol 32 and above draw nothing.
#pragma once

#include "graphs/common/core/GdiRaster.h"

#include <utility>
#include <vector>

namespace graphs {

constexpr int kSymbolCount = 32;

struct PlotSymbolShape {
    enum class Kind { None, Polygon, Ellipse, Rectangle, Lines };
    Kind kind = Kind::None;
    bool filled = false;
    // Polygon corners; for Ellipse and Rectangle the inclusive box corners
    // (x-h, y-h) and (x+h, y+h).
    std::vector<Pixel> points;
    // Line segments, both end points covered.
    std::vector<std::pair<Pixel, Pixel>> segments;
};

// The shape of `symbol` centred on (x, y) at size setting `size` (half-size
// h = size + 1).
PlotSymbolShape plotSymbolShape(int symbol, int size, int x, int y);

// Every pixel the symbol sets when drawn at unit scale, sorted.
std::vector<Pixel> plotSymbolPixels(int symbol, int size, int x, int y);

} // namespace graphs
