// What the contour overlay draws from a surface grid, without any window:
// the levels, the line pieces of a level inside one grid cell (marching
// squares on the four corners, saddles giving several pieces), the colour
// scale (hue, saturation and lightness to red, green and blue) and the
// angle and box of a label set along a line.
#pragma once

#include "graphs/common/core/ColorTables.h"

#include <vector>

namespace graphs {

struct ContourLevelRule {
    bool specify = false; // false: `intervals` equal steps inside the range
    int intervals = 20;   // "Contour Intervals"
    float start = 0;      // first level with Specify
    float interval = 0;   // spacing with Specify
};

// The levels from the first one upwards by the interval (summed in single
// precision) while they do not exceed `hi`; levels below `lo` are left out.
// A surface without range (hi <= lo) or a rule without a positive interval
// has no levels.
std::vector<float> contourLevels(float lo, float hi, const ContourLevelRule& rule);

// A point inside a cell: u from the left edge (0) to the right (1), v from
// the bottom (0) to the top (1).
struct CellPoint {
    float u = 0, v = 0;
};
struct CellSegment {
    CellPoint a, b;
};

// The pieces of level L inside the cell with corners bottom-left,
// bottom-right, top-left and top-right. A first crossing is looked for on
// the bottom, then the left, then the top edge (a <= L < b or b < L <= a
// along the edge); each first crossing pairs with every closed crossing
// (min <= L <= max) of its partner edges: bottom with top and right, left
// with bottom and right, top with left and right. Appends to `out`.
void cellSegments(float bl, float br, float tl, float tr, float level, std::vector<CellSegment>& out);

// Hue, saturation and lightness (each 0..1) to a 0x00BBGGRR colour,
// channels rounded half to even.
TColor HslToRgb(float lightness, float saturation, float hue);

struct ContourScaleRule {
    bool grayScale = false, reverse = false;
    int startColor = 0, endColor = 100, luminance = 50; // percent
    int startShade = 20, endShade = 78;                 // percent
};
// The scale colour at position t (0 low end, 1 high end).
TColor contourScaleColor(double t, const ContourScaleRule& rule);
// Position of value v on a scale from lo to hi (reversed when asked); 0
// when the scale has no range.
double contourScalePosition(float v, float lo, float hi, bool reverse);

// Angle in tenths of a degree (0..3599, kept upright) of a label on the
// segment from (ax, ay) to (bx, by) in pixels (y growing downwards);
// 0 for horizontal labels.
int contourLabelAngle(float ax, float ay, float bx, float by, bool slope);

// The hill-top threshold: the top `percent` of the range from lo to hi.
float hillTopThreshold(float lo, float hi, int percent);

// The part of a cell at or above the threshold L. The first crossing
// (bottom, left, top; a <= L < b or b < L <= a) and the second (closed)
// pick the shape; a cell without crossings whose corners all reach L is
// whole. `polygon` runs from the first crossing to the second and on
// through the corners; `border` joins the two crossings.
enum class HillPatch { None, Partial, Whole };
HillPatch hillCellPatch(float bl, float br, float tl, float tr, float level, std::vector<CellPoint>& polygon,
                        CellSegment& border);

} // namespace graphs
