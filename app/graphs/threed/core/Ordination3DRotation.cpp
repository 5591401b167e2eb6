/*
 * Works out angles, zoom, view quadrants, mouse hits and hint texts from plain arguments, without
 * touching a window or stored state. Stepping wraps at the ends of 0..360, while a dragged angle
 * may overshoot and is folded afterwards. The quadrant function writes through its reference
 * arguments and may leave them as they were, so callers must pass in valid earlier values.
 */
#include "graphs/threed/core/Ordination3DRotation.h"

#include <cmath>
#include <cstdio>

namespace graphs {

int StepOrdination3DAngle(int angle, int direction) {
    if (direction < 0) {
        if (angle == 0)
            angle = 360;
        return angle - 1;
    }
    if (direction > 0) {
        if (angle == 360)
            angle = 0;
        return angle + 1;
    }
    return angle;
}

// Corrects by a single turn: -10 gives 350 and 370 gives 10, but -400 would give -40, so a drag
// must stay within one turn of the range.
int FoldDraggedAngle(int angle) {
    if (angle < 0)
        return angle + 360;
    if (angle > 360)
        return angle - 360;
    return angle;
}

float ZoomedOffset(float zoomOffset, int direction) {
    const float z = zoomOffset + static_cast<float>(direction) / 10.0f;
    return z > 0.0f ? 0.0f : z;
}

namespace {

void classify(int a, int& quadrant) {
    if (a <= 0)
        return;
    if (a <= 90)
        quadrant = 0;
    else if (a <= 180)
        quadrant = 1;
    else if (a <= 270)
        quadrant = 2;
    else
        quadrant = 3;
}

} // namespace

void GetOrdination3DQuadrant(int horizontalAngle, int verticalAngle, int& quadrant, int& labelQuadrant) {
    int a = horizontalAngle;
    // Seen upside down the labels belong to the opposite edges.
    if (verticalAngle > 70 && verticalAngle < 250)
        a -= 180;
    // At horizontal 30 and vertical 90, 30 - 180 gives -150 and then 210, so the label quadrant is
    // 2 while the view quadrant is 0.
    if (a < 0)
        a += 360;
    classify(a, labelQuadrant);
    classify(horizontalAngle, quadrant);
}

bool Ordination3DPointHit(double wx, double wy, int x, int y, int height) {
    // Window y runs upward and mouse y downward: with height 400, an item at wy 100 is hit for y
    // from 292 to 308 inclusive.
    const long rx = std::lround(wx), ry = std::lround(wy);
    return rx - 8 <= x && x <= rx + 8 && height - ry - 8 <= y && y <= height - ry + 8;
}

namespace {

// A number in general format with five significant digits.
std::string general5(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5G", static_cast<double>(v));
    return text;
}

} // namespace

std::string Ordination3DPointHint(const std::string& name, const std::string (&axisNames)[3],
                                  const float (&coordinates)[3]) {
    std::string s = name;
    for (int i = 0; i < 3; ++i)
        s += "\r" + axisNames[i] + ": " + general5(coordinates[i]);
    return s;
}

void AppendHintPart(std::string& hint, const std::string& part) {
    if (!hint.empty())
        hint += "\r\r";
    hint += part;
}

std::string RotatedDownHint(int verticalAngle) {
    return "Rotated down " + std::to_string(360 - verticalAngle) + " degrees";
}
std::string RotatedUpHint(int verticalAngle) {
    return "Rotated up " + std::to_string(verticalAngle) + " degrees";
}
std::string RotatedRightHint(int horizontalAngle) {
    return "Rotated right " + std::to_string(horizontalAngle) + " degrees";
}
std::string RotatedLeftHint(int horizontalAngle) {
    return "Rotated left " + std::to_string(360 - horizontalAngle) + " degrees";
}
std::string RotationSpeedHint(bool faster, int rotationDelay) {
    // A delay of 5 reads as 100 milliseconds, at 20 per unit.
    return std::string(faster ? "Faster" : "Slower") +
           " continuous rotation\rCurrent delay: " + std::to_string(rotationDelay * RotationDelayUnitMs) +
           " milliseconds";
}

} // namespace graphs
