// "Hilltops Overlay Q Variable": up to 32 variables whose hill tops the
// graph shows, how they are fitted, and how the patches and their legend
// look. OK stores the choices; the window then fits one grid per variable.
#pragma once

#include "graphs/ordination/OverlayDialogParts.h"

#include <QDialog>
#include "help/core/HelpTopics.h"

#include <cstddef>
#include <vector>

class QCheckBox;
class QImage;
class QLabel;
class QPushButton;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class RadioGroup;

namespace graphs {

struct GraphState;

class HillTopCommands;

class THillTopsForm : public QDialog {
    Q_OBJECT
  public:
    THillTopsForm(GraphState& state, HillTopCommands& hills, QWidget* parent = nullptr);

    QListWidget* SpeciesListBox = nullptr;
    QSlider* TransparencyTrackBar = nullptr;
    QSpinBox* EndingColorSpinEdit = nullptr; // top percent of the range
    QLabel* TransparencyImage = nullptr;     // the 60 x 60 preview
    QCheckBox* BorderCheckBox = nullptr;
    QPushButton* BorderWeightButton = nullptr; // "Weight": opens the weight list
    QLabel* BorderImage = nullptr;             // a sample of the border weight
    class WeightPickerList* WeightsListBox = nullptr;
    int BorderWeight = 1;
    RadioGroup* ColorRadioGroup = nullptr;
    RadioGroup* ContourFlexibilityTypeRadioGroup = nullptr;
    QLineEdit* ContourFlexibilityEdit = nullptr;
    RadioGroup* ContourSparseDataTypeRadioGroup = nullptr;
    QLineEdit* ContourMinToPlotEdit = nullptr;
    QLabel* MinToPlotLabel = nullptr;
    QLineEdit* ContourStdDevEdit = nullptr;
    QCheckBox* ShowHillTopLegendCheckBox = nullptr;
    QCheckBox* ShowLegendFrameCheckBox = nullptr;
    QCheckBox* LegendsSideBySideCheckBox = nullptr;
    QPushButton* GroupsSymbolOrderButton = nullptr; // "Colors"
    QCheckBox* GrayScaleCheckBox = nullptr;         // "One color shading"
    QPushButton* GrayScaleButton = nullptr;         // "Color Shading"
    QPushButton* DefaultsButton = nullptr;
    QPushButton* PreferencesButton = nullptr; // the graph preferences, first page

    // The factory choices of the dialog (the variables stay chosen).
    void DefaultsButtonClick();
    // Three hills over sample points, blended as the graph blends them
    // with the dialog's transparency, colours and border.
    QImage preview() const;
    void TransparencyTrackBarChange(); // redraws the preview
    void WeightButtonClick();
    void GroupsSymbolOrderButtonClick();
    void GrayScaleButtonClick();

    void done(int result) override;

  private:
    GraphState& state_;
    OverlayFitControls fit_;
    void ContourChangeClick();
    void drawBorderSample();
    std::vector<QString> chosenNames() const;
    HillTopCommands& h_;
    int mainCount_ = 0;
    std::size_t pointCount_ = 0;
    help::Topic helpTopic_ = help::HillTops;
};

} // namespace graphs
