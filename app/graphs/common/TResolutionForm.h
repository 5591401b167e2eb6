// "Resolution For Save And Copy": the size of saved and copied pictures as
// a percent of the screen size (or the matching pixels per inch), the size
// units and a publication size calculator.
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace graphs {

struct TOutputSettings;

class TResolutionForm : public QDialog {
    Q_OBJECT
  public:
    // The graph's size on screen in pixels; 0 means unknown and hides the
    // size texts and the calculator.
    // Edits the resolution settings of `settings` (on OK).
    TResolutionForm(TOutputSettings& settings, int graphWidth, int graphHeight, QWidget* parent = nullptr,
                    int screenPpi = 0);

    int GraphWidth, GraphHeight;
    QSpinBox* PpiSpin;
    QSpinBox* PercentSpin;
    QPushButton* HundredButton;
    QGroupBox* UnitsGroup;
    QButtonGroup* Units;
    QLabel* ScreenSizeLabel;
    QLabel* SaveSizeLabel;
    QGroupBox* CalculatorGroup;
    QSpinBox* CalculatorDpiSpin;
    QLabel* CalculatorLabel;

    void accept() override;

  private:
    void recompute();
    TOutputSettings& settings_;
    int screenPpi_;
    bool updating_ = false;
};

} // namespace graphs
