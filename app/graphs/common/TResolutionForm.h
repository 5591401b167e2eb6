// "Resolution For Save And Copy": the size of saved and copied pictures as
// a percent of the screen size (or the matching pixels per inch), the size
// units and a publication size calculator.
#pragma once

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace graphs {

struct TOutputSettings;

class TResolutionForm : public QDialog {
    Q_OBJECT
  public:
    // Edits the resolution settings of `settings` (on OK). The graph's size
    // on screen in pixels; 0 means unknown and hides the size texts and the
    // calculator.
    TResolutionForm(TOutputSettings& settings, int graphWidth, int graphHeight, QWidget* parent = nullptr,
                    int screenPpi = 0);

    void accept() override;

  private:
    int graphWidth_, graphHeight_;
    TOutputSettings& settings_;
    QSpinBox* percent_;
    QButtonGroup* units_;
    QSpinBox* calculatorDpi_;
    int screenPpi_;
    bool updating_ = false;
};

} // namespace graphs
