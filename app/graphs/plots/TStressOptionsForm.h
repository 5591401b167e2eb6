// The preferences of the NMS scree plot on three pages ("Format", "Styles",
// "Fonts"): the curves to plot, titles, ticks, legend, background and
// output colours; line styles, weights, symbols and colours; the five
// fonts; and the top of the stress axis of the file shown. Cancel after
// Apply takes the window back to the options it had when the dialog opened.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TStressOptions.h"

#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class RadioGroup;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

class TStressOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    // both: the file holds randomized data; scaleMaximum: the window's axis
    // top, changed on Apply and OK; maxRandom / maxReal: the data's largest
    // randomized and real stress (the least top allowed).
    TStressOptionsForm(GraphState& state, bool both, float& scaleMaximum, float maxRandom, float maxReal,
                       int page, std::function<void()> updatePreferences, QWidget* parent = nullptr);

    // Controls into the options, fonts and axis top; false (with the
    // message) when nothing is to be plotted or the top is out of range.
    bool SetOptions() override;

    std::map<std::string, QCheckBox*> CheckBoxes; // by the option's key
    QLineEdit* StressEdit = nullptr;
    QPushButton* AllFontsButton = nullptr;
    void AllFontsButtonClick();
    // The five line weights, the two symbols and the four colours come
    // from pop-up pickers.
    enum {
        FramePicker,
        TicksPicker,
        RandomizedLinePicker,
        RealLinePicker,
        LegendFramePicker,
        RandomizedSymbolPicker,
        RealSymbolPicker,
        RandomizedLineColorPicker,
        RealLineColorPicker,
        RandomizedSymbolColorPicker,
        RealSymbolColorPicker
    };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;

  private:
    GraphState& state_;
    void GetOptions(const TStressOptions& o, const FontsOf<TStressOptions>& fonts);
    void ApplyEnableRules();
    void PageDefaults(int page) override;
    void RestoreBackup() override;
    void storePickers(TStressOptions& o) const;
    float leastMaximum() const;

    bool both_;
    float& scaleMaximum_;
    float maxRandom_, maxReal_;
    TStressOptions backup_;
    FontsOf<TStressOptions> backupFonts_;
    ColorTables backupTables_;
    float backupMaximum_;
    GroupCodingBackup groupBackup_{state_};
    RadioGroup* background_ = nullptr;
    RadioGroup* tickType_ = nullptr;
    std::array<RadioGroup*, 2> styles_{};
};

} // namespace graphs
