// The three-dimensional graph's turning and camera: one-degree steps from
// the menu and the dial panel, continuous rotation on a timer, the two
// knobs, dragging, pan and zoom and the rotation popup's choices.
#include "graphs/threed/Rotation3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/core/Ordination3DModel.h"
#include "graphs/threed/core/Ordination3DRotation.h"

#include <algorithm>

namespace graphs {

void Rotation3DCommands::XCounterClick(int tag) {
    m.VerticalStep = tag;
    m.Camera.VerticalAngle = StepOrdination3DAngle(m.Camera.VerticalAngle, m.VerticalStep);
    v.ShowRotation();
    Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::YCounterClick(int tag) {
    m.HorizontalStep = tag;
    m.Camera.HorizontalAngle = StepOrdination3DAngle(m.Camera.HorizontalAngle, m.HorizontalStep);
    v.ShowRotation();
    Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::Ordination3DPaintBoxPaintOrResize() {
    m.GetQuadrant();
    const TOrdination3DOptions& o = m.State().ordination3DOptions;
    if ((m.Quadrant == m.PreviousQuadrant && m.LabelQuadrant == m.PreviousLabelQuadrant) ||
        !(o.ZAxis || o.Backdrop)) {
        v.Redraw();
        return;
    }
    // The edges that carry titles and tick labels change with the view.
    m.PreviousQuadrant = m.Quadrant;
    m.PreviousLabelQuadrant = m.LabelQuadrant;
    v.RebuildScene();
}

void Rotation3DCommands::KnobChange(int tag, int position) {
    if (m.Busy)
        return;
    m.Busy = true;
    if (tag == 0)
        m.Camera.HorizontalAngle = position;
    else
        m.Camera.VerticalAngle = position;
    v.ShowRotation();
    m.Busy = false;
    Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::SpeedButton6Click() {
    m.State().ordination3DOptions.ThreeDDials = false;
    v.UpdateKnobPanel();
}

void Rotation3DCommands::SetRotationDelay() {
    v.SetRotationInterval(m.State().ordination3DOptions.RotationDelay * RotationDelayUnitMs);
}

void Rotation3DCommands::RotateContinuousSpeedButtonClick() {
    const bool wasRunning = v.RotationTimerRunning();
    const bool run = m.XContinuousDown || m.YContinuousDown;
    if (run && !wasRunning) {
        v.RunRotationTimer(true);
        // Labels are not placed frame by frame unless asked for.
        if (!m.State().ordination3DOptions.ContinuousLabeling)
            m.LegendVisible = false;
    } else if (!run && wasRunning) {
        v.RunRotationTimer(false);
        if (!m.State().ordination3DOptions.ContinuousLabeling)
            v.RebuildScene();
    }
    v.RefreshCommands();
}

void Rotation3DCommands::TimerTimer() {
    if (m.Busy)
        return;
    if (!((m.VerticalStep != 0 && m.XContinuousDown) || (m.HorizontalStep != 0 && m.YContinuousDown)))
        return;
    if (m.XContinuousDown)
        m.Camera.VerticalAngle = StepOrdination3DAngle(m.Camera.VerticalAngle, m.VerticalStep);
    if (m.YContinuousDown)
        m.Camera.HorizontalAngle = StepOrdination3DAngle(m.Camera.HorizontalAngle, m.HorizontalStep);
    v.ShowRotation();
    Ordination3DPaintBoxPaintOrResize();
}

void Rotation3DCommands::CameraTripodSpeedButtonClick(int tag) {
    m.Camera.ViewportShift += tag * 10;
    v.Redraw();
}

void Rotation3DCommands::CameraZoomSpeedButtonClick(int tag) {
    m.Camera.ZoomOffset = ZoomedOffset(m.Camera.ZoomOffset, tag);
    v.Redraw();
}

void Rotation3DCommands::RotationDelayButtonClick(int tag) {
    int& delay = m.State().ordination3DOptions.RotationDelay;
    // The controls are disabled at the bounds; the clamp keeps a stray call
    // from leaving the range the dialog and settings file accept.
    delay = std::clamp(delay + tag, MinRotationDelay, MaxRotationDelay);
    v.ShowRotation();
    SetRotationDelay();
    v.RefreshCommands();
}

void Rotation3DCommands::RotationPopupMenuClick(int tag) {
    int& delay = m.State().ordination3DOptions.RotationDelay;
    switch (tag) {
    case 0:
        m.XContinuousDown = m.YContinuousDown = false;
        RotateContinuousSpeedButtonClick();
        break;
    case 1:
        delay = std::max(MinRotationDelay, delay - 1);
        break;
    case 2:
        delay = std::min(MaxRotationDelay, delay + 1);
        break;
    case 3:
        m.Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        break;
    case 4:
        m.Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    case 5:
        m.Camera.HorizontalAngle = TOrdination3DCamera::DefaultHorizontalAngle;
        m.Camera.VerticalAngle = TOrdination3DCamera::DefaultVerticalAngle;
        break;
    default:
        return;
    }
    v.ShowRotation();
    SetRotationDelay();
    Ordination3DPaintBoxPaintOrResize();
    v.RefreshCommands();
}

void Rotation3DCommands::DragTo(int x, int y) {
    if (!m.Dragging)
        return;
    if (!m.Busy) {
        // One degree a pixel: moving right or down lowers the angles.
        m.Camera.HorizontalAngle = FoldDraggedAngle(m.Camera.HorizontalAngle + m.LastMouseX - x);
        m.Camera.VerticalAngle = FoldDraggedAngle(m.Camera.VerticalAngle + m.LastMouseY - y);
        v.ShowRotation();
        Ordination3DPaintBoxPaintOrResize();
    }
    m.LastMouseX = x;
    m.LastMouseY = y;
}

bool Rotation3DCommands::EndDrag() {
    if (!m.Dragging)
        return false;
    m.Dragging = false;
    // A drag ends with the labels placed for the final view.
    v.RebuildScene();
    return true;
}

} // namespace graphs
