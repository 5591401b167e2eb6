// "Preferences" of the dendrogram window: the part of the shared cluster
// window settings and fonts that the dendrogram uses. Apply and OK store the
// controls; Cancel after a change puts back what was in force when the
// dialog opened, Apply included. The line spacing takes effect at once.
#pragma once

#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QLabel;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

class TDendrogramOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    explicit TDendrogramOptionsForm(GraphState& state, QWidget* parent = nullptr, int tab = 0);

    // The window applies the settings in force (Apply, Cancel's restore and
    // every change of the line spacing).
    std::function<void()> ApplySettings;
    std::function<int(QDialog&)> RunDialog;

    QCheckBox *TitleCheckBox = nullptr, *DistanceCheckBox = nullptr, *InformationCheckBox = nullptr,
              *RowLabelsCheckBox = nullptr, *PrintBWCheckBox = nullptr, *SaveBWCheckBox = nullptr,
              *CopyBWCheckBox = nullptr, *TransparentGifCheckBox = nullptr,
              *TransparentLegendsCheckBox = nullptr, *ColorCodeCheckBox = nullptr,
              *SymbolCodeCheckBox = nullptr, *GrayScaleCheckBox = nullptr, *ShowLegendCheckBox = nullptr,
              *LegendFrameCheckBox = nullptr, *FontSizeCheckBox = nullptr;
    QRadioButton* BackgroundRadio[4] = {};
    QRadioButton *VerticalRadio = nullptr, *HorizontalRadio = nullptr;
    QSpinBox* LineSpacingSpin = nullptr;
    // The four line weights and the symbol size, chosen from pop-up pickers.
    enum { ScaleLinePicker, TicksPicker, TreeLinesPicker, LegendFramePicker, SymbolSizePicker };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;
    QPushButton *SymbolsButton = nullptr, *ShadingButton = nullptr;
    QPushButton* FontButtons[kFontCount<TDendrogramOptions> + 1] = {}; // the six, then "All Fonts"
    QLabel* FontLabels[kFontCount<TDendrogramOptions>] = {};

    // The number of categories in the window's group legend, and the
    // window's note that it asked about the number of one-colour shades
    // since it was shown (the question comes once per showing).
    int LegendCategories = 0;
    bool* AskedAboutShades = nullptr;

    // Writes every control to the settings (Apply, and OK while Apply is
    // on). False when the user chose to set the number of shades first:
    // then nothing is stored and the dialog stays open.
    bool SetOptions() override;

  protected:
    void PageDefaults(int page) override;
    void RestoreBackup() override;

  private:
    GraphState& state_;
    // The controls' values into `o`, nothing else.
    void readControls(TDendrogramOptions& o) const;
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts, int tab);
    void enable();
    TDendrogramOptions backup_;
    FontsOf<TDendrogramOptions> fontsBackup_;
    GroupCodingBackup groupBackup_{state_};
};

} // namespace graphs
