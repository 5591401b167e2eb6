// "Rotate By Angle": the angle in whole degrees the shown axis pair turns by.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QSpinBox;

namespace graphs {

// What the rotation dialogs share: an entry of whole degrees (-360 to 360 in
// steps of 5) holding `degrees`, and the "Total degrees: " line of the
// pair's rotation so far.
QSpinBox* NewDegreesSpinBox(QWidget* dialog, const char* name, int degrees);
QLabel* NewTotalDegreesLabel(QWidget* dialog, int totalDegrees);
QString TotalDegreesText(int totalDegrees);

class TRotateAForm : public QDialog {
    Q_OBJECT
  public:
    TRotateAForm(int lastAngle, int totalDegrees, QWidget* parent = nullptr);

    // The degrees chosen.
    int angle() const;

  private:
    QSpinBox* angle_;
};

} // namespace graphs
