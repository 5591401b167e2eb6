/*
 * Turns mouse positions into angles, converts angles to values and back, and picks a square side,
 * without stored state.
 */
#include "graphs/threed/core/KnobGeometry.h"

#include <algorithm>
#include <cmath>

namespace graphs {

int KnobMouseAngle(int x, int y, int width, int height) {
    const int cx = width / 2, cy = height / 2;
    if (x == cx)
        return y > cy ? 270 : 90;
    constexpr double degrees = 180.0 / 3.14159265358979323846;
    // Screen y grows downward, hence cy - y. The arctangent repeats every 180 degrees, so the left
    // half adds a half turn: 10 left of and 10 above the centre gives -45, then 135.
    int a = static_cast<int>(std::lround(std::atan(static_cast<double>(cy - y) / (x - cx)) * degrees));
    if (x < cx)
        a = (a + 540) % 360;
    return a;
}

int KnobPositionOfAngle(int angle, int min, float degreesPerUnit) {
    if (degreesPerUnit == 0.0f)
        return min;
    return min + static_cast<int>(std::lround((270 - angle) / degreesPerUnit));
}

int KnobPointerAngle(int position, int min, float degreesPerUnit) {
    return static_cast<int>(std::lround(270 - (position - min) * degreesPerUnit));
}

int KnobSide(int side, int width, int height) {
    if (width > side || height > side)
        return std::max(width, height);
    if (width < side || height < side)
        return std::min(width, height);
    return side;
}

} // namespace graphs
