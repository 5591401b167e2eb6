// "Rotate Graph": which rotation the "Rotate" button runs.
#pragma once

#include <QDialog>

class RadioGroup;

namespace graphs {

class TRotateByForm : public QDialog {
    Q_OBJECT
  public:
    enum Choice { OriginalVectors = 0, Angle, AngleContinuous, VariableMain, VariableSecond };
    // `lastChoice` is preselected unless it is disabled ("Angle" then).
    TRotateByForm(int lastChoice, bool rotated, bool secondOpen, int totalDegrees, QWidget* parent = nullptr);

    // The rotation chosen (a Choice).
    int choice() const;

  private:
    RadioGroup* choice_;
};

} // namespace graphs
