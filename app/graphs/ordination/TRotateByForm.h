// "Rotate Graph": which rotation the "Rotate" button runs.
#pragma once

#include <QDialog>

class QLabel;
class RadioGroup;

namespace graphs {

class TRotateByForm : public QDialog {
    Q_OBJECT
  public:
    enum Choice { OriginalVectors = 0, Angle, AngleContinuous, VariableMain, VariableSecond };
    // `lastChoice` is preselected unless it is disabled ("Angle" then).
    TRotateByForm(int lastChoice, bool rotated, bool secondOpen, int totalDegrees, QWidget* parent = nullptr);

    RadioGroup* RotateByRadioGroup = nullptr;
    QLabel* TotalDegreesLabel = nullptr;
};

} // namespace graphs
