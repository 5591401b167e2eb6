// The axis commands of the 2D ordination graph window: the axis pair, the
// swap, rank and one-axis plots, the scaling, the reflections, the tick
// spacing and the rotations (by angle, continuous, by a variable).
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

namespace graphs {

class AxisCommands : private OrdinationCommandBase {
  public:
    AxisCommands(const OrdinationCommandParts& p) : OrdinationCommandBase(p) {}
    void TickMarksSpeedButtonClick();
    void AxisPairClick(int pair);
    void SwapClick(bool swapped);
    void AxisRankClick(int axis);
    void AxisOnlyClick(int axis, bool vertical);
    void OneAxisJitteredClick();
    void ScalingClick(int scaling);
    void ReflectionClick(int position);
    void NoRotation();
    void Rotate(double radians);
    void RotateSpeedButtonClick();
    void RotateByAngleClick();
    void RotateByAngleContinuousClick();
    void RotateByVariableClick(int slot);

  private:
};

} // namespace graphs
