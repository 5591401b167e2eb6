// The geometry of the rotary knob: angles are degrees counter-clockwise
// from the right-hand horizontal (90 up, 270 down); the knob's lowest value
// points straight down and values grow clockwise, one degree per unit.
#pragma once

namespace graphs {

// The angle of the mouse at (x, y) seen from the centre of a width x height
// control: -90..90 on the right half, 90..270 on the left.
int KnobMouseAngle(int x, int y, int width, int height);

// The value the pointer shows at `angle`.
int KnobPositionOfAngle(int angle, int min, float degreesPerUnit);

// The pointer's angle for a value.
int KnobPointerAngle(int position, int min, float degreesPerUnit);

// The side of the square control after a resize to width x height from
// `side`: a growing side takes the larger, a shrinking one the smaller.
int KnobSide(int side, int width, int height);

} // namespace graphs
