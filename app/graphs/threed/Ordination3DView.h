// What the 3D window's commands ask of the window: draw again, rebuild the
// scene, refresh the commands' enabling, show the turning and the hints,
// run the rotation timer, and open the dialogs that need the window. The
// window implements it; a test puts a stand-in in its place.
#pragma once

#include <string>

class QWidget;

namespace graphs {

class Ordination3DView {
  public:
    virtual ~Ordination3DView() = default;

    // Paints the view again from the scene built.
    virtual void Redraw() = 0;
    // Rebuilds the scene (after a change of data, options or size); false
    // when there is nothing to plot.
    virtual bool RebuildScene() = 0;
    // Brings the commands' enabling and ticks up to date.
    virtual void RefreshCommands() = 0;
    // The scene needs OpenGL: false (after saying so) when it is missing.
    virtual bool CanRender() = 0;
    // The parent of the dialogs the commands open.
    virtual QWidget* DialogParent() = 0;

    // The turning: the step hints, the knobs and their angles.
    virtual void ShowRotation() = 0;
    // The paint box's standing hint.
    virtual void ShowHint() = 0;
    // The knob panel as the options ask.
    virtual void UpdateKnobPanel() = 0;
    // The continuous-rotation timer: its interval from the options, and
    // whether it runs.
    virtual void SetRotationInterval(int milliseconds) = 0;
    virtual void RunRotationTimer(bool run) = 0;
    virtual bool RotationTimerRunning() const = 0;

    // The cutoff button's caption: the joint plot's cutoff in force.
    virtual void ShowCutoffCaption() = 0;
    // "Preferences", on the page the model names.
    virtual void OpenPreferences() = 0;
    // The recorder of the animated GIF; true when the user asked to play
    // what it wrote.
    virtual bool RecordAnimation() = 0;
    // Plays the animated GIF at `path`.
    virtual void PlayAnimation(const std::string& path) = 0;
};

} // namespace graphs
