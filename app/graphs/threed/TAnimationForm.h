// "Animated GIF Recorder": turns the three-dimensional graph through one
// full turn and writes every step as a frame of a looping GIF. Each frame
// is rendered, reduced to 256 colours and handed to the GIF writer at once,
// so a long recording never holds more than one frame in memory.
#pragma once

#include "base/FieldBindings.h"
#include "help/core/HelpTopics.h"
#include "options/core/TAnimatedGifOptions.h"

#include <QDialog>
#include <QString>

class QSpinBox;

namespace graphs {

class TOrdination3DForm;

class TAnimationForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAnimationForm(TOrdination3DForm& graph);

    // OK records before the dialog closes; any other result leaves the
    // settings, the file and the view as they were.
    void done(int result) override;

    // What the last recording came to: 0 none yet, 1 stopped by the user
    // (no file), 2 written, 3 written and the user wants to see it.
    int Outcome() const { return outcome_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Records with the stored settings; throws on a capture or write
    // failure, leaving no file behind.
    void Record();

    TOrdination3DForm& graph_;
    FieldBindings<TAnimatedGifOptions> fields_;
    QSpinBox* horizontalStart_;
    QSpinBox* verticalStart_;
    help::Topic helpTopic_ = help::Animation;
    int savedVertical_ = 0;
    int savedHorizontal_ = 0;
    int outcome_ = 0;
};

} // namespace graphs
