// The 3D graph's turning and camera: one-degree steps from the menu and the dial panel, continuous rotation
// on a timer, the two knobs, dragging, pan and zoom and the rotation popup's choices.
#pragma once

namespace graphs {

class Ordination3DModel;
class Ordination3DView;

class Rotation3DCommands {
  public:
    Rotation3DCommands(Ordination3DModel& model, Ordination3DView& view) : m(model), v(view) {}

    void XCounterClick(int tag);
    void YCounterClick(int tag);
    // Draws the turned view; the scene is rebuilt when the edges carrying
    // titles and tick labels change.
    void Ordination3DPaintBoxPaintOrResize();
    // A knob turned by the user (tag 0 horizontal, 1 vertical).
    void KnobChange(int tag, int position);
    // The dial panel's close button.
    void SpeedButton6Click();
    void SetRotationDelay();
    // Starts or stops the timer as the continuous flags ask.
    void RotateContinuousSpeedButtonClick();
    void TimerTimer();
    void CameraTripodSpeedButtonClick(int tag);
    void CameraZoomSpeedButtonClick(int tag);
    void RotationDelayButtonClick(int tag);
    void RotationPopupMenuClick(int tag);
    // A drag of the view to (x, y): one degree a pixel.
    void DragTo(int x, int y);
    // The mouse is up: true when it ended a drag.
    bool EndDrag();

  private:
    Ordination3DModel& m;
    Ordination3DView& v;
};

} // namespace graphs
