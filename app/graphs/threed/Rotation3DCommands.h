// The 3D graph's turning, camera and mouse: one-degree steps from the menu and the dial panel, continuous
// rotation on a timer, the two knobs, dragging, pan and zoom, the rotation popup and the hints naming the
// points under the mouse.
#pragma once

#include <Qt>

class QMenuBar;

namespace graphs {

class TKnob;
class TOrdination3DForm;

class Rotation3DCommands {
  public:
    explicit Rotation3DCommands(TOrdination3DForm& window) : w(window) {}

    void BuildOrientationCommands(QMenuBar* bar);
    void BuildKnobPanel();
    void XCounterClick(int tag);
    void YCounterClick(int tag);
    void GetQuadrant();
    void Ordination3DPaintBoxPaintOrResize();
    void SetRotateHints();
    void SetHint();
    void SetKnobAngles();
    void KnobChange(TKnob& knob);
    void SpeedButton6Click();
    void UpdateKnobPanel();
    void SetRotationDelay();
    void RotateContinuousSpeedButtonClick();
    void TimerTimer();
    void CameraTripodSpeedButtonClick(int tag);
    void CameraZoomSpeedButtonClick(int tag);
    void RotationDelayButtonClick(int tag);
    void RotationPopupMenuPopup();
    void RotationPopupMenuClick(int tag);
    void Ordination3DPaintBoxMouseDown(Qt::MouseButton button, int x, int y);
    void Ordination3DPaintBoxMouseMove(int x, int y);
    void Ordination3DPaintBoxMouseUp(Qt::MouseButton button, int x, int y);

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
