// "Rotate By Angle": the angle in whole degrees the shown axis pair turns by.
#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

namespace graphs {

class TRotateAForm : public QDialog {
    Q_OBJECT
  public:
    TRotateAForm(int lastAngle, int totalDegrees, QWidget* parent = nullptr);

    QSpinBox* AngleSpinEdit = nullptr;
    QLabel* TotalDegreesLabel = nullptr;
};

} // namespace graphs
