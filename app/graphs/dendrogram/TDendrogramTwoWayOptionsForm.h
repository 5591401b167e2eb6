// "Preferences" of the two-way dendrogram and the ordered matrix: the
// shared cluster window settings with the matrix coding. The line spacing
// and the dendrogram lengths take effect at once; Cancel after any change
// puts back what was in force when the dialog opened and lays the owner out
// again; OK when nothing changed (or after Apply) ends as Cancel, so the
// owner does not update twice.
#pragma once

#include "graphs/common/core/TDendrogramOptions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace graphs {

class TDendrogramTwoWayOptionsForm : public QDialog {
    Q_OBJECT
  public:
    enum class Owner { TwoWay, OrderedMatrix };
    TDendrogramTwoWayOptionsForm(QWidget* parent, int tab, Owner owner, bool hasNegativeCell);

    // The owner lays itself out with the settings in force.
    std::function<void()> ApplySettings;

    QTabWidget* Tabs = nullptr;
    QCheckBox *TitleCheckBox = nullptr, *AxisTitlesCheckBox = nullptr, *DistanceCheckBox = nullptr,
              *InformationCheckBox = nullptr, *RowLabelsCheckBox = nullptr, *PrintBWCheckBox = nullptr,
              *SaveBWCheckBox = nullptr, *CopyBWCheckBox = nullptr, *CodingLegendCheckBox = nullptr,
              *TransparentLegendsCheckBox = nullptr, *LegendFrameCheckBox = nullptr, *HintsCheckBox = nullptr,
              *TransparentGifCheckBox = nullptr, *EqualLengthCheckBox = nullptr;
    QRadioButton* BackgroundRadio[4] = {};
    QRadioButton* CodingRadio[5] = {};
    QRadioButton* GradientRadio[4] = {};
    QRadioButton* ValueRadio[3] = {};
    QRadioButton* NumericRadio[2] = {};
    QRadioButton* ElementRadio[2] = {};
    QSpinBox *LineSpacingSpin = nullptr, *RowsLengthSpin = nullptr, *ColumnsLengthSpin = nullptr,
             *ElementWeightSpin = nullptr, *OutlineWeightSpin = nullptr;
    QPushButton *OutlineColorButton = nullptr, *PresenceColorButton = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr, *ApplyButton = nullptr,
                *PageDefaultsButton = nullptr, *AllDefaultsButton = nullptr;

    int CurrentTab() const;
    bool Changed() const { return changed_; }
    void SetOptions();
    void done(int result) override;

  private:
    void load(const TDendrogramOptions& o, int page); // page -1: every page
    void enable();
    void markChanged();
    TDendrogramOptions backup_;
    std::int32_t boxColour_ = 0, presenceColour_ = 0; // pending until stored
    bool changed_ = false;
    bool loading_ = false;
};

} // namespace graphs
