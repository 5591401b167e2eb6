// "Animated GIF Recorder": turns the three-dimensional graph through one
// full turn and writes every step as a frame of a looping GIF. Each frame
// is rendered, reduced to 256 colours and handed to the GIF writer at once,
// so a long recording never holds more than one frame in memory.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"
#include <QString>

class QCheckBox;
class QLabel;
class QSpinBox;
class RadioGroup;

namespace graphs {

class TOrdination3DForm;

class TAnimationForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAnimationForm(TOrdination3DForm& graph);

    RadioGroup* StepsRadioGroup = nullptr;
    RadioGroup* DirectionRadioGroup = nullptr;
    RadioGroup* HorizontalRadioGroup = nullptr;
    RadioGroup* VerticalRadioGroup = nullptr;
    RadioGroup* ResolutionRadioGroup = nullptr;
    QSpinBox* FrameDisplayTimeSpinEdit = nullptr;
    QLabel* FrameDisplayLabel = nullptr;
    QSpinBox* YRotationSpinEdit = nullptr; // horizontal degrees
    QSpinBox* XRotationSpinEdit = nullptr; // vertical degrees
    QCheckBox* ContinuousLoopCheckBox = nullptr;
    QCheckBox* TransparentBackgroundCheckBox = nullptr;
    QCheckBox* SaveBWhiteCheckBox = nullptr;

    void DirectionRadioGroupClick();
    void FrameDisplayTimeSpinEditChange();
    void DefaultsButtonClick();

    // OK records before the dialog closes; any other result leaves the
    // settings, the file and the view as they were.
    void done(int result) override;

    // What the last recording came to: 0 none yet, 1 stopped by the user
    // (no file), 2 written, 3 written and the user wants to see it.
    int Outcome() const { return outcome_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void StoreSettings();
    // Records with the stored settings; throws on a capture or write
    // failure, leaving no file behind.
    void Record();

    TOrdination3DForm& graph_;
    help::Topic helpTopic_ = help::Animation;
    int savedVertical_ = 0;
    int savedHorizontal_ = 0;
    int outcome_ = 0;
};

} // namespace graphs
