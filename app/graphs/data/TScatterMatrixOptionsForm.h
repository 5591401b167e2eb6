// The scatterplot matrix's preferences: point symbol and colour, frame
// weight, background, title, tool bar, black-and-white output, one-colour
// shading, GIF transparency, the jitter percentages and the three fonts.
// Apply shows the changes at once; Cancel undoes everything since opening.
#pragma once

#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TScatterMatrixOptions.h"

#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <array>
#include <map>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace graphs {

class GraphFontsPage;
class PreferencePickers;
class TScatterMatrixForm;

class TScatterMatrixOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    TScatterMatrixOptionsForm(TScatterMatrixForm& window, QWidget* parent = nullptr);

    void PageControl(int page);

    std::map<QString, QCheckBox*> CheckBoxes;
    std::array<QRadioButton*, 4> BackgroundButtons{};
    // The point symbol, its colour and the frame weight come from pop-up
    // pickers.
    enum { SymbolPicker, ColorPicker, FramePicker };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;
    QPushButton* AllFontsButton = nullptr;
    QPushButton* GrayScaleButton = nullptr;
    QSlider* XTrackBar = nullptr;
    QSlider* YTrackBar = nullptr;
    QCheckBox* EqualJitteringCheckBox = nullptr;
    QLabel* XLabel = nullptr;
    QLabel* YLabel = nullptr;

    void GetOptions(const TScatterMatrixOptions& o);
    bool SetOptions() override;

  private:
    void PageDefaults(int tab) override;
    void RestoreBackup() override;
    void updateSamples();

    TScatterMatrixForm& window_;
    TScatterMatrixOptions saved_;
    FontsOf<TScatterMatrixOptions> savedFonts_;
    FontsOf<TScatterMatrixOptions> dialogFonts_;
    GroupCodingBackup groupBackup_;
};

} // namespace graphs
