// "Tick Marks Every X Units": fixed tick increments per axis instead of the
// automatic ones, and the tick mark and tick label switches. The caller
// loads the owner's values, shows the dialog and, after OK, stores them
// back; the dialog checks the increments.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class RadioGroup;

namespace graphs {

class TTickIntervalForm : public QDialog {
    Q_OBJECT
  public:
    // `threeAxes`: the owner is the three-dimensional graph (a Z edit).
    explicit TTickIntervalForm(bool threeAxes, QWidget* parent = nullptr);

    RadioGroup* MethodRadioGroup = nullptr;  // 0 "Auto", 1 "User defined"
    RadioGroup* SpacingRadioGroup = nullptr; // 0 "Evenly distributed", 1 "Range / Ticks"
    QLineEdit* XIncrementEdit = nullptr;
    QLineEdit* YIncrementEdit = nullptr;
    QLineEdit* ZIncrementEdit = nullptr;
    QCheckBox* TickMarksCheckBox = nullptr;
    QCheckBox* TickLabelsCheckBox = nullptr;
    QCheckBox* LabelEveryOtherCheckBox = nullptr;

    // The enabling that follows the method and the tick-marks box.
    void UpdateEnabling();
    void accept() override;

  private:
    bool threeAxes_;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    QLabel* zLabel_ = nullptr;
};

} // namespace graphs
