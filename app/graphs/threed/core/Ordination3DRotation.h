// The arithmetic of turning, panning and zooming the three-dimensional
// graph, and of naming the points under the mouse: kept apart from the
// window so that it can be checked by hand-worked values.
#pragma once

#include <string>
#include <vector>

namespace graphs {

// One degree in `direction` (-1, 0 or +1). The angle stays within 0..360:
// stepping up from 359 gives 360 and then 1, down from 1 gives 0 and then
// 359, so neither end is visited twice in a turn.
int StepOrdination3DAngle(int angle, int direction);

// An angle after a drag: one turn is folded back (360 itself stays).
int FoldDraggedAngle(int angle);

// The camera's distance after a zoom step (+1 in, -1 out); the camera never
// passes the scene's centre, so the result is never above 0.
float ZoomedOffset(float zoomOffset, int direction);

// The classes of the view's direction that pick the box edges carrying
// titles and tick labels; each keeps its value when its angle is 0.
void GetOrdination3DQuadrant(int horizontalAngle, int verticalAngle, int& quadrant, int& labelQuadrant);

// Whether a click at (x, y) in a box `height` pixels high (origin at the top
// left) lands within 8 pixels each way of an item drawn at window position
// (wx, wy) (origin at the bottom left).
bool Ordination3DPointHit(double wx, double wy, int x, int y, int height);

// The hint part of one point: its name and its three plotted coordinates,
// each named by its axis title, lines separated by "\r".
std::string Ordination3DPointHint(const std::string& name, const std::string (&axisNames)[3],
                                  const float (&coordinates)[3]);

// Adds one part to a hint; parts are separated by an empty line.
void AppendHintPart(std::string& hint, const std::string& part);

// Texts of the rotate and speed controls' hints.
std::string RotatedDownHint(int verticalAngle);
std::string RotatedUpHint(int verticalAngle);
std::string RotatedRightHint(int horizontalAngle);
std::string RotatedLeftHint(int horizontalAngle);
std::string RotationSpeedHint(bool faster, int rotationDelay);

constexpr int MinRotationDelay = 1;
constexpr int MaxRotationDelay = 25;
constexpr int RotationDelayUnitMs = 20;

} // namespace graphs
