// "Preferences" of the two-way dendrogram and the ordered matrix: the
// shared cluster window settings with the matrix coding. The line spacing
// and the dendrogram lengths take effect at once; Cancel after any change
// puts back what was in force when the dialog opened and lays the owner out
// again; OK when nothing changed (or after Apply) ends as Cancel, so the
// owner does not update twice.
#pragma once

#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

class TDendrogramTwoWayOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    enum class Owner { TwoWay, OrderedMatrix };
    TDendrogramTwoWayOptionsForm(GraphState& state, QWidget* parent, int tab, Owner owner,
                                 bool hasNegativeCell);

    // The owner lays itself out with the settings in force.
    std::function<void()> ApplySettings;
    // Runs the dialogs this one opens (default: exec).
    std::function<int(QDialog&)> RunDialog;
    // The owner's group coding: whether the second matrix offers grouping
    // variables, the number of categories in its legend, and its note that
    // it asked about the number of one-colour shades since it was shown.
    void SetGroupCoding(bool available, int legendCategories, bool* askedAboutShades);

    QCheckBox *TitleCheckBox = nullptr, *AxisTitlesCheckBox = nullptr, *DistanceCheckBox = nullptr,
              *InformationCheckBox = nullptr, *RowLabelsCheckBox = nullptr, *PrintBWCheckBox = nullptr,
              *SaveBWCheckBox = nullptr, *CopyBWCheckBox = nullptr, *CodingLegendCheckBox = nullptr,
              *TransparentLegendsCheckBox = nullptr, *LegendFrameCheckBox = nullptr, *HintsCheckBox = nullptr,
              *TransparentGifCheckBox = nullptr, *EqualLengthCheckBox = nullptr,
              *SymbolCodeCheckBox = nullptr, *ColorCodeCheckBox = nullptr, *ShowLegendCheckBox = nullptr,
              *GrayScaleCheckBox = nullptr, *FontSizeCheckBox = nullptr;
    QGroupBox* GroupsBox = nullptr;
    QRadioButton* OrientationRadio[2] = {};
    QRadioButton* BackgroundRadio[4] = {};
    QRadioButton* CodingRadio[5] = {};
    QRadioButton* GradientRadio[4] = {};
    QRadioButton* ValueRadio[3] = {};
    QRadioButton* NumericRadio[2] = {};
    QRadioButton* ElementRadio[2] = {};
    QSpinBox *LineSpacingSpin = nullptr, *RowsLengthSpin = nullptr, *ColumnsLengthSpin = nullptr;
    // The six line weights and the symbol size come from pop-up pickers.
    enum {
        ScaleLinePicker,
        TicksPicker,
        TreeLinesPicker,
        LegendFramePicker,
        MatrixElementPicker,
        OutlineWeightPicker,
        SymbolSizePicker
    };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;
    QPushButton *OutlineColorButton = nullptr, *PresenceColorButton = nullptr, *SymbolsButton = nullptr,
                *ShadingButton = nullptr;
    QLabel *OutlineSample = nullptr, *PresenceSample = nullptr;

    int CurrentTab() const;
    // False when the user chose to set the number of shades first: then
    // nothing is stored and the dialog stays open.
    bool SetOptions() override;

  protected:
    void PageDefaults(int page) override;
    void RestoreBackup() override;

  private:
    GraphState& state_;
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
              int page); // page -1: every page
    void enable();
    void markChanged();
    void drawColourSamples();
    int background() const;
    int runDialog(QDialog& d);
    TDendrogramOptions backup_;
    FontsOf<TDendrogramOptions> fontsBackup_;
    GroupCodingBackup groupBackup_{state_};
    bool groupsAvailable_ = false;
    int legendCategories_ = 0;
    bool* askedAboutShades_ = nullptr;
    std::int32_t boxColour_ = 0, presenceColour_ = 0; // pending until stored
    bool ownerIsOrderedMatrix_ = false;
};

} // namespace graphs
