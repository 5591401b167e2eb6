// "Hilltops Overlay Q Variable": up to 32 variables whose hill tops the
// graph shows, how they are fitted, and how the patches and their legend
// look. OK stores the choices; the window then fits one grid per variable.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

#include <cstddef>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class RadioGroup;

namespace graphs {

class HillTopCommands;

class THillTopsForm : public QDialog {
    Q_OBJECT
  public:
    THillTopsForm(HillTopCommands& hills, QWidget* parent = nullptr);

    QListWidget* SpeciesListBox = nullptr;
    QSlider* TransparencyTrackBar = nullptr;
    QSpinBox* EndingColorSpinEdit = nullptr; // top percent of the range
    QCheckBox* BorderCheckBox = nullptr;
    QSpinBox* BorderWeightSpinEdit = nullptr;
    RadioGroup* ColorRadioGroup = nullptr;
    RadioGroup* ContourFlexibilityTypeRadioGroup = nullptr;
    QLineEdit* ContourFlexibilityEdit = nullptr;
    RadioGroup* ContourSparseDataTypeRadioGroup = nullptr;
    QLineEdit* ContourMinToPlotEdit = nullptr;
    QLabel* MinToPlotLabel = nullptr;
    QLineEdit* ContourStdDevEdit = nullptr;
    QCheckBox* ShowHillTopLegendCheckBox = nullptr;
    QCheckBox* ShowLegendFrameCheckBox = nullptr;
    class QPushButton* DefaultsButton = nullptr;
    class QPushButton* PreferencesButton = nullptr; // the graph preferences, first page

    // The factory choices of the dialog (the variables stay chosen).
    void DefaultsButtonClick();

    void done(int result) override;

  private:
    void ContourChangeClick();
    HillTopCommands& h_;
    int mainCount_ = 0;
    std::size_t pointCount_ = 0;
    help::Topic helpTopic_ = help::HillTops;
};

} // namespace graphs
