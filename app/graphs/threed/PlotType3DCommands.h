// The 3D graph's plot types and what they draw on: the scatterplot's companions (joint plot and its cutoff,
// successional vectors and the grid, with their files), the column points as points or lines, the score
// scaling and the tick intervals.
#pragma once

class QMenu;

namespace graphs {

class TOrdination3DForm;

class PlotType3DCommands {
  public:
    explicit PlotType3DCommands(TOrdination3DForm& window) : w(window) {}

    void BuildPlotTypeCommands(QMenu* graph);
    void RecomputeGraphScores();
    void BuildScalingCommands(QMenu* graph);
    void TickMarksSpeedButtonClick();
    void ScalingClick(int tag);
    void FreeJointPlotList();
    bool Create3DJointPlotList();
    void Find3DCutoffs(bool ask);
    void VariableCutoffButtonClick();
    void JointPlotSpeedButtonClick();
    bool SelectObservations();
    void LeaveVectors();
    void VectorsSpeedButtonClick();
    void GridSpeedButtonClick();
    void SpeciesAsClick(int tag);
    void SaveSuccessionalVectorsAs();
    void OpenSuccessionalVectors();

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
