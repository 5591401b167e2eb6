// Geometry of the small drawing routines every graph window shares: the arrow
// head at the end of a vector, the dash pattern carried along a curve, the
// result-file banner, and the angle and text shifts of a turned contour
// label. The painting itself is done by the Qt layer from these numbers.
#pragma once

#include "graphs/common/core/GdiRaster.h"

#include <array>
#include <string>
#include <vector>

namespace graphs {

// The four corners of a filled arrow head with its tip at `end`, pointing
// along the line from `start` (base centre, second point, tip, fourth point).
// The x difference is taken one larger than the true one, as the graphs
// always have; a line of zero length points right or left by `pointRight`.
std::array<Pixel, 4> arrowHeadPoints(Pixel start, Pixel end, unsigned size, bool pointRight);

// Dash styles: 0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot.
constexpr int kDashStyleCount = 5;

// The dash pattern position, carried from one segment of a curve to the
// next. Reset it before each new curve.
struct DashState {
    int remaining = 0;
    bool drawing = false;
    int index = 0;
    void reset() { *this = DashState{}; }
};

struct DashStep {
    int x = 0;
    int y = 0;
    bool draw = false; // false: move without drawing (a gap)
};

// Walks the segment (x1,y1)-(x2,y2) in dash style `style` for a pen of
// `penWidth`, continuing `state`, and returns the successive pen targets.
std::vector<DashStep> dashedLineSteps(DashState& state, int x1, int y1, int x2, int y2, int style,
                                      int penWidth);

// A 78-character line with `title` centred between runs of asterisks.
std::string TitleBanner(const std::string& title);

// One step of turning a contour label by a mouse movement (dx, dy): the new
// angle in tenths of a degree, wrapped to 0..3599 and folded so the text
// never reads upside down (0..900 or 2700..3599).
int turnContourAngle(int angle, int step, int dx, int dy);

// Where the text of a label turned to `angle` starts relative to the label's
// box, and the box size, for a text of width w and height h.
struct ContourLabelBox {
    int xShift = 0;
    int yShift = 0;
    int width = 0;
    int height = 0;
};
ContourLabelBox contourLabelBox(int angle, int w, int h);

} // namespace graphs
