// "Rotation By Angle Continuous": turns the shown axis pair one step
// forwards or backwards per click, redrawing each time, until "Done".
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QSpinBox;

namespace graphs {

class TRepeatRotateForm : public QDialog {
    Q_OBJECT
  public:
    // `turn` rotates by the given whole degrees and returns the pair's new
    // total.
    TRepeatRotateForm(int step, int totalDegrees, std::function<int(int degrees)> turn,
                      QWidget* parent = nullptr);

    // The degrees per step the user left, kept for the next time.
    int stepDegrees() const;

  private:
    void step(int sign);
    std::function<int(int)> turn_;
    bool turning_ = false;
    QSpinBox* step_;
    QLabel* total_;
};

} // namespace graphs
