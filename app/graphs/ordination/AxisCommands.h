// The axis commands of the 2D ordination graph window: the axis pair, the
// swap, rank and one-axis plots, the scaling, the reflections, the tick
// spacing and the rotations (by angle, continuous, by a variable).
#pragma once

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;

class AxisCommands {
  public:
    AxisCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                 const GraphSessionParts& parts)
        : model_(model), view_(view), state_(state), parts_(parts) {}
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
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
};

} // namespace graphs
