/*
 * Computes pixel geometry for arrow heads, dashed lines and turned contour labels without painting
 * anything. Only dashedLineSteps carries state: the caller hands the same DashState to successive
 * segments so that a dash can run on across a corner. Label angles are in tenths of a degree.
 */
#include "graphs/common/core/PlotPrimitives.h"

#include "base/core/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphs {
namespace {

// Rounding to the nearest integer with halves to the even neighbour.
int roundEven(double v) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

std::array<Pixel, 4> arrowHeadPoints(Pixel start, Pixel end, unsigned size, bool pointRight) {
    int dx = end.x - start.x + 1;
    const int dy = end.y - start.y;
    if (end.x == start.x && end.y == start.y)
        dx = pointRight ? 1 : -1;
    float len = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
    if (len == 0.0f)
        len = 1.0f;
    const double f = size / 3.0 + 1.0;
    // For start (0,0), end (10,0) and size 0, dx is 11, len 11 and f 1, so the base lies 8 back at
    // (2,0) and the side corners are (2,-3) and (2,3).
    const Pixel base{end.x - roundEven(8.0 * dx * f / len), end.y - roundEven(8.0 * dy * f / len)};
    const int a = roundEven(3.0 * dx * f / len);
    const int b = roundEven(3.0 * dy * f / len);
    return {base, Pixel{base.x + b, base.y - a}, end, Pixel{base.x - b, base.y + a}};
}

std::vector<DashStep> dashedLineSteps(DashState& state, int x1, int y1, int x2, int y2, int style,
                                      int penWidth) {
    // Drawn lengths in order, ended early by -1; the gap between them is penWidth + 3 in each
    // style.
    static constexpr int patterns[kDashStyleCount][3] = {
        {65535, -1, -1}, {16, -1, -1}, {4, -1, -1}, {16, 4, -1}, {16, 4, 4}};
    if (style < 0 || style >= kDashStyleCount)
        style = 0;
    const double ex = x2 - x1;
    const double ey = y2 - y1;
    const double r = std::hypot(ex, ey);
    double t = std::atan2(ey, ex);
    if (t < 0)
        t += 2 * std::numbers::pi;
    const double c = std::cos(t), s = std::sin(t);

    std::vector<DashStep> steps;
    long long left = roundEven(r);
    long long walked = 0;
    while (left > 0) {
        if (state.remaining <= 0) {
            if (state.drawing) {
                state.drawing = false;
                state.remaining = penWidth + 3;
            } else {
                state.drawing = true;
                if (state.index < 0 || state.index > 2)
                    state.index = 0;
                state.remaining = patterns[style][state.index];
                ++state.index;
                if (state.index > 2 || patterns[style][state.index] == -1)
                    state.index = 0;
            }
        }
        const long long step = std::min<long long>(left, state.remaining);
        // Targets are measured from the segment start, so rounding errors do not add up. From a
        // reset state, style 1 with pen 1 from (0,0) to (30,0) draws to (16,0), moves to (20,0),
        // draws to (30,0) and leaves 6 of the dash for the next segment.
        walked += step;
        steps.push_back({x1 + roundEven(walked * c), y1 + roundEven(walked * s), state.drawing});
        state.remaining -= static_cast<int>(step);
        left -= step;
    }
    return steps;
}

std::string TitleBanner(const std::string& title) {
    return tavrel::app::TitleBanner(title);
}

int turnContourAngle(int angle, int step, int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    // The larger movement decides the direction and a tie accepts either axis; no movement at all
    // counts as up.
    bool up;
    if (angle >= 0 && angle <= 900)
        up = (ax >= ay && dx >= 0) || (ay >= ax && dy >= 0);
    else
        up = (ax >= ay && dx <= 0) || (ay >= ax && dy >= 0);
    angle += up ? step : -step;
    if (angle >= 3600)
        angle -= 3600;
    if (angle < 0)
        angle += 3600;
    // Half a turn brings the text upright again: 890 + 20 = 910 becomes -890, then 2710.
    if (angle > 900 && angle < 2700) {
        angle -= 1800;
        if (angle < 0)
            angle += 3600;
    }
    return angle;
}

// With w 40 and h 10, angle 0 gives shifts 0, 0 and a 40 x 10 box; angle 900 takes the second
// branch and gives shifts 0, 40 and a 10 x 40 box.
ContourLabelBox contourLabelBox(int angle, int w, int h) {
    const double t = angle / 10.0 * std::numbers::pi / 180.0;
    const double sn = std::sin(t), cs = std::cos(t);
    ContourLabelBox box;
    if (angle < 900) {
        box.xShift = 0;
        box.yShift = roundEven(w * sn);
    } else if (angle < 1800) {
        box.xShift = roundEven(w * cs);
        box.yShift = roundEven(w * sn - h * cs);
    } else if (angle < 2700) {
        box.xShift = roundEven(w * cs + h * sn);
        box.yShift = roundEven(-h * cs);
    } else {
        box.xShift = roundEven(h * sn);
        box.yShift = 0;
    }
    box.width = roundEven(std::abs(h * sn) + std::abs(w * cs));
    box.height = roundEven(std::abs(w * sn) + std::abs(h * cs));
    return box;
}

} // namespace graphs
