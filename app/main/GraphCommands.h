// The Graph menu's commands that show a graph window. Only the
// two-dimensional ordination graph exists so far; the other items of the
// menu say that they are not available.
#pragma once

class TMainForm;

class GraphCommands {
  public:
    explicit GraphCommands(TMainForm& main) : main_(main) {}

    // "&Graph Ordination" > "&2D": the open main and second matrices go to
    // the work files the graph reads, then the graph window shows modally.
    void GraphOrdinationClick();
    // "&3D": both graph files must hold three axes; the open matrices go to
    // the work files, then the three-dimensional graph shows modally.
    void Graph3DClick();

  private:
    TMainForm& main_;
};
