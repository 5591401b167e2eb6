// The preferences of the distributions plot on three pages ("Format",
// "Styles", "Fonts"): what is drawn, titles, ticks, groups and legend,
// background and output colours; frame and tick types, the symbol, line
// weights and colours; the six fonts. In single mode the group controls are
// disabled but keep their values. Cancel after Apply takes the window back
// to the options it had when the dialog opened.
#pragma once

#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"

#include "graphs/plots/PlotPreferencesDialog.h"

#include <functional>

namespace graphs {

class PreferencePickers;

class TDistributionsOptionsForm : public PlotPreferencesDialog<TDistributionsPlotOptions> {
    Q_OBJECT
  public:
    TDistributionsOptionsForm(GraphState& state, bool singleMode, int page,
                              std::function<void()> updatePreferences, QWidget* parent = nullptr);

    bool SetOptions() override;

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
    // The window's number of legend entries and its note that it asked
    // about the number of one-colour shades since it was shown.
    void SetShadesQuestion(int legendEntries, bool* asked) {
        legendEntries_ = legendEntries;
        shadesAsked_ = asked;
    }

  private:
    void GetOptions(const TDistributionsPlotOptions& o, const FontsOf<TDistributionsPlotOptions>& fonts);
    void ApplyEnableRules();
    void PageDefaults(int page) override;
    void RestoreBackup() override;
    void store(TDistributionsPlotOptions& o) const;

    bool single_;
    GroupCodingBackup groupBackup_{state_};
    RadioGroup* frameType_ = nullptr;
    QPushButton* symbolsAndColors_ = nullptr;
    QPushButton* grayScale_ = nullptr;
    PreferencePickers* pickers_ = nullptr;
    int legendEntries_ = 0;
    bool* shadesAsked_ = nullptr;
};

} // namespace graphs
