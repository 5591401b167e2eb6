// Drawing and dragging state shared by every graph window. Only one graph
// window shows at a time (all are modal), so one set serves them all.
#pragma once

namespace graphs {

struct GraphDrawState {
    bool drawingToOutput = false;  // drawing onto a picture, clipboard or printer canvas
    bool drawingToPrinter = false; // drawing for the printer or the print preview
    bool labelEditing = false;
    bool labelDragging = false;
    bool contourLabelTurning = false;
    bool legendEditPending = false;
    bool orderDialogOpen = false;
    // Set to 1 by a graph window's abort button; long operations reset it
    // to 0 when they start.
    int gaugeAbortState = 0;
};

// Sets the state's drawingToOutput for one scope (drawing a picture, a copy
// or a print).
class ScopedOutputDrawing {
  public:
    explicit ScopedOutputDrawing(GraphDrawState& state, bool printer = false);
    ~ScopedOutputDrawing();
    ScopedOutputDrawing(const ScopedOutputDrawing&) = delete;
    ScopedOutputDrawing& operator=(const ScopedOutputDrawing&) = delete;

  private:
    GraphDrawState& state_;
    bool savedOutput_;
    bool savedPrinter_;
};

} // namespace graphs
