// The preferences of the distributions plot on three pages ("Format",
// "Styles", "Fonts"): what is drawn, titles, ticks, groups and legend,
// background and output colours; frame and tick types, the symbol, line
// weights and colours; the six fonts. In single mode the group controls are
// disabled but keep their values. Cancel after Apply takes the window back
// to the options it had when the dialog opened.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"

#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class RadioGroup;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

class TDistributionsOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    TDistributionsOptionsForm(GraphState& state, bool singleMode, int page,
                              std::function<void()> updatePreferences, QWidget* parent = nullptr);

    bool SetOptions() override;

    std::map<std::string, QCheckBox*> CheckBoxes; // by the option's key
    QPushButton* AllFontsButton = nullptr;
    QPushButton* SymbolsAndColorsButton = nullptr;
    QPushButton* GrayScaleButton = nullptr;
    // The symbol, its colour, the four line weights and the line colour
    // come from pop-up pickers.
    enum {
        SymbolPicker,
        SymbolColorPicker,
        FramePicker,
        TicksPicker,
        LinesPicker,
        LegendFramePicker,
        LineColorPicker
    };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;
    // The window's number of legend entries and its note that it asked
    // about the number of one-colour shades since it was shown.
    int LegendEntries = 0;
    bool* ShadesAsked = nullptr;

    void AllFontsButtonClick();

  private:
    GraphState& state_;
    void GetOptions(const TDistributionsPlotOptions& o, const FontsOf<TDistributionsPlotOptions>& fonts);
    void ApplyEnableRules();
    void PageDefaults(int page) override;
    void RestoreBackup() override;
    void store(TDistributionsPlotOptions& o) const;

    bool single_;
    TDistributionsPlotOptions backup_;
    FontsOf<TDistributionsPlotOptions> backupFonts_;
    ColorTables backupTables_;
    GroupCodingBackup groupBackup_{state_};
    RadioGroup* background_ = nullptr;
    RadioGroup* frameType_ = nullptr;
    RadioGroup* tickType_ = nullptr;
};

} // namespace graphs
