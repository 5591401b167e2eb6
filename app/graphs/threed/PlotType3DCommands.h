// The 3D graph's plot types and what they draw on: the scatterplot's companions (joint plot and its cutoff,
// successional vectors and the grid, with their files), the column points as points or lines, the score
// scaling and the tick intervals.
#pragma once

namespace graphs {

class Ordination3DModel;
class Ordination3DView;

class PlotType3DCommands {
  public:
    PlotType3DCommands(Ordination3DModel& model, Ordination3DView& view) : m(model), v(view) {}

    // "Simple Scatterplot": the row and column points as symbols.
    void ScatterPlotClick();
    // The plotted coordinates from the scores, then any translation of the
    // points along the shown vectors.
    void RecomputeGraphScores();
    void TickMarksSpeedButtonClick();
    void ScalingClick(int tag);
    void FreeJointPlotList();
    // Builds the joint-plot list from the biplot lines of the column graph
    // file or the second matrix's Q variables; false when none is built.
    bool Create3DJointPlotList();
    // Applies the cutoff; with `ask`, offers the cutoff dialog when no
    // variable reaches it.
    void Find3DCutoffs(bool ask);
    void VariableCutoffButtonClick();
    void JointPlotSpeedButtonClick();
    // The row-pattern check before the vectors or grid dialog; true on OK.
    bool SelectObservations();
    void LeaveVectors();
    void VectorsSpeedButtonClick();
    void GridSpeedButtonClick();
    void SpeciesAsClick(int tag);
    void SaveSuccessionalVectorsAs();
    void OpenSuccessionalVectors();

  private:
    Ordination3DModel& m;
    Ordination3DView& v;
};

} // namespace graphs
